#include "output/HtmlWriter.h"

#include <algorithm>

#include <QIODevice>

#include "core/Errors.h"
#include "core/TextAid.h"
#include "core/WebAddresses.h"
#include "output/TextExport.h"
#include "output/Utf8Text.h"

namespace
{

// Handed to the device in large pieces: each write to a file costs a call into the system.
constexpr qsizetype kHtmlChunk = 512 * 1024;

} // namespace

namespace
{

// The longest entity.
constexpr qsizetype kEntityBytes = 6;

// The control characters an HTML document cannot hold (all but tab, line feed and carriage
// return): text drops them.
constexpr quint64 kControlCharacters =
    0xFFFFFFFFull & ~((quint64(1) << '\t') | (quint64(1) << '\n') | (quint64(1) << '\r'));

// The characters that text may not hold as they are: all below 64, one bit each.
constexpr quint64 kEscapedCharacters = kControlCharacters | (quint64(1) << '&') | (quint64(1) << '<') |
                                       (quint64(1) << '>') | (quint64(1) << '"');

// Writes an ASCII character of text, or its entity when text may not hold it as it is. Nearly
// every character is none of them: a bit test rather than a jump per character.
inline char* appendEscaped(char* out, char c)
{
    if (quint8(c) >= 64 || !((kEscapedCharacters >> quint8(c)) & 1)) {
        *out = c;
        return out + 1;
    }
    switch (c) {
    case '&':
        return std::copy_n("&amp;", 5, out);
    case '<':
        return std::copy_n("&lt;", 4, out);
    case '>':
        return std::copy_n("&gt;", 4, out);
    case '"':
        return std::copy_n("&quot;", 6, out);
    default:
        return out; // a control character
    }
}

} // namespace

qsizetype HtmlPiece::maxBytes() const
{
    switch (m_kind) {
    case Kind::Markup:
        return qsizetype(m_literal.size());
    case Kind::TextLiteral:
        return kEntityBytes * qsizetype(m_literal.size());
    case Kind::Text:
        break;
    }
    return std::max(kEntityBytes, Utf8Text::MaxBytesPerUnit) * m_text.size();
}

char* HtmlPiece::write(char* out) const
{
    switch (m_kind) {
    case Kind::Markup:
        return std::copy(m_literal.begin(), m_literal.end(), out);
    case Kind::TextLiteral:
        for (const char c : m_literal)
            out = appendEscaped(out, c);
        return out;
    case Kind::Text:
        break;
    }
    return Utf8Text::Append(out, m_text, [](char* to, char c) { return appendEscaped(to, c); });
}

HtmlWriter::HtmlWriter(QIODevice& device) : m_device(device)
{
    m_buffer.resize(2 * kHtmlChunk);
}

HtmlWriter::~HtmlWriter()
{
    if (m_used > 0)
        m_device.write(m_buffer.constData(), m_used);
}

char* HtmlWriter::room(qsizetype bytes)
{
    // The buffer is only ever grown; what it holds is counted in m_used, so a line costs no call
    // into QByteArray beyond this check.
    if (m_used + bytes > m_buffer.size())
        m_buffer.resize(std::max(2 * m_buffer.size(), m_used + bytes));
    return m_buffer.data() + m_used;
}

void HtmlWriter::line(int tabs, std::initializer_list<HtmlPiece> pieces)
{
    beginLine(tabs);
    add(pieces);
    endLine();
}

void HtmlWriter::beginLine(int tabs)
{
    const qsizetype count = qMax(tabs, 0);
    std::fill_n(room(count), count, '\t');
    m_used += count;
}

void HtmlWriter::add(std::initializer_list<HtmlPiece> pieces)
{
    // Escaped and encoded straight into the buffer in one pass.
    qsizetype bytes = 0;
    for (const HtmlPiece& piece : pieces)
        bytes += piece.maxBytes();
    char* const start = room(bytes);
    char* out = start;
    for (const HtmlPiece& piece : pieces)
        out = piece.write(out);
    m_used += out - start;
}

void HtmlWriter::endLine()
{
    char* out = room(2);
    out[0] = '\r';
    out[1] = '\n';
    m_used += 2;
    if (m_used >= kHtmlChunk)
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
    const QString home = WebAddresses::HomePage(WebLanguage());
    writeClosing(afterLink, home, home);
}

void HtmlWriter::flush()
{
    const bool taken = m_device.write(m_buffer.constData(), m_used) == m_used;
    m_used = 0;
    if (!taken)
        throw FileError(m_device.errorString());
}
