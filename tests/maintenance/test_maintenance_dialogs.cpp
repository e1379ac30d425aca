// The item and inspection dialogs offscreen: the catch-up written back into the fields, refusals
// naming the current odometer, Shift, the number fields (digits only, pasted too, values beyond
// their columns), the month arrows, Enter in the description, a failed read or save, and what a
// new record keeps from the previous one.

#include <memory>

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "KeyInput.h"
#include "MaintenanceFixtures.h"
#include "core/TextAid.h"
#include "maintenance/EditFields.h"
#include "maintenance/TfmProhlidkyEdit.h"
#include "maintenance/TfmUdrzbaEdit.h"

using namespace Maintenance;
using namespace Mnt;

namespace
{

// Looks a widget up by object name and stops the whole run with qFatal when it is missing, so a
// renamed widget fails loudly instead of crashing later on a null pointer.
template <typename T> T* child(QWidget& dialog, const char* name)
{
    T* widget = dialog.findChild<T*>(QString::fromLatin1(name));
    if (!widget)
        qFatal("no %s", name);
    return widget;
}

// Text of the named QLineEdit, through child, so a missing field also stops the run.
QString text(QWidget& dialog, const char* name)
{
    return child<QLineEdit>(dialog, name)->text();
}

} // namespace

// Drives the maintenance item and inspection dialogs directly through their slots and widgets.
// Both dialogs are built once in initTestCase and reused, so each test relies on init and cleanup
// to reset the records, the clock and the modifier keys.
class TestMaintenanceDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void catchUp_data();
    void catchUp();
    void refusals_data();
    void refusals();
    void digitsOnly();
    void presetMenus();
    void enterInDescriptionIsOk();
    void editRoundTripsAndNewKeepsChoices();
    void failedReadAndSave();
    void inspection();
    void monthArrows();

private:
    // Fills the item dialog: watch, repeat, odometer, km, months, date.
    void fill(int watch, bool repeat, const QString& odometer, const QString& km, const QString& months,
              const QDate& date);

    // Fixture data built once for the whole run; m_car is its first vehicle's id and is expected
    // in the AID column of saved items.
    std::unique_ptr<World> m_world;
    std::unique_ptr<TfmUdrzbaEdit> m_item;
    std::unique_ptr<TfmProhlidkyEdit> m_inspection;
    int m_car = 0;
};

// The dialogs outlive single tests; init calls prepare(EditMode::New, 0) on the item dialog before
// every test to bring it back to a new record.
void TestMaintenanceDialogs::initTestCase()
{
    m_world = std::make_unique<World>(1);
    m_car = m_world->vehicles.first();
    m_item = std::make_unique<TfmUdrzbaEdit>();
    m_inspection = std::make_unique<TfmProhlidkyEdit>();
    CreateRefusal();
}

// The dialogs are destroyed before m_world, which the constructor in initTestCase was given no
// part in.
void TestMaintenanceDialogs::cleanupTestCase()
{
    m_item.reset();
    m_inspection.reset();
    m_world.reset();
}

// The refuelling at 27,300 km on 1 May 2024 is the current odometer that the catch-up rows and the
// past-odometer refusal read, and the fixed clock makes 1 Jun 2024 today for every date rule.
void TestMaintenanceDialogs::init()
{
    ClearRecords();
    setNow(QDateTime(QDate(2024, 6, 1), QTime(10, 0)));
    setModifiers(Qt::NoModifier);
    AddRefuelling(m_car, QDate(2024, 5, 1), 27300);
    m_item->prepare(EditMode::New, 0);
    m_item->show();
}

// AllowWrites undoes the RefuseWrites set in failedReadAndSave, so a later test can insert again.
void TestMaintenanceDialogs::cleanup()
{
    m_item->hide();
    m_inspection->hide();
    AllowWrites();
}

