// The trip book's print and PDF, offscreen on a real database: the PDF of the page on top read
// back with poppler (heading, filter lines, rows in view order, footer, page numbers, page size
// and document properties) for a filtered list, a list beside a filtered tree, a search, a
// collapsed tree and all vehicles; the file name of a vehicle with brackets; the preview; empty
// pages; the progress while a command's long work runs; a book of two pages; the template picked with Shift
// and kept, also through a failed PDF; failures and their whole message.
#include <memory>

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

#include "../output/PdfTools.h"
#include "BookWindowWorld.h"
#include "LongWorkRecord.h"
#include "PrintPreview.h"
#include "core/AppContext.h"
#include "core/Commands.h"
#include "core/LongOperation.h"
#include "core/MonthCaption.h"
#include "core/SysAid.h"
#include "core/TextAid.h"
#include "gui/Platform.h"
#include "gui/ProgramWindow.h"
#include "output/ReportTemplateFile.h"
#include "trips/TfmFiltrJizdy.h"
#include "trips/TfmJizdy.h"
#include "trips/TripBookModels.h"
#include "trips/TripReport.h"

using namespace Trips;

namespace
{

// Finds a child by object name through Qt's findChild; the result is null when no child of that
// type and name exists.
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

// Matches the clock that init() fixes for every test: 14 December 2026, 09:05:07.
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

// The error box's text as it is put together: the operation, the reason with the error's class
// and message, the plea to repeat or write.
QString standardError(const char* operationKey, const QString& className, const QString& message)
{
    // The three pieces are joined with nothing between them. The reason text gets the class name
    // and the message in its two placeholders.
    return dialogs(operationKey) + FillPlaceholders(dialogs("ReasonErrorDescription"), {className, message}) +
           dialogs("RepeatOrContactAuthor");
}

// The PDF's properties one by one: the title and subject are the heading, the author and the
// creator the program.
void checkPdfProperties(const QString& path, const QString& heading)
{
    const QString program = QStringLiteral("Vozlog ") + VersionText();
    QCOMPARE(PdfTools::info(path, QStringLiteral("Title")), heading);
    QCOMPARE(PdfTools::info(path, QStringLiteral("Creator")), program);
    QCOMPARE(PdfTools::xmp(path, QStringLiteral("dc:title")), heading);
    // The XMP creator is checked against the program name, which is what this code puts in as the
    // author.
    QCOMPARE(PdfTools::xmp(path, QStringLiteral("dc:creator")), program);     // the author
    QCOMPARE(PdfTools::xmp(path, QStringLiteral("dc:description")), heading); // the subject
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
    void progressWhileRunning_data();
    void progressWhileRunning();
    void longBookTakesTwoPages();
    void shiftTemplateKeptForTheRun();
    void templateKeptThroughFailedPdf();
    void failuresAreShownAndOpenNothing_data();
    void failuresAreShownAndOpenNothing();

private:
    TfmJizdy& book() { return ProgramWindow<TfmJizdy>(); }
    QString exportFolder() const { return m_w.exportFolder(); }
    QStringList exportedFiles() const { return QDir(exportFolder()).entryList(QDir::Files); }
    // The file the PDF command should write: the heading text for the vehicle and the fixed stamp,
    // in the export folder.
    QString pdfOf(const QString& vehicle) const
    {
        return exportFolder() + dialogs("TripsFor") + QLatin1Char(' ') + vehicle + kStamp +
               QStringLiteral(".pdf");
    }
    void filterFrom(const QString& place);
    QString saveMarkedTemplate() const;
    // The PDF's error box while a file stands where the export folder should be.
    QString folderIsFileError() const
    {
        // The box is the standard PDF error with class EInOutError, and its message names the
        // export folder.
        return standardError("CantExportPDF", QStringLiteral("EInOutError"),
                             FillPlaceholders(dialogs("ExportFolderIsFile"), {exportFolder()}));
    }
    // The book shown again on another vehicle of the main window.
    void showBookOn(int vehicle, const QString& name)
    {
        // The open book is deleted so that it is shown again for the vehicle and name just set on
        // the main window.
        delete ExistingProgramWindow<TfmJizdy>();
        m_w.main->vehicleId = vehicle;
        m_w.main->vehicleText = name;
        book().showBook();
    }

    BookWindowWorld m_w;
    // Copied once in initTestCase(). cleanup() writes it back, so a template picked in one test
    // does not serve the next.
    std::unique_ptr<ReportTemplateSlot> m_builtIn; // the slot as the run starts
};

void TestTripReportWindow::initTestCase()
{
    QVERIFY(m_w.open());
    // The world must open before the slot is copied, so that the copy is the built-in state.
    m_builtIn = std::make_unique<ReportTemplateSlot>(TripTemplateSlot());
}

void TestTripReportWindow::init()
{
    m_w.start();
    // The clock is fixed before the book shows, so every exported name carries kStamp.
    setNow(QDateTime(QDate(2026, 12, 14), QTime(9, 5, 7)));
    book().showBook();
}

void TestTripReportWindow::cleanup()
{
    // Shift is released before the world stops, so no test's held modifier reaches the next one.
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
    // The next dialog, the filter, gets the place typed into its "from" box and is accepted.
    // btFiltrClick() then opens it.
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
    QTest::addColumn<int>("distance"); // of those trips

    const QString forA = dialogs("TripsFor") + QStringLiteral(" A");
    const QString filtered = forA + QStringLiteral(" / ") + other("FilteredList");
    const QString undefined = other("Period") + QStringLiteral(": ") + other("Undefined");
    const QString fromBrno = dialogs("dlgRBEFrom") + QStringLiteral(" Brno;");
    // Brno's two trips, 90 km, newest first; Ostrava's trip is filtered out.
    QTest::newRow("list filtered") << "filter list" << filtered
                                   << QStringList{undefined, fromBrno, QStringLiteral("1/5/2022 7:00 AM"),
                                                  QStringLiteral("4/10/2021 8:00 AM")}
                                   << QStringList{QStringLiteral("Ostrava")} << 2 << 90;
    // With only the tree filtered and the list on top, the heading still says filtered. But there
    // are no filter lines, and the list's five trips (250 km) all print.
    QTest::newRow("only the tree filtered, list on top")
        << "filter tree, list" << filtered << QStringList{QStringLiteral("Zbraslav")}
        << QStringList{undefined} << 5 << 250;
    // A search filters like the filter dialog: the period line prints, Brno's line does not, and
    // only Ostrava's 60 km trip remains.
    QTest::newRow("after a search") << "search Ostrava" << filtered
                                    << QStringList{undefined, QStringLiteral("12/31/2021 10:00 PM")}
                                    << QStringList{fromBrno, QStringLiteral("Zbraslav")} << 1 << 60;
    // Collapsed on screen, printed whole: each year and month with its count, then its trips.
    QTest::newRow("tree") << "tree" << forA
                          << QStringList{QStringLiteral("2022"), QStringLiteral("1 ") + other("1_Item"),
                                         MonthCaption(1),        QStringLiteral("1/5/2022 7:00 AM"),
                                         QStringLiteral("2021"), QStringLiteral("4 ") + other("2_4_Items"),
                                         MonthCaption(12),       QStringLiteral("12/31/2021 10:00 PM"),
                                         MonthCaption(4),        QStringLiteral("2 ") + other("2_4_Items"),
                                         MonthCaption(3),        QStringLiteral("3/31/2021 11:30 PM")}
                          << QStringList{undefined} << 5 << 250;
    // %ALL% stands for the combo's first entry, read at run time. Six trips of 260 km include a
    // trip of another vehicle.
    QTest::newRow("all vehicles") << "all" << dialogs("TripsFor") + QLatin1Char(' ') + QStringLiteral("%ALL%")
                                  << QStringList{QStringLiteral("4/12/2021 7:00 AM")}
                                  << QStringList{undefined} << 6 << 260;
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
        // Index 1 is the tree. The filter is set there, and then the list, index 0, is put back on
        // top.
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
        // Entry 0 is the all-vehicles choice. Its text replaces %ALL% in the heading and takes the
        // vehicle's place in the file name.
        vehicles->setCurrentIndex(0);
        vehicle = vehicles->currentText();
        heading.replace(QStringLiteral("%ALL%"), vehicle);
    }
    // Counted now so the check below shows the PDF added no box, whatever earlier steps showed.
    const qsizetype boxesBefore = m_w.dialogs->shown.size();
    // Records the text of each long work that runs while it lives.
    const LongWorkRecord watch;
    book().exportMenu()->findChild<QAction*>(QStringLiteral("PDF1"))->trigger();

