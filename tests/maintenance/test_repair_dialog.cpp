// The repair and first-aid kit dialog offscreen, with the expenditures window in choose mode
// scripted: the price of the links, Connect in list order, copy mode, Disconnect committed at
// once, what New carries over, the expiry refusal, failures that keep the dialog open with its
// input; and the maintenance window's export of a repair's documents into a folder.

#include <memory>

#include <QAction>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include "MaintenanceFixtures.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "finance/TfmVydaje.h"
#include "gui/MessageBoxes.h"
#include "gui/SortableList.h"
#include "maintenance/TfmOprLekEdit.h"
#include "maintenance/TfmUdrzba.h"

using namespace Maintenance;
using namespace Mnt;

namespace
{

// Drives the repair and first-aid kit edit dialog and the maintenance window offscreen, answering
// every modal window they open from a ScriptedDialogs queue, first in first out. ExpenditureChoice
// stands in for the user in the expenditures window: it selects the wanted ids, chooses or closes,
// and records how the window was opened. One dialog and one maintenance window are built in
// initTestCase and reused by every case, so each case must prepare the dialog again and cleanup
// hides it and lifts any write refusal. init clears the records and fixes the clock, locale,
// currency and delete confirmation that the expected texts and dates depend on.
template <typename T> T* child(QObject& parent, const char* name)
{
    // Searches the whole child tree by object name; a missing widget aborts the entire test run
    // with "no <name>" rather than failing only the current case.
    T* found = parent.findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no %s", name);
    return found;
}

QString labelText(QWidget& dialog, const char* name)
{
    return child<QLabel>(dialog, name)->text();
}

// Five null values, compared whole against StoredLinks: a repair with no linked expenditure reads
// back as exactly this list, and the connect cases overwrite its first slots in order.
const QVariantList kNoLinks(5);

// A scripted answer that works the shown dialog and leaves it with the result it has then.
std::function<int(QDialog*)> working(const std::function<void(QDialog*)>& work)
{
    // Returns the dialog's result as the work left it: a click on btCancel gives Rejected, and a
    // dialog that nothing closed gives its current result.
    return [work](QDialog* d) {
        work(d);
        return d->result();
    };
}

// Makes the engine refuse a write of opravy ("INSERT", "UPDATE"); AllowWrites() allows it again.
void RefuseRepairs(const QString& event)
{
    RefuseWritesOf(QStringLiteral("opravy"), event);
}

QString price(const QString& amount)
{
    // For example, price("400.00 CZK") gives the translated "Price" caption, then ": 400.00 CZK";
    // loading an edit shows this form, while a fresh choice shows the bare sum.
    return Preloz("Other", "Price") + QStringLiteral(": ") + amount;
}

// The expenditures window's answer: records how it was opened, selects the expenditures (from
// the last to the first) and chooses them, or closes it without a choice when there are none.
struct ExpenditureChoice {
    // Expenditure ids to select; an id missing from the list is skipped without error.
    QList<int> ids;
    QList<int> inListOrder; // as the window saw them selected
    bool shown = false;
    // Set when Import is hidden, which the connect path does and the copy path does not.
    bool importHidden = false;

    // Works the shown expenditures window, which must be a TfmVydaje, since the cast is unchecked.
    int answer(QDialog* d)
    {
        auto* w = static_cast<TfmVydaje*>(d);
        // A visible Choose button means the window was opened to choose expenditures, not just to
        // browse them.
        shown = !w->btZvolit->isHidden();
        importHidden = w->btImport->isHidden();
        // Selects in reverse order of ids and matches on IdRole in column 0, so inListOrder shows
        // the order the window reports, not the order the test asked for.
        for (int i = int(ids.size()) - 1; i >= 0; --i)
            for (int row = 0; row < w->lvVydaje->model()->rowCount(); ++row)
                if (w->lvVydaje->model()->index(row, 0).data(SortableList::IdRole).toInt() == ids.at(i))
                    w->lvVydaje->selectionModel()->select(w->lvVydaje->model()->index(row, 0),
                                                          QItemSelectionModel::Select |
                                                              QItemSelectionModel::Rows);
        inListOrder = w->selectedIds();
        (ids.isEmpty() ? w->btZavrit : w->btZvolit)->click();
        return w->result();
    }
};

} // namespace

class TestRepairDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void editShowsSumAndDisconnectSticks();
    void connect_data();
    void connect();
    void copyModeLinksNothing();
    void useDataThenConnectLinks();
    void newCarriesNothingFromAnEdit();
    void linkedAtZeroPrice();
    void firstAid_data();
    void firstAid();
    void failuresKeepInput();
    void failedEditAndFirstAidSavesKeepInput();
    void exportDocuments();
    void exportReadFailure();

private:
    // Triggers the named QAction of the shared dialog, exactly as its menu item would.
    void trigger(const char* action) { child<QAction>(*m_dialog, action)->trigger(); }
    // A new repair, shown.
    void newRepair();
    // Runs the dialog's item with the expenditures window answering by choosing `ids`.
    ExpenditureChoice choose(ScriptedDialogs& dialogs, const char* item, const QList<int>& ids);

    std::unique_ptr<World> m_world;
    // Shared by every case; prepare() must be called before each use because earlier cases leave
    // their state in it.
    std::unique_ptr<TfmOprLekEdit> m_dialog;
    std::unique_ptr<TfmUdrzba> m_window;
    int m_car = 0;
};

void TestRepairDialog::initTestCase()
{
    // A world with one vehicle; m_car is its id and owns every record the cases add.
    m_world = std::make_unique<World>(1);
    m_car = m_world->vehicles.first();
    m_dialog = std::make_unique<TfmOprLekEdit>();
    m_window = std::make_unique<TfmUdrzba>();
    CreateRefusal();
}

void TestRepairDialog::cleanupTestCase()
{
    // The widgets are destroyed before m_world, while the world they were built in still exists.
    m_dialog.reset();
    m_window.reset();
    m_world.reset();
}

void TestRepairDialog::init()
{
    ClearRecords();
    // New records default to this date (2024-06-01), and the first-aid expiry cases count
    // yesterday and today from it.
    setNow(QDateTime(QDate(2024, 6, 1), QTime(10, 0)));
    // UK English groups thousands with a comma, so 1234.56 shows as "1,234.56".
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    QVERIFY(Settings::Mena.write(QStringLiteral("CZK")));
    // With confirmation on, deleting a repair asks a question, which the cases answer with
    // ResultYes.
    QVERIFY(Settings::PotvrzovatSmazani.write(true));
}

void TestRepairDialog::cleanup()
{
    // Hides the dialog and lifts the refusal even when a case failed halfway, so the next case
    // starts shown-free and writable.
    m_dialog->hide();
    AllowWrites();
    QLocale::setDefault(QLocale::system());
}

void TestRepairDialog::newRepair()
{
    QVERIFY(m_dialog->prepare(Category::Opravy, EditMode::New, 0));
    m_dialog->show();
}

ExpenditureChoice TestRepairDialog::choose(ScriptedDialogs& dialogs, const char* item, const QList<int>& ids)
{
    // The answer is queued before the trigger because the expenditures window is modal and shown
    // during it; the lambda's reference to the local choice is used only before choose returns.
    ExpenditureChoice choice;
    choice.ids = ids;
    dialogs.answer([&choice](QDialog* d) { return choice.answer(d); });
    trigger(item);
    return choice;
}

