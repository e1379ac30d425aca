// Every window and dialog of the trip book and the trip documents shows its texts whole, in
// English and in Czech, as it opens and at its minimum size: opened the way the program opens
// them, over trips and documents with the widest values a user meets (long Czech place names,
// odometers in millions, departures at 23:58 at the end of the year), so that lists and combo
// boxes hold those values.

#include <functional>
#include <memory>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QtTest>

#include "BookRecordFixture.h"
#include "TestSupport.h"
#include "WindowFit.h"
#include "core/AppContext.h"
#include "core/Commands.h"
#include "gui/ProgramWindow.h"
#include "trips/BookCommands.h"
#include "trips/TfmDokladyJizdy.h"
#include "trips/TfmFiltrJizdy.h"
#include "trips/TfmJizdy.h"
#include "trips/TfmJizdyDokladyEdit.h"
#include "trips/TfmJizdyEdit.h"
#include "trips/TfmNaklady.h"
#include "trips/TfmVyberZakaznika.h"

using namespace Trips;

namespace
{

// What the fixture wrote: the vehicle, two trips and two documents to edit.
struct FitRows {
    // Record id of the vehicle returned by the fixture; initTestCase fails at once if it comes
    // back as zero, so every case can rely on a real vehicle.
    int vehicle = 0;
    QList<int> trips;
    QList<int> documents;
};

// One function-local static shared by initTestCase, which fills it, and the case lambdas, which
// read it later, so the ids outlive each data row.
FitRows& fitRows()
{
    static FitRows rows;
    return rows;
}

// The book shown for the main window's vehicle, with the tree page on top and read whole.
TfmJizdy& tripBook(bool tree)
{
    // The book is shown for the main window's vehicle before anything else. Page 1 of its tab
    // widget is the tree, and expanding the whole tree lays out every node, so the check also
    // measures the deepest rows.
    TfmJizdy& book = ProgramWindow<TfmJizdy>();
    book.showBook();
    if (tree) {
        auto* pages = book.findChild<QTabWidget*>();
        pages->setCurrentIndex(1);
        book.expandWholeTree();
    }
    return book;
}

// The documents window shown by its command; `work` runs in it while it is open.
void inDocuments(ScriptedDialogs& dialogs, const std::function<void(TfmDokladyJizdy&)>& work)
{
    // The answer is registered before the menu command runs, so `work` gets the documents window
    // while it is open. Returning Rejected as the dialog's result closes it without accepting
    // anything.
    dialogs.answer([work](QDialog* dialog) {
        work(*qobject_cast<TfmDokladyJizdy*>(dialog));
        return int(QDialog::Rejected);
    });
    mmDokladyJizdClick();
}

// Builds a request that opens an existing record in Edit mode for the given vehicle, so the editor
// loads the fixture's wide values instead of empty fields.
EditorRequest editRequest(int id, int vehicle)
{
    EditorRequest request;
    request.mode = EditMode::Edit;
    request.recordId = id;
    request.vehicleId = vehicle;
    return request;
}

const QList<FitWindow>& windowCases()
{
    // Each case pairs a row name with a lambda that opens one window the way the program does and
    // passes it to `check`. The list is built once and shared by the data function and the test
    // function, so row names and openers stay matched.
    static const QList<FitWindow> cases{
        {"trip book", [](ScriptedDialogs&, const WindowCheck& check) { check(&tripBook(false)); }},
        {"trip book tree", [](ScriptedDialogs&, const WindowCheck& check) { check(&tripBook(true)); }},
        {"trip filter",
         [](ScriptedDialogs& dialogs, const WindowCheck& check) {
             TfmJizdy& book = tripBook(false);
             // The check is registered before the button is clicked, so it runs on the filter
             // dialog as soon as it appears.
             CheckWhenShown(dialogs, check);
             book.btFiltrClick();
         }},
        {"trip editor",
         [](ScriptedDialogs& dialogs, const WindowCheck& check) {
             CheckWhenShown(dialogs, check);
             OpenEditor(TripEditor(), RecordKind::Trip,
                        editRequest(fitRows().trips.first(), fitRows().vehicle));
         }},
        {"trip editor with the estimate",
         [](ScriptedDialogs& dialogs, const WindowCheck& check) {
             // The expand button is clicked only while estimateOpen() is false, so the check
             // always sees the editor with the estimate part shown.
             dialogs.answer([check](QDialog* dialog) {
                 auto* editor = qobject_cast<TfmJizdyEdit*>(dialog);
                 if (!editor->estimateOpen())
                     editor->findChild<QPushButton*>(QStringLiteral("btRozbalit"))->click();
                 check(editor);
                 return int(QDialog::Rejected);
             });
             OpenEditor(TripEditor(), RecordKind::Trip,
                        editRequest(fitRows().trips.first(), fitRows().vehicle));
         }},
        {"trip multiple edit",
         [](ScriptedDialogs& dialogs, const WindowCheck& check) {
             CheckWhenShown(dialogs, check);
             // Both trips are edited together, and the empty callback does nothing after the edit.
             RunMultiEdit(TripEditor(), RecordKind::Trip, fitRows().trips, [] {});
         }},
        {"customer choice",
         [](ScriptedDialogs& dialogs, const WindowCheck& check) {
             CheckWhenShown(dialogs, check);
             // The chosen id and name are not read afterwards; only the dialog shown by
             // ChooseCustomer is checked.
             int id = 0;
             QString name;
             ChooseCustomer(&id, &name);
         }},
        {"trip costs",
         [](ScriptedDialogs& dialogs, const WindowCheck& check) {
             dialogs.answer([check](QDialog* dialog) {
                 // Helpers that look up the dialog's line edits and combo boxes by object name.
                 const auto field = [dialog](const char* name) {
                     return dialog->findChild<QLineEdit*>(QLatin1String(name));
                 };
                 const auto place = [dialog](const char* name) {
                     return dialog->findChild<QComboBox*>(QLatin1String(name));
                 };
                 // Wide numbers and long Czech place names are entered, and btVypocitat is clicked
                 // before the check, so the computed results are on screen when the check measures
                 // the dialog.
                 field("ledVzdalenost")->setText(QStringLiteral("1234"));
                 field("ledJizdy")->setText(QStringLiteral("999"));
                 field("ledCestujici")->setText(QStringLiteral("3"));
                 field("ledDalsiNaklady")->setText(QStringLiteral("12345"));
                 place("cboOdkud")->setEditText(QStringLiteral("Frýdek-Místek"));
                 place("cboPres")->setEditText(QStringLiteral("Havlíčkův Brod"));
                 place("cboKam")->setEditText(QStringLiteral("České Budějovice"));
                 dialog->findChild<QPushButton*>(QStringLiteral("btVypocitat"))->click();
                 check(dialog);
                 return int(QDialog::Rejected);
             });
             mmNakladyNaCestuClick();
         }},
        {"trip documents",
         [](ScriptedDialogs& dialogs, const WindowCheck& check) {
             inDocuments(dialogs, [&](TfmDokladyJizdy& w) { check(&w); });
         }},
        {"trip documents tree",
         [](ScriptedDialogs& dialogs, const WindowCheck& check) {
             inDocuments(dialogs, [&](TfmDokladyJizdy& w) {
                 // Page 1 is the tree, as in the trip book, and it is expanded whole before the
                 // check.
                 w.findChild<QTabWidget*>()->setCurrentIndex(1);
                 w.expandWholeTree();
                 check(&w);
             });
         }},
        {"document filter",
         [](ScriptedDialogs& dialogs, const WindowCheck& check) {
             inDocuments(dialogs, [&](TfmDokladyJizdy& w) {
                 // The filter opens from inside the documents window, so its check is registered
                 // inside `work`, while that window is still open.
                 CheckWhenShown(dialogs, check);
                 w.btFiltrClick();
             });
         }},
        {"document editor",
         [](ScriptedDialogs& dialogs, const WindowCheck& check) {
             CheckWhenShown(dialogs, check);
             OpenEditor(DocumentEditor(), RecordKind::Document,
                        editRequest(fitRows().documents.first(), fitRows().vehicle));
         }},
        {"document multiple edit",
         [](ScriptedDialogs& dialogs, const WindowCheck& check) {
             CheckWhenShown(dialogs, check);
             RunMultiEdit(DocumentEditor(), RecordKind::Document, fitRows().documents, [] {});
         }},
    };
    return cases;
}

// Lists and text boxes that scroll sideways although the window shows them at its own size: a
// summary or a list that should read whole.
QStringList scrollingSideways(QWidget* window)
{
    QStringList problems;
    // A list counts only if it is visible within the window. A horizontal scroll bar maximum above
    // 0 means the content is wider than the list's viewport; for example, a maximum of 40 reports
    // "name: scrolls sideways by 40 px".
    for (auto* list : window->findChildren<QListWidget*>())
        if (list->isVisibleTo(window) && list->horizontalScrollBar()->maximum() > 0)
            problems << QStringLiteral("%1: scrolls sideways by %2 px")
                            .arg(list->objectName())
                            .arg(list->horizontalScrollBar()->maximum());
    return problems;
}

} // namespace

