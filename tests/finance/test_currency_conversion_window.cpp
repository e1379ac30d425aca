// The currency conversion as the user runs it: the menu command with its dialog TfmNaEuro, the
// automatic backup, the conversion on the program's local database and what follows it.

#include <memory>

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "FakeMainWindow.h"
#include "FinanceFixtures.h"
#include "KeyInput.h"
#include "core/Commands.h"
#include "core/Ini.h"
#include "core/Settings.h"
#include "finance/FinanceCommands.h"
#include "finance/TfmNaEuro.h"
#include "gui/ProgramWindow.h"
#include "store/Backup.h"
#include "store/Connection.h"

using namespace Finance;

namespace
{

// Runs the currency conversion command from start to finish and checks what it leaves behind: the
// amounts in auta, vydaje and tankovani, the files in the backup folder, the dialogs shown, and
// the calls on the fake main window. init builds a new database with two vehicles that carry equal
// amounts, so a conversion of only the current vehicle can be told apart from one of all vehicles.
// An answer for the conversion dialog must be queued with answerDialog before Commands::run,
// because the next showing of the dialog uses it. The clock is fixed at kNow, and the expected
// backup file name is derived from it.
const QDateTime kNow(QDate(2024, 5, 6), QTime(7, 8, 9));

// Looks up a dialog's child by its object name; Qt's findChild returns null when no child of type
// T has that name.
template <class T> T* child(QDialog* dialog, const char* name)
{
    return dialog->findChild<T*>(QLatin1String(name));
}

// How the dialog is left.
enum class Leave { Convert, Enter, Close, Escape };

// Reads the vehicle's expenditure as text. The cast keeps the column's scale, so an unchanged row
// reads "250.00" and each comparison also checks the decimals.
QString ExpenditureOf(int vehicle)
{
    return Scalar(Database::main(),
                  QStringLiteral("SELECT CAST(cena AS VARCHAR(20)) FROM vydaje WHERE aid = ?"), {vehicle})
        .toString();
}

// Reads the auta row's cena as text; the 100000 written in init reads back as "100000", with no
// decimals.
QString PriceOf(int vehicle)
{
    return Scalar(Database::main(), QStringLiteral("SELECT CAST(cena AS VARCHAR(20)) FROM auta WHERE id = ?"),
                  {vehicle})
        .toString();
}

// Lists the files directly in the backup folder; an empty list is how these tests see that no
// backup was made.
QStringList BackupFiles()
{
    return QDir(BackupFolder()).entryList(QDir::Files);
}

} // namespace

// Registers Leave with Qt's meta-type system, which QTest::addColumn<Leave> and QFETCH need in
// order to carry it in data rows.
Q_DECLARE_METATYPE(Leave)

