#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

// Reads a written .xlsx back for the tests, with Debian's python3 and openpyxl (no office
// program): the sheets, and of each the cells as stored with their styles, the column widths and
// the rows' heights and outlines.

struct XlsxReadCell {
    // "number", "text", "date" (a number with a date format), "formula", "blank" (a styled cell
    // without a value), or "none" for a cell the file does not hold.
    QString type = QStringLiteral("none");
    QVariant value;  // double, QString, QDateTime, or the formula's text
    QVariant cached; // what a reader shows without calculating (the formula's result)
    QString numberFormat;
    bool bold = false;
    QString fontColor; // "FFRRGGBB", "theme:n", "indexed:n", "auto" or empty
    double fontSize = 0;
    QString fill;       // the solid fill's colour as fontColor, empty without one
    QString horizontal; // "left", "center", "right" or empty
    QString vertical;
    QString bottomBorder; // "thin" or empty
    QString bottomBorderColor;
};

struct XlsxReadRow {
    double height = 0; // 0: the default height
    int outlineLevel = 0;
    bool hidden = false;
    bool collapsed = false;
};

struct XlsxReadSheet {
    QString name;
    QMap<QPair<int, int>, XlsxReadCell> cells; // by row and column, from 1
    QMap<int, double> columnWidths;            // as stored: a width of 20 is stored as 20.71
    QMap<int, XlsxReadRow> rows;

    XlsxReadCell cell(int row, int column) const { return cells.value({row, column}); }
    XlsxReadRow row(int row) const { return rows.value(row); }
};

struct XlsxReadBook {
    QString error; // why the file could not be read; empty when it was
    QList<XlsxReadSheet> sheets;

    QStringList sheetNames() const;
};

XlsxReadBook ReadXlsx(const QString& path);
