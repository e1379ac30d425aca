#!/usr/bin/python3
"""Writes a CSV file with Python's csv module, for the tests that read such files back.

    write_csv.py PATH QUOTING DELIMITER LINETERMINATOR ENCODING < rows.json

QUOTING is one of all, minimal, nonnumeric; DELIMITER "TAB" means a tab; LINETERMINATOR is
"CRLF", "LF" or "CR"; ENCODING is a Python codec name ("utf-8-sig", "cp1250", "utf-16").
The rows are a JSON list of lists of strings."""

import csv
import json
import sys

path, quoting, delimiter, terminator, encoding = sys.argv[1:6]
rows = json.load(sys.stdin)
with open(path, "w", encoding=encoding, newline="") as f:
    writer = csv.writer(
        f,
        delimiter="\t" if delimiter == "TAB" else delimiter,
        lineterminator={"CRLF": "\r\n", "LF": "\n", "CR": "\r"}[terminator],
        quoting={"all": csv.QUOTE_ALL, "minimal": csv.QUOTE_MINIMAL, "nonnumeric": csv.QUOTE_NONNUMERIC}[quoting],
    )
    writer.writerows(rows)
