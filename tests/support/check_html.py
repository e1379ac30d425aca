#!/usr/bin/env python3
"""Checks an exported HTML file and prints its table rows as JSON.

usage: check_html.py FILE

The file must pass `xmllint --html --noout` without a single diagnostic (xmllint exits 0 on many
errors, so its output is what counts), its bytes must decode in the charset its content-type meta
declares, it may hold only HTML 4.01 elements, and every element but the empty ones must be
closed by its own end tag. On success it prints {"title": ..., "rows": [...]} where each row is
{"table": n, "attributes": {...}, "cells": [{"tag": "td"|"th", "text": ..., "attributes": {...}}]}
with the texts as a browser reads them (entities resolved, nothing trimmed). On failure it prints
the problems to stderr and exits 1.
"""

import codecs
import html.parser
import json
import re
import subprocess
import sys

# The elements of HTML 4.01 Transitional.
KNOWN = set("""
a abbr acronym address applet area b base basefont bdo big blockquote body br button caption
center cite code col colgroup dd del dfn dir div dl dt em fieldset font form h1 h2 h3 h4 h5 h6
head hr html i iframe img input ins isindex kbd label legend li link map menu meta noframes
noscript object ol optgroup option p param pre q s samp script select small span strike strong
style sub sup table tbody td textarea tfoot th thead title tr tt u ul var
""".split())
# The elements that have no end tag.
EMPTY = set("area base basefont br col hr img input isindex link meta param".split())

CHARSET = re.compile(rb'<meta\s[^>]*charset\s*=\s*([A-Za-z0-9_.:-]+)', re.IGNORECASE)


class Reader(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.problems = []
        self.open = []
        self.title = None
        self.rows = []
        self.tables = 0
        self.cell = None

    def where(self):
        line, column = self.getpos()
        return f"line {line}, column {column + 1}"

    def handle_starttag(self, tag, attrs):
        if tag not in KNOWN:
            self.problems.append(f"{self.where()}: unknown element <{tag}>")
        attributes = {name: (value if value is not None else name) for name, value in attrs}
        if tag == "table":
            self.tables += 1
        elif tag == "tr":
            self.rows.append({"table": self.tables - 1, "attributes": attributes, "cells": []})
        elif tag in ("td", "th"):
            if not self.rows or "tr" not in self.open:
                self.problems.append(f"{self.where()}: <{tag}> outside a row")
            else:
                self.cell = {"tag": tag, "text": "", "attributes": attributes}
                self.rows[-1]["cells"].append(self.cell)
        elif tag == "title":
            self.title = ""
        if tag not in EMPTY:
            self.open.append(tag)

    def handle_startendtag(self, tag, attrs):
        if tag not in EMPTY:
            self.problems.append(f"{self.where()}: <{tag} /> is not an empty element")
        self.handle_starttag(tag, attrs)

    def handle_endtag(self, tag):
        if tag in EMPTY:
            self.problems.append(f"{self.where()}: end tag of the empty element <{tag}>")
            return
        if not self.open or self.open[-1] != tag:
            expected = f"</{self.open[-1]}>" if self.open else "no end tag"
            self.problems.append(f"{self.where()}: </{tag}> where {expected} belongs")
            if tag in self.open:
                del self.open[len(self.open) - 1 - self.open[::-1].index(tag):]
            return
        self.open.pop()
        if tag in ("td", "th"):
            self.cell = None

    def handle_data(self, data):
        if self.cell is not None:
            self.cell["text"] += data
        if self.open and self.open[-1] == "title":
            self.title += data

    def close(self):
        super().close()
        for tag in reversed(self.open):
            self.problems.append(f"<{tag}> is never closed")


def check(path):
    problems = []
    lint = subprocess.run(["xmllint", "--html", "--noout", path], capture_output=True)
    diagnostics = (lint.stdout + lint.stderr).decode("utf-8", "replace").strip()
    if lint.returncode != 0 or diagnostics:
        problems.append(f"xmllint (exit {lint.returncode}): {diagnostics}")

    with open(path, "rb") as f:
        data = f.read()
    declared = CHARSET.findall(data)
    text = None
    if len(declared) != 1:
        problems.append(f"{len(declared)} charset declarations instead of one")
    else:
        charset = declared[0].decode("ascii")
        try:
            codecs.lookup(charset)
            text = data.decode(charset)
        except LookupError:
            problems.append(f"unknown charset {charset}")
        except UnicodeDecodeError as e:
            problems.append(f"the bytes are not {charset}: {e}")

    result = None
    if text is not None:
        reader = Reader()
        reader.feed(text)
        reader.close()
        problems += reader.problems
        result = {"title": reader.title, "rows": reader.rows}
    return problems, result


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    problems, result = check(sys.argv[1])
    if problems:
        print("\n".join(problems), file=sys.stderr)
        return 1
    json.dump(result, sys.stdout, ensure_ascii=False)
    return 0


if __name__ == "__main__":
    sys.exit(main())