// watch 0 ticks rbHlidatTachometr and 1 ticks rbHlidatDatum; any other value ticks rbHlidatOboji.
void TestMaintenanceDialogs::fill(int watch, bool repeat, const QString& odometer, const QString& km,
                                  const QString& months, const QDate& date)
{
    TfmUdrzbaEdit& d = *m_item;
    child<QRadioButton>(d,
                        watch == 0 ? "rbHlidatTachometr" : (watch == 1 ? "rbHlidatDatum" : "rbHlidatOboji"))
        ->setChecked(true);
    child<QCheckBox>(d, "cbOpakovat")->setChecked(repeat);
    child<QLineEdit>(d, "ledTachometr")->setText(odometer);
    child<QLineEdit>(d, "ledKM")->setText(km);
    child<QLineEdit>(d, "ledMesice")->setText(months);
    child<QDateEdit>(d, "dtpDatum")->setDate(date);
}

// The same numbers as the advanceOdometer and advanceUntilNotBefore cases, now passed through OK.
// The expected values are what the fields and the row hold afterwards.
void TestMaintenanceDialogs::catchUp_data()
{
    QTest::addColumn<int>("watch");
    QTest::addColumn<QString>("odometer");
    QTest::addColumn<QString>("months");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("storedOdometer");
    QTest::addColumn<QDate>("storedDate");
    // Repeat every 10,000 km; the current odometer 27,300; today 1 Jun 2024.
    const QDate future(2025, 1, 1);
    // 5,000 steps by 10,000 to 35,000, the first reading not below 27,300. 20,000 moves once to
    // 30,000. 7,300 reaches 27,300 exactly and stops there.
    QTest::newRow("5000") << 0 << "5000"
                          << "0" << future << 35000 << future;
    QTest::newRow("20000") << 0 << "20000"
                           << "0" << future << 30000 << future;
    QTest::newRow("7300") << 0 << "7300"
                          << "0" << future << 27300 << future;
    QTest::newRow("12 months") << 1 << "0"
                               << "12" << QDate(2023, 3, 15) << 0 << QDate(2025, 3, 15);
    // Watching both moves each value on its own: the odometer to 35,000 and 15 Mar 2023 by two
    // 12-month steps to 15 Mar 2025.
    QTest::newRow("both") << 2 << "5000"
                          << "12" << QDate(2023, 3, 15) << 35000 << QDate(2025, 3, 15);
}

// Every row repeats every 10,000 km. The caught-up values must appear in the dialog's fields as
// well as in the single stored row.
void TestMaintenanceDialogs::catchUp()
{
    QFETCH(int, watch);
    QFETCH(QString, odometer);
    QFETCH(QString, months);
    QFETCH(QDate, date);
    QFETCH(int, storedOdometer);
    QFETCH(QDate, storedDate);
    fill(watch, true, odometer, QStringLiteral("10000"), months, date);
    ScriptedDialogs dialogs;
    m_item->btOkClick();
    // No box at all: a catch-up is not a refusal and asks nothing.
    QVERIFY(dialogs.shown.isEmpty());
    QCOMPARE(m_item->result(), int(QDialog::Accepted));
    QCOMPARE(text(*m_item, "ledTachometr"), QString::number(storedOdometer));
    QCOMPARE(child<QDateEdit>(*m_item, "dtpDatum")->date(), storedDate);
    const QList<QVariantMap> rows = Rows(Database::main(), QStringLiteral("SELECT * FROM udrzba"));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().value("TACHOMETR").toInt(), storedOdometer);
    QCOMPARE(rows.first().value("DATUM").toDate(), storedDate);
    QCOMPARE(rows.first().value("AID").toInt(), m_car);
}

