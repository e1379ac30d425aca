#!/usr/bin/env python3
"""Checks that the logic libraries stay below the windows, and that windows act in one way.

    tools/check-layers.py --source-dir DIR --widgets-include DIR [--gui-include DIR ...]
                          (--library NAME=PATH ... | --link-interface NAME=LIST ...)
                          --logic-sources FOLDER=LIST ... --window-sources FOLDER=LIST ...

core, store, output and the subsystems' logic libraries (vozlog_<folder>_logic) link no Qt
Widgets, no Qt Print Support (whose printer drags Widgets in), no Qt Charts, not the program's gui
library and no subsystem's windows library; core links nothing of Qt but Qt Core. So a window or a
message box called from logic fails to link instead of slipping in.

  - Shared libraries (--library): the DT_NEEDED entries that `readelf -d` reads from each built
    library. Each library is checked itself, so what it needs through another one is covered by
    that one's check.
  - Static libraries (--link-interface): a static archive records no dependencies, so the check
    reads the libraries each target links as CMake has them ("a,b,c", from $<TARGET_PROPERTY:
    NAME,LINK_LIBRARIES>), following the checked libraries among them.
  - Sources: no file under src/core, src/store or src/output includes a Qt Widgets header. The
    headers are those in the installed Qt's QtWidgets include folder (--widgets-include), less any
    name that Qt Core or Qt Gui also has (--gui-include), so a new Widgets class is caught too.
  - A subsystem's logic library is the files of its folder that the build compiles into it
    (--logic-sources: the LOGIC_SOURCES that the folder's CMakeLists.txt names for
    vozlog_subsystem() in cmake/VozlogLibrary.cmake): they include no Qt Widgets header, nothing of
    src/gui or src/app, and no header of a file that the build puts into a windows library.
  - Windows act through gui/Acting.h: no window file catches an error (`catch (`) or opens a
    store Transaction itself; Acting::Run and Acting::InTransaction do both for them. Window files
    are a subsystem's windows library (--window-sources: its WINDOW_SOURCES) and every file of
    src/gui and src/app, except the few gui files that are the base of acting (ACTING_BASE).

Exit status: 0 the layers hold, 1 they do not (each offence named), 2 the check cannot run.
"""
import argparse
import os
import re
import subprocess
import sys

SUBSYSTEMS = ("refuelling", "office", "finance", "maintenance", "trips", "statistics")
CHECKED = ("vozlog_core", "vozlog_store", "vozlog_output") + tuple(f"vozlog_{name}_logic" for name in SUBSYSTEMS)
SOURCE_FOLDERS = ("src/core", "src/store", "src/output")
WINDOW_FOLDERS = ("gui", "app")

# The gui files that are the base on which windows act, and so catch or hold a transaction: the
# acting itself, the long work's runner (its worker's attachment and transaction, the error handed
# back to the window), and the report preview, which carries a failure of its painting past Qt's
# event loop to its caller.
ACTING_BASE = ("src/gui/Acting.cpp", "src/gui/LongWork.cpp", "src/gui/ReportPrinting.cpp")


QT_MODULE = re.compile(r"^(?:lib)?Qt6?(?:::)?([A-Za-z]+)(?:\.so.*|\.a)?$")
OWN_LIBRARY = re.compile(r"^(?:lib)?(vozlog_[a-z_]+?)(?:\.so.*|\.a)?$")


def forbidden_library(library, dependency):
    """Why `library` may not depend on `dependency` (a file or a CMake target name), or None."""
    name = os.path.basename(dependency)
    qt = QT_MODULE.match(name)
    own = OWN_LIBRARY.match(name)
    if qt and qt.group(1) in ("Widgets", "PrintSupport", "Charts"):
        return "links " + name
    if own and own.group(1) == "vozlog_gui":
        return "links " + name
    if own and own.group(1) in tuple(f"vozlog_{subsystem}" for subsystem in SUBSYSTEMS):
        return "links " + name + ", a subsystem's windows"
    if qt and library == "vozlog_core" and qt.group(1) != "Core":
        return "links " + name + ", and core links nothing of Qt but Qt Core"
    return None


