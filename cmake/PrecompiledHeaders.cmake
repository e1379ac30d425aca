# Qt's headers are most of what a translation unit costs to compile. They are precompiled for the
# logic libraries (core, store, output), for the window libraries and the programs, for the tests
# of the windows and for the tests of the logic folders (both add Qt Test; the output folder's
# tests have one of their own, see below); every other target reuses one of them.
#
# The logic libraries' header holds no Qt Widgets header: a window class used in core, store or
# output then does not even compile unless its header is included by hand (which the layer check,
# tools/check-layers.py, refuses), and their link lines carry no Qt Widgets.
#
# A precompiled header is used only where every macro defined while it was made is defined the
# same way, so a header is made with no more macros than its users have: the libraries' headers by
# targets of their own that define only QT_CORE_LIB (Qt's other module folders come without their
# QT_<module>_LIB macros), the window tests' header by the window part of the test support, whose
# macros every window test inherits, the logic tests' header by the logic part of the test
# support. A macro of the header's that differs is not silent: GCC reports the header as not used
# (-Winvalid-pch), Clang stops with an error. A macro that only the user defines is silent, and Qt
# Test's headers decide what they declare by the QT_<module>_LIB macros (QWidget overloads with
# QT_WIDGETS_LIB, QImage comparisons with QT_GUI_LIB): a tests' header made for windows cannot
# serve the logic tests, and the logic tests' header cannot serve those whose library brings Qt GUI
# (output's), which make their own.
#
# The lists hold Qt and standard headers that most sources include; anything else is simply
# parsed. The project's own headers are left out of the libraries' headers: they are small, so
# precompiling them saved nothing measurable, and every change to one would rebuild everything
# (the window tests' header is the exception, see there). GCC loads a precompiled header whole
# for every file, so a longer list makes each file slower there.
#
# They are on by default only with Clang. Measured on a clean Debug build of the whole tree, Clang
# takes about a third less CPU time with them; GCC takes about a third more, since it maps the
# whole header into every compiler process and copies most of its pages.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    set(pch_default ON)
else()
    set(pch_default OFF)
endif()
option(VOZLOG_PRECOMPILED_HEADERS "Compile with the shared precompiled headers" ${pch_default})

# The logic libraries' header: Qt Core and Qt SQL, no widget.
set(VOZLOG_LOGIC_PCH_HEADERS
    <algorithm>
    <functional>
    <memory>
    <QAbstractItemModel>
    <QDate>
    <QDateTime>
    <QDir>
    <QFile>
    <QFileInfo>
    <QHash>
    <QList>
    <QLocale>
    <QMap>
    <QObject>
    <QRegularExpression>
    <QSqlDatabase>
    <QSqlError>
    <QSqlQuery>
    <QSqlRecord>
    <QString>
    <QStringList>
    <QUrl>
    <QVariant>)

# The window libraries' header adds the widgets that most windows use.
set(VOZLOG_PCH_HEADERS ${VOZLOG_LOGIC_PCH_HEADERS} <QApplication> <QComboBox> <QDialog> <QHeaderView> <QLabel>
    <QLineEdit> <QMainWindow> <QMessageBox> <QPushButton> <QTreeView> <QVBoxLayout> <QWidget>)

# The header of the logic folders' tests adds Qt Test to the logic libraries' header: parsing Qt
# Test was more than half of the compile time of each of those tests.
set(VOZLOG_LOGIC_TEST_PCH_HEADERS ${VOZLOG_LOGIC_PCH_HEADERS} <QTemporaryDir> <QtTest>)

# The tests' header adds Qt Test and what the tests' shared fixtures bring into many of them, and
# the headers of the window part of the test support that nearly every window test includes (with
# the program's headers they include): unlike the libraries' own headers, these took a measurable
# part of each window test's compile time (about 7 %), and a change to one of them rebuilds the
# window tests, most of which it rebuilt anyway.
set(VOZLOG_TEST_PCH_HEADERS ${VOZLOG_PCH_HEADERS} <QTemporaryDir> <QtTest> <QAction> <QCheckBox> <QDateEdit>
    <QMenu> <QPlainTextEdit> <QProcess> <QTcpSocket> <QToolButton> <QTreeWidget>
    <TestSupport.h> <FakeMainWindow.h> <TestDatabase.h> <core/Ini.h> <core/TextAid.h>)

