#pragma once

#include <functional>

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include "core/Errors.h"
#include "core/LongOperation.h"

// Reading delimited text files for the imports (refuellings, expenditures, incomes).
//
// The dialect is RFC 4180 with the separator chosen by the user: a field in double quotes may
// hold separators, line breaks and doubled quotes (each pair is one quote); lines end in CR LF,
// LF or CR; blanks (spaces only, never tabs) around an unquoted field or around the quotes are
// dropped; empty fields between separators are kept; a line break at the very end makes no row.
// The file is decoded as core/TextDecoding.h says. Whatever CsvWriter writes reads back as it
// was written.

// One data row: its cells and the file line (from 1) it begins on.
struct CsvRow {
    int line = 0;
    QStringList cells;
};

// A file that cannot be read as CSV (a bad separator, no text, an unterminated quote). The
// message is a finished text; the windows show it through CsvFailureText (CsvImport.h).
class CsvError : public VozlogError
{
public:
    // row: the data row (from 1, after a skipped first line) the fault is in, and line the file
    // line it begins on; 0 when none. rowsBefore: the data rows read before it, whole.
    explicit CsvError(QString message, int row = 0, int line = 0, QList<CsvRow> rowsBefore = {})
        : VozlogError(QStringLiteral("ECsvError"), std::move(message)), m_row(row), m_line(line),
          m_rowsBefore(std::move(rowsBefore))
    {
    }
    int row() const { return m_row; }
    int line() const { return m_line; }
    const QList<CsvRow>& rowsBefore() const { return m_rowsBefore; }

private:
    int m_row;
    int m_line;
    QList<CsvRow> m_rowsBefore;
};

// The separator from the separator box's text: exactly "TAB" is the tab character, any other
// text its first character. A blank text, one starting with a blank or a double quote throws
// CsvError.
QChar CsvSeparatorFromText(const QString& text);

// Called now and then during long work: done and total in any unit (bytes, rows).
using CsvProgress = LongOperation::RowProgress;

struct CsvReadOptions {
    QChar separator = QLatin1Char(',');
    bool skipFirstRow = false; // the first row holds column names
    int maxRows = -1;          // stop after so many data rows; -1 = all
    CsvProgress progress;      // optional
};

// All data rows of a decoded text in one pass. An unterminated quote throws CsvError naming its
// data row and line, with the rows before it.
QList<CsvRow> ReadCsvText(const QString& text, const CsvReadOptions& options);

// The same for a file: throws FileError when it cannot be read, CsvError when it is no text
// (a binary file) or its CSV is broken.
QList<CsvRow> ReadCsvFile(const QString& path, const CsvReadOptions& options);

// The first `count` data rows of a file, as ReadCsvFile reads them (the import windows' preview).
QList<CsvRow> LoadPreview(const QString& path, QChar separator, bool skipFirstRow, int count);
