#include "output/CsvReader.h"

#include <QFile>

#include "core/TextAid.h"
#include "core/TextDecoding.h"

namespace
{

const QChar kQuote = QLatin1Char('"');
const QChar kBlank = QLatin1Char(' ');
const QChar kCr = QLatin1Char('\r');
const QChar kLf = QLatin1Char('\n');

// One pass over a decoded text, field by field and row by row.
class Scanner
{
public:
    Scanner(const QString& text, QChar separator) : m_text(text), m_end(text.size()), m_separator(separator)
    {
    }

    bool atEnd() const { return m_pos >= m_end; }
    qsizetype position() const { return m_pos; }
    int line() const { return m_line; }

    // Reads one field. Returns false when it opened a quote that the text never closes (the
    // field then holds everything after the quote).
    bool readField(QString* field)
    {
        field->clear();
        skipBlanks();
        if (m_pos < m_end && m_text.at(m_pos) == kQuote)
            return readQuoted(field);
        *field = restOfField().toString();
        return true;
    }

    // After a field: true when a separator follows (and is passed), false at the row's end (its
    // line break is passed).
    bool nextField()
    {
        if (m_pos < m_end && m_text.at(m_pos) == m_separator) {
            ++m_pos;
            return true;
        }
        passLineBreak();
        return false;
    }

    // Reads one row; false as readField says.
    bool readRow(QStringList* cells)
    {
        cells->clear();
        QString field;
        for (;;) {
            if (!readField(&field)) {
                cells->append(field);
                return false;
            }
            cells->append(field);
            if (!nextField())
                return true;
        }
    }

private:
    void skipBlanks()
    {
        while (m_pos < m_end && m_text.at(m_pos) == kBlank)
            ++m_pos;
    }

    // Moves to the separator or the line break that ends the field, or to the end.
    void toFieldEnd()
    {
        while (m_pos < m_end) {
            const QChar c = m_text.at(m_pos);
            if (c == m_separator || c == kCr || c == kLf)
                break;
            ++m_pos;
        }
    }

    void passLineBreak()
    {
        if (m_pos >= m_end)
            return;
        if (m_text.at(m_pos) == kCr && m_pos + 1 < m_end && m_text.at(m_pos + 1) == kLf)
            ++m_pos;
        ++m_pos;
        ++m_line;
    }

    bool readQuoted(QString* field)
    {
        ++m_pos; // the opening quote
        qsizetype start = m_pos;
        for (;;) {
            const qsizetype quote = m_text.indexOf(kQuote, m_pos);
            countLines(m_pos, quote < 0 ? m_end : quote);
            if (quote < 0) {
                field->append(QStringView(m_text).sliced(start));
                m_pos = m_end;
                return false;
            }
            field->append(QStringView(m_text).sliced(start, quote - start));
            if (quote + 1 < m_end && m_text.at(quote + 1) == kQuote) {
                field->append(kQuote); // a doubled quote is one quote
                m_pos = start = quote + 2;
                continue;
            }
            m_pos = quote + 1;
            break;
        }
        // Text between the closing quote and the separator belongs to the field; blanks there do not.
        field->append(restOfField());
        return true;
    }

    // The text from here to the field's end without blanks after it (those before it are passed).
    QStringView restOfField()
    {
        skipBlanks();
        const qsizetype start = m_pos;
        toFieldEnd();
        qsizetype stop = m_pos;
        while (stop > start && m_text.at(stop - 1) == kBlank)
            --stop;
        return QStringView(m_text).sliced(start, stop - start);
    }

    void countLines(qsizetype from, qsizetype to)
    {
        for (qsizetype i = from; i < to; ++i) {
            const QChar c = m_text.at(i);
            if (c == kLf || (c == kCr && (i + 1 >= m_end || m_text.at(i + 1) != kLf)))
                ++m_line;
        }
    }

    const QString& m_text;
    const qsizetype m_end;
    const QChar m_separator;
    qsizetype m_pos = 0;
    int m_line = 1;
};

} // namespace

QChar CsvSeparatorFromText(const QString& text)
{
    if (text == QLatin1String("TAB"))
        return QLatin1Char('\t');
    if (text.isEmpty() || text.at(0).isSpace())
        throw CsvError(Preloz("Dialogs", "dlgICSVNoSeparator"));
    if (text.at(0) == kQuote)
        throw CsvError(Preloz("Dialogs", "dlgICSVQuoteSeparator"));
    return text.at(0);
}

QList<CsvRow> ReadCsvText(const QString& text, const CsvReadOptions& options)
{
    constexpr qsizetype kProgressStep = 1 << 20;
    QList<CsvRow> rows;
    Scanner scanner(text, options.separator);
    bool skip = options.skipFirstRow;
    qsizetype nextProgress = kProgressStep;
    while (!scanner.atEnd() && (options.maxRows < 0 || rows.size() < options.maxRows)) {
        CsvRow row;
        row.line = scanner.line();
        if (!scanner.readRow(&row.cells)) {
            const int dataRow = skip ? 0 : int(rows.size()) + 1;
            if (dataRow == 0)
                throw CsvError(FillPlaceholders(Preloz("Dialogs", "dlgICSVUnclosedQuoteHeader"), {row.line}));
            throw CsvError(FillPlaceholders(Preloz("Dialogs", "dlgICSVUnclosedQuote"), {dataRow, row.line}),
                           dataRow, row.line, std::move(rows));
        }
        if (skip)
            skip = false;
        else
            rows.append(std::move(row));
        if (options.progress && scanner.position() >= nextProgress) {
            options.progress(scanner.position(), text.size());
            nextProgress = scanner.position() + kProgressStep;
        }
    }
    return rows;
}

QList<CsvRow> ReadCsvFile(const QString& path, const CsvReadOptions& options)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw FileError(file.errorString());
    file.close();
    const DecodedText decoded = DecodeTextFile(bytes);
    if (!decoded.isText)
        throw CsvError(Preloz("Dialogs", "dlgICSVNotText"));
    return ReadCsvText(decoded.text, options);
}

QList<CsvRow> LoadPreview(const QString& path, QChar separator, bool skipFirstRow, int count)
{
    CsvReadOptions options;
    options.separator = separator;
    options.skipFirstRow = skipFirstRow;
    options.maxRows = count;
    return ReadCsvFile(path, options);
}
