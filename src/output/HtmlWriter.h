#pragma once

#include <cstddef>
#include <string_view>

#include <QByteArray>
#include <QList>
#include <QString>

class QIODevice;

// The HTML exports (HTML 4.01 Transitional): UTF-8 without a byte-order mark, declared so in the
// head, every line begun by its tabs and ended by CR LF. A line is made of pieces; a piece is
// text unless it is marked as markup, and text is always escaped, so a value from the database,
// a setting or a language file can never become markup. A file is written whole or not at all
// through WriteExport or WriteFileWhole (output/ExportFiles.h).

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

// One piece of a line: text (escaped when written) or markup.
class HtmlPiece
{
public:
    HtmlPiece(const QString& text) : m_text(text) {}
    // A bare literal is text as well (UTF-8): markup must be marked.
    template <std::size_t N> HtmlPiece(const char (&text)[N]) : m_text(QString::fromUtf8(text, N - 1)) {}
    HtmlPiece(Markup markup) : m_markup(true), m_literal(markup.literal()) {}

    // Appends the piece's UTF-8 bytes: markup as it stands, text escaped.
    void appendTo(QByteArray& out) const;

private:
    bool m_markup = false;
    QString m_text;
    std::string_view m_literal;
};

// The text with "&", "<", ">" and '"' replaced by their entities; nothing else changes.
QString HtmlEscaped(const QString& text);

class HtmlWriter
{
public:
    explicit HtmlWriter(QIODevice& device);
    // Writes what is still held (an error then stays with the device, where QSaveFile's commit
    // finds it).
    ~HtmlWriter();
    HtmlWriter(const HtmlWriter&) = delete;
    HtmlWriter& operator=(const HtmlWriter&) = delete;

    // One line: `tabs` tab characters, the pieces one after another, CR LF. Throws FileError when
    // the device takes no more.
    void line(int tabs, const QList<HtmlPiece>& pieces);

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
    QByteArray m_buffer;
};
