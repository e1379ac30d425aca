#include "output/CsvWriter.h"

#include <QIODevice>

#include "core/Errors.h"
#include "output/Utf8Text.h"

namespace
{

constexpr qsizetype kCsvChunk = 512 * 1024;

// A quote takes 2 bytes once doubled, fewer than any unit may take.
constexpr qsizetype kCsvBytesPerUnit = Utf8Text::MaxBytesPerUnit;

} // namespace

CsvWriter::CsvWriter(QIODevice& device, LastSeparator lastSeparator)
    : m_device(device), m_lastSeparator(lastSeparator)
{
    m_buffer.reserve(2 * kCsvChunk);
    m_buffer.append("\xEF\xBB\xBF");
}

CsvWriter::~CsvWriter()
{
    if (!m_buffer.isEmpty())
        m_device.write(m_buffer);
}

void CsvWriter::writeRow(const QStringList& fields)
{
    write(fields);
}

void CsvWriter::writeRow(std::initializer_list<QStringView> fields)
{
    write(fields);
}

template <class Fields> void CsvWriter::write(const Fields& fields)
{
    // The row is encoded here in one pass, with the quotes, separators and doubled quotes put in
    // on the way: a writer that went through a converter per field cost several times the
    // writing of its bytes.
    qsizetype room = 2;
    for (const auto& field : fields)
        room += kCsvBytesPerUnit * field.size() + 3;
    const qsizetype start = m_buffer.size();
    m_buffer.resize(start + room);
    char* out = m_buffer.data() + start;
    const qsizetype count = qsizetype(fields.size());
    qsizetype i = 0;
    for (const auto& field : fields) {
        *out++ = '"';
        out = Utf8Text::Append(out, field, [](char* to, char c) {
            if (c == '"')
                *to++ = '"';
            *to++ = c;
            return to;
        });
        *out++ = '"';
        if (m_lastSeparator == LastSeparator::Written || ++i < count)
            *out++ = ';';
    }
    *out++ = '\r';
    *out++ = '\n';
    m_buffer.resize(out - m_buffer.constData());
    if (m_buffer.size() >= kCsvChunk)
        flush();
}

void CsvWriter::flush()
{
    const bool taken = m_device.write(m_buffer) == m_buffer.size();
    m_buffer.resize(0); // keeps its memory for the next rows
    if (!taken)
        throw FileError(m_device.errorString());
}
