/*
 * Builds documents through DocxDocument's cursor-style calls, saves them, and checks what ReadDocx
 * reads back. The calls set the part, font, size, bold, colour, underline and alignment, then type
 * text, paragraphs, page breaks and tables. Data-driven cases store their typing as a
 * std::function, so one test body runs many sequences, each on a fresh document. Beyond content,
 * the tests check the page setup and the list of package parts from files(). They also check the
 * problems ReadDocx finds in deliberately broken packages, and that a failed save throws FileError
 * and leaves its folder as it was. For documents saved unchanged, faults() must come back empty.
 */
#include <functional>
#include <memory>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "DocxReader.h"
#include "FileSizeLimit.h"
#include "core/Errors.h"
#include "output/DocxWriter.h"

using Typing = std::function<void(DocxDocument&)>;
// Registers the typing function with Qt's meta-type system so it can be a test data column and be
// fetched with QFETCH.
Q_DECLARE_METATYPE(Typing)

namespace
{

// A run read back, in one line: text, font, size, then what is set of bold, colour and underline.
QString look(const DocxReadRun& run)
{
    // QString::number prints 12 as 12 and 10.5 as 10.5. Only attributes that are set add a part,
    // so a plain run reads as text|Times New Roman|12.
    QStringList parts{run.text, run.font, QString::number(run.size)};
    if (run.bold)
        parts << QStringLiteral("bold");
    if (!run.color.isEmpty())
        parts << run.color;
    if (run.underline)
        parts << QStringLiteral("underline");
    return parts.join(QLatin1Char('|'));
}

// One entry per run, in reading order, so a change of formatting shows as separate entries.
QStringList looks(const DocxReadParagraph& paragraph)
{
    QStringList result;
    for (const DocxReadRun& run : paragraph.runs)
        result << look(run);
    return result;
}

// The paragraphs as "alignment:text".
QStringList aligned(const QList<DocxReadParagraph>& paragraphs)
{
    QStringList result;
    for (const DocxReadParagraph& paragraph : paragraphs)
        result << paragraph.alignment + QLatin1Char(':') + paragraph.text;
    return result;
}

// Footer and header as the exports of the ledgers and statistics type them.
void typeHeaderAndFooter(DocxDocument& d)
{
    // Arial 8, bold, on the right.
    const auto small = [&d](DocxDocument::Part part) {
        // The part is switched first, so the settings that follow land on that part's cursor and
        // not on the body's.
        d.setPart(part);
        d.setFont(QStringLiteral("Arial"));
        d.setSize(8);
        d.setBold(true);
        d.setAlignment(DocxDocument::Alignment::Right);
    };
    small(DocxDocument::Part::Header);
    d.typeText(QStringLiteral("01.03.2022 9:05:03"));
    small(DocxDocument::Part::Footer);
    d.typeText(QStringLiteral("Vozlog 1.0"));
    // The second footer paragraph keeps font, size and alignment, but bold is cleared for it.
    d.typeParagraph();
    d.setBold(false);
    d.typeText(QStringLiteral("https://example.invalid/"));
    // Ends on the body so callers go on typing where they were.
    d.setPart(DocxDocument::Part::Body);
}

// Why a document cannot be read, or what its validity check found; empty for a sound file.
QString faults(const DocxReadDocument& read)
{
    // A read error hides the problem list. Problems are joined with "; ", so one comparison
    // against an empty string covers both.
    return read.error.isEmpty() ? read.problems.join(QStringLiteral("; ")) : read.error;
}

bool writeOlder(const QString& path)
{
    QFile older(path);
    // True only if the open succeeds and all 5 bytes of "older" are written; later checks compare
    // the file with exactly these bytes.
    return older.open(QIODevice::WriteOnly) && older.write("older") == 5;
}

} // namespace

// Documents are written to a temporary folder, checked and read back with python-docx, as a word
// processor would read them.
class TestDocxWriter : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Every call writes the same path in the shared temporary folder, so each save replaces the
    // document of the call before; saveReplaces puts its older file at this path.
    DocxReadDocument saveAndRead(const DocxDocument& document)
    {
        const QString path = m_dir.filePath(QStringLiteral("document.docx"));
        document.save(path);
        return ReadDocx(path);
    }

