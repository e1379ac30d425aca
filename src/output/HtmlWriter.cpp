#include "output/HtmlWriter.h"

#include <QIODevice>
#include <QStringEncoder>

#include "core/AppContext.h"
#include "core/Errors.h"
#include "core/WebAddresses.h"
#include "output/TextExport.h"

namespace
{

constexpr qsizetype kHtmlChunk = 64 * 1024;

} // namespace

void HtmlPiece::appendTo(QByteArray& out) const
{
    if (m_markup) {
        out.append(m_literal.data(), qsizetype(m_literal.size()));
        return;
    }
    // Escaped and encoded straight into the buffer, run by run between the characters that become
    // entities: escaping into a new string and encoding that cost several times the writing of
    // the bytes.
    QStringEncoder encoder(QStringEncoder::Utf8);
    const QStringView text(m_text);
    const auto appendRun = [&](qsizetype from, qsizetype to) {
        if (from == to)
            return;
        const QStringView run = text.sliced(from, to - from);
        const qsizetype start = out.size();
        out.resize(start + encoder.requiredSpace(run.size()));
        char* const end = encoder.appendToBuffer(out.data() + start, run);
        out.resize(end - out.constData());
    };
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char* entity = nullptr;
        switch (text[i].unicode()) {
        case u'&':
            entity = "&amp;";
            break;
        case u'<':
            entity = "&lt;";
            break;
        case u'>':
            entity = "&gt;";
            break;
        case u'"':
            entity = "&quot;";
            break;
        default:
            continue;
        }
        appendRun(from, i);
        out.append(entity);
        from = i + 1;
    }
    appendRun(from, text.size());
}

QString HtmlEscaped(const QString& text)
{
    // Qt's escaping replaces exactly these four characters.
    return text.toHtmlEscaped();
}

HtmlWriter::HtmlWriter(QIODevice& device) : m_device(device) {}

HtmlWriter::~HtmlWriter()
{
    if (!m_buffer.isEmpty())
        m_device.write(m_buffer);
}

void HtmlWriter::line(int tabs, const QList<HtmlPiece>& pieces)
{
    m_buffer.append(qsizetype(qMax(tabs, 0)), '\t');
    for (const HtmlPiece& piece : pieces)
        piece.appendTo(m_buffer);
    m_buffer.append("\r\n");
    if (m_buffer.size() >= kHtmlChunk)
        flush();
}

void HtmlWriter::writeHead(const QString& title)
{
    line(0, {Markup(R"(<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01 Transitional//EN">)")});
    line(0, {Markup("<html>")});
    line(1, {Markup("<head>")});
    line(2, {Markup(R"(<meta http-equiv="content-type" content="text/html; charset=utf-8">)")});
    line(2, {Markup(R"(<meta http-equiv="author" content=")"), ProgramNameAndVersion(), Markup(R"(">)")});
    line(2, {Markup("<title>"), title, Markup("</title>")});
    line(1, {Markup("</head>")});
    line(0, {Markup("<body>")});
}

void HtmlWriter::writeClosing(Markup afterLink, const QString& address, const QString& linkText)
{
    line(0, {Markup(R"(<a href=")"), address, Markup(R"(">)"), linkText, Markup("</a>"), afterLink});
    line(0, {Markup("</body>")});
    line(0, {Markup("</html>")});
}

void HtmlWriter::writeClosing(Markup afterLink)
{
    const QString home = WebAddresses::HomePage(appContext().WebLanguage);
    writeClosing(afterLink, home, home);
}

void HtmlWriter::flush()
{
    const bool taken = m_device.write(m_buffer) == m_buffer.size();
    m_buffer.resize(0);
    if (!taken)
        throw FileError(m_device.errorString());
}