# Makes ${target} compile ${headers} into its precompiled header.
function(vozlog_make_pch target headers)
    if(VOZLOG_PRECOMPILED_HEADERS)
        target_precompile_headers(${target} PRIVATE ${headers})
    endif()
endfunction()

# Makes ${target} compile with the precompiled header of ${pch_target}.
function(vozlog_use_pch target pch_target)
    if(NOT VOZLOG_PRECOMPILED_HEADERS)
        return()
    endif()
    target_precompile_headers(${target} REUSE_FROM ${pch_target})
endfunction()

# The libraries' headers, each made by a target of its own (vozlog_logic_pch for the logic
# libraries, vozlog_pch for the windows) that sees the folders of the Qt modules it names and
# defines no macro of theirs. A target needs a source: an empty one.
function(vozlog_library_pch target headers)
    set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "// This target only makes a precompiled header of the libraries.\n")
    add_library(${target} OBJECT ${source})
    target_link_libraries(${target} PRIVATE Qt6::Core)
    foreach(module ${ARGN})
        target_include_directories(${target} SYSTEM PRIVATE
            $<TARGET_PROPERTY:Qt6::${module},INTERFACE_INCLUDE_DIRECTORIES>)
    endforeach()
    set_target_properties(${target} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    vozlog_make_pch(${target} "${headers}")
endfunction()
if(VOZLOG_PRECOMPILED_HEADERS)
    vozlog_library_pch(vozlog_logic_pch "${VOZLOG_LOGIC_PCH_HEADERS}" Sql)
    vozlog_library_pch(vozlog_pch "${VOZLOG_PCH_HEADERS}" Gui Widgets Network Sql)
endif()

# The sources that are compiled optimised in every build (vozlog_optimised() in
# cmake/VozlogLibrary.cmake) cannot use a header made unoptimised: Clang refuses a precompiled
# header made at another optimisation level, and those sources spent more than half of their
# compile time parsing Qt's headers. Where the build type does not optimise as they do (Debug, the
# tests' tree), each of the two libraries' headers has an optimised twin for them,
# <header>_optimised, made only when a source uses it; where it does (RelWithDebInfo), they use
# their library's own header. With another compiler they use none (they name the twin with
# Clang's options).
string(TOUPPER "${CMAKE_BUILD_TYPE}" vozlog_build_type)
if(" ${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${vozlog_build_type}} " MATCHES " -O2 ")
    set(VOZLOG_BUILD_OPTIMISED ON)
else()
    set(VOZLOG_BUILD_OPTIMISED OFF)
endif()

function(vozlog_optimised_pch library_pch headers)
    set(twin ${library_pch}_optimised)
    vozlog_library_pch(${twin} "${headers}" ${ARGN})
    target_compile_options(${twin} PRIVATE -O2)
    # Where CMake writes the precompiled header (and the header that includes the list), for the
    # sources that name it themselves.
    set(made ${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${twin}.dir/cmake_pch.hxx)
    set_target_properties(${twin} PROPERTIES EXCLUDE_FROM_ALL ON VOZLOG_PCH_HEADER ${made}
                                             VOZLOG_PCH_FILE ${made}.pch)
endfunction()

if(VOZLOG_PRECOMPILED_HEADERS AND NOT VOZLOG_BUILD_OPTIMISED AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    vozlog_optimised_pch(vozlog_logic_pch "${VOZLOG_LOGIC_PCH_HEADERS}" Sql)
    vozlog_optimised_pch(vozlog_pch "${VOZLOG_PCH_HEADERS}" Gui Widgets Network Sql)
endif()
