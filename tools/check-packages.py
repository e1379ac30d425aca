#!/usr/bin/env python3
"""Checks that tools/packages.txt brings every Debian package the build tree used.

    tools/check-packages.py [BUILD_DIR] [--packages FILE]     (defaults: build, tools/packages.txt)

A fresh Debian 12 machine has only what tools/install-deps.sh installs: the listed packages and
what they depend on (Depends and Pre-Depends; recommended packages are not installed), on top of
the Essential packages every Debian system carries. This looks at the system files a configured
and built tree used, asks dpkg which package owns each, and fails when an owner lies outside
that set, naming the file and its package.

Files looked at, in a tree of either generator (Ninja or make):
  - the CMake package files the configure step read (the inputs of build.ninja's RERUN_CMAKE
    step, or CMAKE_MAKEFILE_DEPENDS in CMakeFiles/Makefile.cmake, and the config file of each
    <Package>_DIR in CMakeCache.txt);
  - the headers the compiler reported (Ninja's log of them, `ninja -t deps`, or the dependency
    files *.d, compiler_depend.make/.internal);
  - the libraries on the link lines (`ninja -t commands`, or link.txt) and the shared libraries
    each built executable loads (ldd).
Plugins and data that are only opened at run time (the QIBASE driver, Qt's platform plugins and
translations, the icon theme, xdg-utils, ...) do not show here; they are listed by hand.

Exit status: 0 the list is complete, 1 it is not, 2 the check cannot run (no build tree, unknown
package in the list).
"""
import argparse
import os
import re
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

TOOLS = Path(__file__).resolve().parent
PROJECT = TOOLS.parent


class CannotCheck(Exception):
    pass


# --- the list ----------------------------------------------------------------------------------

def read_list(path):
    """Package names of the list: one or more a line, "#" starts a comment."""
    try:
        text = Path(path).read_text()
    except OSError as e:
        raise CannotCheck(f"{path} cannot be read: {e.strerror}")
    names = []
    for line in text.splitlines():
        names += line.split("#", 1)[0].split()
    return names


# --- the files the build tree used -------------------------------------------------------------

class UsedFiles:
    """System files with how the build used each (for the message); files of the project's own
    source and build trees are left out."""

    def __init__(self, build):
        self.build = build.resolve()
        self.how = {}

    def add(self, path, how):
        path = os.path.normpath(path)
        if not os.path.isabs(path) or self._own(path) or not os.path.lexists(path):
            return
        self.how.setdefault(path, how)

    def _own(self, path):
        real = os.path.realpath(path)
        return any(p == str(root) or p.startswith(str(root) + os.sep)
                   for root in (PROJECT, self.build) for p in (path, real))

    def relative(self, path):
        return os.path.relpath(path, self.build)


def is_ninja_tree(build):
    return (build / "build.ninja").is_file()


def ninja_tool(build, *arguments):
    result = subprocess.run(["ninja", "-C", str(build), "-t", *arguments], capture_output=True,
                            text=True, errors="replace")
    if result.returncode != 0:
        raise CannotCheck(f"ninja -t {' '.join(arguments)} failed: {result.stderr.strip()}")
    return result.stdout


def read_configure_inputs(build, used):
    if is_ninja_tree(build):
        # build build.ninja: RERUN_CMAKE <explicit> | <every file the configure step read>
        text = (build / "build.ninja").read_text(errors="replace").replace("$\n", " ")
        rule = re.search(r"^build build\.ninja: RERUN_CMAKE [^\n|]*\|([^\n]*)", text, re.M)
        if not rule:
            raise CannotCheck(f"{build / 'build.ninja'} names no RERUN_CMAKE inputs")
        for name in rule.group(1).split():
            used.add(name if name.startswith("/") else str(build / name), "read by cmake")
    else:
        makefile = build / "CMakeFiles" / "Makefile.cmake"
        text = makefile.read_text(errors="replace")
        block = re.search(r"set\(CMAKE_MAKEFILE_DEPENDS\s(.*?)\)", text, re.S)
        if not block:
            raise CannotCheck(f"{makefile} names no CMAKE_MAKEFILE_DEPENDS")
        for name in re.findall(r'"([^"]+)"', block.group(1)):
            used.add(name, "read by cmake")

    # A package folder CMake found (Qt6Charts_DIR=...): the package's own config file there.
    for line in (build / "CMakeCache.txt").read_text(errors="replace").splitlines():
        found = re.match(r"([A-Za-z0-9_.+-]+)_DIR:PATH=(/.*)$", line)
        if found:
            package, folder = found.groups()
            for name in (f"{package}Config.cmake", f"{package.lower()}-config.cmake"):
                used.add(os.path.join(folder, name), f"config of {package}_DIR")


