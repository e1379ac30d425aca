// What the print and the exports of both books read from their windows, offscreen on a real
// database: the rows of the page on top in view order (a collapsed tree read whole, the user's
// sort kept), the filter's description after a filter and after a search, the flags and the
// vehicle, the documents' shown columns, and the export pop-up of the trip book.
#include <memory>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTreeView>
#include <QtTest>

#include "BookWindowWorld.h"
#include "core/Commands.h"
#include "core/DateFormat.h"
#include "core/TextAid.h"
#include "gui/ProgramWindow.h"
#include "trips/BookExport.h"
#include "trips/TfmDokladyJizdy.h"
#include "trips/TfmFiltrJizdy.h"
#include "trips/TfmJizdy.h"
#include "trips/TripBookModels.h"

using namespace Trips;

namespace
{

// Finds a descendant of w of type T by object name, searching recursively; it gives null when no
// such child exists, and callers dereference the result directly.
template <class T> T* in(QObject* w, const char* name)
{
    return w->findChild<T*>(QLatin1String(name));
}

// Each row as "Y2021", "M4" or the record's id.
QStringList shape(const QList<TJizda>& rows)
{
    // Year rows become "Y" plus the year, month rows "M" plus the month, and records their id. For
    // example, a year row of 2021 gives "Y2021". This lets a whole page be compared as one list.
    QStringList out;
    for (const TJizda& r : rows) {
        if (r.kind == TJizda::Kind::Year)
            out << QStringLiteral("Y%1").arg(r.Rok);
        else if (r.kind == TJizda::Kind::Month)
            out << QStringLiteral("M%1").arg(r.Mesic);
        else
            out << QString::number(r.Index);
    }
    return out;
}

// Expected texts are built through Preloz under "Dialogs" rather than written out, so they match
// whatever the window itself shows.
QString dialogs(const char* key)
{
    return Preloz(QStringLiteral("Dialogs"), QString::fromLatin1(key));
}

} // namespace

// Each test slot runs between init and cleanup, which start and stop the one BookWindowWorld that
// initTestCase opens and cleanupTestCase closes.
class TestBookExportPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void describeFilter_data();
    void describeFilter();
    void listPageInViewOrder();
    void collapsedTreeIsReadWholeInItsSort();
    void filteredPageIsDescribed();
    void searchedPageIsDescribedAsCleared();
    void titlesAndFileNames();
    void documentsListShowsItsColumns();
    void excelItemFollowsTheAssociation();
    void failedTreeReadWritesNothing_data();
    void failedTreeReadWritesNothing();

private:
    TfmJizdy& book() { return ProgramWindow<TfmJizdy>(); }
    // The text form of a record id, in the shape that shape() gives records.
    QString id(int value) const { return QString::number(value); }

    BookWindowWorld m_w;
};

void TestBookExportPage::initTestCase()
{
    // When the world cannot be opened, QVERIFY here aborts the whole test case.
    QVERIFY(m_w.open());
}

void TestBookExportPage::init()
{
    // The world is started before the book is shown, so every test reads a freshly started
    // database.
    m_w.start();
    book().showBook();
}

void TestBookExportPage::cleanup()
{
    m_w.stop();
}

void TestBookExportPage::cleanupTestCase()
{
    m_w.close();
}