void TestRepairDialog::editShowsSumAndDisconnectSticks()
{
    // 100.00 + 250.50 + 49.50 gives the 400.00 that the list and the price label must show.
    const int repair = AddRepair(m_car, QDate(2024, 1, 1), QStringLiteral("Brakes"),
                                 {AddPriced(m_car, "100.00", "pads", QDate(2024, 1, 1)),
                                  AddPriced(m_car, "250.50", "discs", QDate(2024, 1, 1)),
                                  AddPriced(m_car, "49.50", "work", QDate(2024, 1, 1))});
    ScriptedDialogs dialogs;
    // Answers are taken in order: this one for the maintenance window shown at the end, the next
    // for the edit dialog that btUpravit opens, then the error message, then the deletion
    // question.
    dialogs.answer(working([&](QDialog* d) {
        TfmUdrzba& w = *qobject_cast<TfmUdrzba*>(d);
        child<QToolButton>(w, "btOpravy")->click();
        auto* list = child<QTreeWidget>(w, "lvSeznamUdr");
        QCOMPARE(list->topLevelItem(0)->text(2), QStringLiteral("400.00"));
        list->setCurrentItem(list->topLevelItem(0));
        child<QPushButton>(w, "btUpravit")->click();
        // Disconnect and Cancel: the links are gone all the same.
        QCOMPARE(list->topLevelItem(0)->text(2), QStringLiteral("0.00"));
        // Now the repair can be deleted.
        list->setCurrentItem(list->topLevelItem(0));
        child<QPushButton>(w, "btSmazat")->click();
        QCOMPARE(list->topLevelItemCount(), 0);
    }));
    dialogs.answer(working([&](QDialog* d) {
        QCOMPARE(labelText(*d, "lblCena"), price("400.00 CZK"));
        QCOMPARE(d->windowTitle(), Preloz("Dialogs", "dlgMntEditRecord"));
        auto* connect = child<QAction>(*d, "PropojitSVydajem");
        QCOMPARE(connect->text(), Preloz("Dialogs", "dlgMntDisconnExpenditure"));
        QVERIFY(!child<QAction>(*d, "NacistZVydaje")->isEnabled());
        // A failed disconnect changes nothing.
        RefuseRepairs(QStringLiteral("UPDATE"));
        connect->trigger();
        QCOMPARE(connect->text(), Preloz("Dialogs", "dlgMntDisconnExpenditure"));
        QCOMPARE(StoredLinks(repair).value(0).isNull(), false);
        AllowWrites();
        // Disconnect writes at once, so the stored links are null here although the dialog is then
        // cancelled.
        connect->trigger();
        QCOMPARE(labelText(*d, "lblCena"), price("-"));
        QCOMPARE(connect->text(), Preloz("Dialogs", "dlgMntConnExpenditure"));
        QVERIFY(child<QAction>(*d, "NacistZVydaje")->isEnabled());
        QCOMPARE(StoredLinks(repair), kNoLinks);
        child<QPushButton>(*d, "btCancel")->click();
    }));
    dialogs.answer(int(QDialog::Accepted)); // the failed disconnect's error
    dialogs.answer(int(ResultYes));         // the deletion question
    m_window->showBrowse();
    QVERIFY(dialogs.anyContains(Preloz("Dialogs", "CantSaveData")));
    // The deletion succeeds only because the links were already removed.
    QCOMPARE(Count("opravy"), 0);
}

void TestRepairDialog::connect_data()
{
    QTest::addColumn<QList<int>>("chosen"); // indexes of the three expenditures; none: Close
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("description");
    // "two" links parts 2 and 0: 250.50 + 100.00 = 350.50; with more than one chosen, the date
    // stays today and the memo stays empty.
    QTest::newRow("two") << QList<int>{2, 0} << ""
                         << "350.50 CZK" << QDate(2024, 6, 1) << "";
    // A single choice copies its date and description into an empty memo.
    QTest::newRow("one, empty memo") << QList<int>{1} << ""
                                     << "1,234.56 CZK" << QDate(2024, 2, 2) << "tyres 'winter'";
    QTest::newRow("one, typed memo") << QList<int>{1} << "mine"
                                     << "1,234.56 CZK" << QDate(2024, 2, 2) << "mine";
    // A memo of only whitespace counts as empty and is replaced by the expenditure's description.
    QTest::newRow("one, blank memo") << QList<int>{1} << " \n\t "
                                     << "1,234.56 CZK" << QDate(2024, 2, 2) << "tyres 'winter'";
    // Closing without a choice leaves the price empty and the date and typed memo as they were.
    QTest::newRow("closed") << QList<int>{} << "mine"
                            << "" << QDate(2024, 6, 1) << "mine";
}

