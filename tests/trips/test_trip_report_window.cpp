// The trip book's print and PDF, offscreen on a real database: the PDF of the page on top read
// back with poppler (heading, filter lines, rows in view order, footer, page numbers, page size
// and document properties) for a filtered list, a list beside a filtered tree, a search, a
// collapsed tree and all vehicles; the file name of a vehicle with brackets; the preview; empty
// pages; the template picked with Shift and kept; failures.
#include <memory>

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

#include "../output/PdfTools.h"
#include "BookWindowWorld.h"
#include "PrintPreview.h"
#include "core/AppContext.h"
#include "core/Commands.h"
#include "core/MonthCaption.h"
#include "core/ProgramWindow.h"
#include "core/SysAid.h"
#include "core/TextAid.h"
#include "output/ReportTemplateFile.h"
#include "trips/TfmFiltrJizdy.h"
#include "trips/TfmJizdy.h"
#include "trips/TripBookModels.h"
#include "trips/TripReport.h"

using namespace Trips;

namespace
{

template <class T> T* in(QObject* w, const char* name)
{
    return w->findChild<T*>(QLatin1String(name));
}

QString dialogs(const char* key)
{
    return Preloz(QStringLiteral("Dialogs"), QString::fromLatin1(key));
}

QString other(const char* key)
{
    return Preloz(QStringLiteral("Other"), QString::fromLatin1(key));
}

const QString kStamp = QStringLiteral(" (14-12-2026 09-05-07)");

// The texts in the order they appear, each after the one before.
bool inOrder(const QString& text, const QStringList& parts, QString* missing)
{
    qsizetype from = 0;
    for (const QString& part : parts) {
        const qsizetype at = text.indexOf(part, from);
        if (at < 0) {
            *missing = part;
            return false;
        }
        from = at + part.size();
    }
    return true;
}

} // namespace

class TestTripReportWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void pdfOfThePageOnTop_data();
    void pdfOfThePageOnTop();
    void bracketsBecomeParenthesesInTheNameOnly();
    void previewShowsTheReport();
    void emptyPageDoesNothing_data();
    void emptyPageDoesNothing();
    void shiftTemplateKeptForTheRun();
    void failuresAreShownAndOpenNothing_data();
    void failuresAreShownAndOpenNothing();

private:
    TfmJizdy& book() { return ProgramWindow<TfmJizdy>(); }
    QString exportFolder() const { return m_w.exportFolder(); }
    QStringList exportedFiles() const { return QDir(exportFolder()).entryList(QDir::Files); }
    QString pdfOf(const QString& vehicle) const
    {
        return exportFolder() + dialogs("TripsFor") + QLatin1Char(' ') + vehicle + kStamp +
               QStringLiteral(".pdf");
    }
    void filterFrom(const QString& place);

    BookWindowWorld m_w;
    std::unique_ptr<ReportTemplateSlot> m_builtIn; // the slot as the run starts
};

void TestTripReportWindow::initTestCase()
{
    QVERIFY(m_w.open());
    m_builtIn = std::make_unique<ReportTemplateSlot>(TripTemplateSlot());
}

void TestTripReportWindow::init()
{
    m_w.start();
    setNow(QDateTime(QDate(2026, 12, 14), QTime(9, 5, 7)));
    book().showBook();
}

void TestTripReportWindow::cleanup()
{
    setModifiers(Qt::NoModifier);
    m_w.stop();
    TripTemplateSlot() = *m_builtIn;
}

void TestTripReportWindow::cleanupTestCase()
{
    m_w.close();
}

void TestTripReportWindow::filterFrom(const QString& place)
{
    m_w.dialogs->answer([place](QDialog* d) {
        in<QComboBox>(d, "cboOdkud")->setEditText(place);
        return int(QDialog::Accepted);
    });
    book().btFiltrClick();
}

