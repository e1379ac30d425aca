#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Reads a written .docx back for the tests, with Debian's python3 and python-docx (no office
// program), and checks what a strict reader would refuse (see read_docx.py).

struct DocxReadRun {
    QString text; // tabs as "\t", line breaks as "\n"
    bool bold = false;
    QString font;
    double size = 0; // points; 0 when the run does not set it
    QString color;   // "RRGGBB", empty for automatic
    bool underline = false;
    int pageBreaks = 0;
};

struct DocxReadParagraph {
    QString text;
    QString alignment; // "left", "center", "right", "justify", empty when not set
    QList<DocxReadRun> runs;
    int pageBreaks = 0;
    int lineBreaks = 0;
    int tabs = 0;
};

struct DocxReadPage {
    double width = 0; // millimetres, as the reader rounds them
    double height = 0;
    QString orientation; // "portrait" or "landscape"
    double top = 0;
    double right = 0;
    double bottom = 0;
    double left = 0;
};

struct DocxReadDocument {
    QString error;        // why the file could not be read; empty when it was
    QStringList problems; // what the validity check found; empty for a sound file
    QList<DocxReadParagraph> body;
    bool headerLinked = true; // true: the section has no header of its own
    QList<DocxReadParagraph> header;
    bool footerLinked = true;
    QList<DocxReadParagraph> footer;
    DocxReadPage page;
    int sections = 0;
    QStringList styles;
    int tables = 0;
    QList<QList<QStringList>> tableRows; // of each table, each row's cell texts
    QString title;                       // of the document's properties, as a word processor shows it

    // The paragraphs' texts.
    static QStringList texts(const QList<DocxReadParagraph>& paragraphs);
};

DocxReadDocument ReadDocx(const QString& path);
