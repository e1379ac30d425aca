/*
 * Checks that report templates survive a save and a load unchanged, that a hand-written template
 * lays out its own texts, and that a faulty template is refused with the place of its fault.
 * everyFeature builds a definition that uses many parts of the model, and groupedRows gives it 70
 * rows split into two groups so that group bands, conditions and highlights all have something to
 * act on. Each test gets a fresh ReportWorld in init and drops it in cleanup, so files written by
 * one test never reach the next. Faults are thrown as ReportError: load puts the file name in
 * front of the message, while fromJson gives only the JSON place and the reason.
 */
#include <QFile>
#include <QTest>

#include "PdfTools.h"
#include "ReportFixtures.h"
#include "TestEnvironment.h"
#include "output/ReportRenderer.h"
#include "output/ReportTemplateFile.h"

using namespace ReportFixtures;

namespace
{

// The generic report with every kind of thing the model holds: groups, a repeated header,
// highlights of each kind, aggregates with conditions and a divisor, hidden items, a frame.
ReportDefinition everyFeature()
{
    // The inserts at 1 and 2 move the band that stood at index 1 down to index 3, which is the one
    // taken below as the data band; the insert at 4 then puts the group footer straight after it.
    ReportDefinition d = genericDefinition();
    d.orientation = QPageLayout::Landscape;
    d.marginBottom = 12.5;
    ReportItem caption = text(1, 50, QStringLiteral("Amount"), true);
    caption.align = Qt::AlignHCenter;
    // The true here is what makes this column header repeat, the same flag the hand-written
    // template test reads as eachPage.
    d.bands.insert(1, ReportBand{ReportBand::Kind::ColumnHeader, 6, {}, true, {caption}});
    d.bands.insert(2, ReportBand{ReportBand::Kind::GroupHeader,
                                 6,
                                 QStringLiteral("skupina"),
                                 false,
                                 {text(1, 50, QStringLiteral("Group [dsTest.\"skupina\"]"))}});
    ReportItem groupSum = text(110, 40, {});
    // An average of castka with a condition list, the 2 and a second condition list, so that both
    // kinds of condition and the number are written to the file and must come back equal.
    groupSum.aggregate =
        ReportAggregate{ReportAggregate::Function::Average,
                        QStringLiteral("castka"),
                        {equals(QStringLiteral("strom"), QStringLiteral("1"))},
                        2,
                        {{ReportCondition::Op::NotEquals, QStringLiteral("skupina"), QStringLiteral("B")}}};
    groupSum.format = {ReportFormat::Kind::General, 0, true};
    d.bands.insert(
        4, ReportBand{ReportBand::Kind::GroupFooter, 6, QStringLiteral("skupina"), false, {groupSum}});
    // The reference is taken only after all inserts, because inserting into bands would shift or
    // move the elements it points to.
    ReportBand& data = d.bands[3];
    ReportItem box = frameItem(253, 6, 6);
    box.lineWidth = 0.3;
    ReportStyle grey;
    // datum is empty on every fourth row of groupedRows, so this style applies to rows 4, 8, 12
    // and so on, and the text item's style handling is exercised in the round trip.
    grey.when = {{ReportCondition::Op::Empty, QStringLiteral("datum"), {}}};
    grey.gradientFrom = ReportColor::rgbColor(240, 240, 240);
    grey.gradientTo = ReportColor::rgbColor(255, 255, 255);
    grey.bold = true;
    grey.textColor = ReportColor::rgbColor(0x80, 0x80, 0x80);
    grey.bottomBorder = {ReportColor::rgbColor(0xCC, 0xCC, 0xCC), 0.25};
    data.items[1].styles = {grey};
    data.items[1].font.italic = true;
    data.items[1].font.family = QStringLiteral("DejaVu Serif");
    data.items[1].overflow = ReportItem::Overflow::Wrap;
    // A hidden item and a frame are appended last, so the data band holds items of every kind the
    // test wants saved.
    data.items << hiddenItem(200, 20, QStringLiteral("[dsTest.\"strom\"]")) << box;
    return d;
}

Table groupedRows()
{
    Table table;
    // Rows 1 to 30 fall in group A and 31 to 70 in group B, strom is 1 on every third row, datum
    // is empty on every fourth, and castka is i * 1.5, for example 45.0 on row 30.
    for (int i = 1; i <= 70; ++i)
        table.rows.append({{QStringLiteral("nazev"), QStringLiteral("Row %1").arg(i)},
                           {QStringLiteral("castka"), i * 1.5},
                           {QStringLiteral("skupina"), i <= 30 ? QStringLiteral("A") : QStringLiteral("B")},
                           {QStringLiteral("strom"), i % 3 == 0 ? 1 : 0},
                           {QStringLiteral("datum"), i % 4 == 0 ? QString() : QStringLiteral("x")},
                           {QStringLiteral("odliseneradky"), 1}});
    return table;
}

} // namespace