class TestCurrencyConversionWindow : public QObject
{
    Q_OBJECT

private slots:
    // The Czech locale makes the comma the decimal separator, which rates such as "25,5" and
    // "0,000" rely on; cleanupTestCase restores the C locale.
    void initTestCase() { QLocale::setDefault(QLocale(QStringLiteral("cs_CZ"))); }
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }
    void init()
    {
        // A new environment and dialog script for each test, so answers queued in one test cannot
        // reach the next.
        m_env = std::make_unique<TestEnvironment>();
        m_dialogs = std::make_unique<ScriptedDialogs>();
        // Fixes the clock so that the backup file's name can be predicted from kNow.
        setNow(kNow);
        InstallNewDatabase(m_env->dataFolder() + QStringLiteral("vozlog.fdb"));
        QVERIFY(PripojDBExecute());
        // Two vehicles with the same price and the same entries, so a conversion of only the
        // current one shows up as a difference between them.
        m_vehicle = AddRow(QStringLiteral("auta"), {QStringLiteral("nazev"), QStringLiteral("cena")},
                           {QStringLiteral("Mine"), 100000});
        m_other = AddRow(QStringLiteral("auta"), {QStringLiteral("nazev"), QStringLiteral("cena")},
                         {QStringLiteral("Other"), 100000});
        for (const int vehicle : {m_vehicle, m_other}) {
            // Each vehicle gets one expenditure of 250.00 and one refuel of 405.0 for 10 litres at
            // 40.5 a litre; a rate of 25 turns the expenditure into 10.00 and the price into 4000.
            AddEntry(ExpenditureKind(), vehicle, QDate(2024, 3, 1), QStringLiteral("250.00"));
            AddRow(QStringLiteral("tankovani"),
                   {QStringLiteral("aid"), QStringLiteral("datum"), QStringLiteral("tachometr"),
                    QStringLiteral("celkova_cena"), QStringLiteral("litru"), QStringLiteral("cena_za_l")},
                   {vehicle, QDate(2024, 3, 2), 1000, 405.0, 10.0, 40.5});
        }
        // The fake main window reports a connected database with m_vehicle current at list index
        // 0; tests change these fields to model other states.
        m_main = std::make_unique<FakeMainWindow>();
        m_main->connected = true;
        m_main->vehicleIndex = 0;
        m_main->vehicleId = m_vehicle;
        // The registry is emptied and filled again, so each test starts with the commands exactly
        // as Finance::registerCommands sets them.
        Commands::clearForTesting();
        Finance::registerCommands();
        m_settingsOpened.clear();
        // Replaces the localisation settings command with a recorder that notes how many list
        // reloads had happened and which dialog text was last shown, so a test can check that the
        // call came after the reload and after the symbol notice.
        Commands::registerCommand(Commands::SettingsLocalization, [this] {
            m_settingsOpened << QStringLiteral("reloads %1, last shown %2")
                                    .arg(m_main->listReloads)
                                    .arg(m_dialogs->shown.isEmpty() ? QString()
                                                                    : m_dialogs->shown.last().text);
        });
    }
    void cleanup()
    {
        // The conversion dialog outlives a showing and keeps its rate, so it is deleted here to
        // let the next test start with an empty rate.
        delete ExistingProgramWindow<TfmNaEuro>();
        Commands::clearForTesting();
        m_main.reset();
        // The database is disconnected before the environment that holds its data folder is
        // removed.
        OdpojDBExecute();
        m_dialogs.reset();
        m_env.reset();
    }

    void commandIsEnabledWhenConnected();
    void noVehicleShowsTheNotice();
    void leavingConvertsNothing_data();
    void leavingConvertsNothing();
    void typingKeepsDigitsAndOneSeparator();
    void refusedRatesStayInTheDialog_data();
    void refusedRatesStayInTheDialog();
    void convertsTheCurrentVehicle_data();
    void convertsTheCurrentVehicle();
    void convertsAllVehiclesThenAsksForTheSymbol();
    void failedBackupConvertsNothing();
    void failedConversionChangesNoAmount();

private:
    // Answers the next showing of the dialog: the rate set as if pasted, the scope chosen, then
    // left as given. `seen` receives what the dialog showed before anything was changed.
    void answerDialog(const QString& rate, int scope, Leave leave, QStringList* seen = nullptr)
    {
        // The lambda copies rate, scope, leave and the seen pointer because it runs later, inside
        // Commands::run; the list that seen points to must still be alive then.
        m_dialogs->answer([=, this](QDialog* dialog) {
            auto* rateEdit = child<QLineEdit>(dialog, "ledKurz");
            auto* scopeCombo = child<QComboBox>(dialog, "cboRozsah");
            // Recorded before any change: the scope index, the rate text and the currency label,
            // for example "0", "" and "Kč" on a first showing.
            if (seen)
                *seen << QString::number(scopeCombo->currentIndex()) << rateEdit->text()
                      << child<QLabel>(dialog, "lblMena")->text();
            // setText goes around the key filter, so a rate such as "-5", which cannot be typed,
            // still reaches the check.
            rateEdit->setText(rate);
            scopeCombo->setCurrentIndex(scope);
            // Focus is moved to the close button first, so m_focusAfter can only read ledKurz if a
            // refusal moved the focus there.
            child<QPushButton>(dialog, "btZavrit")->setFocus();
            switch (leave) {
            case Leave::Convert:
                child<QPushButton>(dialog, "btPrepocitat")->click();
                break;
            case Leave::Enter:
                // Enter is sent to the scope combo rather than to a button, so this case checks
                // that Enter alone starts the conversion.
                KeyClick(scopeCombo, Qt::Key_Return);
                break;
            case Leave::Close:
                child<QPushButton>(dialog, "btZavrit")->click();
                break;
            case Leave::Escape:
                KeyClick(rateEdit, Qt::Key_Escape);
                break;
            }
            // Read after the dialog was left; a refused rate keeps the dialog open and should have
            // put the focus on ledKurz.
            m_focusAfter = dialog->focusWidget() ? dialog->focusWidget()->objectName() : QString();
            return dialog->result();
        });
    }
    // Checks the current vehicle's two amounts and that there was no list reload and no settings
    // window.
    void verifyNothingConverted()
    {
        QCOMPARE(ExpenditureOf(m_vehicle), QStringLiteral("250.00"));
        QCOMPARE(PriceOf(m_vehicle), QStringLiteral("100000"));
        QCOMPARE(m_main->listReloads, 0);
        QVERIFY(m_settingsOpened.isEmpty());
    }

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<FakeMainWindow> m_main;
    int m_vehicle = 0;
    int m_other = 0;
    // One entry per call of the recording localisation command.
    QStringList m_settingsOpened;
    // Object name of the dialog's focused widget after the scripted answer; empty if nothing had
    // focus.
    QString m_focusAfter;
};

