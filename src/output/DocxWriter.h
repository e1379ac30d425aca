#pragma once

#include <array>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>

class QIODevice;

// A .docx document typed the way a word processor's selection types it: the cursor is in the body,
// the page header or the page footer; font name, size, bold, colour, underline and paragraph
// alignment are set on the cursor and kept for everything typed after them, until changed. Each of
// the three parts keeps its own cursor, so switching to the header and back goes on where the body
// left off, with the body's formatting.
//
// As in a word processor, every part always holds at least its current paragraph: typing "text"
// and ending the paragraph leaves two paragraphs, the second empty.
class DocxDocument
{
public:
    enum class Part { Body, Header, Footer };
    enum class Alignment { Left, Center, Right, Justify };

    // The font of a new document's text (its "Normal" style), which a cursor starts with.
    static inline const QString DefaultFont = QStringLiteral("Times New Roman");
    static constexpr double DefaultSize = 12;
    // The office colour "automatic" (the text colour of the reader's theme); any value outside
    // 0 … 0xFFFFFF means the same.
    static constexpr int AutomaticColor = -16777216;

    DocxDocument();

    void setPart(Part part);
    Part part() const { return m_part; }

    void setFont(const QString& name);
    // In points, kept in half points as the file stores them (1 … 1638).
    void setSize(double points);
    void setBold(bool bold);
    // An office colour number: blue, green and red bytes from high to low, so 255 is red and
    // 8421504 grey (#808080).
    void setColor(int officeBgr);
    // A single underline, or none.
    void setUnderline(bool underline);
    // The alignment of the current paragraph and of those after it.
    void setAlignment(Alignment alignment);

    // Types text at the cursor. A tab stays a tab and a line break ("\n", "\r\n", "\r", "\v")
    // breaks the line inside the paragraph; other characters that a .docx cannot hold are dropped.
    void typeText(const QString& text);
    // Ends the current paragraph; the next one starts with the same formatting.
    void typeParagraph();
    // Puts a page break at the cursor; what is typed next starts a new paragraph on the new page.
    void insertPageBreak();

    // A table with single borders, its columns as wide as given (millimetres) and each cell one
    // paragraph typed as typeText types it, in the cursor's formatting; the heading rows are bold,
    // shaded and repeated at the top of every page the table runs onto. A row shorter than the
    // columns ends in empty cells; cells past the last column are not written. The table goes after the
    // current paragraph when that holds text, else in its place; typing goes on in a new paragraph after the
    // table.
    struct Table {
        std::vector<double> columnWidths;
        std::vector<std::vector<QString>> rows;
        int headingRows = 1;
    };
    void insertTable(const Table& table);

    // The page of the document's one section; a new document is A4 portrait with 25 mm margins.
    void setPageSize(const QPageSize& size);
    void setOrientation(QPageLayout::Orientation orientation);
    void setMargins(const QMarginsF& millimetres);

    // The document's title in its properties (docProps/core.xml), which a word processor shows as
    // the file's title; without one that reader shows its own placeholder.
    void setTitle(const QString& title);

    // The files of the package, by their names in the zip, in the order they are written:
    // [Content_Types].xml first; the header and footer only when the cursor has been there.
    std::vector<std::pair<QString, QByteArray>> files() const;

    // The whole .docx into the device. Throws FileError with the reason when the zip cannot be
    // made or the device does not take every byte.
    void write(QIODevice& device) const;
    // The file written whole or not at all (SaveFileWhole): a failure throws FileError, leaves no
    // file of its own and keeps an older file of that name.
    void save(const QString& path) const;

private:
    struct Format {
        QString font;
        int halfPoints = 0;
        bool bold = false;
        int color = -1; // 0xRRGGBB, or -1 for automatic
        bool underline = false;
        bool operator==(const Format&) const = default;
    };
    struct Run {
        Format format;
        QString text; // as typed, tabs and line breaks still in it
        bool pageBreak = false;
    };
    struct Cursor {
        Format format;
        Alignment alignment = Alignment::Left;
        std::vector<Run> runs; // of the current paragraph
        QByteArray done;       // the finished paragraphs' XML
        bool used = false;
    };

    Cursor& cursor() { return m_cursors[size_t(m_part)]; }
    void appendParagraph(QByteArray& xml, const Cursor& cursor) const;
    void reserveRoom(Cursor& cursor) const;
    const QByteArray& properties(const Format& format) const;
    QByteArray partXml(Part part) const;
    QByteArray sectionXml() const;

    Part m_part = Part::Body;
    std::array<Cursor, 3> m_cursors;
    QPageSize m_pageSize;
    QPageLayout::Orientation m_orientation = QPageLayout::Portrait;
    QMarginsF m_margins;
    QString m_title;
    // The w:rPr of each format met so far: a document uses a handful, run after run.
    mutable std::vector<std::pair<Format, QByteArray>> m_properties;
};

// Zips the files of a package (as DocxDocument::files gives them) into the device, in their order,
// deflated and without zip64 records. Throws FileError as DocxDocument::write.
void WriteDocxPackage(QIODevice& device, const std::vector<std::pair<QString, QByteArray>>& files);