class TestReportTemplateFile : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_world = std::make_unique<ReportWorld>(); }
    void cleanup() { m_world.reset(); }

    // A built-in definition written as a template and read back is the same definition, and
    // prints the same PDF text.
    void savedDefinitionReloadsTheSame()
    {
        const ReportDefinition builtIn = everyFeature();
        const QString path = m_world->file(QStringLiteral("saved.vrep"));
        // The round trip goes through the file on disk; the comparison after it needs the
        // definition's operator== to cover every field that everyFeature sets.
        ReportTemplateFile::save(builtIn, path);
        const ReportDefinition reloaded = ReportTemplateFile::load(path);
        QVERIFY(reloaded == builtIn);

        const Table table = groupedRows();
        QStringList texts;
        // Both definitions are laid out with the same rows; the PDF names come from texts.size()
        // before the append, giving out0.pdf and then out1.pdf.
        for (const ReportDefinition* d : {&builtIn, &reloaded}) {
            const ReportDocument doc = LayoutReport(*d, table.data(), genericVariables());
            const QString pdf = m_world->file(QStringLiteral("out%1.pdf").arg(texts.size()));
            ReportRenderer::writePdf(doc, pdf, QStringLiteral("Same"));
            texts << PdfTools::text(pdf);
        }
        // These checks make sure the first text really holds the second group and all three pages,
        // so that the equality below cannot pass on two empty or cut-off outputs.
        QVERIFY(texts.at(0).contains(QStringLiteral("Group B")));
        QVERIFY(texts.at(0).contains(QStringLiteral("Page: 3 / 3")));
        QCOMPARE(texts.at(1), texts.at(0));
    }

    // A hand-written template loads and prints its own texts.
    void handWrittenTemplate()
    {
        const ReportDefinition d = ReportTemplateFile::load(fixture(QStringLiteral("good.vrep")));
        QCOMPARE(d.orientation, QPageLayout::Landscape);
        QCOMPARE(d.band(ReportBand::Kind::ColumnHeader)->eachPage, true);
        // It names no overflow: its texts are cut short with "…".
        QCOMPARE(d.band(ReportBand::Kind::Data)->items.at(1).overflow, ReportItem::Overflow::Elide);
        // Three rows numbered 1 to 3; their total, 1 + 2 + 3, is the 6.00 that appears among the
        // texts.
        const Table table = numberedRows(3);
        const ReportDocument doc = LayoutReport(d, table.data(), genericVariables());
        // texts() is compared in the order the layout placed them: heading, column caption, three
        // name and amount pairs, the total and the page footer.
        QCOMPARE(doc.pages.at(0).texts(),
                 (QStringList{"Marker of the user's own template: Test report", "Name", "Row 1", "1.00",
                              "Row 2", "2.00", "Row 3", "3.00", "6.00", "Page: 1 / 1"}));
    }

    // A template that cannot be used is refused with the file and the place of the fault.
    void badTemplates_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        // Each message names the JSON place of the fault, such as bands[2].items[1].script, and
        // then the reason.
        QTest::newRow("unknown key") << "unknown-key.vrep"
                                     << "bands[2].items[1].script: unknown key";
        QTest::newRow("wrong type") << "wrong-type.vrep"
                                    << "bands[2].items[2].font.size: a value of type number is expected";
        QTest::newRow("off the page")
            << "off-page.vrep"
            << "bands[2].items[3]: the item lies outside its band or the printable area";
        QTest::newRow("band too tall") << "band-too-tall.vrep"
                                       << "bands[3].height: the band is taller than the printable area";
        QTest::newRow("newer version") << "newer-version.vrep"
                                       << "version: version 2 is not supported";
        QTest::newRow("margin as text") << "margin-as-text.vrep"
                                        << "page.margins.left: a value of type number is expected";
        QTest::newRow("unknown colour") << "unknown-colour.vrep"
                                        << "bands[4].items[0].lineColor: the value \"silver\" is not allowed";
        QTest::newRow("unknown overflow")
            << "unknown-overflow.vrep"
            << "bands[2].items[1].overflow: the value \"shrink\" is not allowed";
        // This message and the next end with "(" because the reason from the parser or the file
        // system follows, which is why badTemplates matches only the start.
        QTest::newRow("not JSON") << "not-json.vrep"
                                  << "the file is not valid JSON (";
        QTest::newRow("missing file") << "no-such.vrep"
                                      << "the file cannot be read (";
    }
    void badTemplates()
    {
        QFETCH(QString, file);
        QFETCH(QString, message);
        try {
            ReportTemplateFile::load(fixture(file));
            QFAIL("loaded");
        } catch (const ReportError& error) {
            // The expected text uses the fixture's name as listed in the row, followed by the
            // place and the reason.
            const QString expected =
                QStringLiteral("The report template %1 cannot be used: %2").arg(file, message);
            QVERIFY2(error.message().startsWith(expected), qPrintable(error.message()));
        }
    }

    // More than a megabyte is refused before it is parsed; a megabyte is not.
    void sizeLimit()
    {
        QFile good(fixture(QStringLiteral("good.vrep")));
        QVERIFY(good.open(QIODevice::ReadOnly));
        QByteArray json = good.readAll();
        // Padding with spaces keeps the JSON valid and brings the file to exactly kMaxBytes; the
        // second pass adds one more byte, so the size alone decides which pass is refused.
        const qsizetype padding = ReportTemplateFile::kMaxBytes - json.size();
        json.append(QByteArray(padding, ' '));
        const QString path = m_world->file(QStringLiteral("big.vrep"));
        for (const bool over : {false, true}) {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(json + (over ? QByteArray(" ") : QByteArray()));
            out.close();
            try {
                ReportTemplateFile::load(path);
                // Reached only if the load succeeded, which is right only for the file of exactly
                // kMaxBytes.
                QVERIFY(!over);
            } catch (const ReportError& error) {
                QVERIFY2(over, qPrintable(error.message()));
                QVERIFY(error.message().endsWith(QStringLiteral("the file is larger than 1024 kB")));
            }
        }
    }

    // Places inside arrays and nested objects, and keys that belong to other kinds.
    void strictReading_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("message");
        // The shared start of a valid document, so each row below fails only on the part it tests;
        // fromJson is compared against the full message with no file name in front.
        const QByteArray page = R"("version": 1, "page": {"size": "Letter"}, )";
        QTest::newRow("no version") << QByteArray(R"({"bands": []})") << "version: the key is missing";
        QTest::newRow("no bands") << QByteArray(R"({"version": 1})") << "bands: the key is missing";
        // "/" is the place given for the document root when the top-level value is not an object.
        QTest::newRow("not an object") << QByteArray("[1]") << "/: a value of type object is expected";
        QTest::newRow("band kind") << "{" + page + R"("bands": [{"kind": "script", "height": 5}]})"
                                   << "bands[0].kind: the value \"script\" is not allowed";
        QTest::newRow("group without field")
            << "{" + page + R"("bands": [{"kind": "groupHeader", "height": 5}]})"
            << "bands[0].groupField: the key is missing";
        QTest::newRow("eachPage on data")
            << "{" + page + R"("bands": [{"kind": "data", "height": 5, "eachPage": true}]})"
            << "bands[0].eachPage: unknown key";
        QTest::newRow("condition operator")
            << "{" + page +
                   R"("bands": [{"kind": "data", "height": 5, "items": [{"styles": [{"when": [{"op": "like"}]}]}]}]})"
            << "bands[0].items[0].styles[0].when[0].op: the value \"like\" is not allowed";
        QTest::newRow("decimals not whole")
            << "{" + page +
                   R"("bands": [{"kind": "data", "height": 5, "items": [{"format": {"decimals": 1.5}}]}]})"
            << "bands[0].items[0].format.decimals: a value of type integer is expected";
        // A named page size cannot also carry a width, so page.width is refused as an unknown key.
        QTest::newRow("width on a named size")
            << QByteArray(R"({"version": 1, "page": {"size": "A4", "width": 5}, "bands": []})")
            << "page.width: unknown key";
        // The second data band is refused at its own index, 1, while the first is accepted.
        QTest::newRow("second data band")
            << "{" + page + R"("bands": [{"kind": "data", "height": 5}, {"kind": "data", "height": 5}]})"
            << "bands[1].kind: a band of this kind is defined already";
    }
    void strictReading()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, message);
        try {
            ReportTemplateFile::fromJson(json);
            QFAIL("read");
        } catch (const ReportError& error) {
            QCOMPARE(error.message(), message);
        }
    }

private:
    std::unique_ptr<ReportWorld> m_world;
};

QTEST_MAIN(TestReportTemplateFile)
#include "test_report_template_file.moc"
