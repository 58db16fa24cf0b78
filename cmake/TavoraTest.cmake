# tavora_add_test(<name> SOURCES ... [LIBS ...] [MAIN gtest|core|gui])
#
# One GoogleTest program, registered with CTest under its name. MAIN chooses the
# entry point: plain GoogleTest (default), a QCoreApplication or a QApplication
# around the tests, for tests that need an event loop or widgets.
find_package(GTest REQUIRED)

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

function(tavora_add_test name)
    cmake_parse_arguments(ARG "" "MAIN" "SOURCES;LIBS" ${ARGN})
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
    add_test(NAME ${name} COMMAND ${name} --gtest_color=no)
    set_tests_properties(${name} PROPERTIES
        WORKING_DIRECTORY "${CMAKE_BINARY_DIR}/tests"
        ENVIRONMENT "TAVORA_TEST_SOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR};TAVORA_BIN_DIR=${CMAKE_BINARY_DIR}/bin")
endfunction()
