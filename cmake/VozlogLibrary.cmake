# How a folder of src/ becomes a library: vozlog_library(). The build of the program includes
# this file, and so does the layer check of `make check` (tools/check-build-layers.sh), which
# builds planted violations through the same function and flags.

# A library's sources compile in batches, each one file that includes several of them, so Qt's
# headers are parsed once per batch instead of once per source.
option(VOZLOG_UNITY_BUILD "Compile the libraries' sources in batches" ON)

# Each src/ folder is one library for the tests and benchmarks; its sources are every file in the
# folder. Shared by default: as static libraries every test program carried a copy of nearly the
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
# - A library that links neither Qt Widgets nor the gui library (core, store, output) is a logic
#   library: it compiles with the precompiled header without widgets, so a window class does not
#   compile there unless its header is included by hand, which tools/check-layers.py refuses.
# tools/check-build-layers.sh plants both violations and shows that the build fails on them.
function(vozlog_library name)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
         ${CMAKE_CURRENT_SOURCE_DIR}/*.ui ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")  # an executable's entry point is never library code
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
