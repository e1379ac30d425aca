#!/usr/bin/env bash
# Shows that the build itself keeps the layers:
#     tools/check-build-layers.sh <scratch folder>
# A small CMake project in the scratch folder makes libraries and programs through the program's
# own vozlog_library(), vozlog_subsystem() and vozlog_program() (cmake/VozlogLibrary.cmake) and
# precompiled headers (cmake/PrecompiledHeaders.cmake), so with the same flags: -z defs, and the
# precompiled header without widgets for a library that links neither Qt Widgets nor the gui
# library. Planted in such a logic library,
#   - a widget used without its header must not compile,
#   - a widget header included by hand and used must not link (the library links no widgets),
#   - a call of a function that nothing it links defines must not link;
#   - in a subsystem's folder, whose windows use widgets, a widget used in a file that its list
#     places with the logic must not compile, and with its header included by hand must not link;
#   - a program of a store-like library and a gui-like one above it, where the store's file calls
#     the gui's function through a declaration written by hand: the program's build must fail
#     (its one link of all objects alone would resolve the call), with shared libraries and with
#     static ones;
# and the same libraries without the plant, a logic one and a window one above it, must build, and
# so must a subsystem's logic and windows, and a program of clean libraries.
# A subsystem's file that its lists place nowhere, or on both sides, or a name in a list without
# a file, must stop the configure step (vozlog_check_placement, run in script mode).
# Each plant must fail for its own reason, named in the compiler's, linker's or CMake's message.
# Exit status: 0 the build keeps the layers, 1 it does not, 2 the check cannot run.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=${1:?usage: check-build-layers.sh <scratch folder>}
rm -rf "$work"
mkdir -p "$work/project"
work=$(cd "$work" && pwd)
project=$work/project

# library <folder> <library> <what it links> <source>
library() {
    mkdir -p "$project/$1"
    echo "vozlog_library($2 $3)" >"$project/$1/CMakeLists.txt"
    printf '%s\n' "$4" >"$project/$1/$1.cpp"
    echo "add_subdirectory($1)" >>"$project/CMakeLists.txt"
}

# subsystem <folder> <logic file> <its source>: a subsystem folder of a window and a logic file,
# each placed on its side by the folder's lists.
subsystem() {
    mkdir -p "$project/$1"
    echo "vozlog_subsystem($1 LOGIC Qt6::Core LOGIC_SOURCES $2 WINDOWS Qt6::Widgets WINDOW_SOURCES ShownWindow)" \
        >"$project/$1/CMakeLists.txt"
    printf '%s\n' '#include <QString>
#include <QWidget>
QString describe();
void showDescription() { QWidget window; window.setWindowTitle(describe()); window.show(); }' >"$project/$1/ShownWindow.cpp"
    printf '%s\n' "$3" >"$project/$1/$2.cpp"
    echo "add_subdirectory($1)" >>"$project/CMakeLists.txt"
}

# program <folder> <store-like source> <gui-like source>: two libraries, the gui-like one above
# the store-like one, and a program of both.
program() {
    mkdir -p "$project/$1/store" "$project/$1/gui"
    printf '%s\n' "$2" >"$project/$1/store/store.cpp"
    printf '%s\n' "$3" >"$project/$1/gui/gui.cpp"
    printf '%s\n' 'int main() { return 0; }' >"$project/$1/main.cpp"
    printf '%s\n' "add_subdirectory(store)" "add_subdirectory(gui)" \
        "vozlog_program($1 SOURCES main.cpp LIBRARIES vozlog_$1_gui vozlog_$1_store)" >"$project/$1/CMakeLists.txt"
    echo "vozlog_library(vozlog_$1_store Qt6::Core)" >"$project/$1/store/CMakeLists.txt"
    echo "vozlog_library(vozlog_$1_gui vozlog_$1_store Qt6::Widgets)" >"$project/$1/gui/CMakeLists.txt"
    echo "add_subdirectory($1)" >>"$project/CMakeLists.txt"
}

cat >"$project/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.25)
project(VozlogLayerCheck LANGUAGES CXX)
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets Sql Network)
include($source_dir/cmake/PrecompiledHeaders.cmake)
include($source_dir/cmake/VozlogLibrary.cmake)
EOF

library clean_logic vozlog_clean_logic Qt6::Core '#include <QString>
QString greeting() { return QStringLiteral("logic"); }'
library clean_windows vozlog_clean_windows 'vozlog_clean_logic Qt6::Widgets' '#include <QString>
#include <QWidget>
QString greeting();
void showGreeting() { QWidget window; window.setWindowTitle(greeting()); window.show(); }'
library widget_in_logic vozlog_widget_in_logic Qt6::Core '#include <QString>
void showWindow() { QWidget window; window.show(); }'
library widget_header_in_logic vozlog_widget_header_in_logic Qt6::Core '#include <QtWidgets/QWidget>
void showWindow() { QWidget window; window.show(); }'
library undefined_symbol vozlog_undefined_symbol Qt6::Core 'void definedNowhere();
void callIt() { definedNowhere(); }'

subsystem clean_subsystem Records '#include <QString>
QString describe() { return QStringLiteral("record"); }'
subsystem widget_subsystem Records '#include <QString>
QString describe() { QWidget window; return window.windowTitle(); }'
subsystem widget_header_subsystem Records '#include <QString>
#include <QtWidgets/QWidget>
QString describe() { QWidget window; return window.windowTitle(); }'

program clean_program '#include <QString>
QString storedName() { return QStringLiteral("stored"); }' '#include <QString>
#include <QWidget>
QString storedName();
void showStored() { QWidget window; window.setWindowTitle(storedName()); window.show(); }'
program upward_program '#include <QString>
void showInGui(const QString& text);
void storeSomething() { showInGui(QStringLiteral("stored")); }' '#include <QString>
#include <QWidget>
void showInGui(const QString& text) { QWidget window; window.setWindowTitle(text); window.show(); }'

