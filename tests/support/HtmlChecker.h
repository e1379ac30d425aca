#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// Checks a written HTML file for the tests with tests/support/check_html.py (python3 and
// xmllint): no diagnostic of xmllint, bytes valid in the declared charset, only HTML 4.01
// elements, every end tag matched. What it reads back are the title and the rows of the
// document's tables, each cell with its text as a browser reads it and its attributes.

struct HtmlCell {
    QString tag; // "td" or "th"
    QString text;
    QMap<QString, QString> attributes;
};

struct HtmlRow {
    int table = 0; // the table it belongs to, from 0 in document order
    QMap<QString, QString> attributes;
    QList<HtmlCell> cells;

    QStringList texts() const;
};

struct HtmlDocument {
    QString error; // what the check found wrong, or why it could not run; empty when all is well
    QString title;
    QList<HtmlRow> rows;
};

HtmlDocument CheckHtml(const QString& path);
