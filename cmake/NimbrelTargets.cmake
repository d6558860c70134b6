# Shared helpers for the project's targets: one library per source folder, warnings as errors in our
# own code, one GoogleTest executable per test folder, each compiled in unity batches.

# Unity builds: most of a file's compile time goes to the standard, Qt and GoogleTest headers it reads,
# so each target compiles its .cpp files in batches, one translation unit per batch. A file's own
# names at namespace scope (anonymous namespace included) must therefore not collide with those of the
# other files of its target; docs/architecture.md says how a file opts out.
option(NIMBREL_UNITY "Compile the files of each library and test executable in batches" ON)
# 12 files to a batch keep a rebuild after an edit short; 0 puts all of a target's files in one batch, which
# CI's cold build takes: each batch compiles the templates it uses anew, so one batch per target saves
# CI a quarter of its compile.
set(NIMBREL_UNITY_BATCH_SIZE 12 CACHE STRING "How many .cpp files one unity batch holds (0: all of a target's)")

# nimbrel_unity(<target>)
# Compiles <target>'s files in batches when unity builds are on.
# In a batch GCC sees each file as included, not as the main file, so it reports a type without linkage
# inside a coroutine's or lambda's type (-Wsubobject-linkage) as it would in a shared header.
function(nimbrel_unity target)
  if(NIMBREL_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${NIMBREL_UNITY_BATCH_SIZE})
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
endfunction()

# A file of a unity batch also sees what the files before it included, so a header that does not
# include all it uses goes unnoticed there. With NIMBREL_HEADER_CHECK, each header of the Qt-free code
# is compiled alone as well, included first in a file of its own: with the rest of the build, and after
# an edit only where the edited header is included. CI leaves it out: the outcome does not depend on
# the build's flags, and on CI's two cores the check would cost what the unity batches save there.
option(NIMBREL_HEADER_CHECK "Compile each header of the Qt-free code on its own too" ON)

