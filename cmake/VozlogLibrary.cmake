# How a folder of src/ becomes a library: vozlog_library(), and a subsystem's folder its logic and
# its windows libraries: vozlog_subsystem(). The build of the program includes
# this file, and so does the layer check of `make check` (tools/check-build-layers.sh), which
# builds planted violations through the same functions and flags.

# A library's sources compile in batches, each one file that includes several of them, so Qt's
# headers are parsed once per batch instead of once per source.
option(VOZLOG_UNITY_BUILD "Compile the libraries' sources in batches" ON)

# Each src/ folder is one library for the tests and benchmarks (a subsystem's folder two); its
# sources are every file in the folder. Shared by default: as static libraries every test program carried a copy of nearly the
# whole program, some 20 MB each, and linking those copies was a sixth of the build's time.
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
# - A shared library is linked with -z defs: every symbol it uses must come from what it links
#   itself, so a call into a folder it does not link fails its own link, not a test's much later.
# - A library that links neither Qt Widgets nor the gui library (core, store, output and the
#   subsystems' logic libraries) is a logic library: it compiles with the precompiled header without widgets, so a window class does not
#   compile there unless its header is included by hand, which tools/check-layers.py refuses.
# tools/check-build-layers.sh plants both violations and shows that the build fails on them.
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
        vozlog_use_pch(${name}_objects vozlog_pch)
    else()
        vozlog_use_pch(${name}_objects vozlog_logic_pch)
    endif()
    add_library(${name} ${vozlog_library_type} $<TARGET_OBJECTS:${name}_objects>)
    if(VOZLOG_SHARED_LIBRARIES)
        target_link_options(${name} PRIVATE LINKER:-z,defs)
    endif()
    set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF) # the objects have theirs
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARGN})
    set_property(GLOBAL APPEND PROPERTY VOZLOG_LIBRARIES ${name})
endfunction()

# A subsystem's folder (refuelling, trips, ...) is two libraries, split by file name:
# - vozlog_<folder>_logic: its records, checks, queries, computations and the data of its exports.
#   It links what LOGIC names and never Qt Widgets nor the gui library, so it compiles with the
#   logic precompiled header: a window or a message box in one of its files does not compile, and
#   one whose header is included by hand does not link.
# - vozlog_<folder>: its windows, pages, menus and commands, above its logic; it links the logic
#   library and what WINDOWS names. Other folders, the tests and the program use this name, so they
#   get both.
# A file is a window's when its name says so (VOZLOG_WINDOW_FILE: a Tfm form, a window, dialog,
# view, page, menu, popup, chart, fields, commands or edit base, and every .ui form), or when the
# folder names it in WINDOW_FILES (by its name without extension: both its header and its source):
# a file that is named like logic but shows boxes or uses the windows' shared parts. LOGIC_FILES
# names the few the other way round: logic whose name reads like a window's. Every other file is
# logic, so a new file lands on one side by its name, and one on the wrong side fails its
# library's build. tools/check-layers.py checks the logic libraries' sources and links.
set(VOZLOG_WINDOW_FILE
    "^(Tfm[A-Za-z0-9_]*|[A-Za-z0-9_]*(Window|Dialog|View|Page|Menu|Popup|Chart|Fields|Commands|EditBase)[A-Za-z0-9_]*)\\.(h|cpp|ui)$")
function(vozlog_subsystem folder)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LOGIC;WINDOWS;WINDOW_FILES;LOGIC_FILES")
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
         ${CMAKE_CURRENT_SOURCE_DIR}/*.ui)
    set(logic_sources)
    set(window_sources)
    foreach(source ${sources})
        get_filename_component(file ${source} NAME)
        get_filename_component(base ${source} NAME_WLE)
        if(base IN_LIST arg_LOGIC_FILES)
            list(APPEND logic_sources ${source})
        elseif(file MATCHES "${VOZLOG_WINDOW_FILE}" OR base IN_LIST arg_WINDOW_FILES)
            list(APPEND window_sources ${source})
        else()
            list(APPEND logic_sources ${source})
        endif()
    endforeach()
    # A name in the list whose file has gone would leave the list stale.
    foreach(base ${arg_WINDOW_FILES} ${arg_LOGIC_FILES})
        if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${base}.h AND NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${base}.cpp)
            message(FATAL_ERROR "src/${folder}: the lists of its files name ${base}, which has no ${base}.h nor ${base}.cpp")
        endif()
    endforeach()
    foreach(forbidden Qt6::Widgets Qt6::PrintSupport Qt6::Charts vozlog_gui)
        if(forbidden IN_LIST arg_LOGIC)
            message(FATAL_ERROR "src/${folder}: its logic library may not link ${forbidden}")
        endif()
    endforeach()
    vozlog_library_of(vozlog_${folder}_logic "${logic_sources}" ${arg_LOGIC})
    vozlog_library_of(vozlog_${folder} "${window_sources}" vozlog_${folder}_logic ${arg_WINDOWS})
endfunction()
