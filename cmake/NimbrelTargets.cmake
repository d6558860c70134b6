# Shared helpers for the project's targets: one library per source folder, warnings as errors in our
# own code, one GoogleTest executable per test folder, each compiled in unity batches.

# Unity builds: most of a file's compile time goes to the standard, Qt and GoogleTest headers it reads,
# so each target compiles its .cpp files in batches, one translation unit per batch. A file's own
# names at namespace scope (anonymous namespace included) must therefore not collide with those of the
# other files of its target; docs/architecture.md says how a file opts out.
option(NIMBREL_UNITY "Compile the files of each library and test executable in batches" ON)
set(NIMBREL_UNITY_BATCH_SIZE 12 CACHE STRING "How many .cpp files one unity batch holds")

# nimbrel_unity(<target>)
# Compiles <target>'s files in batches when unity builds are on.
# In a batch GCC sees each file as included, not as the main file, so it reports a type without linkage
# inside a coroutine's or lambda's type (-Wsubobject-linkage) as it would in a shared header.
function(nimbrel_unity target)
  if(NIMBREL_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${NIMBREL_UNITY_BATCH_SIZE})
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# nimbrel_test_debug_info(<target>)
# Test code keeps line tables only (-g1) where the build asks for debug information: a stack trace, the
# sanitizers' included, still names file and line, and the compiler and linker handle a fraction of the
# debug information.
function(nimbrel_test_debug_info target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:Debug,RelWithDebInfo>:-g1>)
endfunction()

# lld links the test executables, each over most of the static libraries, in a fraction of the time the
# default linker takes; the default one serves where lld is missing.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld NIMBREL_HAS_LLD)
if(NIMBREL_HAS_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# GCC 12 at -O3 takes a string made of a literal and a temporary string ("f" + std::to_string(n), its
# operator+(const char*, string&&)) for a memcpy whose source and destination may overlap, and says so
# under -Wrestrict (GCC bug 105329), so the warning is left out of the builds that optimise past the
# default RelWithDebInfo one (Release at -O3, MinSizeRel at -Os) where GCC 12 builds them. At -Os it
# also reads the constructor of std::stop_source, whose state is made from the object itself, as a read
# of an uninitialised value (-Wmaybe-uninitialized), so that warning is left out of MinSizeRel there.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  set(NIMBREL_GCC12_OPTIMISED_WARNINGS $<$<CONFIG:Release,MinSizeRel>:-Wno-restrict>
    $<$<CONFIG:MinSizeRel>:-Wno-maybe-uninitialized>)
endif()

function(nimbrel_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Wold-style-cast -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough
    ${NIMBREL_GCC12_OPTIMISED_WARNINGS})
  if(NIMBREL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# nimbrel_folder_library(<name> <folder> [DEPS <targets>...])
# A static library of every .cpp in <folder>; the project root is on its include path, so headers are
# included as "core/events/HUDEvent.h".
function(nimbrel_folder_library name folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${folder}/*.cpp")
  file(GLOB headers CONFIGURE_DEPENDS "${folder}/*.h")
  if(sources)
    add_library(${name} STATIC ${sources} ${headers})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    nimbrel_warnings(${name})
    nimbrel_unity(${name})
  else()
    add_library(${name} INTERFACE ${headers})
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# Each test in a process of its own (the default: a failure names its test, and no test leans on
# another's leftovers), or each test executable run whole, once: a process start costs far more than
# most tests, above all under the sanitizers, so the sanitized CI stage runs them whole.
option(NIMBREL_TESTS_BY_EXECUTABLE "CTest runs each test executable whole instead of each test alone" OFF)

# nimbrel_folder_tests(<name> <folder> [DEPS <targets>...] [ENVIRONMENT <VAR=value>] [TIMEOUT <seconds>])
# One GoogleTest executable from every *Tests.cpp in <folder>, registered with CTest test by test, each
# given TIMEOUT seconds (120 by default; tests against real services, whose waits allow the services
# minutes on a loaded machine, give more), or whole with NIMBREL_TESTS_BY_EXECUTABLE, and then given 30
# minutes. The
# folder's other .cpp files (fixtures, test servers) are compiled once into the object library
# <name>_support, which the executable links and the tests of other folders may name in their DEPS.
# Every test executable links the Qt-free test support (tests/support); the tests of the Qt layers add
# its Qt part.
function(nimbrel_folder_tests name folder)
  cmake_parse_arguments(ARG "" "TIMEOUT" "DEPS;ENVIRONMENT" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS "${folder}/*Tests.cpp")
  if(NOT sources)
    return()
  endif()
  file(GLOB support_sources CONFIGURE_DEPENDS "${folder}/*.cpp")
  list(REMOVE_ITEM support_sources ${sources})
  set(links ${ARG_DEPS} nimbrel_test_support GTest::gtest GTest::gmock)
  set(targets ${name})
  if(support_sources)
    add_library(${name}_support OBJECT ${support_sources})
    target_link_libraries(${name}_support PUBLIC ${links})
    list(APPEND targets ${name}_support)
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${links} GTest::gtest_main)
  if(support_sources)
    target_link_libraries(${name} PRIVATE ${name}_support)
  endif()
  foreach(target ${targets})
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
    nimbrel_warnings(${target})
    nimbrel_test_debug_info(${target})
    nimbrel_unity(${target})
  endforeach()
  if(NIMBREL_TESTS_BY_EXECUTABLE)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT 1800 ENVIRONMENT "${ARG_ENVIRONMENT}")
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
      PROPERTIES TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "${ARG_ENVIRONMENT}")
  endif()
endfunction()