    const QString path = pdfOf(vehicle);
    // The export folder holds just the new PDF, and that same file was handed to the desktop to
    // open.
    QCOMPARE(exportedFiles(), QStringList{QFileInfo(path).fileName()});
    QCOMPARE(m_w.dialogs->shown.size(), boxesBefore);
    QCOMPARE(m_w.desktop->openedUrls, QList<QUrl>{QUrl::fromLocalFile(path)});
    // Exactly one long work ran, and it showed "ExportingData".
    QCOMPARE(watch.texts(), QStringList{dialogs("ExportingData")});

    const QString text = PdfTools::text(path);
    QFETCH(QStringList, lines);
    QFETCH(int, trips);
    QFETCH(int, distance);
    QString missing;
    const QString items = PrvniVelke(other("5_More_Items")) + QLatin1Char(':');
    // The heading, the row's lines, then the footer's label and its trip count must appear in that
    // order.
    QVERIFY2(inOrder(text, QStringList{heading} << lines << items << QString::number(trips), &missing),
             qPrintable(missing + QStringLiteral(" missing in\n") + text));
    // The heading ends its line in the text, so no filter text is appended to it.
    QVERIFY2(text.contains(heading + QLatin1Char('\n')), qPrintable(text)); // nothing more on the line
    // The footer's line: the items, their count, then the sum of their distances.
    const QRegularExpression footer(QStringLiteral("^\\s*%1\\s+%2\\s+%3\\s*$")
                                        .arg(QRegularExpression::escape(items))
                                        .arg(trips)
                                        .arg(distance),
                                    QRegularExpression::MultilineOption);
    QVERIFY2(footer.match(text).hasMatch(),
             qPrintable(footer.pattern() + QStringLiteral(" not in\n") + text));
    QFETCH(QStringList, absent);
    for (const QString& gone : absent)
        QVERIFY2(!text.contains(gone), qPrintable(gone + QStringLiteral(" in\n") + text));
    QVERIFY2(text.contains(other("Page") + QStringLiteral(": 1 / 1")), qPrintable(text));
    // 792 × 612 pt is letter landscape, the size the built-in definition gives in millimetres.
    QCOMPARE(PdfTools::info(path, QStringLiteral("Page size")), QStringLiteral("792 x 612 pts (letter)"));
    checkPdfProperties(path, heading);
}