def make_dependencies(text):
    """The prerequisites of a make-style dependency file (escaped blanks kept)."""
    text = text.replace("\\\n", " ")
    for rule in text.splitlines():
        if ":" not in rule or rule.lstrip().startswith("#"):
            continue
        target_end = re.search(r"(?<!\\):(\s|$)", rule)
        if not target_end:
            continue
        for token in re.split(r"(?<!\\)\s+", rule[target_end.end():].strip()):
            if token:
                yield token.replace("\\ ", " ")


def read_compiler_dependencies(build, used):
    if is_ninja_tree(build):
        # Ninja keeps what each compiler run reported and deletes the .d files.
        count = 0
        for line in ninja_tool(build, "deps").splitlines():
            if line.startswith("    "):
                used.add(line.strip(), "included by the compiler")
            elif "#deps" in line:
                count += 1
        if count == 0:
            raise CannotCheck(f"{build} holds no compiler dependencies: build it first")
        return
    count = 0
    for root, dirs, files in os.walk(build):
        for name in files:
            if name.endswith(".d") or name in ("compiler_depend.make", "compiler_depend.internal"):
                with open(os.path.join(root, name), errors="replace") as f:
                    text = f.read()
                # compiler_depend.internal: a target, then its prerequisites indented a line each
                headers = (line.strip() for line in text.splitlines()) if name.endswith(".internal") \
                    else make_dependencies(text)
                for header in headers:
                    used.add(header, "included by the compiler")
                count += name.endswith(".d")
    if count == 0:
        raise CannotCheck(f"{build} holds no compiler dependency files: build it first")


def library_search_dirs(compiler):
    try:
        out = subprocess.run([compiler, "-print-search-dirs"], capture_output=True, text=True).stdout
    except OSError:
        return []
    for line in out.splitlines():
        if line.startswith("libraries:"):
            return [os.path.normpath(d) for d in line.split("=", 1)[-1].split(":") if d]
    return []


def link_lines(build):
    """(target, words of its link command) for every linked target."""
    if is_ninja_tree(build):
        for command in ninja_tool(build, "commands").splitlines():
            # A link step runs the compiler driver with -o and no -c, between ": && " and " && :".
            for piece in command.split(" && "):
                words = piece.split()
                if words and "-c" not in words and "-o" in words[:-1]:
                    output = words[words.index("-o") + 1]
                    if re.search(r"(\.so(\.[0-9.]+)?$|^bin/|/bin/)", output):
                        yield os.path.basename(output), words
    else:
        for link in build.rglob("link.txt"):
            words = link.read_text(errors="replace").split()
            if words:
                yield link.parent.name.removesuffix(".dir"), words


def read_link_lines(build, used):
    search_dirs = {}
    for target, words in link_lines(build):
        dirs = [w[2:] for w in words if w.startswith("-L/")]
        for word in words[1:]:
            if word.startswith("-l") and len(word) > 2:
                compiler = words[0]
                if compiler not in search_dirs:
                    search_dirs[compiler] = library_search_dirs(compiler)
                for d in dirs + search_dirs[compiler]:
                    candidates = [os.path.join(d, f"lib{word[2:]}.{ext}") for ext in ("so", "a")]
                    hit = next((c for c in candidates if os.path.exists(c)), None)
                    if hit:
                        used.add(hit, f"linked into {target}")
                        break
            elif word.startswith("/") and re.search(r"\.(so(\.[0-9.]+)?|a)$", word):
                used.add(word, f"linked into {target}")


def built_executables(build):
    for root, dirs, files in os.walk(build):
        # CMakeFiles/<version>/ holds the compiler probes of the configure step.
        dirs[:] = [d for d in dirs if not (root == str(build) and d == "CMakeFiles")]
        for name in files:
            path = os.path.join(root, name)
            if os.access(path, os.X_OK) and not os.path.islink(path):
                with open(path, "rb") as f:
                    if f.read(4) == b"\x7fELF":
                        yield path


