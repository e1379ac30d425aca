#pragma once

#include <initializer_list>

#include <QByteArray>
#include <QStringList>
#include <QStringView>

class QIODevice;

// The CSV files of the list exports: UTF-8 with a byte-order mark (spreadsheet programs then
// read the letters right), lines ended by CR LF, every field in double quotes with a double
// quote inside it doubled. Line breaks and tabs stay inside their quotes; texts are written as
// they are otherwise. The fields are separated by ";", and most exports write one after the last
// field of a line too.
//
// The number forms of the list exports' columns come from core/DisplayUnits.h: the general form
// and whole numbers without grouping are FormatGeneral, grouped numbers with n decimals
// FormatNumber(value, n).
class CsvWriter
{
public:
    enum class LastSeparator { Written, Omitted };

    // Writes the byte-order mark first.
    explicit CsvWriter(QIODevice& device, LastSeparator lastSeparator = LastSeparator::Written);
    // Writes what is still held (an error then stays with the device, where the whole-file save's commit
    // finds it).
    ~CsvWriter();
    CsvWriter(const CsvWriter&) = delete;
    CsvWriter& operator=(const CsvWriter&) = delete;

    // Throws FileError when the device takes no more.
    void writeRow(const QStringList& fields);
    // The same for fields that are only looked at (no list to build per row).
    void writeRow(std::initializer_list<QStringView> fields);
    // Hands what is held to the device; throws FileError when it is not taken.
    void flush();

private:
    template <class Fields> void write(const Fields& fields);
    QIODevice& m_device;
    // Rows are gathered in a small buffer used over and over, so that a large file costs no
    // more memory than a small one.
    QByteArray m_buffer;
    LastSeparator m_lastSeparator;
};