void TestRepairDialog::connect()
{
    QFETCH(QList<int>, chosen);
    QFETCH(QString, typed);
    QFETCH(QString, price);
    QFETCH(QDate, date);
    QFETCH(QString, description);
    const QList<int> parts{AddPriced(m_car, "100.00", "oil", QDate(2024, 1, 1)),
                           AddPriced(m_car, "1234.56", "tyres 'winter'", QDate(2024, 2, 2)),
                           AddPriced(m_car, "250.50", "žárovka", QDate(2024, 3, 3))};
    newRepair();
    child<QPlainTextEdit>(*m_dialog, "moPopis")->setPlainText(typed);
    ScriptedDialogs dialogs;
    QList<int> ids;
    for (int index : chosen)
        ids << parts.at(index);
    const ExpenditureChoice choice = choose(dialogs, "PropojitSVydajem", ids);
    // Connect opens the window in choose mode with Import hidden.
    QVERIFY(choice.shown);
    QVERIFY(choice.importHidden);
    QCOMPARE(dialogs.shown.value(0).caption, Preloz("Dialogs", "ExpendituresFor") + QStringLiteral(" Car 1"));
    // The expenditures window writes the bare sum, without the caption the loading of an edit gives.
    QCOMPARE(labelText(*m_dialog, "lblCena"), price);
    QCOMPARE(child<QDateEdit>(*m_dialog, "dtpDatum")->date(), date);
    QCOMPARE(child<QPlainTextEdit>(*m_dialog, "moPopis")->toPlainText(), description);
    QCOMPARE(child<QAction>(*m_dialog, "PropojitSVydajem")->text(),
             Preloz("Dialogs", chosen.isEmpty() ? "dlgMntConnExpenditure" : "dlgMntDisconnExpenditure"));

    child<QPushButton>(*m_dialog, "btOk")->click();
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    // The newest repair has the highest id.
    const int saved = Scalar(Database::main(), QStringLiteral("SELECT MAX(id) FROM opravy")).toInt();
    // Links fill the slots in the order the window reported its selection; the remaining slots
    // stay null.
    QVariantList expected = kNoLinks;
    for (int i = 0; i < choice.inListOrder.size(); ++i)
        expected[i] = choice.inListOrder.at(i);
    QCOMPARE(StoredLinks(saved), expected);
    // The list's order is the window's own, so only membership is checked here.
    if (chosen.size() == 2)
        QVERIFY(choice.inListOrder.contains(parts.at(2)) && choice.inListOrder.contains(parts.at(0)));
}

void TestRepairDialog::copyModeLinksNothing()
{
    const int part = AddPriced(m_car, "80.00", "filter", QDate(2024, 4, 4));
    newRepair();
    ScriptedDialogs dialogs;
    // Use data copies date, memo and price from the chosen expenditure but links nothing.
    const ExpenditureChoice choice = choose(dialogs, "NacistZVydaje", {part});
    QVERIFY(choice.shown);
    QVERIFY(!choice.importHidden); // the copy path leaves Import as it is
    QCOMPARE(child<QDateEdit>(*m_dialog, "dtpDatum")->date(), QDate(2024, 4, 4));
    QCOMPARE(child<QPlainTextEdit>(*m_dialog, "moPopis")->toPlainText(), QStringLiteral("filter"));
    QCOMPARE(labelText(*m_dialog, "lblCena"), QStringLiteral("80.00 CZK"));
    QVERIFY(!m_dialog->links().linked());
    QCOMPARE(child<QAction>(*m_dialog, "PropojitSVydajem")->text(),
             Preloz("Dialogs", "dlgMntConnExpenditure"));
    child<QPushButton>(*m_dialog, "btOk")->click();
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    const int saved = Scalar(Database::main(), QStringLiteral("SELECT MAX(id) FROM opravy")).toInt();
    QCOMPARE(StoredLinks(saved), kNoLinks);
    // With no links, the stored sum is zero although the label showed 80.00 CZK.
    QCOMPARE(ReadRepair(Database::main(), saved).sum, Finance::Cents(0));
}

void TestRepairDialog::useDataThenConnectLinks()
{
    const int copied = AddPriced(m_car, "10.00", "copied", QDate(2024, 4, 4));
    const int linked = AddPriced(m_car, "20.00", "linked", QDate(2024, 5, 5));
    newRepair();
    ScriptedDialogs dialogs;
    choose(dialogs, "NacistZVydaje", {copied});
    // Connecting after a copy still links: the linked id, not the copied one, ends up in the first
    // slot.
    const ExpenditureChoice link = choose(dialogs, "PropojitSVydajem", {linked});
    QVERIFY(link.importHidden);
    QVERIFY(m_dialog->links().linked());
    QCOMPARE(labelText(*m_dialog, "lblVID"), QString::number(linked));
    child<QPushButton>(*m_dialog, "btOk")->click();
    const int saved = Scalar(Database::main(), QStringLiteral("SELECT MAX(id) FROM opravy")).toInt();
    QCOMPARE(StoredLinks(saved).value(0), QVariant(linked));
}