class TestTripsWindowsFit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void textsWhole_data();
    void textsWhole();

private:
    // The environment holds the data folder and settings, and the fake main window supplies the
    // vehicle text and status that the windows read.
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<FakeMainWindow> m_main;
};

void TestTripsWindowsFit::initTestCase()
{
    m_env = std::make_unique<TestEnvironment>();
    m_main = std::make_unique<FakeMainWindow>();
    fitRows().vehicle = Fixture::OpenEditorWorld(m_env->dataFolder(), *m_main);
    QVERIFY(fitRows().vehicle);
    // The clock is fixed at the same late hour near the end of the year as the trips, so dates and
    // times shown relative to "now" take their widest form.
    setNow(QDateTime(QDate(2026, 12, 28), QTime(23, 58)));
    m_env->settings().WriteString(QStringLiteral("lokalizace"), QStringLiteral("Mena"), QStringLiteral("Kč"));
    // The vehicle gets a long name and plate, and the main window shows the matching text, so
    // window captions and labels carry it.
    Exec(Database::main(), QStringLiteral("UPDATE auta SET nazev = ?, spz = ? WHERE id = ?"),
         {QStringLiteral("Škoda Octavia Combi"), QStringLiteral("1AB 2345"), fitRows().vehicle});
    m_main->vehicleText = QStringLiteral("Škoda Octavia Combi [1AB 2345]");
    const int driver = Fixture::AddDriver(QStringLiteral("Jaroslava"), QStringLiteral("Nováková-Dvořáková"));
    const int customer =
        Fixture::AddContact(QStringLiteral("Bohumil"), QStringLiteral("Střelecký z Chocerad"));
    const QString from = QStringLiteral("Frýdek-Místek, Náměstí Svobody 1234/56");
    const QString over = QStringLiteral("Havlíčkův Brod, Dolní náměstí");
    const QString to = QStringLiteral("České Budějovice, Lannova třída");
    const QString purpose = QStringLiteral("Jednání o pojištění odpovědnosti s obchodním partnerem");
    const QDateTime late(QDate(2026, 12, 28), QTime(23, 58));
    // The arrival is 25 h 1 min after 23:58 on 28 December, which is 00:59 on 30 December, so the
    // trip spans two date changes. The million-range numbers make their columns and fields as wide
    // as the data a user meets.
    Fixture::Trip business{late, 1234567, 1235000, late.addSecs(3600 * 25 + 60), from, to, over};
    business.driver = driver;
    business.customer = customer;
    business.purpose = purpose;
    business.type = 1;
    business.note = purpose;
    fitRows().trips << Fixture::AddTrip(fitRows().vehicle, business);
    Fixture::Trip private_{
        QDateTime(QDate(2026, 11, 25), QTime(23, 58)), 1100000, 1234567, {}, to, from, over};
    private_.driver = driver;
    fitRows().trips << Fixture::AddTrip(fitRows().vehicle, private_);
    Fixture::Document document{late, 1234567, 1235000, 1234567, from, to, over};
    document.driver = driver;
    document.purpose = purpose;
    document.note = purpose;
    fitRows().documents << Fixture::AddDocument(fitRows().vehicle, document);
    // The second document reuses every other field of the first and changes only the issue time
    // and the number, so there are two distinct documents for the multiple edit.
    document.issued = QDateTime(QDate(2026, 11, 30), QTime(22, 58));
    document.number = 1234568;
    fitRows().documents << Fixture::AddDocument(fitRows().vehicle, document);
    m_main->status.quickConsumption = 12.34;
}

