# tavora_add_clang_project(<name> <source dir> <binary dir>)
#
# A project of its own built with clang beside the rest of the tree (libFuzzer targets and
# sanitizer builds need clang), as the ExternalProject <name>, rebuilt with every build. When
# clang is not installed nothing is added: callers test if(TARGET <name>) before registering
# tests of its programs. scripts/fuzz builds the same projects on their own.
include(ExternalProject)

function(tavora_add_clang_project name source_dir binary_dir)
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
    ExternalProject_Add(${name}
        SOURCE_DIR "${source_dir}"
        BINARY_DIR "${binary_dir}"
        CMAKE_ARGS ${args} -Wno-dev
        INSTALL_COMMAND ""
        BUILD_ALWAYS ON)
endfunction()
