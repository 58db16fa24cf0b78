# tavora_add_test(<name> SOURCES ... [LIBS ...] [MAIN gtest|core|gui] [GROUPS <suite> ...])
#
# One GoogleTest program, registered with CTest under its name. MAIN chooses the
# entry point: plain GoogleTest (default), a QCoreApplication or a QApplication
# around the tests, for tests that need an event loop or widgets. GROUPS registers the
# program once per test suite instead (<name>.<suite>, running <suite>.*), so that slow
# suites run side by side under ctest --parallel; <name>.rest runs the suites not listed.
# A gui program runs on an X display of its own (cmake/own-display), so that programs running
# side by side never share a pointer, a keyboard focus or an active window.
find_package(GTest REQUIRED)

set(TAVORA_OWN_DISPLAY "${CMAKE_CURRENT_LIST_DIR}/own-display" CACHE INTERNAL "")

set(TAVORA_TEST_MAIN_DIR "${CMAKE_CURRENT_LIST_DIR}/test_main")

function(_tavora_test_main kind)
    set(target tavora_test_main_${kind})
    if(TARGET ${target})
        return()
    endif()
    add_library(${target} STATIC "${TAVORA_TEST_MAIN_DIR}/main_${kind}.cpp")
    if(kind STREQUAL "gui")
        find_package(Qt5 REQUIRED COMPONENTS Widgets)
        target_link_libraries(${target} PUBLIC GTest::gtest Qt5::Widgets)
    else()
        target_link_libraries(${target} PUBLIC GTest::gtest Qt5::Core)
    endif()
endfunction()

# Report records of a test process: its own temporary application folder and reads of its
# "log.db" (testsupport/include/testsupport/reportlog.h); for tests of libraries that report
# through corekit.
function(tavora_test_reportlog target)
    target_link_libraries(${target} PRIVATE testsupport_reportlog)
endfunction()

function(tavora_add_test name)
    cmake_parse_arguments(ARG "" "MAIN" "SOURCES;LIBS;GROUPS" ${ARGN})
    if(NOT ARG_MAIN)
        set(ARG_MAIN gtest)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
    if(ARG_MAIN STREQUAL "gtest")
        target_link_libraries(${name} PRIVATE GTest::gtest_main GTest::gmock ${ARG_LIBS})
    else()
        _tavora_test_main(${ARG_MAIN})
        target_link_libraries(${name} PRIVATE tavora_test_main_${ARG_MAIN} GTest::gmock ${ARG_LIBS})
    endif()
    set(run $<TARGET_FILE:${name}>)
    if(ARG_MAIN STREQUAL "gui")
        set(run "${TAVORA_OWN_DISPLAY}" $<TARGET_FILE:${name}>)
    endif()
    set(tests)
    if(ARG_GROUPS)
        set(listed)
        foreach(group IN LISTS ARG_GROUPS)
            add_test(NAME ${name}.${group} COMMAND ${run} --gtest_color=no "--gtest_filter=${group}.*")
            list(APPEND tests ${name}.${group})
            list(APPEND listed "${group}.*")
        endforeach()
        list(JOIN listed ":" listed)
        add_test(NAME ${name}.rest COMMAND ${run} --gtest_color=no "--gtest_filter=-${listed}")
        list(APPEND tests ${name}.rest)
    else()
        add_test(NAME ${name} COMMAND ${run} --gtest_color=no)
        set(tests ${name})
    endif()
    set_tests_properties(${tests} PROPERTIES
        WORKING_DIRECTORY "${CMAKE_BINARY_DIR}/tests"
        ENVIRONMENT "TAVORA_TEST_SOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR};TAVORA_BIN_DIR=${CMAKE_BINARY_DIR}/bin")
endfunction()

# Test code, every target defined in a tests/ folder, in testsupport/ or by the entry points
# above, is compiled in unity batches (tavora_unity_build) and lighter than the product in the
# build type RelWithDebInfo:
# TAVORA_TEST_CXX_FLAGS (by default -O1 -g1: backtraces keep their functions, files and lines,
# the debugger loses local variables; -DTAVORA_TEST_CXX_FLAGS=-g restores full debug
# information). The libraries and programs under test keep the build type's -O2 -g.
# tavora_mark_test_code() runs once at the end of the top-level CMakeLists.txt, so that every
# test target, whoever defined it and how, is marked.
set(TAVORA_TEST_CXX_FLAGS "-O1;-g1" CACHE STRING "Compile options of test code (build type RelWithDebInfo)")

function(_tavora_mark_test_dir dir)
    get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
            target_compile_options(${target} PRIVATE "$<$<CONFIG:RelWithDebInfo>:${TAVORA_TEST_CXX_FLAGS}>")
            tavora_unity_build(${target})
        endif()
    endforeach()
endfunction()

function(_tavora_mark_test_tree dir)
    get_filename_component(leaf "${dir}" NAME)
    if(leaf STREQUAL "tests" OR dir STREQUAL "${CMAKE_SOURCE_DIR}/testsupport")
        _tavora_mark_test_dir("${dir}")
    endif()
    get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
    foreach(subdir IN LISTS subdirs)
        _tavora_mark_test_tree("${subdir}")
    endforeach()
endfunction()

function(tavora_mark_test_code)
    _tavora_mark_test_tree("${CMAKE_SOURCE_DIR}")
endfunction()
