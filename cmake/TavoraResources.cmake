# tavora_add_rcc(<name> BASE_DIR <folder> FILES <path>... [DEPENDS <target or file>...])
#
# Packs the files into the binary resource file <name>.rcc beside the programs (build/bin), which
# the programs register at start (ResourceFiles::registerFiles). Each file is <folder>/<path> and
# is found in the resources as ":/<path>". The target <name>_rcc builds it; every resource file
# also joins the target tavora_resources, on which programs and tests that load images depend.
# A file without FILES is an empty resource file that the programs still register (its images
# come with later features); rcc says so once when it packs it.
find_package(Qt5 REQUIRED COMPONENTS Core)

if(NOT TARGET tavora_resources)
    add_custom_target(tavora_resources)
endif()

function(tavora_add_rcc name)
    cmake_parse_arguments(ARG "" "BASE_DIR" "FILES;DEPENDS" ${ARGN})
    if(ARG_FILES AND NOT ARG_BASE_DIR)
        message(FATAL_ERROR "tavora_add_rcc(${name}): FILES need a BASE_DIR")
    endif()

    set(qrc "${CMAKE_CURRENT_BINARY_DIR}/${name}.qrc")
    set(entries "")
    set(inputs "")
    foreach(path IN LISTS ARG_FILES)
        string(APPEND entries "    <file alias=\"${path}\">${ARG_BASE_DIR}/${path}</file>\n")
        list(APPEND inputs "${ARG_BASE_DIR}/${path}")
    endforeach()
    file(GENERATE OUTPUT "${qrc}" CONTENT "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/\">\n${entries}</qresource>\n</RCC>\n")

    set(out "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${name}.rcc")
    add_custom_command(OUTPUT "${out}"
        COMMAND Qt5::rcc -binary "${qrc}" -o "${out}"
        DEPENDS "${qrc}" ${inputs} ${ARG_DEPENDS}
        COMMENT "Packing ${name}.rcc"
        VERBATIM)
    add_custom_target(${name}_rcc ALL DEPENDS "${out}")
    add_dependencies(tavora_resources ${name}_rcc)
endfunction()