void TestTripsWindowsFit::cleanup()
{
    // Each row deletes every program window it may have opened, so the next row starts with fresh
    // windows. Where a pointer is null, delete does nothing.
    delete ExistingProgramWindow<TfmJizdy>();
    delete ExistingProgramWindow<TfmFiltrJizdy>();
    delete ExistingProgramWindow<TfmDokladyJizdy>();
    delete ExistingProgramWindow<TfmFiltrDokladyJizdy>();
    delete ExistingProgramWindow<TfmJizdyEdit>();
    delete ExistingProgramWindow<TfmJizdyDokladyEdit>();
    delete ExistingProgramWindow<TfmNaklady>();
    delete ExistingProgramWindow<TfmVyberZakaznika>();
    Commands::clearForTesting();
}

void TestTripsWindowsFit::cleanupTestCase()
{
    // Teardown runs in a set order: the database closes first, then the main window goes, and the
    // environment that holds the data folder goes last.
    Database::main().close();
    m_main.reset();
    m_env.reset();
    // The default locale is reset to C, so no language chosen during the rows stays in force after
    // the test.
    QLocale::setDefault(QLocale::c());
}

void TestTripsWindowsFit::textsWhole_data()
{
    // Each window case becomes one data row, named after the case.
    AddWindowFitRows(windowCases());
}

void TestTripsWindowsFit::textsWhole()
{
    // VerifyWindowFitRow runs the current row's case and adds scrollingSideways as an extra check
    // on each window it receives.
    VerifyWindowFitRow(*m_env, windowCases(), scrollingSideways);
}

QTEST_MAIN(TestTripsWindowsFit)
#include "test_trips_windows_fit.moc"