void TestTripReportWindow::pdfOfThePageOnTop_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QStringList>("lines"); // in order, after the heading
    QTest::addColumn<QStringList>("absent");
    QTest::addColumn<int>("trips");

    const QString forA = dialogs("TripsFor") + QStringLiteral(" A");
    const QString filtered = forA + QStringLiteral(" / ") + other("FilteredList");
    const QString undefined = other("Period") + QStringLiteral(": ") + other("Undefined");
    const QString fromBrno = dialogs("dlgRBEFrom") + QStringLiteral(" Brno;");
    QTest::newRow("list filtered") << "filter list" << filtered
                                   << QStringList{undefined, fromBrno, QStringLiteral("1/5/2022 7:00 AM"),
                                                  QStringLiteral("4/10/2021 8:00 AM")}
                                   << QStringList{QStringLiteral("Ostrava")} << 2;
    QTest::newRow("only the tree filtered, list on top")
        << "filter tree, list" << filtered << QStringList{QStringLiteral("Zbraslav")}
        << QStringList{undefined} << 5;
    QTest::newRow("after a search") << "search Ostrava" << filtered
                                    << QStringList{undefined, QStringLiteral("12/31/2021 10:00 PM")}
                                    << QStringList{fromBrno, QStringLiteral("Zbraslav")} << 1;
    // Collapsed on screen, printed whole: each year and month with its count, then its trips.
    QTest::newRow("tree") << "tree" << forA
                          << QStringList{QStringLiteral("2022"), QStringLiteral("1 ") + other("1_Item"),
                                         MonthCaption(1),        QStringLiteral("1/5/2022 7:00 AM"),
                                         QStringLiteral("2021"), QStringLiteral("4 ") + other("2_4_Items"),
                                         MonthCaption(12),       QStringLiteral("12/31/2021 10:00 PM"),
                                         MonthCaption(4),        QStringLiteral("2 ") + other("2_4_Items"),
                                         MonthCaption(3),        QStringLiteral("3/31/2021 11:30 PM")}
                          << QStringList{undefined} << 5;
    QTest::newRow("all vehicles") << "all" << dialogs("TripsFor") + QLatin1Char(' ') + QStringLiteral("%ALL%")
                                  << QStringList{QStringLiteral("4/12/2021 7:00 AM")}
                                  << QStringList{undefined} << 6;
}

void TestTripReportWindow::pdfOfThePageOnTop()
{
    QFETCH(QString, how);
    QFETCH(QString, heading);
    auto* tabs = in<QTabWidget>(&book(), "PageControl1");
    QString vehicle = QStringLiteral("A");
    if (how == QLatin1String("filter list")) {
        filterFrom(QStringLiteral("Brno"));
    } else if (how == QLatin1String("filter tree, list")) {
        tabs->setCurrentIndex(1);
        filterFrom(QStringLiteral("Brno"));
        tabs->setCurrentIndex(0);
    } else if (how.startsWith(QLatin1String("search "))) {
        in<QLineEdit>(&book(), "ledHledat")->setText(how.mid(7));
        book().btHledatClick();
    } else if (how == QLatin1String("tree")) {
        tabs->setCurrentIndex(1);
    } else if (how == QLatin1String("all")) {
        auto* vehicles = in<QComboBox>(&book(), "cboAuto");
        vehicles->setCurrentIndex(0);
        vehicle = vehicles->currentText();
        heading.replace(QStringLiteral("%ALL%"), vehicle);
    }
    const qsizetype boxesBefore = m_w.dialogs->shown.size();
    book().exportMenu()->findChild<QAction*>(QStringLiteral("PDF1"))->trigger();

    const QString path = pdfOf(vehicle);
    QCOMPARE(exportedFiles(), QStringList{QFileInfo(path).fileName()});
    QCOMPARE(m_w.dialogs->shown.size(), boxesBefore);
    QCOMPARE(m_w.desktop->openedUrls, QList<QUrl>{QUrl::fromLocalFile(path)});
    QVERIFY(in<QLabel>(&book(), "InfoPanel")->isHidden());

    const QString text = PdfTools::text(path);
    QFETCH(QStringList, lines);
    QFETCH(int, trips);
    QString missing;
    const QString items = PrvniVelke(other("5_More_Items")) + QLatin1Char(':');
    QVERIFY2(inOrder(text, QStringList{heading} << lines << items << QString::number(trips), &missing),
             qPrintable(missing + QStringLiteral(" missing in\n") + text));
    QVERIFY2(text.contains(heading + QLatin1Char('\n')), qPrintable(text)); // nothing more on the line
    QFETCH(QStringList, absent);
    for (const QString& gone : absent)
        QVERIFY2(!text.contains(gone), qPrintable(gone + QStringLiteral(" in\n") + text));
    QVERIFY2(text.contains(other("Page") + QStringLiteral(": 1 / 1")), qPrintable(text));
    QCOMPARE(PdfTools::info(path, QStringLiteral("Page size")), QStringLiteral("792 x 612 pts (letter)"));
    QCOMPARE(PdfTools::info(path, QStringLiteral("Title")), heading);
    QCOMPARE(PdfTools::info(path, QStringLiteral("Creator")), QStringLiteral("Vozlog ") + VersionText());
    const QString meta = PdfTools::metadata(path);
    QVERIFY2(meta.contains(QStringLiteral("Vozlog ") + VersionText()), qPrintable(meta));
    QVERIFY2(meta.contains(heading.toHtmlEscaped()), qPrintable(meta));
}