compiler=()
if command -v clang++ >/dev/null; then
    compiler=(-DCMAKE_CXX_COMPILER="$(command -v clang++)")
fi
generator=()
if command -v ninja >/dev/null; then
    generator=(-G Ninja)
fi
# configure <tree> <shared libraries: ON|OFF> <precompiled headers: ON|OFF>
configure() {
    if ! cmake -S "$project" -B "$work/$1" "${generator[@]}" "${compiler[@]}" -DCMAKE_BUILD_TYPE=Debug \
        -DVOZLOG_PRECOMPILED_HEADERS=$3 -DVOZLOG_SHARED_LIBRARIES=$2 >"$work/configure-$1.log" 2>&1; then
        cat "$work/configure-$1.log" >&2
        echo "check-build-layers: the check's project does not configure" >&2
        exit 2
    fi
}
configure build ON ON

failed=0
tree=build
# builds <target> <log>: the build's status in the current tree, its output in the log.
builds() {
    cmake --build "$work/$tree" --target "$1" >"$work/$2.log" 2>&1
}
# must_build <target>
must_build() {
    if builds "$1" "$1"; then
        echo "check-build-layers: $1 builds"
    else
        cat "$work/$1.log"
        echo "check-build-layers: $1 does not build, but nothing is planted in it" >&2
        failed=1
    fi
}
# must_fail <objects first: yes|no> <target> <message pattern> <what>
must_fail() {
    local objects=$1 target=$2 pattern=$3 what=$4
    if [ "$objects" = yes ] && ! builds "${target}_objects" "${target}_objects"; then
        cat "$work/${target}_objects.log"
        echo "check-build-layers: $target: $what should fail at the link, but does not compile" >&2
        failed=1
        return
    fi
    if builds "$target" "$target"; then
        echo "check-build-layers: $target builds, but $what must fail the build" >&2
        failed=1
    elif grep -Eq "$pattern" "$work/$target.log"; then
        echo "check-build-layers: $target fails as it must: $what"
    else
        cat "$work/$target.log"
        echo "check-build-layers: $target fails, but not for $what" >&2
        failed=1
    fi
}

must_build vozlog_clean_logic
must_build vozlog_clean_windows
must_fail no vozlog_widget_in_logic "(unknown type name|undeclared identifier|incomplete type) 'QWidget'|'QWidget' was not declared" \
    "a widget used in a logic library without its header"
must_fail yes vozlog_widget_header_in_logic "undefined (reference|symbol).*QWidget" \
    "a widget in a logic library that includes its header by hand"
must_build vozlog_clean_subsystem
must_fail no vozlog_widget_subsystem_logic "(unknown type name|undeclared identifier|incomplete type) 'QWidget'|'QWidget' was not declared" \
    "a widget used in a subsystem's logic file without its header"
must_fail yes vozlog_widget_header_subsystem_logic "undefined (reference|symbol).*QWidget" \
    "a widget in a subsystem's logic file that includes its header by hand"
must_fail yes vozlog_undefined_symbol "undefined (reference|symbol).*definedNowhere" \
    "a call of a function that nothing the library links defines"

must_build clean_program
must_fail no upward_program "undefined (reference|symbol).*showInGui" \
    "a store's call into the gui through a declaration written by hand, in the program's build"
# With static libraries the program's build fails through the libraries' link checks. That tree
# compiles its four small files without precompiled headers, which cost more to make than they
# save there.
configure build-static OFF OFF
tree=build-static
must_build clean_program
must_fail no upward_program "undefined (reference|symbol).*showInGui" \
    "a store's call into the gui through a declaration written by hand, in the program's build of static libraries"
tree=build

# placement <case> <logic names> <window names> <message pattern> <what>: a folder of a logic file
# and a window's, placed by the lists given; with a pattern, the configure step must stop.
placement() {
    local folder=$work/placement/$1
    mkdir -p "$folder"
    touch "$folder/Records.h" "$folder/Records.cpp" "$folder/ShownWindow.cpp" "$folder/ShownWindow.ui"
    printf '%s\n' "cmake_minimum_required(VERSION 3.25)" "include($source_dir/cmake/VozlogLibrary.cmake)" \
        "vozlog_check_placement($1 \"$folder\" \"$2\" \"$3\")" >"$folder/check.cmake"
    if cmake -P "$folder/check.cmake" >"$folder/check.log" 2>&1; then
        if [ -n "$4" ]; then
            echo "check-build-layers: $1: the configure step goes on, but $5 must stop it" >&2
            failed=1
        else
            echo "check-build-layers: $1: the configure step goes on"
        fi
    elif [ -z "$4" ]; then
        cat "$folder/check.log"
        echo "check-build-layers: $1: the configure step stops, but every file is placed" >&2
        failed=1
    elif grep -Eq "$4" "$folder/check.log"; then
        echo "check-build-layers: $1 stops the configure step as it must: $5"
    else
        cat "$folder/check.log"
        echo "check-build-layers: $1 stops the configure step, but not for $5" >&2
        failed=1
    fi
}
placement placed Records ShownWindow "" ""
placement unplaced Records "" "ShownWindow.cpp is placed nowhere" "a file in neither list"
placement placed_twice "Records;ShownWindow" ShownWindow "ShownWindow.cpp is placed both" "a file in both lists"
placement stale "Records;Gone" ShownWindow "Gone is listed, but the folder has no Gone" "a name without a file"

if [ $failed -ne 0 ]; then
    echo "check-build-layers: the build does not keep the layers" >&2
    exit 1
fi
echo "check-build-layers: the build keeps the layers"