// Every refusal row expects exactly one TfmError box whose text starts with message, with the
// dialog left open and no row written. The Shift rows expect the same input to be saved unchanged.
void TestMaintenanceDialogs::refusals_data()
{
    QTest::addColumn<int>("watch");
    QTest::addColumn<bool>("repeat");
    QTest::addColumn<QString>("odometer");
    QTest::addColumn<QString>("km");
    QTest::addColumn<QString>("months");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QString>("message"); // empty: saved
    const QDate future(2025, 1, 1);
    // The refusal names the current odometer, so the expected text is the translated message with
    // 27300 put in its placeholder.
    const QString pastOdometer =
        FillPlaceholders(Preloz("Dialogs", "dlgMEPastOdometer"), {QStringLiteral("27300")});
    const QString tooLarge = Preloz("Dialogs", "dlgMntValueTooLarge");
    // 27,000 is below the current 27,300. Without Shift it is refused. With Shift the same value
    // is stored as typed.
    QTest::newRow("past odometer names C") << 0 << false << "27000"
                                           << ""
                                           << "" << future << false << pastOdometer;
    QTest::newRow("past odometer with Shift") << 0 << false << "27000"
                                              << ""
                                              << "" << future << true << "";
    QTest::newRow("past date") << 1 << false << ""
                               << ""
                               << "" << QDate(2024, 1, 1) << false << Preloz("Dialogs", "dlgMEPastDate");
    QTest::newRow("past date with Shift") << 1 << false << ""
                                          << ""
                                          << "" << QDate(2024, 1, 1) << true << "";
    // Repeating with 5,000 km while watching the date and 0 months is refused with its own
    // message.
    QTest::newRow("months 0 with km")
        << 1 << true << ""
        << "5000"
        << "0" << future << false << Preloz("Dialogs", "dlgMntEnterRepeatMonthsKM");
    // Only the part of the too-large message before its first '%' is compared, because the rest is
    // filled in by the dialog.
    QTest::newRow("20-digit km") << 0 << true << "30000"
                                 << "12345678901234567890"
                                 << "" << future << false
                                 << tooLarge.left(tooLarge.indexOf(QLatin1Char('%')));
    // 2,147,483,648 is one past the largest 32-bit signed value.
    QTest::newRow("km over 32 bits") << 0 << true << "30000"
                                     << "2147483648"
                                     << "" << future << false
                                     << tooLarge.left(tooLarge.indexOf(QLatin1Char('%')));
    QTest::newRow("months 99999") << 1 << true << ""
                                  << ""
                                  << "99999" << future << false
                                  << tooLarge.left(tooLarge.indexOf(QLatin1Char('%')));
    // Each value fits alone, but the catch-up from 1 by 2,147,483,647 km gives 2,147,483,648 (as
    // in the odometer cases), and that is refused too.
    QTest::newRow("catch-up beyond the column")
        << 0 << true << "1"
        << "2147483647"
        << "" << future << false << tooLarge.left(tooLarge.indexOf(QLatin1Char('%')));
}

// Shift is set after fill and before OK, because OK reads the modifier state when it runs.
void TestMaintenanceDialogs::refusals()
{
    QFETCH(int, watch);
    QFETCH(bool, repeat);
    QFETCH(QString, odometer);
    QFETCH(QString, km);
    QFETCH(QString, months);
    QFETCH(QDate, date);
    QFETCH(bool, shift);
    QFETCH(QString, message);
    fill(watch, repeat, odometer, km, months, date);
    setModifiers(shift ? Qt::ShiftModifier : Qt::NoModifier);
    ScriptedDialogs dialogs;
    m_item->btOkClick();
    // The saved rows all have repeat off, so nothing is moved on and the stored values must equal
    // the typed ones.
    if (message.isEmpty()) {
        QVERIFY(dialogs.shown.isEmpty());
        QCOMPARE(Count(QStringLiteral("udrzba")), 1);
        // Saved exactly as typed.
        QCOMPARE(Scalar(Database::main(), QStringLiteral("SELECT datum FROM udrzba")).toDate(), date);
        // The past-date row leaves the odometer empty, so only the date is checked there.
        if (!odometer.isEmpty())
            QCOMPARE(Scalar(Database::main(), QStringLiteral("SELECT tachometr FROM udrzba")).toString(),
                     odometer);
        return;
    }
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.shown.first().className, QStringLiteral("TfmError"));
    // startsWith matches the too-large prefix. The full text is printed when it fails.
    QVERIFY2(dialogs.shown.first().text.startsWith(message), qPrintable(dialogs.shown.first().text));
    QVERIFY(m_item->isVisible()); // the dialog stays open
    QCOMPARE(Count(QStringLiteral("udrzba")), 0);
}