void TestTripReportWindow::bracketsBecomeParenthesesInTheNameOnly()
{
    Database& db = Database::main();
    const QString name = QStringLiteral("Octavia [1AB 2345]");
    Exec(db, QStringLiteral("UPDATE auta SET nazev = ? WHERE id = ?"), {name, m_w.f.a});
    delete ExistingProgramWindow<TfmJizdy>();
    m_w.main->vehicleText = name;
    book().showBook();
    QCOMPARE(book().AutoJmeno(), name);
    book().PDF1Click();
    Exec(db, QStringLiteral("UPDATE auta SET nazev = ? WHERE id = ?"), {QStringLiteral("A"), m_w.f.a});

    const QString path = pdfOf(QStringLiteral("Octavia (1AB 2345)"));
    QCOMPARE(exportedFiles(), QStringList{QFileInfo(path).fileName()});
    const QString heading = dialogs("TripsFor") + QLatin1Char(' ') + name;
    QCOMPARE(PdfTools::info(path, QStringLiteral("Title")), heading);
    QVERIFY2(PdfTools::metadata(path).contains(heading), qPrintable(PdfTools::metadata(path)));
    QVERIFY2(PdfTools::text(path).contains(heading), qPrintable(PdfTools::text(path)));
}

void TestTripReportWindow::previewShowsTheReport()
{
    const QString printed = m_w.env->dataFolder() + QStringLiteral("printed.pdf");
    bool busyAtPreview = true;
    m_w.dialogs->answer([&](QDialog* dialog) {
        busyAtPreview = in<QLabel>(&book(), "InfoPanel")->isVisible();
        return PrintPreviewToPdf(dialog, printed);
    });
    auto* print = in<QToolButton>(&book(), "btTisk");
    QVERIFY(print->isEnabled());
    print->click();

    QVERIFY(!busyAtPreview);
    QCOMPARE(m_w.dialogs->shown.size(), 1);
    const QString text = PdfTools::text(printed);
    QString missing;
    QVERIFY2(
        inOrder(text, {dialogs("TripsFor") + QStringLiteral(" A"), QStringLiteral("Zbraslav")}, &missing),
        qPrintable(missing + QStringLiteral(" missing in\n") + text));
    QVERIFY(exportedFiles().isEmpty());
    QVERIFY(m_w.desktop->openedUrls.isEmpty());
}

void TestTripReportWindow::emptyPageDoesNothing_data()
{
    QTest::addColumn<int>("page");
    QTest::newRow("list") << 0;
    QTest::newRow("tree") << 1;
}

void TestTripReportWindow::emptyPageDoesNothing()
{
    QFETCH(int, page);
    in<QTabWidget>(&book(), "PageControl1")->setCurrentIndex(page);
    filterFrom(QStringLiteral("Nowhere"));
    QVERIFY(book().pageOnTopEmpty());
    const qsizetype boxes = m_w.dialogs->shown.size();
    setModifiers(Qt::ShiftModifier); // not even the template question
    in<QToolButton>(&book(), "btTisk")->click();
    book().PDF1Click();
    QCOMPARE(m_w.dialogs->shown.size(), boxes);
    QVERIFY(m_w.desktop->openFileDialogs.isEmpty());
    QVERIFY(exportedFiles().isEmpty());
    QVERIFY(m_w.desktop->openedUrls.isEmpty());
}