void TestTripReportWindow::bracketsBecomeParenthesesInTheNameOnly()
{
    Database& db = Database::main();
    const QString name = QStringLiteral("Octavia [1AB 2345]");
    Exec(db, QStringLiteral("UPDATE auta SET nazev = ? WHERE id = ?"), {name, m_w.f.a});
    showBookOn(m_w.f.a, name);
    QCOMPARE(book().AutoJmeno(), name);
    book().PDF1Click();
    // The name is set back right after the PDF and before any check, so a failing check does not
    // leave the vehicle renamed for later tests.
    Exec(db, QStringLiteral("UPDATE auta SET nazev = ? WHERE id = ?"), {QStringLiteral("A"), m_w.f.a});

    // Only the file name swaps the brackets; the heading, the text and the properties below keep
    // them.
    const QString path = pdfOf(QStringLiteral("Octavia (1AB 2345)"));
    QCOMPARE(exportedFiles(), QStringList{QFileInfo(path).fileName()});
    const QString heading = dialogs("TripsFor") + QLatin1Char(' ') + name;
    checkPdfProperties(path, heading);
    QVERIFY2(PdfTools::text(path).contains(heading), qPrintable(PdfTools::text(path)));
}

void TestTripReportWindow::previewShowsTheReport()
{
    const QString printed = m_w.env->dataFolder() + QStringLiteral("printed.pdf");
    bool workingAtPreview = true;
    // The preview dialog is answered by printing it to a PDF. The answer also records whether long
    // work was running when the preview came.
    m_w.dialogs->answer([&](QDialog* dialog) {
        workingAtPreview = LongOperation::running();
        return PrintPreviewToPdf(dialog, printed);
    });
    auto* print = in<QToolButton>(&book(), "btTisk");
    QVERIFY(print->isEnabled());
    const LongWorkRecord watch;
    print->click();

    // Printing showed its text, yet the preview came after that long work had ended.
    QCOMPARE(watch.texts(), QStringList{dialogs("Printing")});
    QVERIFY(!workingAtPreview);
    QCOMPARE(m_w.dialogs->shown.size(), 1);
    const QString text = PdfTools::text(printed);
    QString missing;
    QVERIFY2(
        inOrder(text, {dialogs("TripsFor") + QStringLiteral(" A"), QStringLiteral("Zbraslav")}, &missing),
        qPrintable(missing + QStringLiteral(" missing in\n") + text));
    // Printing neither exports a file nor opens anything.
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
    // Filtering on a place with no trips leaves the page on top empty.
    filterFrom(QStringLiteral("Nowhere"));
    QVERIFY(book().pageOnTopEmpty());
    const qsizetype boxes = m_w.dialogs->shown.size();
    // Shift is held, yet no template dialog is asked for; nothing at all happens for an empty
    // page.
    setModifiers(Qt::ShiftModifier); // not even the template question
    const LongWorkRecord watch;
    in<QToolButton>(&book(), "btTisk")->click();
    // Both print and PDF run, and together they record no long work, box, dialog or file.
    book().PDF1Click();
    QVERIFY2(watch.texts().isEmpty(), qPrintable(watch.texts().join(QLatin1Char('|'))));
    QCOMPARE(m_w.dialogs->shown.size(), boxes);
    QVERIFY(m_w.desktop->openFileDialogs.isEmpty());
    QVERIFY(exportedFiles().isEmpty());
    QVERIFY(m_w.desktop->openedUrls.isEmpty());
}