private slots:
    // The folder lives as long as the test object; if it could not be made, initTestCase fails and
    // the other tests do not run.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Formatting set on the cursor applies to everything typed after it, until it is changed.
    void runs_data()
    {
        QTest::addColumn<Typing>("typing");
        QTest::addColumn<QStringList>("runs");
        // A new document types in Times New Roman 12, with no bold, colour or underline.
        QTest::newRow("a new document's font")
            << Typing([](DocxDocument& d) { d.typeText("text"); }) << QStringList{"text|Times New Roman|12"};
        // Turning bold on and off splits the text into three runs, while font and size carry
        // through all of them.
        QTest::newRow("kept until changed") << Typing([](DocxDocument& d) {
            d.setFont("Arial");
            d.setSize(10);
            d.typeText("01.03.2022  Oil  ");
            d.setBold(true);
            d.typeText("12,50 Kč");
            d.setBold(false);
            d.typeText("  (Service)");
        }) << QStringList{"01.03.2022  Oil  |Arial|10", "12,50 Kč|Arial|10|bold", "  (Service)|Arial|10"};
        // setColor takes the colour with red in the low byte: 255 reads as FF0000, 0xFF0000 as
        // 0000FF, and 8421504, which is 0x808080, as 808080. Black (0) is written out, but
        // AutomaticColor leaves no colour at all.
        QTest::newRow("office colours")
            << Typing([](DocxDocument& d) {
                   d.setColor(255);
                   d.typeText("red");
                   d.setColor(8421504);
                   d.typeText("grey");
                   d.setColor(0xFF0000);
                   d.typeText("blue");
                   d.setColor(0);
                   d.typeText("black");
                   d.setColor(DocxDocument::AutomaticColor);
                   d.typeText("automatic");
               })
            << QStringList{"red|Times New Roman|12|FF0000", "grey|Times New Roman|12|808080",
                           "blue|Times New Roman|12|0000FF", "black|Times New Roman|12|000000",
                           "automatic|Times New Roman|12"};
        // Half-point sizes survive: 10.5 reads back as 10.5, then 8 as 8.
        QTest::newRow("underline and half points") << Typing([](DocxDocument& d) {
            d.setSize(10.5);
            d.setUnderline(true);
            d.typeText("Caption:  ");
            d.setUnderline(false);
            d.setSize(8);
            d.typeText("value");
        }) << QStringList{"Caption:  |Times New Roman|10.5|underline", "value|Times New Roman|8"};
        // Two pieces typed with the same formatting read back as the one run "12 km", and clearing
        // bold does not clear the colour.
        QTest::newRow("the colour stays when bold goes") << Typing([](DocxDocument& d) {
            d.setBold(true);
            d.setColor(255);
            d.typeText("! ");
            d.setBold(false);
            d.typeText("12 ");
            d.typeText("km");
        }) << QStringList{"! |Times New Roman|12|bold|FF0000", "12 km|Times New Roman|12|FF0000"};
    }
    void runs()
    {
        QFETCH(Typing, typing);
        DocxDocument document;
        typing(document);
        const DocxReadDocument read = saveAndRead(document);
        QCOMPARE(faults(read), QString());
        // No case ends a paragraph, so everything typed is in one.
        QCOMPARE(read.body.size(), 1);
        QTEST(looks(read.body.at(0)), "runs");
    }

    // Paragraphs, their alignment (kept for the paragraphs after it) and breaks.
    void paragraphs_data()
    {
        QTest::addColumn<Typing>("typing");
        QTest::addColumn<QStringList>("paragraphs");
        // typeParagraph ends the current paragraph and starts an empty one, so text plus one call
        // gives two paragraphs.
        QTest::newRow("ending a paragraph leaves an empty one") << Typing([](DocxDocument& d) {
            d.typeText("one");
            d.typeParagraph();
        }) << QStringList{":one", ":"};
        // Alignment carries into later paragraphs until it is changed, and Left reads back as the
        // empty default.
        QTest::newRow("alignment kept until changed") << Typing([](DocxDocument& d) {
            d.setAlignment(DocxDocument::Alignment::Right);
            d.typeText("right");
            d.typeParagraph();
            d.typeText("still right");
            d.typeParagraph();
            d.setAlignment(DocxDocument::Alignment::Justify);
            d.typeText("justified");
            d.typeParagraph();
            d.setAlignment(DocxDocument::Alignment::Left);
            d.typeText("left");
        }) << QStringList{"right:right", "right:still right", "justify:justified", ":left"};
        // Alignment belongs to the paragraph being typed even when set after its text, and it
        // carries on to the next paragraph.
        QTest::newRow("alignment set late applies to its paragraph") << Typing([](DocxDocument& d) {
            d.typeText("title");
            d.setAlignment(DocxDocument::Alignment::Center);
            d.typeParagraph();
        }) << QStringList{"center:title", "center:"};
        // Each typeParagraph call adds a paragraph: one before the text and two after it give four
        // paragraphs in all.
        QTest::newRow("empty lines") << Typing([](DocxDocument& d) {
            d.typeParagraph();
            d.typeText("after two");
            d.typeParagraph();
            d.typeParagraph();
        }) << QStringList{":", ":after two", ":", ":"};
    }
    void paragraphs()
    {
        QFETCH(Typing, typing);
        DocxDocument document;
        typing(document);
        const DocxReadDocument read = saveAndRead(document);
        QCOMPARE(faults(read), QString());
        QTEST(aligned(read.body), "paragraphs");
    }

    // Text reaches the file as typed: escaped, spaces kept, tabs and line breaks as elements;
    // characters a .docx cannot hold are dropped and the file stays sound.
    void text_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("read");
        QTest::addColumn<int>("tabs");
        QTest::addColumn<int>("lineBreaks");
        // Markup characters, a CDATA end and a tag all come back as plain text, so they must be
        // escaped on writing.
        QTest::newRow("markup") << "& < > \" ' ]]> <w:t>"
                                << "& < > \" ' ]]> <w:t>" << 0 << 0;
        QTest::newRow("a formula") << "=1+1"
                                   << "=1+1" << 0 << 0;
        // Spaces alone or at the edges of a text are kept; the validity check below reports a w:t
        // holding them without xml:space.
        QTest::newRow("two spaces") << "  "
                                    << "  " << 0 << 0;
        QTest::newRow("a leading space") << " oil"
                                         << " oil" << 0 << 0;
        QTest::newRow("a trailing space") << "oil "
                                          << "oil " << 0 << 0;
        // Each tab becomes a tab element and still reads back as a tab in the text.
        QTest::newRow("tabs") << "a\tb\t"
                              << "a\tb\t" << 2 << 0;
        // LF, CR LF, CR and vertical tab each make one line-break element, four here, and all read
        // back as LF.
        QTest::newRow("line breaks") << "a\nb\r\nc\rd\ve"
                                     << "a\nb\nc\nd\ne" << 0 << 4;
        // Control characters other than tab and the breaks are dropped, while 0x7F is kept. The
        // literal is split so that the escape 0x1F does not swallow the following b as a hex
        // digit.
        QTest::newRow("control characters") << QStringLiteral("a\x01\x08\x0C\x1F"
                                                              "b\x7F")
                                            << "ab\x7F" << 0 << 0;
        // The non-characters U+FFFE and U+FFFF are dropped. Lone surrogates below are dropped too,
        // but a whole pair, as in the emoji row, is kept.
        QTest::newRow("non-characters") << QStringLiteral("a\uFFFEb\uFFFF") << "ab" << 0 << 0;
        QTest::newRow("lone surrogates")
            << QStringLiteral("a") + QChar(0xD83D) + QStringLiteral("b") + QChar(0xDE97) << "ab" << 0 << 0;
        QTest::newRow("emoji") << QStringLiteral("car 🚗") << QStringLiteral("car 🚗") << 0 << 0;
        QTest::newRow("Czech") << QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy")
                               << QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy") << 0 << 0;
    }
    void text()
    {
        QFETCH(QString, typed);
        DocxDocument document;
        typeHeaderAndFooter(document);
        // The typed text is appended to the header's first paragraph, after the stamp
        // typeHeaderAndFooter typed there.
        document.setPart(DocxDocument::Part::Header);
        document.typeText(typed);
        document.setPart(DocxDocument::Part::Body);
        document.setFont(typed); // a font name is escaped as well
        document.typeText(typed);
        const DocxReadDocument read = saveAndRead(document);
        QCOMPARE(faults(read), QString());
        QTEST(read.body.at(0).text, "read");
        QTEST(read.body.at(0).tabs, "tabs");
        QTEST(read.body.at(0).lineBreaks, "lineBreaks");
        // The header drops and escapes characters as the body does, so its first paragraph is the
        // stamp followed by the body's text as read.
        QCOMPARE(read.header.at(0).text, QStringLiteral("01.03.2022 9:05:03") + read.body.at(0).text);
    }

    // The header and footer are the section's own, each with its own cursor: their formatting
    // does not reach the body, which goes on where it left off.
    void headerAndFooter()
    {
        DocxDocument document;
        document.setFont(QStringLiteral("Arial"));
        document.setSize(10);
        document.typeText(QStringLiteral("body "));
        // Typed between the two body pieces; because the body's Arial 10 is untouched, "body " and
        // "goes on" read back as one run.
        typeHeaderAndFooter(document);
        document.typeText(QStringLiteral("goes on"));
        const DocxReadDocument read = saveAndRead(document);
        QCOMPARE(faults(read), QString());

        // headerLinked is false once the cursor has typed into the header, and true in
        // noHeaderOrFooter, where it never did.
        QVERIFY(!read.headerLinked);
        QCOMPARE(aligned(read.header), QStringList{"right:01.03.2022 9:05:03"});
        QCOMPARE(looks(read.header.at(0)), QStringList{"01.03.2022 9:05:03|Arial|8|bold"});
        QVERIFY(!read.footerLinked);
        // Both footer paragraphs keep right alignment; only the second has bold cleared.
        QCOMPARE(aligned(read.footer), (QStringList{"right:Vozlog 1.0", "right:https://example.invalid/"}));
        QCOMPARE(looks(read.footer.at(0)), QStringList{"Vozlog 1.0|Arial|8|bold"});
        QCOMPARE(looks(read.footer.at(1)), QStringList{"https://example.invalid/|Arial|8"});
        QCOMPARE(aligned(read.body), QStringList{":body goes on"});
        QCOMPARE(looks(read.body.at(0)), QStringList{"body goes on|Arial|10"});
    }

    // A document whose cursor never went to the header or footer has neither.
    void noHeaderOrFooter()
    {
        DocxDocument document;
        document.typeText(QStringLiteral("body"));
        const DocxReadDocument read = saveAndRead(document);
        QCOMPARE(faults(read), QString());
        QVERIFY(read.headerLinked);
        QVERIFY(read.footerLinked);
    }

    // Every block after a page break starts a new paragraph on a new page.
    void pageBreaks()
    {
        DocxDocument document;
        typeHeaderAndFooter(document);
        document.setBold(true);
        for (const QString& block :
             {QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")}) {
            // The first block gets no break before it, so three blocks make two breaks.
            if (block != QLatin1String("first"))
                document.insertPageBreak();
            document.setUnderline(true);
            document.typeText(block + QStringLiteral(":  "));
            document.typeParagraph();
        }
        const DocxReadDocument read = saveAndRead(document);
        QCOMPARE(faults(read), QString());
        // Each typeParagraph leaves an empty paragraph, and the page break that follows is counted
        // on that empty paragraph, at indices 1 and 3, not on the block after it.
        QCOMPARE(DocxReadDocument::texts(read.body),
                 (QStringList{"first:  ", "", "second:  ", "", "third:  ", ""}));
        int breaks = 0;
        for (const DocxReadParagraph& paragraph : read.body)
            breaks += paragraph.pageBreaks;
        QCOMPARE(breaks, 2);
        QCOMPARE(read.body.at(1).pageBreaks, 1);
        QCOMPARE(read.body.at(3).pageBreaks, 1);
        // Bold, set once before the loop, and underline, set again each time, both still apply
        // after a break.
        QCOMPARE(looks(read.body.at(2)), QStringList{"second:  |Times New Roman|12|bold|underline"});
    }

    // The page of the section: size, orientation and margins.
    void pageSetup_data()
    {
        QTest::addColumn<Typing>("typing");
        QTest::addColumn<QString>("orientation");
        QTest::addColumn<QList<double>>("mm"); // width, height, top, right, bottom, left
        // A new document is A4 portrait, 210 by 297 mm, with 25 mm margins on every side.
        QTest::newRow("a new document: A4 portrait, 25 mm")
            << Typing([](DocxDocument&) {}) << "portrait" << QList<double>{210, 297, 25, 25, 25, 25};
        QTest::newRow("A4 landscape")
            << Typing([](DocxDocument& d) { d.setOrientation(QPageLayout::Landscape); }) << "landscape"
            << QList<double>{297, 210, 25, 25, 25, 25};
        // QMarginsF takes left, top, right, bottom, while the expected list runs top, right,
        // bottom, left, so 10, 20, 30, 40 reads back as 20, 30, 40, 10. A5 is 148 by 210 mm.
        QTest::newRow("A5 with its own margins") << Typing([](DocxDocument& d) {
            d.setPageSize(QPageSize(QPageSize::A5));
            d.setMargins(QMarginsF(10, 20, 30, 40)); // left, top, right, bottom
        }) << "portrait" << QList<double>{148, 210, 20, 30, 40, 10};
    }
    void pageSetup()
    {
        QFETCH(Typing, typing);
        QFETCH(QList<double>, mm);
        DocxDocument document;
        typing(document);
        document.typeText(QStringLiteral("page"));
        const DocxReadDocument read = saveAndRead(document);
        QCOMPARE(faults(read), QString());
        QCOMPARE(read.sections, 1);
        QTEST(read.page.orientation, "orientation");
        const QList<double> got{read.page.width, read.page.height, read.page.top,
                                read.page.right, read.page.bottom, read.page.left};
        // On a mismatch the message gives the index in the width, height, top, right, bottom, left
        // order, then the value read and the value expected.
        for (int i = 0; i < mm.size(); ++i)
            QVERIFY2(qAbs(got.at(i) - mm.at(i)) < 0.05,
                     qPrintable(QStringLiteral("%1: %2, not %3").arg(i).arg(got.at(i)).arg(mm.at(i))));
    }

    // The package: the parts in order, the Normal style, no tables.
    void package()
    {
        DocxDocument document;
        typeHeaderAndFooter(document);
        document.typeText(QStringLiteral("text"));
        QStringList names;
        // files() yields name and data pairs in package order; the header and footer parts follow
        // styles.xml here because typeHeaderAndFooter typed into both.
        for (const auto& file : document.files())
            names << file.first;
        QCOMPARE(names, (QStringList{"[Content_Types].xml", "_rels/.rels", "docProps/core.xml",
                                     "word/document.xml", "word/_rels/document.xml.rels", "word/styles.xml",
                                     "word/header1.xml", "word/footer1.xml"}));
        const DocxReadDocument read = saveAndRead(document);
        QCOMPARE(faults(read), QString());
        QVERIFY(read.styles.contains(QStringLiteral("Normal")));
        QCOMPARE(read.tables, 0);
    }

    // A table comes after a paragraph that holds text and in place of an empty one; its cells
    // read back as typed (short rows padded, cells past the last column left out), its heading
    // row repeats on every page in bold, and typing goes on after it.
    void table()
    {
        DocxDocument document;
        document.typeText(QStringLiteral("Before"));
        // Column widths are in millimetres. The rows are a heading, a cell with a line break and
        // markup, a row that is short, and a row with one cell too many.
        DocxDocument::Table groups{{20, 60},
                                   {{"Group", "Allows"},
                                    {"B", "cars < 3 500 kg\n& trailers"},
                                    {"T"},
                                    {"AM", "mopeds", "a third cell"}}};
        // The table follows the paragraph holding "Before" rather than replacing it, because that
        // paragraph has text.
        document.insertTable(groups);
        document.typeText(QStringLiteral("Between"));
        // Ending the paragraph leaves an empty one, and the second table takes its place, so no
        // empty paragraph reads back.
        document.typeParagraph();
        // The third field, 0, gives this table no repeating heading row, which leaves one
        // tblHeader in the whole body.
        document.insertTable({{30, 30, 30}, {{"a", "b", "c"}, {"1", "2", "3"}}, 0});
        document.typeText(QStringLiteral("After"));

        const DocxReadDocument read = saveAndRead(document);
        QCOMPARE(faults(read), QString());
        QCOMPARE(read.tables, 2);
        // The short row T is padded with an empty cell, and the third cell of the AM row is left
        // out because there are only two columns.
        QCOMPARE(
            read.tableRows.value(0),
            (QList<QStringList>{
                {"Group", "Allows"}, {"B", "cars < 3 500 kg\n& trailers"}, {"T", ""}, {"AM", "mopeds"}}));
        QCOMPARE(read.tableRows.value(1), (QList<QStringList>{{"a", "b", "c"}, {"1", "2", "3"}}));
        // Only the three typed paragraphs are in the body list; the tables' cells are not counted
        // there.
        QCOMPARE(DocxReadDocument::texts(read.body), (QStringList{"Before", "Between", "After"}));

        QByteArray body;
        for (const auto& [name, data] : document.files())
            if (name == QStringLiteral("word/document.xml"))
                body = data;
        QCOMPARE(body.count("<w:tblHeader/>"), 1);
        // 20 mm is 1134 twentieths of a point: 20 / 25.4 × 1440 ≈ 1133.9, rounded to 1134.
        QCOMPARE(body.count("<w:gridCol w:w=\"1134\"/>"), 1); // 20 mm
        const qsizetype heading = body.indexOf("<w:tblHeader/>");
        // Searching from the heading mark, the bold marker must come before the heading's Allows
        // text.
        QVERIFY(body.indexOf("<w:b/>", heading) < body.indexOf("Allows", heading));
    }

    // The title of the document's properties reads back as set, markup and all; without one the
    // reader shows none rather than a placeholder of its own.
    void title_data()
    {
        QTest::addColumn<QString>("title");
        // With no title set, the title must read back empty.
        QTest::newRow("none") << QString();
        // Brackets, a slash, angle brackets, an ampersand and quotes must all survive the
        // properties part.
        QTest::newRow("heading") << QStringLiteral("Výdaje vozidla Škoda [AB 1] / <filtrovaný> & \"jiné\"");
    }
    void title()
    {
        QFETCH(QString, title);
        DocxDocument document;
        if (!title.isEmpty())
            document.setTitle(title);
        document.typeText(QStringLiteral("text"));
        const DocxReadDocument read = saveAndRead(document);
        QCOMPARE(faults(read), QString());
        QCOMPARE(read.title, title);
    }

    // The validity check itself finds what a strict reader refuses, so a sound file is not sound
    // for want of looking.
    void validityCheckFindsFaults_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("problem");
        // Each row swaps one exact piece of a part's XML for a faulty one and names text the
        // reported problems must contain.
        QTest::newRow("bold after the size") << "word/document.xml"
                                             << "<w:sz w:val=\"20\"/>"
                                             << "<w:sz w:val=\"20\"/><w:b/>"
                                             << "b out of order in rPr";
        QTest::newRow("a paragraph after the section") << "word/document.xml"
                                                       << "</w:body>"
                                                       << "<w:p/></w:body>"
                                                       << "w:sectPr is not the last child of w:body";
        QTest::newRow("page size after the margins")
            << "word/document.xml"
            << "<w:pgSz"
            << "<w:pgMar w:top=\"1\" w:right=\"1\" w:bottom=\"1\" "
               "w:left=\"1\" w:header=\"1\" w:footer=\"1\" w:gutter=\"0\"/><w:pgSz"
            << "pgSz out of order in sectPr";
        QTest::newRow("edge spaces not kept") << "word/document.xml"
                                              << "<w:t xml:space=\"preserve\">"
                                              << "<w:t>"
                                              << "without xml:space";
        QTest::newRow("an unknown r:id") << "word/document.xml"
                                         << "r:id=\"rIdHeader1\""
                                         << "r:id=\"rIdNone\""
                                         << "r:id=rIdNone has no relationship";
        QTest::newRow("a missing target") << "word/_rels/document.xml.rels"
                                          << "Target=\"styles.xml\""
                                          << "Target=\"missing.xml\""
                                          << "target word/missing.xml is missing";
        QTest::newRow("no content type for the header") << "[Content_Types].xml"
                                                        << "<Override PartName=\"/word/header1.xml\""
                                                        << "<Override PartName=\"/other\""
                                                        << "word/header1.xml is not of type";
        QTest::newRow("a cell without a paragraph") << "word/document.xml"
                                                    << "</w:p></w:tc>"
                                                    << "</w:p><w:bookmarkEnd w:id=\"0\"/></w:tc>"
                                                    << "a table cell does not end with a paragraph";
        QTest::newRow("a cell's width after its shading")
            << "word/document.xml"
            << "<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"D9D9D9\"/>"
            << "<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"D9D9D9\"/><w:tcW w:w=\"1\" w:type=\"dxa\"/>"
            << "tcW out of order in tcPr";
        // Dropping the closing tag of the styles part leaves it not well-formed.
        QTest::newRow("not well-formed") << "word/styles.xml"
                                         << "</w:styles>"
                                         << ""
                                         << "not well-formed";
    }
    void validityCheckFindsFaults()
    {
        QFETCH(QString, part);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, problem);
        DocxDocument document;
        // The header, footer, size, bold, text with edge spaces and table give the document every
        // piece the rows replace.
        typeHeaderAndFooter(document);
        document.setSize(10);
        document.setBold(true);
        document.typeText(QStringLiteral(" bold "));
        document.insertTable({{20}, {{"cell"}}});
        auto files = document.files();
        bool changed = false;
        for (auto& [name, data] : files)
            if (name == part) {
                // Records whether the original piece was present, so a row whose text no longer
                // occurs fails instead of passing on a sound file.
                changed = data.contains(from.toUtf8());
                data.replace(from.toUtf8(), to.toUtf8());
            }
        QVERIFY2(changed, "the fault is not made");
        const QString path = m_dir.filePath(QStringLiteral("faulty.docx"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Packs the edited parts exactly as given, bypassing DocxDocument's own saving.
        WriteDocxPackage(file, files);
        file.close();
        const DocxReadDocument read = ReadDocx(path);
        // The file must still open: each fault must show up among the problems, not as a read
        // error.
        QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
        QVERIFY2(faults(read).contains(problem), qPrintable(faults(read)));
    }

    // A save that fails throws FileError with its reason, leaves no file of its own and keeps an
    // older file of that name.
    void failedSave_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("fileTooBig");
        // "missing/deeper" names folders that do not exist, "file" names the plain file made
        // below, and the empty folder puts the document straight in the temporary folder.
        QTest::newRow("a missing folder") << "missing/deeper" << false;
        QTest::newRow("the folder is a file") << "file" << false;
        QTest::newRow("a write fails") << "" << true;
    }
    void failedSave()
    {
        QFETCH(QString, folder);
        QFETCH(bool, fileTooBig);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile file(dir.filePath(QStringLiteral("file")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const QString path = QDir(dir.filePath(folder)).filePath(QStringLiteral("document.docx"));
        // Only the write-failure case has an older file to keep; it is made before the entries are
        // listed, so it is among them.
        if (fileTooBig)
            QVERIFY(writeOlder(path));
        // Lists every entry, hidden ones included, so any leftover temporary file would show up.
        const auto entries = [&] {
            return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        };
        const QStringList before = entries();

        DocxDocument document;
        // 2000 paragraphs of differing text give a package larger than the 4096-byte limit.
        for (int i = 0; i < 2000; ++i) {
            document.typeText(QStringLiteral("%1 some text that does not pack into nothing").arg(i * 7919));
            document.typeParagraph();
        }
        QString message;
        try {
            // The limit exists only in the write-failure case and only for the save; it is
            // released on leaving the try block, before the folder is checked.
            const std::unique_ptr<FileSizeLimit> limit(fileTooBig ? new FileSizeLimit(4096) : nullptr);
            document.save(path);
        } catch (const FileError& e) {
            message = e.message();
        }
        QVERIFY(!message.isEmpty());
        // The message must name the path that was being saved.
        QVERIFY2(message.contains(path), qPrintable(message));
        // The folder must hold exactly what it held before, with no new or partial file.
        QCOMPARE(entries(), before);
        if (fileTooBig) {
            QFile older(path);
            QVERIFY(older.open(QIODevice::ReadOnly));
            QCOMPARE(older.readAll(), QByteArray("older"));
        } else {
            QVERIFY(!QFileInfo::exists(path));
        }
    }

    // A good save replaces an older file of that name.
    void saveReplaces()
    {
        const QString path = m_dir.filePath(QStringLiteral("document.docx"));
        // The older file sits at saveAndRead's path; the save must replace it and the new document
        // must read back.
        QVERIFY(writeOlder(path));
        DocxDocument document;
        document.typeText(QStringLiteral("new"));
        const DocxReadDocument read = saveAndRead(document);
        QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
        QCOMPARE(DocxReadDocument::texts(read.body), QStringList{"new"});
    }
};

QTEST_GUILESS_MAIN(TestDocxWriter)
#include "test_docx_writer.moc"