// The menu item is enabled with a connected database; the menu itself asks for a vehicle.
void TestCurrencyConversionWindow::commandIsEnabledWhenConnected()
{
    // The command stays enabled with no vehicle selected (index -1). Only losing the connection
    // disables it; the vehicle is checked when the command runs.
    QVERIFY(Commands::enabled(Commands::mmPrepocetMeny));
    m_main->vehicleIndex = -1;
    QVERIFY(Commands::enabled(Commands::mmPrepocetMeny));
    m_main->connected = false;
    QVERIFY(!Commands::enabled(Commands::mmPrepocetMeny));
}

void TestCurrencyConversionWindow::noVehicleShowsTheNotice()
{
    m_main->vehicleIndex = -1;
    // The command still reports success, but it shows only the no-vehicle notice: no conversion
    // dialog and no backup.
    QVERIFY(Commands::run(Commands::mmPrepocetMeny));
    QCOMPARE(m_dialogs->shown.size(), 1);
    QCOMPARE(m_dialogs->shown[0].className, QStringLiteral("TfmNevybranoVozidlo"));
    QVERIFY(BackupFiles().isEmpty());
    verifyNothingConverted();
}

void TestCurrencyConversionWindow::leavingConvertsNothing_data()
{
    QTest::addColumn<Leave>("leave");
    QTest::addColumn<QString>("symbol"); // [lokalizace] Mena; null: not set
    // Close is tried with "Kč" stored; Esc is tried with no symbol stored, where the dialog shows
    // the system currency symbol instead.
    QTest::newRow("Close") << Leave::Close << QStringLiteral("Kč");
    QTest::newRow("Esc") << Leave::Escape << QString();
}

// Close and Esc convert nothing and back nothing up. The next showing starts with the current
// vehicle again, keeps the rate typed before and shows the stored currency's symbol.
void TestCurrencyConversionWindow::leavingConvertsNothing()
{
    QFETCH(Leave, leave);
    QFETCH(QString, symbol);
    // The symbol is written only when the row gives one, so in the Esc row the setting stays
    // unset.
    if (!symbol.isNull())
        QVERIFY(Settings::Mena.write(symbol));

    QStringList first;
    // Sets rate 25 and scope 1, then leaves the dialog without converting.
    answerDialog(QStringLiteral("25"), 1, leave, &first);
    QVERIFY(Commands::run(Commands::mmPrepocetMeny));
    QCOMPARE(m_dialogs->shown.size(), 1);
    QCOMPARE(m_dialogs->shown[0].objectName, QStringLiteral("fmNaEuro"));
    QCOMPARE(m_dialogs->shown[0].caption, Preloz("Dialogs", "dlgCCCaption"));
    const QString shownSymbol = symbol.isNull() ? Settings::SystemCurrencySymbol() : symbol;
    // First showing: scope 0 (the current vehicle), an empty rate and the stored or system symbol.
    QCOMPARE(first, (QStringList{"0", "", shownSymbol}));
    QVERIFY(BackupFiles().isEmpty());
    verifyNothingConverted();

    QStringList second;
    answerDialog(QStringLiteral("30"), 1, leave, &second);
    QVERIFY(Commands::run(Commands::mmPrepocetMeny));
    // Second showing: the scope is back at 0 although 1 was chosen, while the rate "25" from the
    // first showing is kept.
    QCOMPARE(second, (QStringList{"0", "25", shownSymbol}));
    QVERIFY(BackupFiles().isEmpty());
    verifyNothingConverted();
}