void TestTripReportWindow::progressWhileRunning_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("busy");
    QTest::newRow("print") << "btTisk" << dialogs("Printing");
    QTest::newRow("PDF") << "PDF1" << dialogs("ExportingData");
}

void TestTripReportWindow::progressWhileRunning()
{
    QFETCH(QString, command);
    QFETCH(QString, busy);
    // The template question comes on the window before the long work, which then shows the
    // command's text; the preview after it. Cancelled, the built-in template serves.
    setModifiers(Qt::ShiftModifier);
    bool workingAtQuestion = true;
    // The wrapper records whether long work was running when the template is asked for, then
    // passes on to the recorder.
    const auto recorder = platform().getOpenFileName;
    platform().getOpenFileName = [&](QWidget* parent, const QString& caption, const QString& folder,
                                     const QString& filter) {
        workingAtQuestion = LongOperation::running();
        return recorder(parent, caption, folder, filter);
    };
    bool workingAtPreview = true;
    // Rejecting the preview ends the print. The PDF command shows no preview, so this answer is
    // not used for it.
    m_w.dialogs->answer([&](QDialog*) {
        workingAtPreview = LongOperation::running();
        return int(QDialog::Rejected);
    });
    const LongWorkRecord watch;
    if (command == QLatin1String("btTisk"))
        in<QToolButton>(&book(), "btTisk")->click();
    else
        book().exportMenu()->findChild<QAction*>(command)->trigger();
    // The recorder is put back before any check. The wrapper holds references to this test's
    // locals and must not outlive them.
    platform().getOpenFileName = recorder;

    QVERIFY(!workingAtQuestion);
    QCOMPARE(watch.texts(), QStringList{busy});
    // Print shows the preview as its only box. The cancelled template question still leaves the
    // PDF written once with the built-in template.
    if (command == QLatin1String("btTisk")) {
        QVERIFY(!workingAtPreview);
        QCOMPARE(m_w.dialogs->shown.size(), 1);
    } else {
        QCOMPARE(m_w.dialogs->shown.size(), 0);
        QCOMPARE(exportedFiles().size(), 1);
    }
}

