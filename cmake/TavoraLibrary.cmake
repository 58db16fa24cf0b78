# tavora_add_library(<name> SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
#
# A shared library of the system: public headers under include/<name>/, sources and
# private headers under src/. Symbols are hidden unless marked with the library's
# export macro; <NAME>_LIBRARY is defined while the library itself is compiled. Its sources are
# compiled in unity batches (see TAVORA_UNITY_BUILD in the top-level CMakeLists.txt).
function(tavora_add_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
    add_library(${name} SHARED ${ARG_SOURCES})
    string(TOUPPER "${name}" upper)
    target_compile_definitions(${name} PRIVATE ${upper}_LIBRARY)
    target_include_directories(${name}
        PUBLIC  "${CMAKE_CURRENT_SOURCE_DIR}/include"
        PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/src")
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
    tavora_unity_build(${name})
endfunction()

# tavora_unity_build(<target>): the target's sources in unity batches (TAVORA_UNITY_BUILD).
function(tavora_unity_build target)
    if(TAVORA_UNITY_BUILD)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${TAVORA_UNITY_BATCH_SIZE})
    endif()
endfunction()