void TestRepairDialog::newCarriesNothingFromAnEdit()
{
    const int part = AddPriced(m_car, "5.00", "bolt", QDate(2024, 1, 1));
    // Only the third slot is set and the first two are null, so linked status must look at every
    // slot.
    const int repair =
        AddRepair(m_car, QDate(2024, 1, 1), QStringLiteral("old"), {QVariant(), QVariant(), part});
    QVERIFY(m_dialog->prepare(Category::Opravy, EditMode::Edit, repair));
    // Linked through the third slot alone: Disconnect is offered.
    QCOMPARE(child<QAction>(*m_dialog, "PropojitSVydajem")->text(),
             Preloz("Dialogs", "dlgMntDisconnExpenditure"));
    m_dialog->show();
    child<QPushButton>(*m_dialog, "btCancel")->click();

    // A new record after an edit shows nothing of the edit: title, price, slot label, memo, and
    // the date reset to today.
    newRepair();
    QCOMPARE(m_dialog->windowTitle(), Preloz("Dialogs", "dlgMntNewRecord"));
    QCOMPARE(labelText(*m_dialog, "lblCena"), QString());
    QCOMPARE(labelText(*m_dialog, "lblVID3"), QString());
    QCOMPARE(child<QPlainTextEdit>(*m_dialog, "moPopis")->toPlainText(), QString());
    QCOMPARE(child<QDateEdit>(*m_dialog, "dtpDatum")->date(), QDate(2024, 6, 1));
    child<QPushButton>(*m_dialog, "btOk")->click();
    const int saved = Scalar(Database::main(), QStringLiteral("SELECT MAX(id) FROM opravy")).toInt();
    QVERIFY(saved != repair);
    QCOMPARE(StoredLinks(saved), kNoLinks);
    // Saving the new record leaves the earlier repair's third link untouched.
    QCOMPARE(StoredLinks(repair).value(2), QVariant(part));
}

void TestRepairDialog::linkedAtZeroPrice()
{
    // Linked is any slot set, whatever the price: a free expenditure still has to be disconnected.
    const int free = AddPriced(m_car, "0.00", "warranty", QDate(2024, 1, 1));
    const int repair = AddRepair(m_car, QDate(2024, 1, 1), QStringLiteral("under warranty"), {free});
    QVERIFY(m_dialog->prepare(Category::Opravy, EditMode::Edit, repair));
    m_dialog->show();
    QCOMPARE(labelText(*m_dialog, "lblCena"), price("0.00 CZK"));
    QCOMPARE(child<QAction>(*m_dialog, "PropojitSVydajem")->text(),
             Preloz("Dialogs", "dlgMntDisconnExpenditure"));
    QVERIFY(!child<QAction>(*m_dialog, "NacistZVydaje")->isEnabled());
    QCOMPARE(labelText(*m_dialog, "lblVID"), QString::number(free));
}

void TestRepairDialog::firstAid_data()
{
    QTest::addColumn<QDate>("expiry");
    QTest::addColumn<bool>("saved");
    // An expiry before today is refused; today itself is accepted.
    QTest::newRow("yesterday") << QDate(2024, 5, 31) << false;
    QTest::newRow("today") << QDate(2024, 6, 1) << true;
}

