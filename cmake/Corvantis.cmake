# moc runs again only when a header it parsed before changes; a header that a
# merge adds to an existing build folder would link without its meta-object.
# When a target's file list changes, its moc step is made to run again.
function(corv_refresh_autogen target)
  string(SHA1 files_hash "${ARGN}")
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${target}_files.sha1)
  set(previous "")
  if(EXISTS ${stamp})
    file(READ ${stamp} previous)
  endif()
  if(NOT previous STREQUAL files_hash)
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
    file(WRITE ${stamp} ${files_hash})
  endif()
endfunction()

# One precompiled header serves every target: they all compile with the same
# flags, and a copy per target cost a build folder over 100 MB a target and a
# compile of the Qt headers each.
add_library(corv_pch OBJECT ${PROJECT_SOURCE_DIR}/platform/pch/pch.cpp)
target_link_libraries(corv_pch PRIVATE Qt6::Core)
target_precompile_headers(corv_pch PRIVATE ${PROJECT_SOURCE_DIR}/platform/pch/pch.h)
# The targets with windows share a second one that adds the widget headers.
add_library(corv_gui_pch OBJECT ${PROJECT_SOURCE_DIR}/platform/pch/gui_pch.cpp)
target_link_libraries(corv_gui_pch PRIVATE Qt6::Widgets)
target_precompile_headers(corv_gui_pch PRIVATE ${PROJECT_SOURCE_DIR}/platform/pch/gui_pch.h)

# The files of a folder and its subfolders, less the subfolders named in EXCLUDE
# (each a library or test binary of its own).
function(corv_glob out dir patterns excluded)
  set(globs "")
  foreach(p ${patterns})
    list(APPEND globs ${dir}/${p})
  endforeach()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${globs})
  foreach(sub ${excluded})
    list(FILTER srcs EXCLUDE REGEX "^${dir}/${sub}/")
  endforeach()
  set(${out} ${srcs} PARENT_SCOPE)
endfunction()

# corv_library(<target> [SHARED|STATIC] DIR <folder> [LINKS ...] [OUTPUT_NAME name]
#              [EXCLUDE subfolder ...])
# Every .cpp of the folder (and its subfolders) goes into the target, so adding a
# file never means editing a list. Qt headers come precompiled from corv_pch, and
# the widget headers as well from corv_gui_pch for a target that links widgets.
function(corv_library target)
  cmake_parse_arguments(ARG "SHARED;STATIC" "DIR;OUTPUT_NAME" "LINKS;PRIVATE_LINKS;EXCLUDE" ${ARGN})
  corv_glob(srcs ${ARG_DIR} "*.cpp;*.h;*.qrc" "${ARG_EXCLUDE}")
  if(ARG_SHARED)
    add_library(${target} SHARED ${srcs})
    # A soname of the program's major version: a program of another version never
    # loads these by mistake.
    set_target_properties(${target} PROPERTIES VERSION ${PROJECT_VERSION}
                          SOVERSION ${PROJECT_VERSION_MAJOR})
    set_property(GLOBAL APPEND PROPERTY CORV_SHARED_LIBS ${target})
  else()
    add_library(${target} STATIC ${srcs})
  endif()
  corv_refresh_autogen(${target} ${srcs})
  target_include_directories(${target} PUBLIC ${ARG_DIR} ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_LINKS} PRIVATE ${ARG_PRIVATE_LINKS})
  if("Qt6::Widgets" IN_LIST ARG_LINKS OR "corv_ui" IN_LIST ARG_LINKS)
    target_precompile_headers(${target} REUSE_FROM corv_gui_pch)
  else()
    target_precompile_headers(${target} REUSE_FROM corv_pch)
  endif()
  if(ARG_OUTPUT_NAME)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME ${ARG_OUTPUT_NAME})
  endif()
  # A library's files compile in batches as the tests' do (see corv_test): names at
  # file level must differ between a library's files.
  if(CORV_UNITY_LIBS)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON
                          UNITY_BUILD_BATCH_SIZE ${CORV_UNITY_LIBS_BATCH})
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# The tests' own files compile at CORV_TESTS_OPT: they run once a build, and the
# optimiser's work on them cost more than it saved. The program and its libraries
# keep the build type's optimisation, so the tests try the code that ships.
function(corv_test_options target)
  if(CORV_TESTS_OPT)
    target_compile_options(${target} PRIVATE ${CORV_TESTS_OPT})
  endif()
endfunction()

# corv_test(<name> DIR <folder> LINKS ... [EXCLUDE subfolder ...] [PROPERTIES ...]):
# one test binary per source folder; PROPERTIES are ctest's for each of its tests.
function(corv_test name)
  cmake_parse_arguments(ARG "" "DIR" "LINKS;EXCLUDE;PROPERTIES" ${ARGN})
  corv_glob(srcs ${ARG_DIR} "*.cpp;*.h" "${ARG_EXCLUDE}")
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  corv_refresh_autogen(${name} ${srcs})
  target_link_libraries(${name} PRIVATE corv_testsupport ${ARG_LINKS})
  target_precompile_headers(${name} REUSE_FROM corv_test_pch)
  corv_test_options(${name})
  # A test binary's files compile in batches: each batch parses the test and Qt
  # headers and instantiates their templates once for several files, which more
  # than halves the tests' share of the build's CPU time. Names at file level
  # (anonymous namespaces included) must then differ between a folder's files.
  # GCC takes every file of a batch but the first for a header, and would warn of
  # a test deriving from a fixture of its file's anonymous namespace.
  if(CORV_UNITY_TESTS)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON
                          UNITY_BUILD_BATCH_SIZE ${CORV_UNITY_TESTS_BATCH})
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                       PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${ARG_PROPERTIES})
endfunction()