void TestBookExportPage::describeFilter_data()
{
    QTest::addColumn<FilterControls>("controls");
    QTest::addColumn<QString>("period");
    QTest::addColumn<QString>("criteria");

    // The period label with its ": " separator. "undefined" is what a filter without dates
    // produces.
    const QString period = Preloz("Other", "Period") + QStringLiteral(": ");
    const QString undefined = period + Preloz("Other", "Undefined");
    // Every criterion is its caption, a space, its text and "; ". For example, part("dlgRBETo",
    // "Praha") gives the caption followed by " Praha; ".
    const auto part = [](const char* key, const QString& text) {
        return dialogs(key) + QLatin1Char(' ') + text + QStringLiteral("; ");
    };

    // Default controls give only the undefined period and empty criteria.
    QTest::newRow("nothing set") << FilterControls{} << undefined << QString();

    FilterControls dated;
    dated.filter.byDate = true;
    dated.filter.from = QDate(2021, 4, 1);
    dated.filter.to = QDate(2021, 4, 30);
    // A date filter writes both short dates joined by " - ", and adds no criteria.
    QTest::newRow("dates") << dated
                           << period + DateFormat::FormatShortDate(dated.filter.from) +
                                  QStringLiteral(" - ") + DateFormat::FormatShortDate(dated.filter.to)
                           << QString();

    FilterControls all;
    all.filter.odkud = QStringLiteral(" Brno ");
    all.filter.pres = QStringLiteral("u Brno");
    all.filter.kam = QStringLiteral("Praha");
    all.filter.ucel = QStringLiteral("O'Neil");
    all.filter.category = 2;
    // The category is described by categoryText, not by its number 2.
    all.categoryText = QStringLiteral("Business");
    all.filter.poznamka = QStringLiteral("50%");
    all.ridic = QStringLiteral("Jan Novak");
    all.zakaznik = QStringLiteral("Eva Mala");
    // The criteria follow a fixed order: from, over, to, purpose, category, note, driver,
    // customer. Each text is kept as typed, including the spaces around " Brno ".
    QTest::newRow("every condition in order, texts as typed")
        << all << undefined
        << part("dlgRBEFrom", all.filter.odkud) + part("dlgRBEOver", all.filter.pres) +
               part("dlgRBETo", all.filter.kam) + part("dlgRBEPurpose", all.filter.ucel) +
               part("dlgRBETripCtg", all.categoryText) + part("dlgRBENote", all.filter.poznamka) +
               part("dlgRBEDriver", all.ridic) + part("dlgRBECustomer", all.zakaznik);

    // Blank places, purpose and note and the "all" category set nothing; a driver or customer
    // edit of blanks does.
    FilterControls blanks;
    blanks.filter.odkud = blanks.filter.pres = blanks.filter.kam = blanks.filter.ucel =
        blanks.filter.poznamka = QStringLiteral("  ");
    blanks.filter.category = 0;
    blanks.categoryText = QStringLiteral("All");
    blanks.ridic = QStringLiteral(" ");
    blanks.zakaznik = QStringLiteral(" ");
    QTest::newRow("blanks") << blanks << undefined
                            << part("dlgRBEDriver", QStringLiteral(" ")) +
                                   part("dlgRBECustomer", QStringLiteral(" "));
}

void TestBookExportPage::describeFilter()
{
    QFETCH(FilterControls, controls);
    // QTEST compares each part of the description with the data column of the same name.
    const FilterDescription d = DescribeFilter(controls);
    QTEST(d.period, "period");
    QTEST(d.criteria, "criteria");
}

void TestBookExportPage::listPageInViewOrder()
{
    // Sorted by the user: from ascending.
    book().VSTS()->sortByColumn(ColFrom, Qt::AscendingOrder);
    const BookExportPage page = book().exportPage().value();
    QCOMPARE(page.page, BookPage::List);
    QCOMPARE(page.kind, RecordKind::Trip);
    QStringList expected;
    // The expected ids are read from the list model after the sort, so this checks that the page
    // keeps the model's order rather than the database order.
    for (const TJizda& row : book().listModel()->rows())
        expected << id(row.Index);
    QCOMPARE(shape(page.rows), expected);
    QCOMPARE(page.rows.first().Odkud, QStringLiteral("Brno"));
    QCOMPARE(page.rows.last().Odkud, QStringLiteral("Zbraslav"));
    // Vehicle A has five trips in the fixture.
    QCOMPARE(page.recordCount(), 5);
    QVERIFY(!page.pageFiltered);
    QVERIFY(!page.allVehicles);
    QCOMPARE(page.vehicle, QStringLiteral("A"));
}

void TestBookExportPage::collapsedTreeIsReadWholeInItsSort()
{
    // Index 1 of PageControl1 is the tree page, as the page kind below confirms.
    in<QTabWidget>(&book(), "PageControl1")->setCurrentIndex(1);
    // The user sorts a month's trips by note: apr ("50%") before cross ("a_b"), which the
    // arrival odometer alone puts first.
    book().VST()->sortByColumn(ColNote, Qt::AscendingOrder);
    // Precondition: the first year starts collapsed, so the read must reach rows the view has not
    // expanded.
    QVERIFY(!book().VST()->isExpanded(book().treeModel()->index(0, 0)));
    const BookExportPage page = book().exportPage().value();
    QCOMPARE(page.page, BookPage::Tree);
    const QStringList rows = shape(page.rows);
    // Years and months run newest first. Within April, the note sort puts apr before cross.
    QCOMPARE(rows, (QStringList{QStringLiteral("Y2022"), QStringLiteral("M1"), id(m_w.f.janTrip),
                                QStringLiteral("Y2021"), QStringLiteral("M12"), id(m_w.f.newYear),
                                QStringLiteral("M4"), id(m_w.f.apr), id(m_w.f.cross), QStringLiteral("M3"),
                                id(m_w.f.mar)}));
    // Eleven rows but five records: recordCount counts trips only, not year or month rows.
    QCOMPARE(page.recordCount(), 5);
    // The 2022 year row counts its one record, janTrip.
    QCOMPARE(page.rows.at(0).Polozek, 1);
    // Left expanded.
    QVERIFY(book().VST()->isExpanded(book().treeModel()->index(0, 0)));
}