void TestRepairDialog::firstAid()
{
    QFETCH(QDate, expiry);
    QFETCH(bool, saved);
    ScriptedDialogs dialogs;
    // Answers in order: the maintenance window, then the first-aid dialog that btPridat opens,
    // then the refusal message if one is shown.
    dialogs.answer(working([&](QDialog* d) {
        TfmUdrzba& w = *qobject_cast<TfmUdrzba*>(d);
        child<QToolButton>(w, "btLekarnicka")->click();
        QVERIFY(child<QPushButton>(w, "btPridat")->isEnabled());
        child<QPushButton>(w, "btPridat")->click();
        QCOMPARE(child<QTreeWidget>(w, "lvSeznamUdr")->topLevelItemCount(), saved ? 1 : 0);
    }));
    dialogs.answer(working([&](QDialog* d) {
        // In first-aid mode the expenditure button and the price are hidden and the date is
        // captioned as expiry.
        QVERIFY(child<QPushButton>(*d, "btZVydaju")->isHidden());
        QVERIFY(child<QLabel>(*d, "lblCena")->isHidden());
        QCOMPARE(labelText(*d, "lblDatum"), Preloz("Dialogs", "dlgRFKDateExpiration"));
        child<QDateEdit>(*d, "dtpDatum")->setDate(expiry);
        // 300 characters are typed; the saved memo keeps only the first 200.
        child<QPlainTextEdit>(*d, "moPopis")->setPlainText(QString(300, QLatin1Char('k')));
        child<QPushButton>(*d, "btOk")->click();
        // Refused: still open, the input as it was.
        QCOMPARE(d->isVisible(), !saved);
        QCOMPARE(child<QDateEdit>(*d, "dtpDatum")->date(), expiry);
    }));
    // Consumed only when the date is refused; when the record saves, the message is never shown.
    dialogs.answer(int(QDialog::Accepted)); // the refusal
    m_window->showBrowse();
    QCOMPARE(dialogs.anyContains(Preloz("Dialogs", "dlgRFKFutureDate")), !saved);
    QCOMPARE(Count("lekarnicky"), saved ? 1 : 0);
    if (saved)
        QCOMPARE(Scalar(Database::main(), QStringLiteral("SELECT popis FROM lekarnicky")).toString(),
                 QString(200, QLatin1Char('k')));
}

void TestRepairDialog::failuresKeepInput()
{
    const int part = AddPriced(m_car, "9.99", "wiper", QDate(2024, 1, 1));
    newRepair();
    ScriptedDialogs dialogs;
    choose(dialogs, "PropojitSVydajem", {part});
    child<QPlainTextEdit>(*m_dialog, "moPopis")->setPlainText(QStringLiteral("front 'wiper'"));

    // The engine refuses, then the linked expenditure is gone: each time the dialog stays open
    // with its input and nothing is written.
    RefuseRepairs(QStringLiteral("INSERT"));
    child<QPushButton>(*m_dialog, "btOk")->click();
    AllowWrites();
    // The linked expenditure disappears after writes are allowed again, so the second save fails
    // on the missing link, not on the refusal.
    Exec(Database::main(), QStringLiteral("DELETE FROM vydaje WHERE id=?"), {part});
    child<QPushButton>(*m_dialog, "btOk")->click();
    QVERIFY(m_dialog->isVisible());
    // The expenditures window followed by one error for each failed save.
    QCOMPARE(dialogs.shown.size(), 3);
    QVERIFY(dialogs.shown.at(1).text.contains(Preloz("Dialogs", "CantSaveData")));
    QVERIFY(dialogs.shown.at(2).text.contains(Preloz("Dialogs", "CantSaveData")));
    QCOMPARE(child<QPlainTextEdit>(*m_dialog, "moPopis")->toPlainText(), QStringLiteral("front 'wiper'"));
    // The dialog still holds the link to the deleted expenditure after both failures.
    QCOMPARE(m_dialog->links().ids[0], std::optional<int>(part));
    QCOMPARE(Count("opravy"), 0);

    // A repair gone before its edit: no dialog, the read failure told.
    QVERIFY(!m_dialog->prepare(Category::Opravy, EditMode::Edit, 999999));
    QVERIFY(!m_dialog->prepare(Category::Lekarnicka, EditMode::Edit, 999999));
    // Each failed prepare shows a message, bringing the total to five; the last one comes from the
    // first-aid read.
    QCOMPARE(dialogs.shown.size(), 5);
    QVERIFY(dialogs.shown.at(4).text.contains(Preloz("Dialogs", "CantObtainData")));
}