// Keys: digits and the locale's separator once; anything else typed is dropped.
void TestCurrencyConversionWindow::typingKeepsDigitsAndOneSeparator()
{
    QString typed;
    m_dialogs->answer([&typed](QDialog* dialog) {
        auto* rateEdit = child<QLineEdit>(dialog, "ledKurz");
        // Traced with the Czech comma: "a", "-", "x", ".", the space and the second comma are
        // dropped, which leaves 2, 5, ",", 5, 0, 1, that is "25,501".
        KeyClicks(rateEdit, QStringLiteral("a2-5,5,0x. 1"));
        typed = rateEdit->text();
        return int(QDialog::Rejected);
    });
    QVERIFY(Commands::run(Commands::mmPrepocetMeny));
    QCOMPARE(typed, QStringLiteral("25,501"));
}

void TestCurrencyConversionWindow::refusedRatesStayInTheDialog_data()
{
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("message");
    const QString enter = Preloz("Dialogs", "dlgCCEnterExchangeRate");
    const QString invalid = Preloz("Dialogs", "dlgCCInvalidExchangeRate");
    // Empty and all-blank rates ask for a rate; every other refused rate is called invalid.
    QTest::newRow("empty") << "" << enter;
    QTest::newRow("blanks") << "   " << enter;
    QTest::newRow("zero") << "0" << invalid;
    QTest::newRow("zero with decimals") << "0,000" << invalid;
    // A minus sign cannot be typed, so it can only arrive pasted.
    QTest::newRow("pasted negative") << "-5" << invalid;
    QTest::newRow("two separators") << "1,2,3" << invalid;
    // Thirty digits and seven decimals are refused for their length, while "0,001" in
    // failedConversionChangesNoAmount shows that three decimals pass.
    QTest::newRow("30 digits") << QString(30, QLatin1Char('7')) << invalid;
    QTest::newRow("7 decimals") << "0,0000001" << invalid;
}

// A refused rate shows why and puts the focus on the rate; the dialog stays open, so nothing is
// backed up or converted.
void TestCurrencyConversionWindow::refusedRatesStayInTheDialog()
{
    QFETCH(QString, rate);
    QFETCH(QString, message);
    // Each rate is tried twice, with scope 0 left by the convert button and scope 1 left by Enter,
    // so both ways of starting reach the same check.
    for (const int scope : {0, 1}) {
        // Cleared so that each pass counts only its own dialogs: the conversion dialog and one
        // error.
        m_dialogs->shown.clear();
        answerDialog(rate, scope, scope == 0 ? Leave::Convert : Leave::Enter);
        QVERIFY(Commands::run(Commands::mmPrepocetMeny));
        QCOMPARE(m_dialogs->shown.size(), 2);
        QCOMPARE(m_dialogs->shown[1].className, QStringLiteral("TfmError"));
        QCOMPARE(m_dialogs->shown[1].text, message);
        QCOMPARE(m_focusAfter, QStringLiteral("ledKurz"));
    }
    // Neither pass made a backup, so the rate is checked before the automatic backup.
    QVERIFY(BackupFiles().isEmpty());
    verifyNothingConverted();
}

void TestCurrencyConversionWindow::convertsTheCurrentVehicle_data()
{
    QTest::addColumn<Leave>("leave");
    QTest::newRow("Convert") << Leave::Convert;
    QTest::newRow("Enter") << Leave::Enter;
}

// After the automatic backup the vehicle's amounts are divided and the main list reloaded; the
// other vehicle is left alone and no further window opens.
void TestCurrencyConversionWindow::convertsTheCurrentVehicle()
{
    QFETCH(Leave, leave);
    // Rate 25 with scope 0: 250.00 / 25 = 10.00 and 100000 / 25 = 4000, for the current vehicle
    // only.
    answerDialog(QStringLiteral("25"), 0, leave);
    QVERIFY(Commands::run(Commands::mmPrepocetMeny));

    QCOMPARE(ExpenditureOf(m_vehicle), QStringLiteral("10.00"));
    QCOMPARE(PriceOf(m_vehicle), QStringLiteral("4000"));
    QCOMPARE(ExpenditureOf(m_other), QStringLiteral("250.00"));
    QCOMPARE(PriceOf(m_other), QStringLiteral("100000"));
    QCOMPARE(m_main->listReloads, 1);
    // Exactly one backup file, with the name LocalBackupFileName gives for kNow and the translated
    // reason.
    QCOMPARE(BackupFiles(),
             QStringList{LocalBackupFileName(kNow, Preloz("Other", "BeforeDBCurrConversion"), false)});
    // mid(1) skips the conversion dialog; the only other message is the backup notice, so
    // converting one vehicle raises no symbol notice.
    QCOMPARE(m_dialogs->texts().mid(1), QStringList{Preloz("Dialogs", "DBBackupCreated")});
    QVERIFY(m_settingsOpened.isEmpty());
}

