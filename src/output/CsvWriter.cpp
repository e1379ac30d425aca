#include "output/CsvWriter.h"

CsvWriter::CsvWriter(LastSeparator lastSeparator) : m_lastSeparator(lastSeparator)
{
    m_bytes.reserve(64 * 1024);
    m_bytes.append("\xEF\xBB\xBF");
}

void CsvWriter::writeRow(const QStringList& fields)
{
    for (qsizetype i = 0; i < fields.size(); ++i) {
        appendQuoted(fields.at(i));
        if (m_lastSeparator == LastSeparator::Written || i + 1 < fields.size())
            m_bytes.append(';');
    }
    m_bytes.append("\r\n", 2);
}

void CsvWriter::appendQuoted(QStringView text)
{
    m_bytes.append('"');
    for (qsizetype quote = text.indexOf(u'"'); quote >= 0; quote = text.indexOf(u'"')) {
        appendText(text.left(quote + 1));
        m_bytes.append('"'); // the doubling
        text = text.mid(quote + 1);
    }
    appendText(text);
    m_bytes.append('"');
}

void CsvWriter::appendText(QStringView text)
{
    // Straight into the file's bytes: no temporary array per field.
    const qsizetype at = m_bytes.size();
    m_bytes.resize(at + m_encoder.requiredSpace(text.size()));
    char* end = m_encoder.appendToBuffer(m_bytes.data() + at, text);
    m_bytes.resize(end - m_bytes.constData());
}