void TestRepairDialog::failedEditAndFirstAidSavesKeepInput()
{
    const int part = AddPriced(m_car, "7.00", "fuse", QDate(2024, 1, 1));
    const int repair = AddRepair(m_car, QDate(2024, 1, 1), QStringLiteral("stored"), {part});
    ScriptedDialogs dialogs;
    QVERIFY(m_dialog->prepare(Category::Opravy, EditMode::Edit, repair));
    m_dialog->show();
    child<QPlainTextEdit>(*m_dialog, "moPopis")->setPlainText(QStringLiteral("changed"));
    child<QDateEdit>(*m_dialog, "dtpDatum")->setDate(QDate(2024, 3, 3));
    // The refused UPDATE must leave both the stored memo and the stored links as they were.
    RefuseRepairs(QStringLiteral("UPDATE"));
    child<QPushButton>(*m_dialog, "btOk")->click();
    AllowWrites();
    QVERIFY(m_dialog->isVisible());
    QCOMPARE(dialogs.shown.size(), 1);
    QVERIFY(dialogs.shown.at(0).text.contains(Preloz("Dialogs", "CantSaveData")));
    QCOMPARE(child<QPlainTextEdit>(*m_dialog, "moPopis")->toPlainText(), QStringLiteral("changed"));
    QCOMPARE(child<QDateEdit>(*m_dialog, "dtpDatum")->date(), QDate(2024, 3, 3));
    QCOMPARE(ReadRepair(Database::main(), repair).popis, QStringLiteral("stored"));
    QCOMPARE(StoredLinks(repair).value(0), QVariant(part));
    m_dialog->hide();

    // The same is checked for a first-aid insert, which must also leave no open transaction
    // behind.
    QVERIFY(m_dialog->prepare(Category::Lekarnicka, EditMode::New, 0));
    m_dialog->show();
    child<QDateEdit>(*m_dialog, "dtpDatum")->setDate(QDate(2025, 1, 1));
    child<QPlainTextEdit>(*m_dialog, "moPopis")->setPlainText(QStringLiteral("bandages"));
    RefuseWritesOf(QStringLiteral("lekarnicky"), QStringLiteral("INSERT"));
    child<QPushButton>(*m_dialog, "btOk")->click();
    QVERIFY(m_dialog->isVisible());
    QCOMPARE(dialogs.shown.size(), 2);
    QVERIFY(dialogs.shown.at(1).text.contains(Preloz("Dialogs", "CantSaveData")));
    QCOMPARE(child<QPlainTextEdit>(*m_dialog, "moPopis")->toPlainText(), QStringLiteral("bandages"));
    QCOMPARE(child<QDateEdit>(*m_dialog, "dtpDatum")->date(), QDate(2025, 1, 1));
    QCOMPARE(Count("lekarnicky"), 0);
    QVERIFY(!Database::main().inTransaction());
}