def needed_entries(path):
    try:
        output = subprocess.run(["readelf", "-d", path], check=True, capture_output=True, text=True).stdout
    except (OSError, subprocess.CalledProcessError) as error:
        print(f"check-layers: cannot read {path}: {error}", file=sys.stderr)
        sys.exit(2)
    return re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", output)


def check_shared(libraries):
    problems = []
    for name, path in libraries.items():
        if not os.path.isfile(path):
            print(f"check-layers: {path} is not built", file=sys.stderr)
            sys.exit(2)
        for needed in needed_entries(path):
            reason = forbidden_library(name, needed)
            if reason:
                problems.append(f"{os.path.basename(path)} {reason}")
    return problems


def check_link_interface(interfaces):
    problems = []
    for name in interfaces:
        seen = set()
        pending = [name]
        while pending:
            current = pending.pop()
            if current in seen:
                continue
            seen.add(current)
            for linked in filter(None, re.split(r"[,;]", interfaces.get(current, ""))):
                reason = forbidden_library(name, linked)
                if reason:
                    via = "" if current == name else f" (through {current})"
                    problems.append(f"{name} {reason}{via}")
                elif linked in interfaces:
                    pending.append(linked)
    return problems


def header_names(folder):
    return {entry for entry in os.listdir(folder) if os.path.isfile(os.path.join(folder, entry))}


INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')


def widget_header(header, widgets):
    module, _, base = header.rpartition("/")
    return module == "QtWidgets" or header == "QtWidgets" or (not module and base in widgets)


def includes(path):
    """(line number, header) of each #include of the file."""
    with open(path, encoding="utf-8", errors="replace") as text:
        for number, line in enumerate(text, 1):
            match = INCLUDE.match(line)
            if match:
                yield number, match.group(1)


def check_sources(source_dir, widgets_folder, other_folders, logic_sources):
    widgets = header_names(widgets_folder)
    if not widgets:
        print(f"check-layers: {widgets_folder} has no headers", file=sys.stderr)
        sys.exit(2)
    for folder in other_folders:
        widgets -= header_names(folder)
    problems = []
    checked = []
    for relative in SOURCE_FOLDERS:
        for folder, _, files in os.walk(os.path.join(source_dir, relative)):
            checked += [os.path.join(folder, file) for file in sorted(files)]
    # The subsystems' headers that only their windows libraries have, as "folder/File.h".
    logic = {os.path.relpath(path, os.path.join(source_dir, "src")) for paths in logic_sources.values()
             for path in paths}
    window_headers = set()
    for subsystem in SUBSYSTEMS:
        folder = os.path.join(source_dir, "src", subsystem)
        if not os.path.isdir(folder):
            continue
        for file in os.listdir(folder):
            if file.endswith(".h") and f"{subsystem}/{file}" not in logic:
                window_headers.add(f"{subsystem}/{file}")
    for paths in logic_sources.values():
        checked += sorted(paths)
    for path in checked:
        shown = os.path.relpath(path, source_dir)
        folder = os.path.basename(os.path.dirname(path))
        for number, header in includes(path):
            own = header if "/" in header else f"{folder}/{header}"
            if widget_header(header, widgets):
                problems.append(f"{shown}:{number} includes the Qt Widgets header <{header}>")
            elif header.partition("/")[0] in WINDOW_FOLDERS:
                problems.append(f"{shown}:{number} includes the windows' header {header}")
            elif own in window_headers:
                problems.append(f"{shown}:{number} includes {own}, which the build puts with the windows")
    return problems


CATCH = re.compile(r"\bcatch\s*\(")
TRANSACTION = re.compile(r"\bTransaction\b")
COMMENT_OR_TEXT = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)


