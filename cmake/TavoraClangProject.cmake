# tavora_add_clang_project(<name> <source dir> <binary dir> [CMAKE_ARGS <arg>...] [DEPENDS <target>...])
#
# A project of its own built with clang beside the rest of the tree (libFuzzer targets and
# sanitizer builds need clang), as the ExternalProject <name>, rebuilt with every build. When
# clang is not installed nothing is added: callers test if(TARGET <name>) before registering
# tests of its programs. scripts/fuzz builds the same projects on their own. CMAKE_ARGS are
# handed to the project's configuration; it is built after the targets named by DEPENDS.
# Its programs are tests: built as unity batches when the tree is, with the test code's flags.
include(ExternalProject)

function(tavora_add_clang_project name source_dir binary_dir)
    cmake_parse_arguments(ARG "" "" "CMAKE_ARGS;DEPENDS" ${ARGN})
    find_program(TAVORA_CLANG clang)
    find_program(TAVORA_CLANGXX clang++)
    if(NOT TAVORA_CLANG OR NOT TAVORA_CLANGXX)
        message(STATUS "clang not found: ${name} is not built (see scripts/fuzz)")
        return()
    endif()
    set(args
        -DCMAKE_BUILD_TYPE=RelWithDebInfo
        -DCMAKE_C_COMPILER=${TAVORA_CLANG}
        -DCMAKE_CXX_COMPILER=${TAVORA_CLANGXX})
    if(TAVORA_CCACHE)
        list(APPEND args -DCMAKE_C_COMPILER_LAUNCHER=${TAVORA_CCACHE}
                         -DCMAKE_CXX_COMPILER_LAUNCHER=${TAVORA_CCACHE})
    endif()
    if(TAVORA_UNITY_BUILD)
        list(APPEND args -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=${TAVORA_UNITY_BATCH_SIZE})
    endif()
    list(JOIN TAVORA_TEST_CXX_FLAGS " " test_flags)
    list(APPEND args "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g -DNDEBUG ${test_flags}")
    ExternalProject_Add(${name}
        SOURCE_DIR "${source_dir}"
        BINARY_DIR "${binary_dir}"
        CMAKE_ARGS ${args} ${ARG_CMAKE_ARGS} -Wno-dev
        INSTALL_COMMAND ""
        BUILD_ALWAYS ON)
    if(ARG_DEPENDS)
        add_dependencies(${name} ${ARG_DEPENDS})
    endif()
endfunction()
