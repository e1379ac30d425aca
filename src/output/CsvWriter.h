#pragma once

#include <QByteArray>
#include <QStringConverter>
#include <QStringList>

// The CSV files of the list exports: UTF-8 with a byte-order mark (spreadsheet programs then
// read the letters right), lines ended by CR LF, every field in double quotes with a double
// quote inside it doubled. Line breaks and tabs stay inside their quotes; texts are written as
// they are otherwise. The fields are separated by ";", and most exports write one after the last
// field of a line too.
//
// The number forms of the list exports' columns come from core/DisplayUnits.h: the general form
// and whole numbers without grouping are FormatGeneral, grouped numbers with n decimals and 8
// significant digits FormatNumber(value, 8, n).
class CsvWriter
{
public:
    enum class LastSeparator { Written, Omitted };

    explicit CsvWriter(LastSeparator lastSeparator = LastSeparator::Written);

    void writeRow(const QStringList& fields);
    // The file so far, from its byte-order mark.
    const QByteArray& bytes() const { return m_bytes; }

private:
    void appendQuoted(QStringView text);
    void appendText(QStringView text);

    QByteArray m_bytes;
    QStringEncoder m_encoder{QStringConverter::Utf8};
    LastSeparator m_lastSeparator;
};
