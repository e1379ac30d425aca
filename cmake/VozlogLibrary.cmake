# How a folder of src/ becomes a library: vozlog_library(), a subsystem's folder its logic and
# its windows libraries: vozlog_subsystem(), and the program of them all: vozlog_program(). The
# build of the program includes this file, and so does the layer check of `make check`
# (tools/check-build-layers.sh), which builds planted violations through the same functions and
# flags.

# A library's sources compile in batches, each one file that includes several of them, so Qt's
# headers are parsed once per batch instead of once per source.
option(VOZLOG_UNITY_BUILD "Compile the libraries' sources in batches" ON)

# Each src/ folder is one library for the tests and benchmarks (a subsystem's folder two): the
# folder's files, or for a subsystem the files its lists place on each side. Shared by default:
# as static libraries every test program carried a copy of nearly the whole program, some 20 MB
# each, and linking those copies was a sixth of the build's time.
option(VOZLOG_SHARED_LIBRARIES "Build the program's folders as shared libraries" ON)
if(VOZLOG_SHARED_LIBRARIES)
    set(vozlog_library_type SHARED)
else()
    set(vozlog_library_type STATIC)
endif()

# Each folder's sources compile once, into objects that both its library (which the tests and
# benchmarks link) and the program take: the program carries all of its code in itself, so its
# start loads one file of its own instead of a library per folder and binds their calls at link
# time (that loading cost the start some 5 ms).
#
# The layers are a fact of the build, not a convention:
# - Each library is linked on its own with -z defs (a static library through a shared link of
#   its objects made for that alone, its link check): every symbol it uses must come from what it
#   links itself, so a call into a folder it does not link fails that link, not a test's much
#   later. The program, whose one link of all objects would resolve such a call, is built only
#   after every library's link check, so `make run` fails on it too.
# - A library that links neither Qt Widgets nor the gui library (core, store, output and the
#   subsystems' logic libraries) is a logic library: it compiles with the precompiled header
#   without widgets, so a window class does not compile there unless its header is included by
#   hand, which tools/check-layers.py refuses.
# tools/check-build-layers.sh plants these violations and shows that the build fails on them.
function(vozlog_library name)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
         ${CMAKE_CURRENT_SOURCE_DIR}/*.ui ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")  # an executable's entry point is never library code
    vozlog_library_of(${name} "${sources}" ${ARGN})
endfunction()

# vozlog_library_of(<name> <sources> <what it links>...): the library of vozlog_library() from the
# sources given.
function(vozlog_library_of name sources)
    # The objects see the other folders' objects' headers and dependencies, never their libraries:
    # the program links the objects alone.
    set(object_dependencies)
    foreach(dependency ${ARGN})
        if(dependency MATCHES "^vozlog_")
            list(APPEND object_dependencies ${dependency}_objects)
        else()
            list(APPEND object_dependencies ${dependency})
        endif()
    endforeach()
    add_library(${name}_objects OBJECT ${sources})
    target_include_directories(${name}_objects PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name}_objects PUBLIC ${object_dependencies})
    set_target_properties(${name}_objects PROPERTIES UNITY_BUILD ${VOZLOG_UNITY_BUILD} POSITION_INDEPENDENT_CODE ON)
    if("Qt6::Widgets" IN_LIST ARGN OR "vozlog_gui" IN_LIST ARGN)
        set(pch vozlog_pch)
    else()
        set(pch vozlog_logic_pch)
    endif()
    vozlog_use_pch(${name}_objects ${pch})
    set_target_properties(${name}_objects PROPERTIES VOZLOG_PCH ${pch})
    add_library(${name} ${vozlog_library_type} $<TARGET_OBJECTS:${name}_objects>)
    set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF) # the objects have theirs
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARGN})
    if(VOZLOG_SHARED_LIBRARIES)
        target_link_options(${name} PRIVATE LINKER:-z,defs)
        set_target_properties(${name} PROPERTIES VOZLOG_LINK_CHECK ${name})
    else()
        # The shared link of the objects that a shared library would have, made only for its
        # -z defs; built with the program (vozlog_program), never installed.
        add_library(${name}_link_check SHARED EXCLUDE_FROM_ALL $<TARGET_OBJECTS:${name}_objects>)
        set_target_properties(${name}_link_check PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
        target_link_libraries(${name}_link_check PRIVATE ${ARGN})
        target_link_options(${name}_link_check PRIVATE LINKER:-z,defs)
        set_target_properties(${name} PROPERTIES VOZLOG_LINK_CHECK ${name}_link_check)
    endif()
    set_property(GLOBAL APPEND PROPERTY VOZLOG_LIBRARIES ${name})
endfunction()

# vozlog_optimised(<library> <sources>...): sources of the library of the current folder that run
# once per row of long lists or per character of files, optimised even in a debug build, so that
# the windows, exports and benchmarks measure what users get. They are compiled on their own, out
# of the library's batches, and with an optimised precompiled header (the optimised twin of the
# library's own where the build type does not optimise; cmake/PrecompiledHeaders.cmake).
function(vozlog_optimised library)
    set(sources ${ARGN})
    list(TRANSFORM sources PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
    get_target_property(library_sources ${library}_objects SOURCES)
    foreach(source ${sources})
        if(NOT source IN_LIST library_sources)
            message(FATAL_ERROR "vozlog_optimised: ${source} is not a source of ${library}")
        endif()
    endforeach()
    set(options -O2)
    get_target_property(pch ${library}_objects VOZLOG_PCH)
    if(TARGET ${pch}_optimised)
        get_target_property(header ${pch}_optimised VOZLOG_PCH_HEADER)
        get_target_property(made ${pch}_optimised VOZLOG_PCH_FILE)
        list(APPEND options -Xclang -include-pch -Xclang ${made} -Xclang -include -Xclang ${header})
        set_source_files_properties(${sources} PROPERTIES SKIP_PRECOMPILE_HEADERS ON OBJECT_DEPENDS ${made})
        add_dependencies(${library}_objects ${pch}_optimised)
    elseif(NOT VOZLOG_BUILD_OPTIMISED)
        set_source_files_properties(${sources} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
    set_source_files_properties(${sources} PROPERTIES COMPILE_OPTIONS "${options}" SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# vozlog_program(<name> SOURCES <sources> LIBRARIES <libraries>): a program that links the
# libraries' objects (none of the libraries themselves), built after every one of their link
# checks, so that a call from a lower library into a higher one fails the program's build as it
# fails the library's own link.
function(vozlog_program name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LIBRARIES")
    add_executable(${name} ${arg_SOURCES})
    foreach(library ${arg_LIBRARIES})
        target_link_libraries(${name} PRIVATE ${library}_objects)
        get_target_property(check ${library} VOZLOG_LINK_CHECK)
        add_dependencies(${name} ${check})
    endforeach()
endfunction()

# A subsystem's folder (refuelling, trips, ...) is two libraries, each with the files its
# CMakeLists.txt places there by name:
# - vozlog_<folder>_logic (LOGIC_SOURCES): its records, checks, queries, computations and the data
#   of its exports. It links what LOGIC names and never Qt Widgets, Qt Print Support, Qt Charts nor
#   the gui library, so it compiles with the logic precompiled header: a window or a message box
#   in one of its files does not compile, and one whose header is included by hand does not link.
# - vozlog_<folder> (WINDOW_SOURCES): its windows, pages, menus and commands, and whatever else
#   uses the windows' shared parts (a box, the sortable list, a stored colour drawn, a template
#   slot), above its logic; it links the logic library and what WINDOWS names. Other folders, the
#   tests and the program use this name, so they get both.
# A name in the lists stands for the files of that name without extension (its .h, .cpp and
# .ui), so a header never lands apart from its source. A file goes to the side of what it uses,
# not of what it is called; each file of the folder is placed in exactly one list, so a new file
# is placed by hand (see vozlog_check_placement), and one on the wrong side fails its library's
# build. tools/check-layers.py checks the logic libraries' sources and links.
function(vozlog_subsystem folder)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LOGIC;LOGIC_SOURCES;WINDOWS;WINDOW_SOURCES")
    vozlog_check_placement(${folder} ${CMAKE_CURRENT_SOURCE_DIR} "${arg_LOGIC_SOURCES}" "${arg_WINDOW_SOURCES}")
    foreach(forbidden Qt6::Widgets Qt6::PrintSupport Qt6::Charts vozlog_gui)
        if(forbidden IN_LIST arg_LOGIC)
            message(FATAL_ERROR "src/${folder}: its logic library may not link ${forbidden}")
        endif()
    endforeach()
    vozlog_placed_files(logic_sources ${CMAKE_CURRENT_SOURCE_DIR} "${arg_LOGIC_SOURCES}")
    vozlog_placed_files(window_sources ${CMAKE_CURRENT_SOURCE_DIR} "${arg_WINDOW_SOURCES}")
    vozlog_library_of(vozlog_${folder}_logic "${logic_sources}" ${arg_LOGIC})
    vozlog_library_of(vozlog_${folder} "${window_sources}" vozlog_${folder}_logic ${arg_WINDOWS})
endfunction()

# vozlog_placed_files(<variable> <folder> <names>): the .h, .cpp and .ui files of the names.
function(vozlog_placed_files variable dir names)
    set(files)
    foreach(name ${names})
        foreach(extension h cpp ui)
            if(EXISTS ${dir}/${name}.${extension})
                list(APPEND files ${dir}/${name}.${extension})
            endif()
        endforeach()
    endforeach()
    set(${variable} ${files} PARENT_SCOPE)
endfunction()

# vozlog_check_placement(<folder> <dir> <logic names> <window names>): stops the configure step
# when a .h, .cpp or .ui file of the folder is in neither list or in both, or when a name in a
# list has no file (a list gone stale). Needs no target, so the layer check runs it in script mode.
function(vozlog_check_placement folder dir logic windows)
    set(problems)
    foreach(name ${logic} ${windows})
        if(NOT EXISTS ${dir}/${name}.h AND NOT EXISTS ${dir}/${name}.cpp AND NOT EXISTS ${dir}/${name}.ui)
            list(APPEND problems "${name} is listed, but the folder has no ${name}.h, .cpp nor .ui")
        endif()
    endforeach()
    # A new file configures again (CONFIGURE_DEPENDS), so it is placed before it is built.
    if(CMAKE_SCRIPT_MODE_FILE)
        file(GLOB files RELATIVE ${dir} ${dir}/*.cpp ${dir}/*.h ${dir}/*.ui)
    else()
        file(GLOB files RELATIVE ${dir} CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h ${dir}/*.ui)
    endif()
    list(SORT files)
    foreach(file ${files})
        string(REGEX REPLACE "\\.[^.]*$" "" name ${file})
        if(name IN_LIST logic AND name IN_LIST windows)
            list(APPEND problems "${file} is placed both with the logic and with the windows")
        elseif(NOT name IN_LIST logic AND NOT name IN_LIST windows)
            list(APPEND problems "${file} is placed nowhere: name it in LOGIC_SOURCES or WINDOW_SOURCES")
        endif()
    endforeach()
    if(problems)
        list(JOIN problems "\n  " text)
        message(FATAL_ERROR "src/${folder}: the placement of its files:\n  ${text}")
    endif()
endfunction()