// With all vehicles: the list is reloaded, then the notice to set the new symbol, then the
// settings window on its localisation page.
void TestCurrencyConversionWindow::convertsAllVehiclesThenAsksForTheSymbol()
{
    // Rate 25,5 with scope 1: 250.00 / 25.5 = 9.8039 gives 9.80, and 100000 / 25.5 = 3921.57 gives
    // 3922, so the price is rounded rather than cut off.
    answerDialog(QStringLiteral("25,5"), 1, Leave::Convert);
    QVERIFY(Commands::run(Commands::mmPrepocetMeny));

    for (const int vehicle : {m_vehicle, m_other}) {
        QCOMPARE(ExpenditureOf(vehicle), QStringLiteral("9.80"));
        QCOMPARE(PriceOf(vehicle), QStringLiteral("3922"));
    }
    QCOMPARE(m_dialogs->texts().mid(1),
             (QStringList{Preloz("Dialogs", "DBBackupCreated"), Preloz("Dialogs", "SetNewCurrSymbol")}));
    QCOMPARE(m_dialogs->shown.last().className, QStringLiteral("TfmInfo"));
    // One call, made after one reload and while the symbol notice was the last dialog shown, which
    // fixes the order as reload, notice, settings.
    QCOMPARE(m_settingsOpened,
             QStringList{QStringLiteral("reloads 1, last shown ") + Preloz("Dialogs", "SetNewCurrSymbol")});
}

// The backup's own message, once; nothing is converted.
void TestCurrencyConversionWindow::failedBackupConvertsNothing()
{
    // A plain file stands where the backup folder's parent should be, so no folder can be created
    // below it and the backup fails.
    const QString blocker = m_env->dataFolder() + QStringLiteral("blocker");
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    m_env->settings().WriteString("adresare", "zalohy", blocker + QStringLiteral("/backup"));

    answerDialog(QStringLiteral("25"), 1, Leave::Convert);
    QVERIFY(Commands::run(Commands::mmPrepocetMeny));
    // After the dialog, only the backup's standard error is shown; no conversion error is added to
    // it.
    QCOMPARE(WithReasonsMarked(m_dialogs->texts().mid(1)),
             QStringList{StandardErrorMarked("CantBackupDBActionTerminate")});
    verifyNothingConverted();
}

// A quotient too large for its column stops the conversion after the backup: the error with its
// reason, every amount as before, no reload and no settings window.
void TestCurrencyConversionWindow::failedConversionChangesNoAmount()
{
    // Dividing by 0,001 multiplies every amount by 1000, and the error expected below names
    // something in tankovani.
    answerDialog(QStringLiteral("0,001"), 1, Leave::Convert);
    QVERIFY(Commands::run(Commands::mmPrepocetMeny));

    // Three dialogs: the conversion dialog, the backup notice and the error.
    QCOMPARE(m_dialogs->shown.size(), 3);
    QCOMPARE(m_dialogs->shown[2].className, QStringLiteral("TfmError"));
    const QString error = m_dialogs->shown[2].text;
    QVERIFY2(error.startsWith(Preloz("Dialogs", "CantConvertCurr")), qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("tankovani.")), qPrintable(error));
    // The backup was made before the conversion failed, and it stays.
    QCOMPARE(BackupFiles().size(), 1);
    verifyNothingConverted();
    // The other vehicle's expenditure and the refuel price per litre, with its three decimals, are
    // unchanged too, so no part of the conversion is kept.
    QCOMPARE(ExpenditureOf(m_other), QStringLiteral("250.00"));
    QCOMPARE(Scalar(Database::main(),
                    QStringLiteral("SELECT CAST(cena_za_l AS VARCHAR(20)) FROM tankovani WHERE aid = ?"),
                    {m_vehicle})
                 .toString(),
             QStringLiteral("40.500"));
}

QTEST_MAIN(TestCurrencyConversionWindow)
#include "test_currency_conversion_window.moc"
