#!/usr/bin/env bash
# Checks the Debian package of a build tree as a user's machine would see it:
#     tools/check-package.sh <build tree>
# lintian finds no error in it; it unpacks (dpkg-deb -x) into a temporary root, where the launcher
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

fail() { echo "check-package: $*" >&2; exit 1; }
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
