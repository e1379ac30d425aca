# Qt's headers are most of what a translation unit costs to compile. They are precompiled twice
# for the whole build, once for the libraries and once for the tests (which add Qt Test), and
# every other target reuses one of the two.
#
# A precompiled header is used only where every macro defined while it was made is defined the
# same way, so a header is made with no more macros than its users have: the libraries' header by
# a target of its own that defines only QT_CORE_LIB (Qt's other module folders come without their
# QT_<module>_LIB macros), the tests' header by the test support library, whose macros every test
# inherits. A mismatch is not silent: GCC reports the header as not used (-Winvalid-pch), Clang
# stops with an error.
#
# The lists hold Qt and standard headers that most sources include; anything else is simply
# parsed. The project's own headers are left out: they are small, so precompiling them saved
# nothing measurable, and every change to one would rebuild everything. GCC loads a precompiled
# header whole for every file, so a longer list makes each file slower there.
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

set(VOZLOG_PCH_HEADERS
    <algorithm>
    <functional>
    <memory>
    <QAbstractItemModel>
    <QApplication>
    <QComboBox>
    <QDate>
    <QDateTime>
    <QDialog>
    <QDir>
    <QFile>
    <QFileInfo>
    <QHash>
    <QHeaderView>
    <QLabel>
    <QLineEdit>
    <QList>
    <QLocale>
    <QMainWindow>
    <QMap>
    <QMessageBox>
    <QObject>
    <QPushButton>
    <QRegularExpression>
    <QSqlDatabase>
    <QSqlError>
    <QSqlQuery>
    <QSqlRecord>
    <QString>
    <QStringList>
    <QTreeView>
    <QUrl>
    <QVariant>
    <QVBoxLayout>
    <QWidget>)

# The tests' header adds Qt Test and what the tests' shared fixtures bring into many of them.
set(VOZLOG_TEST_PCH_HEADERS ${VOZLOG_PCH_HEADERS} <QTemporaryDir> <QtTest> <QAction> <QCheckBox> <QDateEdit>
    <QMenu> <QPlainTextEdit> <QProcess> <QTcpSocket> <QToolButton> <QTreeWidget>)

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

# The libraries' header, made by a target of its own. A target needs a source: an empty one.
if(VOZLOG_PRECOMPILED_HEADERS)
    set(source ${CMAKE_CURRENT_BINARY_DIR}/vozlog_pch.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "// This target only makes the libraries' precompiled header.\n")
    add_library(vozlog_pch OBJECT ${source})
    target_link_libraries(vozlog_pch PRIVATE Qt6::Core)
    foreach(module Gui Widgets Network Sql)
        target_include_directories(vozlog_pch SYSTEM PRIVATE
            $<TARGET_PROPERTY:Qt6::${module},INTERFACE_INCLUDE_DIRECTORIES>)
    endforeach()
    set_target_properties(vozlog_pch PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    vozlog_make_pch(vozlog_pch "${VOZLOG_PCH_HEADERS}")
endif()