void TestTripReportWindow::longBookTakesTwoPages()
{
    // 40 trips of 100 km, more than one page holds.
    Database& db = Database::main();
    // Trip i runs on 1 January 2020 plus i days, from 1000 + 100i to 1100 + 100i: 100 km each and
    // 4000 km in all.
    const int vehicle = Fixture::AddVehicle(QStringLiteral("Long"));
    for (int i = 0; i < 40; ++i)
        Fixture::AddTrip(vehicle, Fixture::Trip{QDateTime(QDate(2020, 1, 1), QTime(8, 0)).addDays(i),
                                                1000 + i * 100, 1100 + i * 100});
    showBookOn(vehicle, QStringLiteral("Long"));
    book().PDF1Click();
    // The vehicle and its trips are removed before the checks, so a failure leaves the other
    // tests' data as it was.
    Exec(db, QStringLiteral("DELETE FROM jizdy WHERE aid = ?"), {vehicle});
    Exec(db, QStringLiteral("DELETE FROM auta WHERE id = ?"), {vehicle});

    const QString path = pdfOf(QStringLiteral("Long"));
    QCOMPARE(PdfTools::info(path, QStringLiteral("Pages")), QStringLiteral("2"));
    const QString first = PdfTools::text(path, 1);
    const QString second = PdfTools::text(path, 2);
    // Each page carries its own number out of 2.
    const QString page = other("Page") + QStringLiteral(": %1 / 2");
    QVERIFY2(first.contains(page.arg(1)), qPrintable(first));
    QVERIFY2(second.contains(page.arg(2)), qPrintable(second));
    // The footer once, at the end: every trip and the sum with its thousands separator.
    const QRegularExpression footer(
        QStringLiteral("^\\s*%1\\s+40\\s+4,000\\s*$")
            .arg(QRegularExpression::escape(PrvniVelke(other("5_More_Items")) + QLatin1Char(':'))),
        QRegularExpression::MultilineOption);
    // The footer is only on the last page. Its 4000 km print as "4,000" in en_US.
    QVERIFY2(!footer.match(first).hasMatch(), qPrintable(first));
    QVERIFY2(footer.match(second).hasMatch(), qPrintable(second));
    // Newest first, as the list shows them.
    QVERIFY2(first.contains(QStringLiteral("2/9/2020 8:00 AM")), qPrintable(first));
    QVERIFY2(second.contains(QStringLiteral("1/1/2020 8:00 AM")), qPrintable(second));
}

QString TestTripReportWindow::saveMarkedTemplate() const
{
    ReportDefinition custom = TripReportDefinition();
    // The first item of the first band is marked, and it also holds two variables: the heading and
    // the over column's caption.
    custom.bands.first().items.first().text = QStringLiteral("MY TEMPLATE [NADPIS] [SLPRES]");
    const QString templateFile = m_w.env->dataFolder() + QStringLiteral("trips-mine.vrep");
    ReportTemplateFile::save(custom, templateFile);
    return templateFile;
}

void TestTripReportWindow::shiftTemplateKeptForTheRun()
{
    const QString templateFile = saveMarkedTemplate();

    // Shift and Cancel: the built-in template stays.
    setModifiers(Qt::ShiftModifier);
    // This answer closes the preview; the template question itself gets no file and so is
    // cancelled.
    m_w.dialogs->answer(int(QDialog::Rejected)); // the preview closed
    book().btTiskClick();
    // Cancelling the question keeps the built-in template, and the slot names no file.
    QCOMPARE(TripTemplateSlot().currentFile(), QString());
    QCOMPARE(m_w.desktop->openFileDialogs.size(), 1);
    const DesktopRecorder::FileDialog asked = m_w.desktop->openFileDialogs.first();
    QVERIFY2(asked.filter.contains(QStringLiteral("trips*.vrep")), qPrintable(asked.filter));
    // The filter starts with the "ReportTemplate" text and offers trips*.vrep from the resources'
    // reports folder.
    QVERIFY2(asked.filter.startsWith(other("ReportTemplate")), qPrintable(asked.filter));
    QCOMPARE(asked.folder, appContext().ResourceFolder + QStringLiteral("reports"));
    QCOMPARE(asked.caption, dialogs("ChooseFile"));

    // Shift and a file, then a PDF without Shift from a new book: the picked template serves.
    m_w.desktop->openFileAnswers << templateFile;
    m_w.dialogs->answer(int(QDialog::Rejected));
    book().btTiskClick();
    QCOMPARE(TripTemplateSlot().currentFile(), templateFile);
    setModifiers(Qt::NoModifier);
    // A new book without Shift does not ask again: the dialog count stays at 2. Its PDF still
    // shows the marked template, with [NADPIS] and [SLPRES] filled in.
    showBookOn(m_w.f.a, QStringLiteral("A"));
    book().PDF1Click();
    QCOMPARE(m_w.desktop->openFileDialogs.size(), 2);
    const QString text = PdfTools::text(pdfOf(QStringLiteral("A")));
    QVERIFY2(text.contains(QStringLiteral("MY TEMPLATE ") + dialogs("TripsFor") + QStringLiteral(" A ") +
                           other("ColOver")),
             qPrintable(text));

    // The Czech web language offers the Czech templates.
    const QString webLanguage = WebLanguage();
    SetWebLanguage(QStringLiteral("cz"));
    setModifiers(Qt::ShiftModifier);
    m_w.dialogs->answer(int(QDialog::Rejected));
    book().btTiskClick();
    // The web language is restored right after the click, before the check reads the last dialog's
    // filter.
    SetWebLanguage(webLanguage);
    QVERIFY2(m_w.desktop->openFileDialogs.last().filter.contains(QStringLiteral("jizdy*.vrep")),
             qPrintable(m_w.desktop->openFileDialogs.last().filter));
}