def code_lines(path):
    """(line number, line) of the file's code, its comments and literals blanked."""
    with open(path, encoding="utf-8", errors="replace") as text:
        code = COMMENT_OR_TEXT.sub(lambda match: re.sub(r"[^\n]", " ", match.group(0)), text.read())
    return enumerate(code.split("\n"), 1)


def check_acting(source_dir, window_sources):
    files = [path for paths in window_sources.values() for path in paths]
    for relative in (os.path.join("src", folder) for folder in WINDOW_FOLDERS):
        for folder, _, names in os.walk(os.path.join(source_dir, relative)):
            files += [os.path.join(folder, name) for name in names if name.endswith((".h", ".cpp"))]
    skipped = set(ACTING_BASE)
    problems = []
    for path in sorted(set(os.path.abspath(path) for path in files)):
        shown = os.path.relpath(path, source_dir)
        if shown in skipped:
            continue
        for number, line in code_lines(path):
            if CATCH.search(line):
                problems.append(f"{shown}:{number} catches an error itself: act through gui/Acting.h")
            if TRANSACTION.search(line):
                problems.append(f"{shown}:{number} opens a Transaction itself: act through Acting::InTransaction")
    return problems


def pairs(values, option):
    result = {}
    for value in values or []:
        name, separator, rest = value.partition("=")
        if not separator:
            print(f"check-layers: {option} wants NAME=VALUE, not {value}", file=sys.stderr)
            sys.exit(2)
        result[name] = rest
    return result


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source-dir", required=True)
    parser.add_argument("--widgets-include", required=True)
    parser.add_argument("--gui-include", action="append", default=[])
    parser.add_argument("--library", action="append")
    parser.add_argument("--link-interface", action="append")
    parser.add_argument("--logic-sources", action="append")
    parser.add_argument("--window-sources", action="append")
    args = parser.parse_args()

    libraries = pairs(args.library, "--library")
    interfaces = pairs(args.link_interface, "--link-interface")
    for name in list(libraries) + list(interfaces):
        if name not in CHECKED:
            print(f"check-layers: {name} is not one of {', '.join(CHECKED)}", file=sys.stderr)
            return 2
    problems = []
    if libraries:
        problems += check_shared(libraries)
    elif interfaces:
        print("check-layers: static libraries: checking the libraries each one links as CMake has them")
        problems += check_link_interface(interfaces)
    else:
        print("check-layers: no libraries given", file=sys.stderr)
        return 2
    sources = {}
    for option, values, side in (("--logic-sources", args.logic_sources, "logic"),
                                 ("--window-sources", args.window_sources, "windows")):
        sources[side] = {}
        for folder, listed in pairs(values, option).items():
            if folder not in SUBSYSTEMS:
                print(f"check-layers: {folder} is not one of {', '.join(SUBSYSTEMS)}", file=sys.stderr)
                return 2
            # The build's list of the library's sources, absolute; generated files are not ours.
            source_root = os.path.join(os.path.abspath(args.source_dir), "src", folder) + os.sep
            sources[side][folder] = [path for path in re.split(r"[,;]", listed)
                                     if path.startswith(source_root) and path.endswith((".h", ".cpp"))]
            if not sources[side][folder]:
                print(f"check-layers: the {side} library of {folder} has no sources in {source_root}",
                      file=sys.stderr)
                return 2
        missing = [folder for folder in SUBSYSTEMS if folder not in sources[side]
                   and os.path.isdir(os.path.join(args.source_dir, "src", folder))]
        if missing:
            print(f"check-layers: no {option} for {', '.join(missing)}", file=sys.stderr)
            return 2
    problems += check_sources(args.source_dir, args.widgets_include, args.gui_include, sources["logic"])
    problems += check_acting(os.path.abspath(args.source_dir), sources["windows"])
    for problem in problems:
        print(problem)
    if problems:
        print(f"check-layers: {len(problems)} offence(s) against the layers", file=sys.stderr)
        return 1
    print("check-layers: core, store, output and the subsystems' logic link and include no widgets nor windows;"
          " windows act through gui/Acting.h")
    return 0


if __name__ == "__main__":
    sys.exit(main())