# nimbrel_header_check(<name> FOLDERS <folders>... DEPS <targets>...)
# The object library <name>, which nothing links, of one file for each header in <folders> (below the
# project root) that includes that header alone; DEPS give the include paths the headers need.
function(nimbrel_header_check name)
  cmake_parse_arguments(ARG "" "" "FOLDERS;DEPS" ${ARGN})
  set(sources)
  foreach(folder ${ARG_FOLDERS})
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE "${PROJECT_SOURCE_DIR}"
      "${PROJECT_SOURCE_DIR}/${folder}/*.h")
    foreach(header ${headers})
      string(MAKE_C_IDENTIFIER "${header}" stem)
      set(source "${CMAKE_CURRENT_BINARY_DIR}/${name}/${stem}.cpp")
      file(CONFIGURE OUTPUT "${source}" CONTENT "#include \"${header}\"\n")
      list(APPEND sources "${source}")
    endforeach()
  endforeach()
  add_library(${name} OBJECT ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()

# Flags for the test and benchmark code alone, given after the build's own. CI makes every check of
# UndefinedBehaviorSanitizer end test code at once (-fsanitize-undefined-trap-on-error): an illegal
# instruction in place of the runtime's report, which the address checker's handler turns into a stack trace
# (ASAN_OPTIONS handle_sigill=1). Checks compiled so take a test batch's compile most of the way back to
# one without the null and alignment checks (docs/architecture.md). Test code may leave no check out: an
# inline function or template of the code under test that a test file uses too is kept once by the linker,
# and the test object's copy comes first.
set(NIMBREL_TEST_CODE_FLAGS "" CACHE STRING "Compiler flags for the test and benchmark code alone")

# nimbrel_test_code(<target>)
# Compiles <target> as test code: with NIMBREL_TEST_CODE_FLAGS, and with line tables only (-g1) where the
# build asks for debug information: a stack trace, the sanitizers' included, still names file and line,
# and the compiler and linker handle a fraction of the debug information.
function(nimbrel_test_code target)
  separate_arguments(flags UNIX_COMMAND "${NIMBREL_TEST_CODE_FLAGS}")
  target_compile_options(${target} PRIVATE $<$<CONFIG:Debug,RelWithDebInfo>:-g1> ${flags})
endfunction()

# lld links the test executables, each over most of the static libraries, in a fraction of the time the
# default linker takes; the default one serves where lld is missing.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld NIMBREL_HAS_LLD)
if(NIMBREL_HAS_LLD)
  add_link_options(-fuse-ld=lld)
  # Each function in a section of its own, so that lld can lay out the program's functions in the order
  # scripts/data/start-functions.txt gives (see the program's link in app/CMakeLists.txt).
  add_compile_options(-ffunction-sections)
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

# nimbrel_folder_library(<name> <folder> [FOLDERS <folders>...] [DEPS <targets>...])
# A static library of every .cpp in <folder> and in the FOLDERS beside it; the project root is on its
# include path, so headers are included as "core/events/HUDEvent.h".
function(nimbrel_folder_library name folder)
  cmake_parse_arguments(ARG "" "" "FOLDERS;DEPS" ${ARGN})
  set(sources)
  set(headers)
  foreach(each ${folder} ${ARG_FOLDERS})
    file(GLOB each_sources CONFIGURE_DEPENDS "${each}/*.cpp")
    file(GLOB each_headers CONFIGURE_DEPENDS "${each}/*.h")
    list(APPEND sources ${each_sources})
    list(APPEND headers ${each_headers})
  endforeach()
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

# CTest's time limits, in seconds. A test waits up to a minute for each condition that another thread,
# process or server brings about (tests/support/ConditionWait.h), so its limit stands above the sum of
# its waits: a test that fails says what it waited for instead of being killed. The executables whose
# tests start real services (a private bus and the services on it, the sound server, the calendar
# store, the program itself) are labelled "service", the one on X servers of its own "x11": their tests
# wait the most, up to some fifteen times, and have limits of their own. A whole executable's limit
# holds its run on a loaded machine and the waits of a few failing tests.
set(NIMBREL_TEST_TIMEOUT 300)
set(NIMBREL_SLOW_TEST_TIMEOUT 1200)
set(NIMBREL_EXECUTABLE_TIMEOUT 1800)
set(NIMBREL_SLOW_EXECUTABLE_TIMEOUT 3600)

# Every test process runs with the environment guard preloaded (tests/environment/guard), and so does whatever it
# starts (the checks of the source tree alone, which run nothing of the build, go without it): a process of this
# build that changes its environment while a second thread of its own runs, or where its threads cannot be
# counted, ends there, naming the variable. LD_PRELOAD is added to, not replaced, and under AddressSanitizer its runtime is told
# to allow a library preloaded before it. The guard module is built without the sanitizers, as the services the
# tests start (which it leaves alone) are.
set(NIMBREL_GUARDED_ENVIRONMENT "LD_PRELOAD=path_list_append:$<TARGET_FILE:environment_change_guard>")
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=[^ ]*address")
  list(APPEND NIMBREL_GUARDED_ENVIRONMENT "ASAN_OPTIONS=string_append::verify_asan_link_order=0")
endif()

# nimbrel_guarded_tests(<tests>...)
# Runs the tests (of the add_test(NAME) form) with the environment guard.
function(nimbrel_guarded_tests)
  set_tests_properties(${ARGN} PROPERTIES ENVIRONMENT_MODIFICATION "${NIMBREL_GUARDED_ENVIRONMENT}")
endfunction()

# nimbrel_discovered_tests_environment(<name> <VAR=value>...)
# Gives every test that gtest_discover_tests found in the executable <name> the environment, and the environment
# guard. Passed among its PROPERTIES, a list of several variables would lose all but the first: the discovery
# hands its properties through several list expansions, and the others become property names. A script that
# CTest reads after the discovered tests sets them instead, each list whole in one bracket argument.
function(nimbrel_discovered_tests_environment name)
  set(script "${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake")
  file(GENERATE OUTPUT "${script}" CONTENT
    "if(${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT [==[${ARGN}]==]\n    ENVIRONMENT_MODIFICATION [==[${NIMBREL_GUARDED_ENVIRONMENT}]==])\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
endfunction()

# nimbrel_folder_tests(<name> <folder> [DEPS <targets>...] [ENVIRONMENT <VAR=value>...] [LABEL <label>]
#                      [SHARDS <count>])
# One GoogleTest executable from every *Tests.cpp in <folder>, registered with CTest test by test (or
# whole, with NIMBREL_TESTS_BY_EXECUTABLE). The folder's other .cpp files (fixtures, test servers) are
# compiled once into the object library <name>_support, which the executable links and the tests of
# other folders may name in their DEPS. Every test executable links the Qt-free test support
# (tests/support); the tests of the Qt layers add its Qt part. A LABEL ("service", "x11") marks the slow
# tests and gives them the longer limits; run whole, they start before the others (COST), being the
# longest poles of a parallel run. SHARDS splits a whole run into that many CTest tests, each running
# every SHARDS-th test of the executable (GoogleTest's sharding), so that a long executable's tests run
# side by side.
function(nimbrel_folder_tests name folder)
  cmake_parse_arguments(ARG "" "LABEL;SHARDS" "DEPS;ENVIRONMENT" ${ARGN})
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
    nimbrel_test_code(${target})
    nimbrel_unity(${target})
  endforeach()
  if(ARG_LABEL)
    set(properties TIMEOUT ${NIMBREL_SLOW_TEST_TIMEOUT} LABELS ${ARG_LABEL})
    set(whole_properties TIMEOUT ${NIMBREL_SLOW_EXECUTABLE_TIMEOUT} COST 100 LABELS ${ARG_LABEL})
  else()
    set(properties TIMEOUT ${NIMBREL_TEST_TIMEOUT})
    set(whole_properties TIMEOUT ${NIMBREL_EXECUTABLE_TIMEOUT})
  endif()
  if(NOT NIMBREL_TESTS_BY_EXECUTABLE)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_LIST ${name}_TESTS PROPERTIES ${properties})
    nimbrel_discovered_tests_environment(${name} ${ARG_ENVIRONMENT})
    return()
  endif()
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS 1)
  endif()
  foreach(shard RANGE 1 ${ARG_SHARDS})
    set(test ${name})
    set(environment ${ARG_ENVIRONMENT})
    if(ARG_SHARDS GREATER 1)
      set(test ${name}_${shard}of${ARG_SHARDS})
      math(EXPR index "${shard} - 1")
      list(APPEND environment GTEST_TOTAL_SHARDS=${ARG_SHARDS} GTEST_SHARD_INDEX=${index})
    endif()
    add_test(NAME ${test} COMMAND ${name})
    set_tests_properties(${test} PROPERTIES ${whole_properties} ENVIRONMENT "${environment}"
      ENVIRONMENT_MODIFICATION "${NIMBREL_GUARDED_ENVIRONMENT}")
  endforeach()
endfunction()