// Typed letters and blanks are dropped without a box. A minus sign, or a pasted string with any
// non-digit, is refused whole with one box, and the field keeps its previous text.
void TestMaintenanceDialogs::digitsOnly()
{
    ScriptedDialogs dialogs;
    auto* km = child<QLineEdit>(*m_item, "ledKM");
    km->setFocus();
    km->clear();
    KeyClicks(km, QStringLiteral("4x 5"));
    QCoreApplication::processEvents();
    QCOMPARE(km->text(), QStringLiteral("45"));
    QVERIFY(dialogs.shown.isEmpty());   // letters and blanks go without a word
    KeyClicks(km, QStringLiteral("-")); // a sign would change the number: it is told
    QCoreApplication::processEvents();
    QCOMPARE(km->text(), QStringLiteral("45"));
    QCOMPARE(dialogs.shown.size(), 1);
    QVERIFY2(dialogs.shown.first().text.contains(QStringLiteral("\"45-\" cannot go into this field")),
             qPrintable(dialogs.shown.first().text));
    // The refusal quotes the whole would-be text, "4512a3", not only the inserted part.
    km->insert(QStringLiteral("12a3")); // as a paste does
    QCoreApplication::processEvents();
    QCOMPARE(km->text(), QStringLiteral("45"));
    QCOMPARE(dialogs.shown.size(), 2);
    QVERIFY2(dialogs.shown.last().text.contains(QStringLiteral("\"4512a3\" cannot go into this field")),
             qPrintable(dialogs.shown.last().text));
    // The odometer takes every reading its column holds.
    auto* odometer = child<QLineEdit>(*m_item, "ledTachometr");
    odometer->clear();
    // 2147483647, the largest 32-bit signed value, is accepted without a box; the box count stays
    // at 2.
    odometer->insert(QStringLiteral("2147483647"));
    QCOMPARE(odometer->text(), QStringLiteral("2147483647"));
    QCOMPARE(dialogs.shown.size(), 2);
}

// Each preset action writes its value into its field. The kilometre menu holds 24 presets and 2
// separators, and ledKM uses a custom context menu.
void TestMaintenanceDialogs::presetMenus()
{
    m_item->kilometrePresets()->findChild<QAction*>(QStringLiteral("N105000km1"))->trigger();
    QCOMPARE(text(*m_item, "ledKM"), QStringLiteral("105000"));
    m_item->monthPresets()->findChild<QAction*>(QStringLiteral("N15roku1"))->trigger();
    QCOMPARE(text(*m_item, "ledMesice"), QStringLiteral("18"));
    QCOMPARE(m_item->kilometrePresets()->actions().size(), 26); // 24 presets and 2 separators
    QCOMPARE(child<QLineEdit>(*m_item, "ledKM")->contextMenuPolicy(), Qt::CustomContextMenu);
}

// Return in the description does not add a line break. It runs OK, which saves a row with the
// typed text.
void TestMaintenanceDialogs::enterInDescriptionIsOk()
{
    fill(0, false, QStringLiteral("30000"), QString(), QString(), QDate(2025, 1, 1));
    auto* memo = child<QPlainTextEdit>(*m_item, "moPopis");
    KeyClicks(memo, QStringLiteral("Oil"));
    KeyClick(memo, Qt::Key_Return);
    QCOMPARE(memo->toPlainText(), QStringLiteral("Oil")); // no line break: OK ran
    QCOMPARE(Scalar(Database::main(), QStringLiteral("SELECT popis FROM udrzba")).toString(),
             QStringLiteral("Oil"));
}

