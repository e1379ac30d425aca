#pragma once

#include <cstddef>
#include <initializer_list>
#include <string_view>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

class QIODevice;

// The HTML exports (HTML 4.01 Transitional): UTF-8 without a byte-order mark, declared so in the
// head, every line begun by its tabs and ended by CR LF. A line is made of pieces; a piece is
// text unless it is marked as markup, and text is always escaped, so a value from the database,
// a setting or a language file can never become markup. Control characters other than tab, line
// feed and carriage return, which an HTML document cannot hold, are dropped from text. A file is written
// whole or not at all through WriteExport or SaveFileWhole (core/WholeFileSave.h).

// The export's own markup, written as it stands. Only a string literal can be markup: a text
// that was read or built at run time cannot pass for it.
class Markup
{
public:
    template <std::size_t N> consteval Markup(const char (&literal)[N]) : m_literal(literal, N - 1) {}
    std::string_view literal() const { return m_literal; }

private:
    std::string_view m_literal;
};

// One piece of a line: text (escaped when written) or markup. A piece only refers to its text, so
// pieces are made where a line is written, in its braces.
class HtmlPiece
{
public:
    HtmlPiece(const QString& text) : m_kind(Kind::Text), m_text(text) {}
    // A bare literal is text as well (UTF-8): markup must be marked.
    template <std::size_t N>
    HtmlPiece(const char (&text)[N]) : m_kind(Kind::TextLiteral), m_literal(text, N - 1)
    {
    }
    HtmlPiece(Markup markup) : m_kind(Kind::Markup), m_literal(markup.literal()) {}

    // The most bytes the piece can take, and its UTF-8 bytes written at `out` (markup as it
    // stands, text escaped); returns their end.
    qsizetype maxBytes() const;
    char* write(char* out) const;

private:
    enum class Kind { Text, TextLiteral, Markup };
    Kind m_kind;
    QStringView m_text;
    std::string_view m_literal;
};

class HtmlWriter
{
public:
    explicit HtmlWriter(QIODevice& device);
    // Writes what is still held (an error then stays with the device, where the whole-file save's commit
    // finds it).
    ~HtmlWriter();
    HtmlWriter(const HtmlWriter&) = delete;
    HtmlWriter& operator=(const HtmlWriter&) = delete;

    // One line: `tabs` tab characters, the pieces one after another, CR LF. Throws FileError when
    // the device takes no more.
    void line(int tabs, std::initializer_list<HtmlPiece> pieces);
    // The same line written in parts, for lines whose pieces vary: begin, add as often as
    // needed, end.
    void beginLine(int tabs);
    void add(std::initializer_list<HtmlPiece> pieces);
    void endLine();

    // The lines every export begins with, up to and including "<body>": the document type, the
    // head with the content type (UTF-8), the author (ProgramNameAndVersion) and the title.
    void writeHead(const QString& title);

    // The lines every export ends with: a link to `address` that shows `linkText`, followed by
    // `afterLink` (the end of the export's own footer block), then "</body>" and "</html>".
    void writeClosing(Markup afterLink, const QString& address, const QString& linkText);
    // The same with the program's home page (in the language's web language) as address and text.
    void writeClosing(Markup afterLink);

    // Hands what is held to the device; throws FileError when it is not taken.
    void flush();

private:
    QIODevice& m_device;
    // Room for `bytes` more at the end of what the buffer holds.
    char* room(qsizetype bytes);

    QByteArray m_buffer; // its first m_used bytes are the lines not yet handed to the device
    qsizetype m_used = 0;
};