void TestTripReportWindow::shiftTemplateKeptForTheRun()
{
    ReportDefinition custom = TripReportDefinition();
    custom.bands.first().items.first().text = QStringLiteral("MY TEMPLATE [NADPIS] [SLPRES]");
    const QString templateFile = m_w.env->dataFolder() + QStringLiteral("trips-mine.vrep");
    ReportTemplateFile::save(custom, templateFile);

    // Shift and Cancel: the built-in template stays.
    setModifiers(Qt::ShiftModifier);
    m_w.dialogs->answer(int(QDialog::Rejected)); // the preview closed
    book().btTiskClick();
    QCOMPARE(TripTemplateSlot().currentFile(), QString());
    QCOMPARE(m_w.desktop->openFileDialogs.size(), 1);
    const DesktopRecorder::FileDialog asked = m_w.desktop->openFileDialogs.first();
    QVERIFY2(asked.filter.contains(QStringLiteral("trips*.vrep")), qPrintable(asked.filter));
    QVERIFY2(asked.filter.startsWith(other("ReportTemplate")), qPrintable(asked.filter));
    QCOMPARE(asked.folder, appContext().ProgramFolder + QStringLiteral("reports"));
    QCOMPARE(asked.caption, dialogs("ChooseFile"));

    // Shift and a file, then a PDF without Shift from a new book: the picked template serves.
    m_w.desktop->openFileAnswers << templateFile;
    m_w.dialogs->answer(int(QDialog::Rejected));
    book().btTiskClick();
    QCOMPARE(TripTemplateSlot().currentFile(), templateFile);
    delete ExistingProgramWindow<TfmJizdy>();
    setModifiers(Qt::NoModifier);
    book().showBook();
    book().PDF1Click();
    QCOMPARE(m_w.desktop->openFileDialogs.size(), 2);
    const QString text = PdfTools::text(pdfOf(QStringLiteral("A")));
    QVERIFY2(text.contains(QStringLiteral("MY TEMPLATE ") + dialogs("TripsFor") + QStringLiteral(" A ") +
                           other("ColOver")),
             qPrintable(text));

    // The Czech web language offers the Czech templates.
    const QString webLanguage = appContext().WebLanguage;
    appContext().WebLanguage = QStringLiteral("cz");
    setModifiers(Qt::ShiftModifier);
    m_w.dialogs->answer(int(QDialog::Rejected));
    book().btTiskClick();
    appContext().WebLanguage = webLanguage;
    QVERIFY2(m_w.desktop->openFileDialogs.last().filter.contains(QStringLiteral("jizdy*.vrep")),
             qPrintable(m_w.desktop->openFileDialogs.last().filter));
}

void TestTripReportWindow::failuresAreShownAndOpenNothing_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("badTemplate");
    QTest::addColumn<QString>("operationKey");
    QTest::newRow("PDF into a folder that is a file") << "PDF1" << false << "CantExportPDF";
    QTest::newRow("PDF with a bad template") << "PDF1" << true << "CantExportPDF";
    QTest::newRow("print with a bad template") << "btTisk" << true << "CantPrintRecords";
}

void TestTripReportWindow::failuresAreShownAndOpenNothing()
{
    QFETCH(QString, command);
    QFETCH(bool, badTemplate);
    // An older file of the same name is kept.
    QVERIFY(QDir().mkpath(exportFolder()));
    const QString older = pdfOf(QStringLiteral("A"));
    {
        QFile file(older);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("older");
    }
    if (badTemplate) {
        const QString broken = m_w.env->dataFolder() + QStringLiteral("trips-broken.vrep");
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{ not json");
        file.close();
        setModifiers(Qt::ShiftModifier);
        m_w.desktop->openFileAnswers << broken;
    } else {
        QDir(exportFolder()).removeRecursively();
        QFile blocker(m_w.env->dataFolder() + QStringLiteral("export"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    if (command == QLatin1String("btTisk"))
        in<QToolButton>(&book(), "btTisk")->click();
    else
        book().exportMenu()->findChild<QAction*>(command)->trigger();

    QFETCH(QString, operationKey);
    QCOMPARE(m_w.dialogs->shown.size(), 1);
    QVERIFY2(m_w.dialogs->texts().first().startsWith(Preloz("Dialogs", operationKey)),
             qPrintable(m_w.dialogs->texts().first()));
    QVERIFY(m_w.desktop->openedUrls.isEmpty());
    QVERIFY(in<QLabel>(&book(), "InfoPanel")->isHidden());
    QCOMPARE(TripTemplateSlot().currentFile(), QString());
    if (badTemplate) {
        QCOMPARE(exportedFiles(), QStringList{QFileInfo(older).fileName()});
        QFile file(older);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("older"));
    }
}

QTEST_MAIN(TestTripReportWindow)
#include "test_trip_report_window.moc"