// The description is 16 characters plus 484 apostrophes, 500 in all. The text after them, "cut
// off", is not stored, and the apostrophes check that quotes survive the save and the reload.
void TestMaintenanceDialogs::editRoundTripsAndNewKeepsChoices()
{
    const QString description = QStringLiteral("O'Neil's čistič ") + QString(484, QLatin1Char('\''));
    fill(2, true, QStringLiteral("30000"), QStringLiteral("5000"), QStringLiteral("6"), QDate(2025, 1, 1));
    child<QPlainTextEdit>(*m_item, "moPopis")->setPlainText(description + QStringLiteral("cut off"));
    m_item->btOkClick();
    const qint64 id = Scalar(Database::main(), QStringLiteral("SELECT id FROM udrzba")).toLongLong();
    QCOMPARE(Scalar(Database::main(), QStringLiteral("SELECT popis FROM udrzba")).toString(), description);
    // A new record keeps the watch choice and the repeat box from the previous one. It clears km
    // and the description and resets the date to today, 1 Jun 2024.
    QVERIFY(m_item->prepare(EditMode::New, 0));
    QCOMPARE(m_item->windowTitle(), Preloz("Dialogs", "dlgMntNewRecord"));
    QVERIFY(child<QRadioButton>(*m_item, "rbHlidatOboji")->isChecked());
    QVERIFY(child<QCheckBox>(*m_item, "cbOpakovat")->isChecked());
    QVERIFY(text(*m_item, "ledKM").isEmpty());
    QVERIFY(child<QPlainTextEdit>(*m_item, "moPopis")->toPlainText().isEmpty());
    QCOMPARE(child<QDateEdit>(*m_item, "dtpDatum")->date(), QDate(2024, 6, 1));
    // The fields are changed first, so the checks after prepare(EditMode::Edit, id) prove the
    // values were read back from the record.
    fill(0, false, QString(), QString(), QString(), QDate(2024, 6, 1));
    QVERIFY(m_item->prepare(EditMode::Edit, id));
    QCOMPARE(child<QPlainTextEdit>(*m_item, "moPopis")->toPlainText(), description);
    QVERIFY(child<QRadioButton>(*m_item, "rbHlidatOboji")->isChecked());
    QCOMPARE(text(*m_item, "ledKM"), QStringLiteral("5000"));
    child<QPlainTextEdit>(*m_item, "moPopis")->setPlainText(QStringLiteral("it's done"));
    // Saving an edited record updates it: the count stays at 1.
    m_item->btOkClick();
    QCOMPARE(Count(QStringLiteral("udrzba")), 1);
    QCOMPARE(Scalar(Database::main(), QStringLiteral("SELECT popis FROM udrzba")).toString(),
             QStringLiteral("it's done"));
}

// Id 999999 has no record, so prepare returns false after one CantObtainData box. An insert
// refused by the database then gives a CantSaveData box.
void TestMaintenanceDialogs::failedReadAndSave()
{
    ScriptedDialogs dialogs;
    QVERIFY(!m_item->prepare(EditMode::Edit, 999999));
    QCOMPARE(dialogs.shown.size(), 1);
    QVERIFY(dialogs.shown.first().text.contains(Preloz("Dialogs", "CantObtainData")));
    QVERIFY(m_item->prepare(EditMode::New, 0));
    RefuseWrites(QStringLiteral("INSERT"));
    fill(0, false, QStringLiteral("30000"), QString(), QString(), QDate(2025, 1, 1));
    child<QPlainTextEdit>(*m_item, "moPopis")->setPlainText(QStringLiteral("keep me"));
    m_item->btOkClick();
    QCOMPARE(dialogs.shown.size(), 2);
    QVERIFY(dialogs.shown.last().text.contains(Preloz("Dialogs", "CantSaveData")));
    // After the failed save, the dialog stays open with the typed values, and no transaction is
    // left open.
    QVERIFY(m_item->isVisible());
    QCOMPARE(child<QPlainTextEdit>(*m_item, "moPopis")->toPlainText(), QStringLiteral("keep me"));
    QCOMPARE(text(*m_item, "ledTachometr"), QStringLiteral("30000"));
    QVERIFY(!Database::main().inTransaction());
}

