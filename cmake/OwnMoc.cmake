# A test or benchmark program is one source file. Where that file declares a Q_OBJECT class it
# includes its own moc output at its end (#include "test_<unit>.moc"); its other headers come from
# targets that run moc themselves. Such a program gets moc as one plain build step on its file,
# without AUTOMOC: AUTOMOC's step per target starts CMake three times and writes a
# mocs_compilation.cpp that is compiled even when empty, and for some 215 programs that cost more
# build time than moc and the tests' own compiles of the moc output together. moc reads the file
# alone, as cmake/moc-own-file.sh.in does for every other target, so the output is the same.
function(vozlog_moc_own_source target source)
    set_target_properties(${target} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    get_filename_component(name ${source} NAME_WE)
    file(STRINGS ${source} includes_moc REGEX "^#include \"${name}\\.moc\"")
    if(NOT includes_moc)
        return()
    endif()
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_moc)
    add_custom_command(OUTPUT ${dir}/${name}.moc
        COMMAND Qt6::moc ${source} -o ${dir}/${name}.moc
        DEPENDS ${source}
        COMMENT "moc ${name}.cpp"
        VERBATIM)
    target_sources(${target} PRIVATE ${dir}/${name}.moc)
    target_include_directories(${target} PRIVATE ${dir})
endfunction()
