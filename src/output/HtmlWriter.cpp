#include "output/HtmlWriter.h"

#include <QIODevice>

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
    if (m_markup)
        out.append(m_literal.data(), qsizetype(m_literal.size()));
    else
        out.append(HtmlEscaped(m_text).toUtf8());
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