// The inspection dialog starts a new record at 12 months. A past date is refused even with 0
// months, and then only the past-date message is shown.
void TestMaintenanceDialogs::inspection()
{
    TfmProhlidkyEdit& d = *m_inspection;
    auto* months = child<MonthSpinBox>(d, "udMesice");
    auto* date = child<QDateEdit>(d, "dtpDatum");
    auto* statistics = child<QCheckBox>(d, "cbDoStatistik");
    QVERIFY(d.prepare(EditMode::New, 0));
    d.show();
    QCOMPARE(months->value(), 12);
    ScriptedDialogs dialogs;
    // Months 0 and a past date: refused, the dialog stays.
    months->setValue(0);
    date->setDate(QDate(2024, 1, 1));
    d.btOkClick();
    QCOMPARE(dialogs.texts(), QStringList{Preloz("Dialogs", "dlgInspEPastDate")});
    QVERIFY(d.isVisible());
    // Six months: moved on in steps of six to the first date not before today.
    months->setValue(6);
    date->setDate(QDate(2023, 1, 31));
    statistics->setChecked(true);
    child<QPlainTextEdit>(d, "moPopis")->setPlainText(QStringLiteral("STK 'Brno'"));
    d.btOkClick();
    // From 31 Jan 2023 in steps of six months: 31 Jul 2023, 31 Jan 2024, then 31 Jul 2024, the
    // first date not before 1 Jun 2024.
    QCOMPARE(date->date(), QDate(2024, 7, 31));
    const qint64 id = Scalar(Database::main(), QStringLiteral("SELECT id FROM prohlidky")).toLongLong();
    QCOMPARE(Scalar(Database::main(), QStringLiteral("SELECT popis FROM prohlidky")).toString(),
             QStringLiteral("STK 'Brno'"));
    // A stored statistics value other than 1 shows unticked.
    Exec(Database::main(), QStringLiteral("UPDATE prohlidky SET statistiky = 2"));
    // The statistics box is ticked only for a stored 1, so the value 2 written just above reads
    // back unticked.
    QVERIFY(d.prepare(EditMode::Edit, id));
    QVERIFY(!statistics->isChecked());
    QCOMPARE(child<QPlainTextEdit>(d, "moPopis")->toPlainText(), QStringLiteral("STK 'Brno'"));
    // Typed 999 is kept and stored.
    d.show();
    auto* edit = child<QLineEdit>(d, "ledOpakovat");
    edit->selectAll();
    // The arrows stop at 240 (see monthArrows), but 999 typed into the box's edit is kept and
    // stored. Saving the edited record adds no second row.
    KeyClicks(edit, QStringLiteral("999"));
    d.btOkClick();
    QCOMPARE(Scalar(Database::main(), QStringLiteral("SELECT opakovat_mesice FROM prohlidky")).toInt(), 999);
    QCOMPARE(Count(QStringLiteral("prohlidky")), 1);
    // New keeps the statistics box and sets 12 months.
    statistics->setChecked(true);
    QVERIFY(d.prepare(EditMode::New, 0));
    QVERIFY(statistics->isChecked());
    QCOMPARE(months->value(), 12);
}

// The arrows clamp the months to between 0 and 240, while setValue(999), as typing does, is kept
// beyond that limit.
void TestMaintenanceDialogs::monthArrows()
{
    MonthSpinBox box;
    box.setValue(239);
    box.stepBy(1);
    QCOMPARE(box.value(), 240);
    box.stepBy(1);
    QCOMPARE(box.value(), 240);
    box.setValue(1);
    box.stepBy(-1);
    box.stepBy(-1);
    QCOMPARE(box.value(), 0);
    box.setValue(999); // typed
    QCOMPARE(box.value(), 999);
}

QTEST_MAIN(TestMaintenanceDialogs)
#include "test_maintenance_dialogs.moc"