void TestBookExportPage::filteredPageIsDescribed()
{
    // Types "Brno" into the dialog's origin and accepts it, so btFiltrClick applies the filter.
    m_w.dialogs->answer([](QDialog* d) {
        in<QComboBox>(d, "cboOdkud")->setEditText(QStringLiteral("Brno"));
        return int(QDialog::Accepted);
    });
    book().btFiltrClick();
    BookExportPage page = book().exportPage().value();
    QVERIFY(page.pageFiltered);
    QVERIFY(page.eitherFiltered);
    QCOMPARE(page.filter.period,
             Preloz("Other", "Period") + QStringLiteral(": ") + Preloz("Other", "Undefined"));
    QCOMPARE(page.filter.criteria, dialogs("dlgRBEFrom") + QStringLiteral(" Brno; "));
    // Of the list's trips, only janTrip and apr start in Brno.
    QCOMPARE(shape(page.rows), (QStringList{id(m_w.f.janTrip), id(m_w.f.apr)}));

    // The tree on top is not the filtered page: no description, the heading still knows.
    in<QTabWidget>(&book(), "PageControl1")->setCurrentIndex(1);
    page = book().exportPage().value();
    QVERIFY(!page.pageFiltered);
    // eitherFiltered still reports the list's filter while the tree is on top.
    QVERIFY(page.eitherFiltered);
    QVERIFY(page.filter.period.isEmpty());
    QVERIFY(page.filter.criteria.isEmpty());
}

void TestBookExportPage::searchedPageIsDescribedAsCleared()
{
    // A search marks the page filtered but describes it with no criteria and an undefined period.
    // Only newYear matches "Ostrava".
    in<QLineEdit>(&book(), "ledHledat")->setText(QStringLiteral("Ostrava"));
    book().btHledatClick();
    const BookExportPage page = book().exportPage().value();
    QVERIFY(page.pageFiltered);
    QCOMPARE(page.filter.period,
             Preloz("Other", "Period") + QStringLiteral(": ") + Preloz("Other", "Undefined"));
    QCOMPARE(page.filter.criteria, QString());
    QCOMPARE(shape(page.rows), QStringList{id(m_w.f.newYear)});
}

void TestBookExportPage::titlesAndFileNames()
{
    // A fixed clock makes the stamp in the file names "14-12-2026 09-05-07".
    setNow(QDateTime(QDate(2026, 12, 14), QTime(9, 5, 7)));

    BookExportPage page;
    page.vehicle = QStringLiteral("Octavia [1AB 2345]");
    QCOMPARE(BookTitle(page), dialogs("TripsFor") + QStringLiteral(" Octavia [1AB 2345]"));
    QCOMPARE(ExportFileName(BookExportName(page, QStringLiteral("csv"), false)),
             dialogs("TripsFor") + QStringLiteral(" Octavia [1AB 2345] (14-12-2026 09-05-07).csv"));
    // With the flag set to true, square brackets in the vehicle become parentheses: "[1AB 2345]"
    // becomes "(1AB 2345)".
    QCOMPARE(ExportFileName(BookExportName(page, QStringLiteral("xlsx"), true)),
             dialogs("TripsFor") + QStringLiteral(" Octavia (1AB 2345) (14-12-2026 09-05-07).xlsx"));
    // For all vehicles, the title is TripsAllVehicles alone and the vehicle text is dropped.
    page.allVehicles = true;
    page.vehicle = QStringLiteral("All vehicles");
    QCOMPARE(BookTitle(page), dialogs("TripsAllVehicles"));
    QCOMPARE(ExportFileName(BookExportName(page, QStringLiteral("htm"), false)),
             dialogs("TripsAllVehicles") + QStringLiteral(" (14-12-2026 09-05-07).htm"));

    // Index 0 of cboAuto selects all vehicles, which gives six records instead of A's five.
    in<QComboBox>(&book(), "cboAuto")->setCurrentIndex(0);
    const BookExportPage all = book().exportPage().value();
    QVERIFY(all.allVehicles);
    QCOMPARE(all.recordCount(), 6);
}

