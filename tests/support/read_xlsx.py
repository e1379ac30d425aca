#!/usr/bin/python3
"""Prints what a workbook holds as JSON, for the tests: its sheets in order and, of each, the
cells stored (value, type, number format, font, fill, alignment, bottom border), the column
widths (one entry per column) and the rows with a height or an outline."""

import datetime
import json
import sys

import openpyxl


def colour(c):
    if c is None:
        return ""
    if c.type == "rgb":
        return c.rgb
    if c.type == "theme":
        return "theme:%d" % c.theme
    if c.type == "indexed":
        return "indexed:%d" % c.indexed
    return "auto" if c.auto else ""


def value_of(v):
    if isinstance(v, (datetime.datetime, datetime.date)):
        return v.isoformat()
    if isinstance(v, datetime.time):
        return v.isoformat()
    if isinstance(v, datetime.timedelta):  # a number shown as a duration ("[h]:mm"): as stored, in days
        return v.total_seconds() / 86400
    return v


def cell_type(cell):
    if cell.data_type == "f":
        return "formula"
    if cell.value is None:
        return "blank"
    if cell.is_date:
        return "date"
    if cell.data_type == "s":
        return "text"
    if cell.data_type == "n":
        return "number"
    return cell.data_type


def main(path):
    book = openpyxl.load_workbook(path)
    results = openpyxl.load_workbook(path, data_only=True)
    sheets = []
    for ws in book.worksheets:
        cached = results[ws.title]
        cells = []
        for (row, column), cell in sorted(ws._cells.items()):
            fill = cell.fill
            cells.append({
                "row": row,
                "column": column,
                "type": cell_type(cell),
                "value": value_of(cell.value),
                "cached": value_of(cached.cell(row=row, column=column).value),
                "numberFormat": cell.number_format,
                "bold": bool(cell.font.b),
                "fontColor": colour(cell.font.color),
                "fontSize": cell.font.sz,
                "fill": colour(fill.fgColor) if fill.fill_type == "solid" else "",
                "horizontal": cell.alignment.horizontal or "",
                "vertical": cell.alignment.vertical or "",
                "bottomBorder": cell.border.bottom.style or "",
                "bottomBorderColor": colour(cell.border.bottom.color),
            })
        columns = {}
        for dimension in ws.column_dimensions.values():
            if dimension.customWidth or dimension.width:
                for column in range(dimension.min, dimension.max + 1):
                    columns[str(column)] = dimension.width
        rows = {}
        for index, dimension in ws.row_dimensions.items():
            if dimension.ht is None and not dimension.outlineLevel and not dimension.hidden \
                    and not dimension.collapsed:
                continue
            rows[str(index)] = {
                "height": dimension.ht or 0,
                "outlineLevel": dimension.outlineLevel or 0,
                "hidden": bool(dimension.hidden),
                "collapsed": bool(dimension.collapsed),
            }
        sheets.append({"name": ws.title, "cells": cells, "columns": columns, "rows": rows})
    json.dump({"sheets": sheets}, sys.stdout)


if __name__ == "__main__":
    main(sys.argv[1])