void TestRepairDialog::exportDocuments()
{
    QTemporaryDir folder;
    // Seven bytes including a zero byte; the explicit length keeps the data from ending at the
    // zero, so the exported file must match byte for byte.
    const QByteArray invoice("%PDF\0\x01\xfe", 7);
    const int plain = AddPriced(m_car, "1.00", "plain", QDate(2024, 1, 1));
    const int documented = AddPriced(m_car, "2.00", "documented", QDate(2024, 1, 1));
    // The stored name is a full Windows path, and only its last part, invoice.pdf, is used for the
    // exported file.
    Exec(Database::main(), QStringLiteral("UPDATE vydaje SET dokument1=?, dokument1_nazev=? WHERE id=?"),
         {invoice, QStringLiteral("C:\\docs\\invoice.pdf"), documented});
    // The test relies on the later repair "with" being the first row and "without" the second.
    AddRepair(m_car, QDate(2024, 2, 1), QStringLiteral("with"), {plain, documented});
    AddRepair(m_car, QDate(2024, 1, 1), QStringLiteral("without"), {plain});
    // A file in place of a folder cannot be written into, whoever runs the test.
    const QString locked = folder.filePath(QStringLiteral("locked"));
    QFile placeholder(locked);
    QVERIFY(placeholder.open(QIODevice::WriteOnly));
    placeholder.close();

    DesktopRecorder desktop;
    ScriptedDialogs dialogs;
    dialogs.answer(working([&](QDialog* d) {
        TfmUdrzba& w = *qobject_cast<TfmUdrzba*>(d);
        auto* list = child<QTreeWidget>(w, "lvSeznamUdr");
        QAction* fromList =
            w.repairMenu()->findChild<QAction*>(QStringLiteral("pmExportRepairRelatedDocuments"));
        QAction* fromExport =
            w.exportMenu()->findChild<QAction*>(QStringLiteral("pmExportRepairRelatedDocuments2"));
        QVERIFY(fromList && fromExport);
        QCOMPARE(fromExport->text(), Preloz("Dialogs", "dlgMntExportRepairRelatedDocuments"));
        // The export action is disabled and the list has no context menu until the repairs
        // category is shown.
        QVERIFY(!fromExport->isEnabled());
        QCOMPARE(list->contextMenuPolicy(), Qt::NoContextMenu);
        child<QToolButton>(w, "btOpravy")->click();
        QVERIFY(fromExport->isEnabled());
        QCOMPARE(list->contextMenuPolicy(), Qt::CustomContextMenu);

        // The desktop takes one folder answer for each folder question; the remaining count shows
        // how many were asked.
        desktop.folderAnswers = {folder.path(), locked};
        // A repair without documents asks for no folder, so two answers remain; "with" then takes
        // the real folder, writing invoice.pdf, and next the file "locked", which gives
        // CantCreateFile.
        list->setCurrentItem(list->topLevelItem(1)); // without documents: no question
        fromList->trigger();
        QCOMPARE(desktop.folderAnswers.size(), 2);
        list->setCurrentItem(list->topLevelItem(0));
        fromExport->trigger();
        QCOMPARE(desktop.folderAnswers.size(), 1);
        fromList->trigger(); // into the folder that cannot be written to
        QCOMPARE(desktop.folderAnswers.size(), 0);
        // No answer is left, so the folder question counts as cancelled and nothing is written.
        fromList->trigger(); // cancelled
    }));
    m_window->showBrowse();
    QFile written(folder.filePath(QStringLiteral("invoice.pdf")));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), invoice);
    // Only the exported file and the placeholder exist: the write into "locked" created nothing.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), (QStringList{"invoice.pdf", "locked"}));
    // The maintenance window and the CantCreateFile message, and nothing for the cancelled export.
    QCOMPARE(dialogs.shown.size(), 2);
    QVERIFY(dialogs.shown.at(1).text.contains(Preloz("Dialogs", "CantCreateFile")));
}

void TestRepairDialog::exportReadFailure()
{
    const int documented = AddPriced(m_car, "2.00", "documented", QDate(2024, 1, 1));
    Exec(Database::main(), QStringLiteral("UPDATE vydaje SET dokument1=?, dokument1_nazev=? WHERE id=?"),
         {QByteArray("bill"), QStringLiteral("bill.pdf"), documented});
    AddRepair(m_car, QDate(2024, 2, 1), QStringLiteral("with"), {documented});
    QTemporaryDir folder;
    DesktopRecorder desktop;
    desktop.folderAnswers = {folder.path()};
    ScriptedDialogs dialogs;
    dialogs.answer(working([&](QDialog* d) {
        TfmUdrzba& w = *qobject_cast<TfmUdrzba*>(d);
        child<QToolButton>(w, "btOpravy")->click();
        auto* list = child<QTreeWidget>(w, "lvSeznamUdr");
        list->setCurrentItem(list->topLevelItem(0));
        // The document names cannot be read while every read of their column fails.
        Exec(Database::main(), QStringLiteral("ALTER TABLE vydaje ALTER COLUMN dokument1_nazev TO away"));
        Exec(Database::main(), QStringLiteral("ALTER TABLE vydaje ADD dokument1_nazev COMPUTED BY (1/0)"));
        w.repairMenu()->findChild<QAction*>(QStringLiteral("pmExportRepairRelatedDocuments"))->trigger();
        Exec(Database::main(), QStringLiteral("ALTER TABLE vydaje DROP dokument1_nazev"));
        Exec(Database::main(), QStringLiteral("ALTER TABLE vydaje ALTER COLUMN away TO dokument1_nazev"));
    }));
    m_window->showBrowse();
    // The maintenance window, then the read failure.
    QCOMPARE(dialogs.shown.size(), 2);
    QVERIFY(dialogs.shown.at(1).text.contains(Preloz("Dialogs", "CantObtainData")));
    // Nothing asked, nothing written.
    QCOMPARE(desktop.folderAnswers.size(), 1);
    QVERIFY(QDir(folder.path()).isEmpty());
    QVERIFY(!Database::main().inTransaction());
}

QTEST_MAIN(TestRepairDialog)
#include "test_repair_dialog.moc"
