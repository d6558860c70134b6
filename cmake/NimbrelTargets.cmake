# Shared helpers for the project's targets: one library per source folder, warnings as errors in our
# own code, one GoogleTest executable per test folder, and the precompiled headers they share.

# Off by default in a Release build: at -O3, GCC 12's bounds analysis misreads std::string's copies when
# the standard headers come from a precompiled header (it is silent on the same code read as text), and
# warnings are errors. The builds that CI runs (RelWithDebInfo, Debug) keep it on.
if(CMAKE_BUILD_TYPE STREQUAL "Release")
  set(nimbrel_pch_default OFF)
else()
  set(nimbrel_pch_default ON)
endif()
option(NIMBREL_PCH "Precompile the standard library, Qt and GoogleTest headers most files include"
  ${nimbrel_pch_default})
# ccache caches a compile that reads a precompiled header only when it may trust the header's definitions,
# time macros and fresh time stamps; a build through ccache gets that said for it.
if(NIMBREL_PCH AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  set(CMAKE_CXX_COMPILER_LAUNCHER env
    CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
    ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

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

function(nimbrel_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Wold-style-cast -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough)
  if(NIMBREL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(NIMBREL_PCH)
    # A precompiled header that no longer fits a target's flags is ignored in silence: make it an error.
    target_compile_options(${target} PRIVATE -Winvalid-pch)
  endif()
endfunction()

# The headers precompiled for each kind of target. Qt-free code (core/, the simulated system) gets only
# the standard library and JSON, so a precompiled header never lets it use Qt without including it; the
# Qt layers add the Qt headers most of them use; test executables add GoogleTest. No file may rely on
# them: every file still includes what it uses (a build with -DNIMBREL_PCH=OFF shows it).
set(nimbrel_pch_core_headers <algorithm> <array> <cmath> <cstddef> <cstdint> <functional> <memory>
  <optional> <string> <string_view> <tuple> <utility> <variant> <vector> <nlohmann/json.hpp>)
set(nimbrel_pch_qt_headers <algorithm> <array> <cmath> <cstddef> <cstdint> <filesystem> <functional> <map>
  <memory> <optional> <string> <string_view> <utility> <variant> <vector>
  <QApplication> <QByteArray> <QDBusConnection> <QDBusMessage> <QHBoxLayout> <QImage> <QKeyEvent>
  <QMouseEvent> <QObject> <QPainter> <QPainterPath> <QString> <QStringList> <QTimer> <QVBoxLayout>
  <QWidget> <QWindow>)
set(nimbrel_pch_test_headers <gtest/gtest.h>)

# nimbrel_layer_kind(<out> <targets>...)
# Sets <out> to "qt" when any of <targets>, or anything they pass on to their users, is a Qt module, and
# to "core" otherwise: what a target links decides the flags its precompiled header must match.
function(nimbrel_layer_kind out)
  set(kind core)
  foreach(dep ${ARGN})
    if(dep MATCHES "^Qt6::")
      set(kind qt)
    elseif(TARGET ${dep})
      get_target_property(imported ${dep} IMPORTED)
      get_target_property(passed_on ${dep} INTERFACE_LINK_LIBRARIES)
      if(NOT imported AND passed_on)
        nimbrel_layer_kind(passed_on_kind ${passed_on})
        if(passed_on_kind STREQUAL "qt")
          set(kind qt)
        endif()
      endif()
    endif()
    if(kind STREQUAL "qt")
      break()
    endif()
  endforeach()
  set(${out} ${kind} PARENT_SCOPE)
endfunction()

# nimbrel_precompiled_headers(<target> <core|qt> [TESTS])
# Gives <target> the precompiled header of its kind. One owner target per kind compiles it once and
# every target of that kind reuses it, which needs the compile flags the header was made with (Qt's and
# GoogleTest's definitions, -fPIC): the owner links what the first target of its kind links.
function(nimbrel_precompiled_headers target kind)
  cmake_parse_arguments(ARG "TESTS" "" "" ${ARGN})
  if(NOT NIMBREL_PCH)
    return()
  endif()
  set(headers ${nimbrel_pch_${kind}_headers})
  set(owner nimbrel_pch_${kind})
  if(ARG_TESTS)
    list(APPEND headers ${nimbrel_pch_test_headers})
    string(APPEND owner _tests)
  endif()
  if(NOT TARGET ${owner})
    set(source "${PROJECT_BINARY_DIR}/pch/${owner}.cpp")
    file(CONFIGURE OUTPUT "${source}" CONTENT "// The owner of a shared precompiled header.\n")
    add_library(${owner} OBJECT "${source}")
    set_target_properties(${owner} PROPERTIES AUTOMOC OFF)
    get_target_property(links ${target} LINK_LIBRARIES)
    if(links)
      target_link_libraries(${owner} PRIVATE ${links})
    endif()
    nimbrel_warnings(${owner})
    if(ARG_TESTS)
      nimbrel_test_debug_info(${owner})
    endif()
    target_precompile_headers(${owner} PRIVATE ${headers})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${owner})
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
    nimbrel_layer_kind(kind ${ARG_DEPS})
    nimbrel_precompiled_headers(${name} ${kind})
  else()
    add_library(${name} INTERFACE ${headers})
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# nimbrel_folder_tests(<name> <folder> [DEPS <targets>...] [ENVIRONMENT <VAR=value>...])
# One GoogleTest executable from every *Tests.cpp in <folder>, registered with CTest test by test. The
# folder's other .cpp files (fixtures, test servers) are compiled once into the object library
# <name>_support, which the executable links and the tests of other folders may name in their DEPS.
# Every test executable links the Qt-free test support (tests/support); the tests of the Qt layers add
# its Qt part.
function(nimbrel_folder_tests name folder)
  cmake_parse_arguments(ARG "" "" "DEPS;ENVIRONMENT" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${folder}/*Tests.cpp")
  if(NOT sources)
    return()
  endif()
  file(GLOB support_sources CONFIGURE_DEPENDS "${folder}/*.cpp")
  list(REMOVE_ITEM support_sources ${sources})
  set(links ${ARG_DEPS} nimbrel_test_support GTest::gtest GTest::gmock)
  nimbrel_layer_kind(kind ${ARG_DEPS})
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
    nimbrel_precompiled_headers(${target} ${kind} TESTS)
  endforeach()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 120 ENVIRONMENT "${ARG_ENVIRONMENT}")
endfunction()
