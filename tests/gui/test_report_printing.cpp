// A report shown in the print preview and printed: the preview's print button paints the same
// pages on its printer in the report's page layout, the preview's zoom, and a printer given the
// report's layout whatever it was set to.
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QtTest>

#include "../output/PdfTools.h"
#include "../output/ReportFixtures.h"
#include "TestSupport.h"
#include "gui/ReportPrinting.h"
#include "output/ReportRenderer.h"

using namespace ReportFixtures;

class TestReportPrinting : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_world = std::make_unique<ReportWorld>(); }
    void cleanup() { m_world.reset(); }

    // The preview shows through the dialog seam; its print button paints the same pages on the
    // dialog's printer, here a PDF file, in the report's page layout.
    void previewPrintsTheReport()
    {
        ReportDefinition d = genericDefinition();
        d.orientation = QPageLayout::Landscape;
        const Table table = numberedRows(5);
        const ReportDocument doc = LayoutReport(d, table.data(), genericVariables());
        const QString path = m_world->file(QStringLiteral("printed.pdf"));
        ScriptedDialogs dialogs;
        bool previewed = false;
        dialogs.answer([&](QDialog* dialog) {
            auto* preview = qobject_cast<QPrintPreviewDialog*>(dialog);
            if (!preview)
                return int(QDialog::Rejected);
            auto* widget = preview->findChild<QPrintPreviewWidget*>();
            previewed = widget && widget->pageCount() == 1;
            preview->printer()->setOutputFormat(QPrinter::PdfFormat);
            preview->printer()->setOutputFileName(path);
            widget->print();
            return int(QDialog::Accepted);
        });
        QCOMPARE(ReportRenderer::preview(doc, nullptr), int(QDialog::Accepted));
        QCOMPARE(dialogs.shown.size(), 1);
        QVERIFY(previewed);
        QCOMPARE(PdfTools::info(path, QStringLiteral("Page size")), QStringLiteral("792 x 612 pts (letter)"));
        const QString text = PdfTools::text(path);
        for (const char* expected : {"Test report", "Row 1", "Row 5", "15.00", "Page: 1 / 1"})
            QVERIFY2(text.contains(QLatin1String(expected)), qPrintable(text));
    }

    // The preview opens as a normal window, at the dialog's fit or, when asked, at 100 %.
    void previewZoom_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<bool>("actualSize");
        QTest::newRow("fit") << int(ReportRenderer::PreviewZoom::Fit) << false;
        QTest::newRow("100 %") << int(ReportRenderer::PreviewZoom::ActualSize) << true;
    }

    void previewZoom()
    {
        QFETCH(int, zoom);
        QFETCH(bool, actualSize);
        // The document points into its definition, which must outlive it.
        const ReportDefinition definition = genericDefinition();
        const Table rows = numberedRows(3);
        const ReportDocument doc = LayoutReport(definition, rows.data(), genericVariables());
        ScriptedDialogs dialogs;
        QPrintPreviewWidget::ZoomMode mode = QPrintPreviewWidget::FitInView;
        qreal factor = 0;
        bool maximized = true;
        dialogs.answer([&](QDialog* dialog) {
            auto* widget = dialog->findChild<QPrintPreviewWidget*>();
            mode = widget->zoomMode();
            factor = widget->zoomFactor();
            maximized = dialog->isMaximized();
            return int(QDialog::Rejected);
        });
        ReportRenderer::preview(doc, nullptr, ReportRenderer::PreviewZoom(zoom));
        QCOMPARE(dialogs.shown.size(), 1);
        QVERIFY(!maximized);
        QCOMPARE(mode == QPrintPreviewWidget::CustomZoom, actualSize);
        if (actualSize)
            QCOMPARE(factor, 1.0);
    }

    // A printer gets the report's page layout whatever it was set to.
    void printerGetsTheReportLayout()
    {
        const ReportDefinition d = genericDefinition();
        const Table table = numberedRows(2);
        const ReportDocument doc = LayoutReport(d, table.data(), genericVariables());
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_world->file(QStringLiteral("direct.pdf")));
        printer.setPageSize(QPageSize(QPageSize::A5));
        printer.setPageOrientation(QPageLayout::Landscape);
        ReportRenderer::print(doc, printer);
        QCOMPARE(PdfTools::info(printer.outputFileName(), QStringLiteral("Page size")),
                 QStringLiteral("612 x 792 pts (letter)"));
        QVERIFY(PdfTools::text(printer.outputFileName()).contains(QStringLiteral("Row 2")));
    }

private:
    std::unique_ptr<ReportWorld> m_world;
};

QTEST_MAIN(TestReportPrinting)
#include "test_report_printing.moc"
