#!/usr/bin/env bash
# Checks the Debian package of a build tree as a user's machine would see it:
#     tools/check-package.sh <build tree>
# Its dependencies name each package once, hold every package whose files the program opens at run time
# (tools/packages.txt) and pin the Qt release whose private API the program uses; `make package`
# builds none of the tests or benchmarks for it; lintian finds no error in it; it unpacks (dpkg-deb -x) into a temporary root, where the launcher
# entry and the metadata pass their validators and the shipped data is in place; and the program
# started from that root, offscreen on a fresh home, reaches the language choice offering every
# shipped language, with its own window icon. A probe plug-in of the build tree
# (tests/package/window_probe.cpp) reports what the program shows.
set -euo pipefail
tree=$(cd "${1:?usage: check-package.sh <build tree>}" && pwd)
shopt -s nullglob
debs=("$tree"/vozlog_*.deb)
[ ${#debs[@]} -eq 1 ] || { echo "check-package: expected one vozlog_*.deb in $tree, found ${#debs[@]}" >&2; exit 1; }
deb=${debs[0]}
echo "Checking $(basename "$deb")"

fail() { echo "check-package: $*" >&2; exit 1; }
cache_value() { sed -n "s/^$1:[A-Z]*=//p" "$tree/CMakeCache.txt"; }
source_dir=$(cache_value CMAKE_HOME_DIRECTORY)

# The dependencies: dpkg-shlibdeps' for the libraries the program links, and by hand what it only
# opens while it runs. Each package once, with or without a version.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
names=$(sed -e 's/ *([^)]*)//g' -e 's/, */\n/g' <<<"$depends" | sort)
twice=$(uniq -d <<<"$names")
[ -z "$twice" ] || fail "the package's dependencies name these packages more than once: $(echo $twice)"
# What the program opens at run time, whether it links it too or not (tools/packages.txt).
run_time=$(awk '/^# Opened only at run time|^# Linked by the program and opened at run time/ { block = 1; next }
                block && /^$/ { block = 0 } block && !/^#/ { print $1 }' "$source_dir/tools/packages.txt")
[ -n "$run_time" ] || fail "tools/packages.txt names nothing the program opens at run time"
for package in $run_time; do
    grep -qx "$package" <<<"$names" || fail "the package does not depend on $package, which the program opens at run time"
done
# Qt's private API differs from one Qt release to the next: the package takes the release the
# program was built and checked with (src/gui/CMakeLists.txt), and no other.
qt_release=$(cache_value VOZLOG_QT_PRIVATE_API_VERSION)
[ -n "$qt_release" ] || fail "the build tree names no Qt release for the private API"
grep -q "qt6-base-abi (= $qt_release)" <<<"$depends" ||
    fail "the package does not pin qt6-base-abi (= $qt_release), the Qt release of the private API it uses"

# `make package` builds the program, its data and the desktop's files (vozlog_package_contents),
# none of the tests or benchmarks, before CPack packs them.
make -s -n -C "$source_dir" package RELEASE_BUILD="$tree" | grep -q -- "--target vozlog_package_contents" ||
    fail "make package does not build the package's contents alone (vozlog_package_contents)"
if [ -f "$tree/build.ninja" ]; then
    built=$(ninja -C "$tree" -t commands vozlog_package_contents |
        grep -oE -- " -o (tests|bench|test-plugins|bench-plugins|bin)/[^ ]*" | grep -vx " -o bin/vozlog" || true)
    [ -z "$built" ] || fail "the package's build makes tests or benchmarks:$(echo $built | head -c 400)"
fi

lintian --fail-on error --suppress-tags-from-file /dev/null "$deb"

work=$(mktemp -d)
program=
cleanup() {
    if [ -n "$program" ] && kill -0 "$program" 2>/dev/null; then
        kill -TERM "$program" 2>/dev/null || true
        for _ in $(seq 50); do kill -0 "$program" 2>/dev/null || break; sleep 0.2; done
        kill -KILL "$program" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
root=$work/root
dpkg-deb -x "$deb" "$root"

desktop-file-validate "$root"/usr/share/applications/org.vozlog.Vozlog.desktop
appstreamcli validate --no-net "$root"/usr/share/metainfo/org.vozlog.Vozlog.metainfo.xml
for icon in scalable/apps/org.vozlog.Vozlog.svg 48x48/apps/org.vozlog.Vozlog.png 256x256/apps/org.vozlog.Vozlog.png; do
    [ -s "$root/usr/share/icons/hicolor/$icon" ] || fail "the icon $icon is not in the package"
done
# Every data file the build tree lays out for the program (language files, styles, report
# templates, the written documents) is in the package.
data=$root/usr/share/vozlog
[ -d "$tree/share/vozlog/documents" ] || fail "the build tree has no written documents"
(cd "$tree/share/vozlog" && find . -type f) | while read -r file; do
    [ -e "$data/$file" ] || fail "the shipped file ${file#./} is not in the package"
done

# The program, started from the unpacked root on a fresh home.
mkdir -p "$work/home" "$work/run"
chmod 700 "$work/run"
probe_out=$work/probe.txt
: >"$probe_out"
env -i PATH=/usr/bin:/bin HOME="$work/home" XDG_RUNTIME_DIR="$work/run" LANG=C.UTF-8 \
    QT_QPA_PLATFORM=offscreen QT_PLUGIN_PATH="$tree/test-plugins" QT_QPA_GENERIC_PLUGINS=vozlogwindowprobe \
    VOZLOG_WINDOW_PROBE_OUT="$probe_out" FIREBIRD_LOCK="$work/firebird-lock" \
    "$root/usr/bin/vozlog" >"$work/program.log" 2>&1 &
program=$!
for _ in $(seq 300); do
    grep -q '^icon ' "$probe_out" && break
    kill -0 "$program" 2>/dev/null || { cat "$work/program.log" >&2; fail "the installed program ended before its language choice"; }
    sleep 0.1
done
grep -q '^window TfmVyberJazyka$' "$probe_out" || { cat "$probe_out" "$work/program.log" >&2; fail "the installed program did not reach the language choice"; }
for language in english czech; do
    grep -q "^language $language.lng$" "$probe_out" ||
        { cat "$probe_out" >&2; fail "the language choice does not offer $language"; }
done
grep -q '^icon yes$' "$probe_out" || fail "the installed program has no window icon"
echo "The package installs, validates and starts: $(basename "$deb")"