def read_loaded_libraries(build, used):
    def ldd(path):
        return path, subprocess.run(["ldd", path], capture_output=True, text=True).stdout

    missing = []
    with ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        for exe, out in pool.map(ldd, sorted(built_executables(build))):
            name = used.relative(exe)
            for line in out.splitlines():
                if "=> not found" in line:
                    missing.append(f"{name} cannot load {line.split()[0]}")
                    continue
                found = re.search(r"(?:=>\s*)?(/\S+)\s+\(0x", line)
                if found:
                    used.add(found.group(1), f"loaded by {name}")
    return missing


# --- which package owns a file -----------------------------------------------------------------

def merged_usr_twin(path):
    """/lib/x <-> /usr/lib/x: dpkg knows a file under the name its package ships."""
    for top in ("/bin/", "/sbin/", "/lib/", "/lib32/", "/lib64/", "/libx32/"):
        if path.startswith(top):
            return "/usr" + path
        if path.startswith("/usr" + top):
            return path[4:]
    return None


def names_of(path):
    """The names a used file goes by, each with its merged-/usr twin: the path itself, every
    symbolic link on the way and the file at the end. Each name dpkg knows must come with the
    list: a -dev package's link to a library is as needed as the library."""
    chain, current = [], path
    while current not in chain and len(chain) < 40:
        chain.append(current)
        if not os.path.islink(current):
            break
        current = os.path.normpath(os.path.join(os.path.dirname(current), os.readlink(current)))
    chain.append(os.path.realpath(path))
    return [[name] + [t for t in [merged_usr_twin(name)] if t] for name in dict.fromkeys(chain)]


def dpkg_owners(paths):
    """{path: {package}} for the paths dpkg knows, asked in batches."""
    owners = {}
    paths = sorted(paths)
    for i in range(0, len(paths), 1000):
        # dpkg treats * ? [ \ as a pattern; a backslash makes them literal.
        batch = [re.sub(r"([*?\[\\])", r"\\\1", p) for p in paths[i:i + 1000]]
        out = subprocess.run(["dpkg-query", "-S", "--", *batch], capture_output=True, text=True).stdout
        for line in out.splitlines():
            packages, _, path = line.partition(": ")
            if not path or "diversion" in packages:
                continue
            owners.setdefault(path, set()).update(p.strip().split(":")[0] for p in packages.split(","))
    return owners


# --- what a fresh machine gets -----------------------------------------------------------------

def parse_relations(text):
    """'a (>= 1) | b, c:any' -> [['a', 'b'], ['c']]"""
    groups = []
    for group in text.split(","):
        names = [re.split(r"[\s(:\[]", alt.strip(), maxsplit=1)[0] for alt in group.split("|")]
        names = [n for n in names if n]
        if names:
            groups.append(names)
    return groups


class PackageData:
    """Depends, Pre-Depends, Provides and the Essential flag: from dpkg for the installed
    packages, from apt's lists for the others."""

    def __init__(self):
        self.real, self.installed, self.essential, self.asked = set(), set(), set(), set()
        self.deps, self.providers = {}, {}
        fmt = "${Package}\t${db:Status-Status}\t${Essential}\t${Provides}\t${Pre-Depends}, ${Depends}\n"
        out = subprocess.run(["dpkg-query", "-W", "-f", fmt], capture_output=True, text=True).stdout
        for line in out.splitlines():
            name, status, essential, provides, deps = (line.split("\t") + [""] * 5)[:5]
            if status == "installed":
                self.installed.add(name)
                if essential == "yes":
                    self.essential.add(name)
                self._record(name, provides, deps)

    def _record(self, name, provides, deps):
        self.real.add(name)
        self.deps[name] = parse_relations(deps)
        for group in parse_relations(provides):
            self.providers.setdefault(group[0], set()).add(name)

    def look_up(self, names):
        """Reads from apt's lists the packages that are not installed."""
        names = [n for n in names if n not in self.real and n not in self.asked]
        self.asked.update(names)
        if not names:
            return
        out = subprocess.run(["apt-cache", "show", "--no-all-versions", *names],
                             capture_output=True, text=True).stdout
        for stanza in out.split("\n\n"):
            fields = dict(re.findall(r"^([A-Za-z-]+): (.*)$", stanza, re.M))
            if fields.get("Package") and fields["Package"] not in self.real:
                self._record(fields["Package"], fields.get("Provides", ""),
                             fields.get("Pre-Depends", "") + ", " + fields.get("Depends", ""))

    def packages_for(self, name):
        """The real packages a dependency on `name` may be met by."""
        return ({name} & self.real) | self.providers.get(name, set())


