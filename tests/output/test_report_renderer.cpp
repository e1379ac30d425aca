#include <QGuiApplication>
#include <QLocale>
#include <QPalette>
#include <QTest>

#include "FileSizeLimit.h"
#include "PdfTools.h"
#include "ReportFixtures.h"
#include "TestEnvironment.h"
#include "core/Errors.h"
#include "core/SysAid.h"
#include "output/ReportRenderer.h"

using namespace ReportFixtures;

namespace
{

constexpr int kDpi = 96;

// The pixel at (x, y) mm from the top left corner of the printable area.
QColor pixelAt(const QImage& image, double xMm, double yMm)
{
    const double perMm = kDpi / 25.4;
    return image.pixelColor(qRound((10 + xMm) * perMm), qRound((10 + yMm) * perMm));
}

} // namespace

class TestReportRenderer : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_world = std::make_unique<ReportWorld>(); }
    void cleanup() { m_world.reset(); }

    // The PDF holds every page's rows and its "Page: n / N", the page size of the definition,
    // the heading as Title and Subject and the program as Creator and Author.
    void pdfReadsBack_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QString>("pageSize");
        QTest::addColumn<QList<int>>("firstRows");
        QTest::newRow("portrait Letter")
            << int(QPageLayout::Portrait) << "612 x 792 pts (letter)" << QList<int>{1, 41, 83};
        // Landscape: (195.9 - 12 - 6) / 6 -> 29 rows on the first page, (195.9 - 6) / 6 -> 31 later.
        QTest::newRow("landscape Letter")
            << int(QPageLayout::Landscape) << "792 x 612 pts (letter)" << QList<int>{1, 30, 61, 92};
    }
    void pdfReadsBack()
    {
        QFETCH(int, orientation);
        QFETCH(QList<int>, firstRows);
        ReportDefinition d = genericDefinition();
        d.orientation = QPageLayout::Orientation(orientation);
        const Table table = numberedRows(100);
        const ReportDocument doc = LayoutReport(d, table.data(), genericVariables());
        const QString path = m_world->file(QStringLiteral("report.pdf"));
        const QString heading = QStringLiteral("Refuelling log of Car [AB 1] & <more>");
        ReportRenderer::writePdf(doc, path, heading);

        const int pages = int(firstRows.size());
        QCOMPARE(PdfTools::info(path, QStringLiteral("Pages")), QString::number(pages));
        QTEST(PdfTools::info(path, QStringLiteral("Page size")), "pageSize");
        QCOMPARE(PdfTools::info(path, QStringLiteral("PDF version")), QStringLiteral("1.6"));
        // The document information a viewer shows as the file's properties, and the same in the
        // XMP metadata.
        const QString program = QStringLiteral("Vozlog ") + VersionText();
        QCOMPARE(PdfTools::info(path, QStringLiteral("Title")), heading);
        QCOMPARE(PdfTools::info(path, QStringLiteral("Subject")), heading);
        QCOMPARE(PdfTools::info(path, QStringLiteral("Author")), program);
        QCOMPARE(PdfTools::info(path, QStringLiteral("Creator")), program);
        QVERIFY(PdfTools::info(path, QStringLiteral("Producer")).startsWith(QStringLiteral("Qt ")));
        QVERIFY(!PdfTools::info(path, QStringLiteral("CreationDate")).isEmpty());
        const QString meta = PdfTools::metadata(path);
        QVERIFY2(meta.contains(QStringLiteral("<dc:creator><rdf:Seq><rdf:li>%1</rdf:li>").arg(program)),
                 qPrintable(meta));
        QVERIFY2(meta.contains(
                     QStringLiteral("<dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">%1</rdf:li>")
                         .arg(heading.toHtmlEscaped())),
                 qPrintable(meta));
        QVERIFY(PdfTools::fonts(path).contains(QStringLiteral("LiberationSans")));

        for (int p = 1; p <= pages; ++p) {
            const QString text = PdfTools::text(path, p);
            QVERIFY2(text.contains(QStringLiteral("Page: %1 / %2").arg(p).arg(pages)), qPrintable(text));
            QVERIFY2(text.contains(
                         QRegularExpression(QStringLiteral("Row %1\\s+%1\\.00\\n").arg(firstRows.at(p - 1)))),
                     qPrintable(text));
            QVERIFY(text.contains(QStringLiteral("Created on 3/14/2026 9:26:53 AM")));
            QCOMPARE(text.contains(QStringLiteral("Test report")), p == 1);
            if (p > 1)
                QVERIFY(!text.contains(QStringLiteral("Row %1 ").arg(firstRows.at(p - 1) - 1)));
        }
        QVERIFY(
            PdfTools::text(path, pages).contains(QRegularExpression(QStringLiteral("100\\s+5,050\\.00"))));
    }

    // Row backgrounds as painted: the first matching highlight, the button face on odd lines only
    // while shading is on, white elsewhere; the gradient runs from grey on the left to white.
    void rowBackgrounds()
    {
        ReportDefinition d = genericDefinition();
        ReportItem banner = text(0, 195.9, {});
        banner.y = 0;
        banner.height = 6;
        ReportStyle gradient;
        gradient.when = {equals(QStringLiteral("noveauto"), QStringLiteral("1"))};
        gradient.gradientFrom = ReportColor::rgbColor(240, 240, 240);
        gradient.gradientTo = ReportColor::rgbColor(255, 255, 255);
        banner.styles = {gradient};
        d.bands[1].items.append(banner);
        Table table;
        const QList<QHash<QString, QVariant>> rows{
            {{"odliseneradky", 1}},                // line 1: odd, shaded
            {{"odliseneradky", 1}},                // line 2: even
            {{"odliseneradky", 1}, {"barva", 50}}, // line 3: the colour before the shading
            {{"odliseneradky", 0}, {"barva", 18}}, // line 4
            {{"odliseneradky", 0}},                // line 5: odd, shading off
            {{"noveauto", 1}},                     // line 6: gradient
        };
        table.rows = rows;
        const ReportDocument doc = LayoutReport(d, table.data(), genericVariables());
        const QImage page = ReportRenderer::renderPage(doc, 0, kDpi);
        QCOMPARE(page.size(), QSize(816, 1056)); // Letter at 96 dpi
        const QColor button = QGuiApplication::palette().color(QPalette::Button);
        QVERIFY(button != QColor(Qt::white));
        const double middle = 12 + 3; // mm down to the middle of line 1
        QCOMPARE(pixelAt(page, 180, middle), button);
        QCOMPARE(pixelAt(page, 180, middle + 6), QColor(Qt::white));
        QCOMPARE(pixelAt(page, 180, middle + 12), QColor(0xFF, 0xF0, 0xF5));
        QCOMPARE(pixelAt(page, 180, middle + 18), QColor(0xFF, 0xE4, 0xE1));
        QCOMPARE(pixelAt(page, 180, middle + 24), QColor(Qt::white));
        const QColor left = pixelAt(page, 0.5, middle + 30);
        const QColor right = pixelAt(page, 195, middle + 30);
        QVERIFY2(left.red() <= 241 && left.red() >= 239, qPrintable(left.name()));
        QVERIFY2(right.red() >= 254, qPrintable(right.name()));
        QVERIFY(pixelAt(page, 100, middle + 30).red() > left.red());
    }

    // A file that cannot be written is an error naming it, not a silent success.
    void unwritablePdf()
    {
        const ReportDefinition d = genericDefinition();
        const Table table = numberedRows(1);
        const ReportDocument doc = LayoutReport(d, table.data(), genericVariables());
        const QString path = m_world->file(QStringLiteral("missing/folder/report.pdf"));
        try {
            ReportRenderer::writePdf(doc, path, QStringLiteral("x"));
            QFAIL("no error");
        } catch (const FileError& error) {
            QVERIFY2(error.message().contains(path), qPrintable(error.message()));
        }
        QVERIFY(!QFile::exists(path));
    }

    // A PDF that cannot be written whole leaves the older file of its name as it was.
    void failedPdfKeepsOlderFile()
    {
        const ReportDefinition d = genericDefinition();
        const Table table = numberedRows(100);
        const ReportDocument doc = LayoutReport(d, table.data(), genericVariables());
        const QString path = m_world->file(QStringLiteral("pdfs/report.pdf"));
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile older(path);
        QVERIFY(older.open(QIODevice::WriteOnly));
        older.write("older");
        older.close();
        {
            const FileSizeLimit limit(1024);
            QVERIFY_THROWS_EXCEPTION(FileError, ReportRenderer::writePdf(doc, path, QStringLiteral("x")));
        }
        QVERIFY(older.open(QIODevice::ReadOnly));
        QCOMPARE(older.readAll(), QByteArray("older"));
        QCOMPARE(QDir(QFileInfo(path).path()).entryList(QDir::Files),
                 QStringList{QStringLiteral("report.pdf")});
    }

private:
    std::unique_ptr<ReportWorld> m_world;
};

QTEST_MAIN(TestReportRenderer)
#include "test_report_renderer.moc"
