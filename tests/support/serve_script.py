#!/usr/bin/python3
"""Serves one script of tests/support to a test program: loads the script once, then for every
line on standard input (a JSON list of arguments) calls its main(*arguments) and writes one line
back, {"output": what main printed} or {"error": why it failed}. It ends when standard input
closes. Starting python3 and importing a reader such as openpyxl took half a second, once per
file read, before."""

import contextlib
import importlib.util
import io
import json
import sys
import traceback


def main(script):
    spec = importlib.util.spec_from_file_location("served_script", script)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    while True:
        line = sys.stdin.readline()
        if not line:
            return
        output = io.StringIO()
        try:
            with contextlib.redirect_stdout(output):
                module.main(*json.loads(line))
            reply = {"output": output.getvalue()}
        except SystemExit as e:
            reply = {"output": output.getvalue()} if not e.code else {"error": "exit %s" % e.code}
        except Exception:  # the script failed on this file; the next may still be read
            reply = {"error": traceback.format_exc()}
        sys.stdout.write(json.dumps(reply) + "\n")
        sys.stdout.flush()


if __name__ == "__main__":
    main(sys.argv[1])