void TestTripReportWindow::templateKeptThroughFailedPdf()
{
    // A good template picked with Shift, then the PDF fails for its folder.
    const QString templateFile = saveMarkedTemplate();
    // A plain file named "export" in the data folder blocks the export folder, so the PDF fails
    // after the template has been picked.
    QFile blocker(m_w.env->dataFolder() + QStringLiteral("export"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    setModifiers(Qt::ShiftModifier);
    m_w.desktop->openFileAnswers << templateFile;
    book().PDF1Click();
    // The only box is the folder error, and the template picked before the failure stays in the
    // slot.
    QCOMPARE(m_w.dialogs->texts(), QStringList{folderIsFileError()});
    QCOMPARE(TripTemplateSlot().currentFile(), templateFile);

    // The next print, without Shift, uses it.
    setModifiers(Qt::NoModifier);
    const QString printed = m_w.env->dataFolder() + QStringLiteral("printed.pdf");
    m_w.dialogs->answer([&](QDialog* dialog) { return PrintPreviewToPdf(dialog, printed); });
    in<QToolButton>(&book(), "btTisk")->click();
    // The print does not ask again. Its two boxes are the earlier error and this preview.
    QCOMPARE(m_w.desktop->openFileDialogs.size(), 1);
    QCOMPARE(m_w.dialogs->shown.size(), 2);
    const QString text = PdfTools::text(printed);
    QVERIFY2(text.contains(QStringLiteral("MY TEMPLATE ") + dialogs("TripsFor") + QStringLiteral(" A ") +
                           other("ColOver")),
             qPrintable(text));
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
    QFETCH(QString, operationKey);
    // The folder error is expected unless the template is bad; then the template error replaces it
    // below.
    QString expected = folderIsFileError();
    if (badTemplate) {
        const QString broken = m_w.env->dataFolder() + QStringLiteral("trips-broken.vrep");
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Content that cannot be parsed as JSON, picked with Shift as the template.
        file.write("{ not json");
        file.close();
        setModifiers(Qt::ShiftModifier);
        m_w.desktop->openFileAnswers << broken;
        // The box carries the loader's own message whole.
        try {
            ReportTemplateFile::load(broken);
            QFAIL("a broken template loaded");
        } catch (const ReportError& e) {
            QVERIFY2(e.message().contains(QStringLiteral("trips-broken")), qPrintable(e.message()));
            expected = standardError(qPrintable(operationKey), QStringLiteral("EReportError"), e.message());
        }
    } else {
        // The export folder and its older file go, and a plain file takes the folder's name.
        QDir(exportFolder()).removeRecursively();
        QFile blocker(m_w.env->dataFolder() + QStringLiteral("export"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    if (command == QLatin1String("btTisk"))
        in<QToolButton>(&book(), "btTisk")->click();
    else
        book().exportMenu()->findChild<QAction*>(command)->trigger();

    QCOMPARE(m_w.dialogs->texts(), QStringList{expected});
    // One box of class TfmError, nothing opened, and the failing template not kept in the slot.
    QCOMPARE(m_w.dialogs->shown.first().className, QStringLiteral("TfmError"));
    QVERIFY(m_w.desktop->openedUrls.isEmpty());
    QCOMPARE(TripTemplateSlot().currentFile(), QString());
    if (badTemplate) {
        // A bad template fails before anything is written, so the older file with the same name
        // keeps its bytes.
        QCOMPARE(exportedFiles(), QStringList{QFileInfo(older).fileName()});
        QFile file(older);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("older"));
    }
}

QTEST_MAIN(TestTripReportWindow)
#include "test_trip_report_window.moc"
