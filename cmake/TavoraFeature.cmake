# tavora_add_feature(<folder> [SOURCES ...] [LIBS ...] [PRIVATE_LIBS ...])
#
# One folder of the main program: a static library tavora_<folder> of the folder's src/, linked
# by the executable (through tavora_app) and by the folder's tests/. The folder's include/ is
# the only part other folders see; every folder may include every other folder's include/
# (tavora_feature_headers), so a feature can name the notifications it observes without
# linking their sender. Every folder but common links tavora_common. A folder whose SOURCES
# hold no .cpp yet is an interface library of its headers.
#
# Tests: tavora/<folder>/tests/CMakeLists.txt, when present, is added; a test that must reach the
# folder's src/ headers links tavora_<folder>_internal.
find_package(Qt5 5.15 REQUIRED COMPONENTS Widgets)

if(NOT TARGET tavora_feature_headers)
    add_library(tavora_feature_headers INTERFACE)
    target_link_libraries(tavora_feature_headers INTERFACE pulsekit corekit wirelink mirrow Qt5::Widgets)
endif()

function(tavora_add_feature folder)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;PRIVATE_LIBS" ${ARGN})
    set(target tavora_${folder})
    target_include_directories(tavora_feature_headers INTERFACE "${CMAKE_CURRENT_SOURCE_DIR}/include")

    set(compiled ${ARG_SOURCES})
    list(FILTER compiled INCLUDE REGEX "\\.cpp$")
    if(compiled)
        add_library(${target} STATIC ${ARG_SOURCES})
        target_include_directories(${target} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/src")
        target_link_libraries(${target} PRIVATE ${ARG_PRIVATE_LIBS})
        set(scope PUBLIC)
    else()
        add_library(${target} INTERFACE ${ARG_SOURCES})
        set(scope INTERFACE)
    endif()
    target_link_libraries(${target} ${scope} tavora_feature_headers ${ARG_LIBS})
    if(NOT folder STREQUAL "common")
        target_link_libraries(${target} ${scope} tavora_common)
    endif()
    set_property(GLOBAL APPEND PROPERTY TAVORA_FEATURE_TARGETS ${target})

    add_library(${target}_internal INTERFACE)
    target_include_directories(${target}_internal INTERFACE "${CMAKE_CURRENT_SOURCE_DIR}/src")
    target_link_libraries(${target}_internal INTERFACE ${target})

    if(TAVORA_BUILD_TESTS AND EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/tests/CMakeLists.txt")
        add_subdirectory(tests)
    endif()
endfunction()
