# Shared helpers for the project's targets: one library per source folder, warnings as errors in our
# own code, and one GoogleTest executable per test folder.

function(nimbrel_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Wold-style-cast -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough)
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
  else()
    add_library(${name} INTERFACE ${headers})
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# nimbrel_folder_tests(<name> <folder> [DEPS <targets>...] [ENVIRONMENT <VAR=value>...])
# One GoogleTest executable from every .cpp in <folder>, registered with CTest test by test. Every test
# executable links the Qt-free test support (tests/support); the tests of the Qt layers add its Qt part.
function(nimbrel_folder_tests name folder)
  cmake_parse_arguments(ARG "" "" "DEPS;ENVIRONMENT" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${folder}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} nimbrel_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  nimbrel_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 120 ENVIRONMENT "${ARG_ENVIRONMENT}")
endfunction()
