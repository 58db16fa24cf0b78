# tavora_add_translations(<file.ts>...)
#
# Compiles each translation source <name>.ts with lrelease into <name>.qm beside the programs
# (build/bin), where the programs' translation loader finds it. The target tavora_translations
# builds them all.
find_package(Qt5LinguistTools REQUIRED)

function(tavora_add_translations)
    set(outputs "")
    foreach(ts IN LISTS ARGN)
        get_filename_component(base "${ts}" NAME_WE)
        get_filename_component(source "${ts}" ABSOLUTE)
        set(qm "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${base}.qm")
        add_custom_command(OUTPUT "${qm}"
            COMMAND Qt5::lrelease -silent "${source}" -qm "${qm}"
            DEPENDS "${source}"
            COMMENT "Compiling ${base}.qm"
            VERBATIM)
        list(APPEND outputs "${qm}")
    endforeach()
    add_custom_target(tavora_translations ALL DEPENDS ${outputs})
endfunction()