def closure(listed, data):
    """The listed packages, the Essential ones, and everything their Depends and Pre-Depends
    bring. Of alternatives, every one that is installed or listed counts (the first one when
    none is); a virtual name counts through the packages that provide it."""
    chosen = set(listed) | data.installed
    result, todo = set(), list(listed) + sorted(data.essential)
    while todo:
        data.look_up(todo)
        batch, todo = todo, []
        for name in batch:
            if name in result:
                continue
            result.add(name)
            for group in data.deps.get(name, []):
                met = {p for alt in group for p in data.packages_for(alt) if p in chosen}
                todo += sorted(met or data.packages_for(group[0]) or {group[0]})
    return result


# --- the check ---------------------------------------------------------------------------------

def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("build", nargs="?", default="build", help="the configured and built tree")
    parser.add_argument("--packages", help="the package list (default: tools/packages.txt)")
    args = parser.parse_args()
    build = Path(args.build)
    list_name = args.packages or "tools/packages.txt"

    try:
        if not (build / "CMakeCache.txt").is_file():
            raise CannotCheck(f"{build} is not a configured build tree (no CMakeCache.txt)")
        listed = read_list(args.packages or TOOLS / "packages.txt")
        used = UsedFiles(build)
        read_configure_inputs(build, used)
        read_compiler_dependencies(build, used)
        read_link_lines(build, used)
        unloadable = read_loaded_libraries(build, used)

        data = PackageData()
        data.look_up(listed)
        unknown = [p for p in listed if p not in data.real]
        if unknown:
            raise CannotCheck(f"{list_name} names packages apt does not know: {', '.join(unknown)}")
        brought = closure(listed, data)
    except CannotCheck as e:
        print(f"check-packages: cannot check: {e}", file=sys.stderr)
        return 2

    names = {path: names_of(path) for path in used.how}
    owners = dpkg_owners({n for groups in names.values() for group in groups for n in group})
    outside, ownerless, owned = {}, [], set()
    for path, how in sorted(used.how.items()):
        known = False
        for group in names[path]:
            packages = set().union(*(owners.get(n, set()) for n in group))
            owned |= packages
            known = known or bool(packages)
            if packages and not packages & brought:
                name = next(n for n in group if owners.get(n))
                seen = f"{name} ({how})" if name == path else f"{name} (as {path}, {how})"
                for package in packages:
                    outside.setdefault(package, []).append(f"  {seen}")
        if not known:
            ownerless.append(f"  {path} ({how})")

    problems = bool(outside or ownerless or unloadable)
    for package, files in sorted(outside.items()):
        print(f"check-packages: the build used files of {package}, which a machine installing "
              f"{list_name} lacks:", file=sys.stderr)
        print("\n".join(files[:10]), file=sys.stderr)
        if len(files) > 10:
            print(f"  ... and {len(files) - 10} more", file=sys.stderr)
    if ownerless:
        print("check-packages: the build used files that no Debian package provides, so a fresh "
              "machine lacks them:", file=sys.stderr)
        print("\n".join(ownerless), file=sys.stderr)
    if unloadable:
        print("check-packages: built programs miss libraries:", file=sys.stderr)
        print("\n".join(f"  {m}" for m in unloadable), file=sys.stderr)
    if problems:
        if outside:
            print(f"check-packages: {list_name} lacks {' '.join(sorted(outside))} (list them, or a "
                  "package that depends on them)", file=sys.stderr)
        return 1
    print(f"check-packages: {list_name} is complete: {len(used.how)} system files used, from "
          f"{len(owned & brought)} packages that the list brings")
    return 0


if __name__ == "__main__":
    sys.exit(main())
