#include "output/CsvWriter.h"

#include <QIODevice>

#include "core/Errors.h"

namespace
{

constexpr qsizetype kCsvChunk = 512 * 1024;

// One UTF-16 unit takes at most 3 bytes of UTF-8 (a surrogate pair 4 for its 2); a quote takes
// 2 once doubled.
constexpr qsizetype kCsvBytesPerUnit = 3;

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
    // The row is encoded here in one pass, with the quotes, separators and doubled quotes put in
    // on the way: a writer that went through a converter per field cost several times the
    // writing of its bytes.
    qsizetype room = 2;
    for (const QString& field : fields)
        room += kCsvBytesPerUnit * field.size() + 3;
    const qsizetype start = m_buffer.size();
    m_buffer.resize(start + room);
    char* out = m_buffer.data() + start;
    const qsizetype count = fields.size();
    for (qsizetype i = 0; i < count; ++i) {
        const QString& field = fields.at(i);
        const char16_t* p = reinterpret_cast<const char16_t*>(field.constData());
        const char16_t* const end = p + field.size();
        *out++ = '"';
        while (p < end) {
            const char16_t c = *p++;
            if (c < 0x80) {
                if (c == u'"')
                    *out++ = '"';
                *out++ = char(c);
            } else if (c < 0x800) {
                *out++ = char(0xC0 | (c >> 6));
                *out++ = char(0x80 | (c & 0x3F));
            } else if ((c & 0xF800) != 0xD800) {
                *out++ = char(0xE0 | (c >> 12));
                *out++ = char(0x80 | ((c >> 6) & 0x3F));
                *out++ = char(0x80 | (c & 0x3F));
            } else if ((c & 0xFC00) == 0xD800 && p < end && (*p & 0xFC00) == 0xDC00) {
                const char32_t u = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(*p++) - 0xDC00);
                *out++ = char(0xF0 | (u >> 18));
                *out++ = char(0x80 | ((u >> 12) & 0x3F));
                *out++ = char(0x80 | ((u >> 6) & 0x3F));
                *out++ = char(0x80 | (u & 0x3F));
            } else { // half a surrogate pair: the replacement character
                *out++ = '\xEF';
                *out++ = '\xBF';
                *out++ = '\xBD';
            }
        }
        *out++ = '"';
        if (m_lastSeparator == LastSeparator::Written || i + 1 < count)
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