void TestBookExportPage::documentsListShowsItsColumns()
{
    auto* documents = new TfmDokladyJizdy;
    // The window is put into its slot so ProgramWindow lookups find it.
    ProgramWindowSlot<TfmDokladyJizdy>() = documents;
    documents->FormShow();
    QVERIFY(!documents->bothPagesEmpty());
    QHeaderView* header = documents->lvDokladyJizdy()->header();
    // Moves the note column to the first visual position. shownColumns follows the header's visual
    // order, so it starts with the note.
    header->moveSection(header->visualIndex(ColNote), 0);
    const BookExportPage page = documents->exportPage().value();
    QCOMPARE(page.kind, RecordKind::Document);
    QCOMPARE(page.shownColumns.first(), int(ColNote));
    QVERIFY(!page.shownColumns.contains(int(ColVehicle))); // one vehicle: hidden
    // Every column except the vehicle column.
    QCOMPARE(page.shownColumns.size(), int(ColumnCount) - 1);
    QCOMPARE(page.recordCount(), 4);
    QCOMPARE(documents->AutoJmeno(), QStringLiteral("A"));
}

void TestBookExportPage::excelItemFollowsTheAssociation()
{
    QMenu* menu = book().exportMenu();
    QStringList names;
    for (QAction* action : menu->actions())
        names << action->objectName();
    // The menu order is fixed: Excel at index 0 and PDF at index 3, as the loop below relies on.
    QCOMPARE(names, (QStringList{QStringLiteral("Excel1"), QStringLiteral("CSV1"), QStringLiteral("HTML1"),
                                 QStringLiteral("PDF1")}));
    // The Excel item is enabled only when the spreadsheet type has an associated program. PDF
    // stays enabled either way.
    for (const bool registered : {false, true}) {
        setAssociatedPrograms(registered ? QStringList{kSpreadsheetType} : QStringList{});
        book().PopupMenu2Popup();
        QCOMPARE(menu->actions().at(0)->isEnabled(), registered);
        QVERIFY(menu->actions().at(3)->isEnabled());
    }
}

// The tree on top cannot be read whole: the read's failure is told once and the print or export
// ends there, with no file, no preview and nothing opened.
void TestBookExportPage::failedTreeReadWritesNothing_data()
{
    QTest::addColumn<bool>("documents");
    QTest::addColumn<QString>("command");
    // Only the trip book gets PDF and print rows. The documents are tried with CSV, HTML and
    // Excel.
    for (const char* command : {"CSV1", "HTML1", "Excel1", "PDF1", "btTisk"})
        QTest::newRow(command) << false << QString::fromLatin1(command);
    for (const char* command : {"CSV1", "HTML1", "Excel1"})
        QTest::newRow(qPrintable(QStringLiteral("documents ") + QLatin1String(command)))
            << true << QString::fromLatin1(command);
}

void TestBookExportPage::failedTreeReadWritesNothing()
{
    QFETCH(bool, documents);
    QFETCH(QString, command);
    // The spreadsheet association keeps the Excel command enabled, so it gets as far as reading
    // the tree.
    setAssociatedPrograms({kSpreadsheetType});
    QWidget* window = &book();
    if (documents) {
        auto* d = new TfmDokladyJizdy;
        ProgramWindowSlot<TfmDokladyJizdy>() = d;
        d->FormShow();
        window = d;
    }
    in<QTabWidget>(window, "PageControl1")->setCurrentIndex(1);
    const QString table = documents ? QStringLiteral("doklady_jizdy") : QStringLiteral("jizdy");
    // Renaming the origin column makes the tree read fail.
    Exec(Database::main(), QStringLiteral("ALTER TABLE %1 ALTER COLUMN odkud TO odkud_gone").arg(table));
    if (command == QLatin1String("btTisk"))
        in<QAbstractButton>(window, "btTisk")->click();
    else
        in<QMenu>(window, "PopupMenu2")->findChild<QAction*>(command)->trigger();
    // The column is restored before any check, because a failing QCOMPARE returns at once and
    // would leave the table broken for later tests.
    Exec(Database::main(), QStringLiteral("ALTER TABLE %1 ALTER COLUMN odkud_gone TO odkud").arg(table));

    // Exactly one message, starting with CantObtainData. QVERIFY2 prints its text when it does not
    // match.
    QCOMPARE(m_w.dialogs->shown.size(), 1);
    QVERIFY2(m_w.dialogs->shown.first().text.startsWith(Preloz("Dialogs", "CantObtainData")),
             qPrintable(m_w.dialogs->shown.first().text));
    QCOMPARE(m_w.desktop->openedUrls, QList<QUrl>());
    // The export folder must hold no files at all.
    QCOMPARE(QDir(m_w.env->dataFolder() + QStringLiteral("export")).entryList(QDir::Files), QStringList());
}

// QTEST_MAIN creates the application and runs the slots. The moc include is needed because the
// Q_OBJECT class lives in this source file.
QTEST_MAIN(TestBookExportPage)
#include "test_book_export_page.moc"
