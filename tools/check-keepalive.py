#!/usr/bin/env python3
"""Checks that nothing in the program keeps its windows alive by hand.

    tools/check-keepalive.py SOURCE_DIR

Long work runs through the one runner (src/gui/LongWork), on a worker thread, while the window
thread goes on with its own event loop. So no file under src/ may:
  - call processEvents() (re-entrant: a command, or the end of the program, ran inside another);
  - call repaint() (painting now, because the event loop is held up);
  - run a nested QEventLoop to wait (waits are signals and timers).
The runner's own wait for its worker is the one QEventLoop allowed (ALLOWED). Comments are not
code: a line's "//" part is ignored.

Exit status: 0 none found, 1 some found (each named with file and line), 2 the check cannot run.
"""
import os
import re
import sys

PATTERNS = [
    (re.compile(r"\bprocessEvents\s*\("), "processEvents()"),
    (re.compile(r"\brepaint\s*\(\s*\)"), "repaint()"),
    (re.compile(r"\bQEventLoop\b"), "a nested QEventLoop"),
]
ALLOWED = {("src/gui/LongWork.cpp", "a nested QEventLoop")}


def main():
    if len(sys.argv) != 2 or not os.path.isdir(os.path.join(sys.argv[1], "src")):
        print(__doc__)
        return 2
    root = sys.argv[1]
    offences = []
    for folder, _dirs, files in os.walk(os.path.join(root, "src")):
        for name in sorted(files):
            if not name.endswith((".cpp", ".h")):
                continue
            path = os.path.join(folder, name)
            relative = os.path.relpath(path, root)
            with open(path, encoding="utf-8") as source:
                for number, line in enumerate(source, 1):
                    code = line.split("//", 1)[0]
                    for pattern, what in PATTERNS:
                        if pattern.search(code) and (relative, what) not in ALLOWED:
                            offences.append(f"{relative}:{number}: {what}: {line.strip()}")
    for offence in offences:
        print(offence)
    return 1 if offences else 0


if __name__ == "__main__":
    sys.exit(main())
