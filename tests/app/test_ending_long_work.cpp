// A request to end the program (a termination signal here) that arrives in the middle of long
// work: the work stops and rolls back, nothing it began to write stays, and then the program ends
// through its main window. Each long operation is run through its real command or window, and the
// signal is raised from inside its progress, at the first moment its work is half done.

#include <csignal>
#include <sys/stat.h>

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QThread>
#include <QtTest>

#include "../gui/CsvImportDriver.h"
#include "FakeMainWindow.h"
#include "LongWorkRecord.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "app/BackupCommands.h"
#include "app/CommandRegistration.h"
#include "app/DatabaseAdmin.h"
#include "app/ProgramEnd.h"
#include "core/Commands.h"
#include "core/Ini.h"
#include "core/LongOperation.h"
#include "core/TerminationSignals.h"
#include "finance/FinanceCommands.h"
#include "finance/LedgerKind.h"
#include "finance/TfmImportVydaju.h"
#include "finance/TfmNaEuro.h"
#include "gui/MessageBoxes.h"
#include "gui/ProgramWindow.h"
#include "gui/StoreNoticeBoxes.h"
#include "refuelling/RefuellingCommands.h"
#include "refuelling/TfmImportCSV.h"
#include "store/Connection.h"
#include "store/Database.h"
#include "store/FirebirdService.h"
#include "store/LocalDatabase.h"

using namespace ImportDriver;

namespace
{

// The main window as far as the end of the program goes: shown, and its closing detaches the
// database as the real one's shut-down does.
class EndedWindow : public QWidget
{
protected:
    void closeEvent(QCloseEvent* event) override
    {
        OdpojDBExecute();
        QWidget::closeEvent(event);
    }
};

// Every row of every table of the program, as text, in a fixed order.
QStringList DataOf(Database& db)
{
    QStringList tables;
    for (const QVariantMap& row :
         Rows(db, QStringLiteral("SELECT TRIM(rdb$relation_name) AS name FROM rdb$relations "
                                 "WHERE rdb$system_flag = 0 AND rdb$view_blr IS NULL ORDER BY 1")))
        tables << row.value(QStringLiteral("NAME")).toString();
    QStringList data;
    for (const QString& table : std::as_const(tables)) {
        data << QStringLiteral("[%1]").arg(table);
        for (const QVariantMap& row : Rows(db, QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table))) {
            QStringList cells;
            for (auto cell = row.begin(); cell != row.end(); ++cell)
                cells << cell.key() + QLatin1Char('=') + cell.value().toString();
            data << cells.join(QLatin1Char('|'));
        }
    }
    return data;
}

} // namespace

class TestEndingLongWork : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void endStopsTheWorkAndRollsBack_data();
    void endStopsTheWorkAndRollsBack();
    void boxTheWorkWaitsOnIsClosed();

private:
    QString dbPath() const { return m_env->dataFolder() + QStringLiteral("vozlog.fdb"); }
    QString writeFile(const QString& name, const QStringList& lines) const;
    // A file of `count` good rows for the refuelling import (date, odometer, total, litres, note).
    QString refuellingFile(int count) const;
    // The same for the expenditures' import (date, text, amount).
    QString expenditureFile(int count) const;
    // Chooses the file and assigns the columns, in this order, to the items named.
    void prepareImport(CsvImportDialog* window, const QString& file, const QStringList& items);
    void startOperation(const QString& operation);

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<DesktopRecorder> m_desktop;
    std::unique_ptr<FakeMainWindow> m_main;
    std::unique_ptr<EndedWindow> m_window;
    int m_vehicle = 0;
    QString m_otherDatabase; // a database of this program to restore or take over
};

void TestEndingLongWork::initTestCase()
{
    // The program's own path from a signal to its end.
    TerminationSignals::install([](int) { ProgramEnd::request(); });
}

void TestEndingLongWork::init()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    m_env = std::make_unique<TestEnvironment>();
    setNow(QDateTime(QDate(2024, 6, 30), QTime(12, 0)));

    // Another database of this program, with a vehicle of its own.
    m_otherDatabase = m_env->dataFolder() + QStringLiteral("elsewhere/vozlog.fdb");
    QDir().mkpath(QFileInfo(m_otherDatabase).absolutePath());
    InstallNewDatabase(m_otherDatabase);
    {
        Database other(QStringLiteral("other"));
        const LocalCredentials credentials = LocalDatabaseCredentials();
        other.open(ConnectionParams{m_otherDatabase, credentials.user, credentials.password});
        Exec(other, QStringLiteral("INSERT INTO auta (id, nazev) VALUES (gen_id(gid_auta, 1), 'Elsewhere')"));
        other.close();
    }

    InstallNewDatabase(dbPath());
    QVERIFY(PripojDBExecute());
    Database& db = Database::main();
    m_vehicle = Scalar(db, QStringLiteral("INSERT INTO auta (id, nazev, spz, nadrz) "
                                          "VALUES (gen_id(gid_auta, 1), 'Car', '1A2 3456', 50) RETURNING id"))
                    .toInt();
    Exec(db,
         QStringLiteral(
             "INSERT INTO tankovani (id, aid, datum, tachometr, celkova_cena, litru, cena_za_l, plna) "
             "VALUES (gen_id(gid_tankovani, 1), ?, ?, 1000, 400, 40, 10, 'p')"),
         {m_vehicle, QDate(1999, 12, 1)});
    Exec(db,
         QStringLiteral("INSERT INTO vydaje (id, aid, datum, cena, popis) "
                        "VALUES (gen_id(gid_vydaje, 1), ?, ?, 250, 'Oil')"),
         {m_vehicle, QDate(2024, 1, 5)});
    Exec(db, QStringLiteral(
                 "INSERT INTO typy_vydaju (id, popis) VALUES (gen_id(gid_typy_vydaju, 1), 'Service')"));

    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_desktop = std::make_unique<DesktopRecorder>();
    m_main = std::make_unique<FakeMainWindow>();
    m_main->connected = true;
    m_main->vehicleIndex = 0;
    m_main->vehicleId = m_vehicle;
    m_main->vehicleText = QStringLiteral("Car");
    Commands::clearForTesting();
    RegisterCommands();

    ProgramEnd::resetForTesting();
    m_window = std::make_unique<EndedWindow>();
    m_window->show();
    ProgramEnd::setWindow(m_window.get());
}

void TestEndingLongWork::cleanup()
{
    ProgramEnd::resetForTesting();
    m_window.reset();
    delete ExistingProgramWindow<TfmImportCSV>();
    delete ExistingProgramWindow<TfmImportVydaju>();
    delete ExistingProgramWindow<TfmNaEuro>();
    Commands::clearForTesting();
    m_main.reset();
    m_desktop.reset();
    m_dialogs.reset();
    OdpojDBExecute();
    m_env.reset();
    QLocale::setDefault(QLocale::c());
}

QString TestEndingLongWork::writeFile(const QString& name, const QStringList& lines) const
{
    const QString path = m_env->dataFolder() + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("The test file cannot be written");
    file.write(lines.join(QLatin1Char('\n')).toUtf8());
    return path;
}

QString TestEndingLongWork::refuellingFile(int count) const
{
    QStringList lines{QStringLiteral("Date;Odometer;Total;Litres;Note")};
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("%1;%2;300;30;row %3")
                     .arg(QDate(2000, 1, 1).addDays(i).toString(QStringLiteral("M/d/yyyy")))
                     .arg(2000 + 400 * i)
                     .arg(i);
    return writeFile(QStringLiteral("refuellings.csv"), lines);
}

QString TestEndingLongWork::expenditureFile(int count) const
{
    QStringList lines{QStringLiteral("Date;Text;Amount")};
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("%1;item %2;12.50")
                     .arg(QDate(2000, 1, 1).addDays(i % 8000).toString(QStringLiteral("M/d/yyyy")))
                     .arg(i);
    return writeFile(QStringLiteral("expenditures.csv"), lines);
}

void TestEndingLongWork::prepareImport(CsvImportDialog* window, const QString& file, const QStringList& items)
{
    child<QComboBox>(window, QStringLiteral("cboOddelovac"))->setEditText(QStringLiteral(";"));
    auto* skip = child<QCheckBox>(window, QStringLiteral("cbBez1Radku"));
    if (!skip->isChecked())
        skip->click();
    m_desktop->openFileAnswers << file;
    child<QPushButton>(window, QStringLiteral("BitBtn1"))->click();
    for (int column = 0; column < items.size(); ++column)
        if (!assign(window, column, qPrintable(items.at(column))))
            qFatal("%s is disabled", qPrintable(items.at(column)));
}

void TestEndingLongWork::startOperation(const QString& operation)
{
    const auto importWith = [this](const QString& file, const QStringList& items) {
        return [this, file, items](QDialog* dialog) {
            auto* window = qobject_cast<CsvImportDialog*>(dialog);
            if (!window)
                qFatal("not an import window");
            prepareImport(window, file, items);
            child<QPushButton>(window, QStringLiteral("btImport"))->click();
            return window->isVisible() ? int(QDialog::Rejected) : window->result();
        };
    };
    if (operation == QLatin1String("refuelling import")) {
        m_dialogs->answer(
            importWith(refuellingFile(2500), {"Datum1", "Tachometr1", "Cena1", "Litry1", "Poznamka1"}));
        QVERIFY(Commands::run(Commands::mmImportCSV));
    } else if (operation == QLatin1String("expenditure import")) {
        m_dialogs->answer(importWith(expenditureFile(2500), {"Datum1", "Popis1", "Cena1"}));
        ShowLedgerImport(Finance::ExpenditureKind());
    } else if (operation == QLatin1String("currency conversion")) {
        m_dialogs->answer([](QDialog* dialog) {
            child<QLineEdit>(dialog, QStringLiteral("ledKurz"))->setText(QStringLiteral("25"));
            child<QComboBox>(dialog, QStringLiteral("cboRozsah"))->setCurrentIndex(1); // every vehicle
            child<QPushButton>(dialog, QStringLiteral("btPrepocitat"))->click();
            return dialog->result();
        });
        QVERIFY(Commands::run(Commands::mmPrepocetMeny));
    } else if (operation == QLatin1String("restore")) {
        m_dialogs->answer([](QDialog* dialog) {
            auto* list = child<QTableWidget>(dialog, QStringLiteral("lvBkp"));
            list->selectRow(0);
            child<QPushButton>(dialog, QStringLiteral("btZvolit"))->click(); // asks first
            return dialog->result();
        });
        m_dialogs->answer(ResultYes);
        QVERIFY(Commands::run(Commands::mmSpravaZaloh));
    } else if (operation == QLatin1String("take-over")) {
        QVERIFY(!TakeOverDatabase(m_otherDatabase));
    } else if (operation == QLatin1String("maintenance")) {
        QVERIFY(Commands::run(Commands::mmUdrzbaDB));
    } else {
        QFAIL("unknown operation");
    }
}

void TestEndingLongWork::endStopsTheWorkAndRollsBack_data()
{
    QTest::addColumn<QString>("operation");
    // When the signal comes: "half done" once the work has changed data in its transaction,
    // "first step" at once (a file is being copied, nothing changed yet), "detached" while the
    // database is closed for its rebuild.
    QTest::addColumn<QString>("moment");
    QTest::newRow("refuelling import") << QStringLiteral("refuelling import") << QStringLiteral("half done");
    QTest::newRow("expenditure import")
        << QStringLiteral("expenditure import") << QStringLiteral("half done");
    QTest::newRow("currency conversion")
        << QStringLiteral("currency conversion") << QStringLiteral("half done");
    QTest::newRow("restore") << QStringLiteral("restore") << QStringLiteral("first step");
    QTest::newRow("take-over") << QStringLiteral("take-over") << QStringLiteral("first step");
    QTest::newRow("maintenance, cleaning") << QStringLiteral("maintenance") << QStringLiteral("first step");
    QTest::newRow("maintenance, rebuilding") << QStringLiteral("maintenance") << QStringLiteral("detached");
}

void TestEndingLongWork::endStopsTheWorkAndRollsBack()
{
    QFETCH(QString, operation);
    QFETCH(QString, moment);

    if (operation == QLatin1String("restore")) {
        // A backup of the database as it stood before a vehicle was added: its restore would drop it.
        QVERIFY(CreateDatabaseBackup(QStringLiteral("older"), true));
        m_dialogs->shown.clear();
        Exec(Database::main(),
             QStringLiteral("INSERT INTO auta (id, nazev) VALUES (gen_id(gid_auta, 1), 'Newer')"));
    }
    const QStringList before = DataOf(Database::main());
    // Restore, take-over and the rebuild put a new file in place of the database.
    const auto fileIdentity = [this] {
        struct stat status {
        };
        return ::stat(QFile::encodeName(dbPath()).constData(), &status) == 0 ? quint64(status.st_ino) : 0;
    };
    const quint64 fileBefore = fileIdentity();
    const QDir::Filters entries = QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot;
    const QStringList filesBefore = QDir(m_env->dataFolder()).entryList(entries);
    bool raised = false;
    const LongWorkRecord endAtStep([&] {
        if (raised)
            return;
        const bool open = Database::main().isOpen();
        if (moment == QLatin1String("detached") && open)
            return;
        // Read on the operation's own connection, inside its transaction: what it has changed so far.
        // The conversion's transaction is the engine's own, which the connection's statements do not
        // join: its progress tells how far it is.
        if (moment == QLatin1String("half done") &&
            (!open ||
             (operation == QLatin1String("currency conversion") ? LongOperation::fraction() < 0.5
                                                                : DataOf(Database::main()) == before)))
            return;
        raised = true;
        ::raise(SIGTERM);
        // The signal is read on the window thread while work on a worker goes on: the work waits
        // here until it has been asked to stop, as it would have been by its next step had the
        // signal come a moment earlier. Work with a single step left would otherwise end first.
        if (QThread::currentThread() != QCoreApplication::instance()->thread()) {
            const QDeadlineTimer deadline(20000);
            while (!LongOperation::stopRequested() && !deadline.hasExpired())
                QThread::msleep(5);
        }
    });
    startOperation(operation);

    QVERIFY2(raised, "the operation reached no such step");
    // No error box: the stop is no failure.
    for (const ShownDialog& shown : std::as_const(m_dialogs->shown))
        QVERIFY2(shown.className != QLatin1String("TfmChyba"), qPrintable(shown.text));

    // The program ends: its main window closes, which detaches the database.
    QTRY_VERIFY_WITH_TIMEOUT(ProgramEnd::finished(), 10000);
    QVERIFY(!m_window->isVisible());
    QVERIFY(!Database::main().isOpen());

    // The data is as it was, and the engine finds nothing wrong in the file.
    const LocalCredentials credentials = LocalDatabaseCredentials();
    QStringList after;
    {
        Database reopened(QStringLiteral("reopened"));
        reopened.open(ConnectionParams{dbPath(), credentials.user, credentials.password});
        after = DataOf(reopened);
        reopened.close();
    }
    QCOMPARE(after, before);
    QCOMPARE(fileIdentity(), fileBefore);
    ValidateDatabase(ServiceTarget{QString(), credentials.user, credentials.password}, dbPath());
    // Nothing half-written is left beside the database (copies, rebuilt files, their folders).
    QStringList filesAfter = QDir(m_env->dataFolder()).entryList(entries);
    filesAfter.removeAll(QStringLiteral("vozlog.ini"));
    QStringList expected = filesBefore;
    expected.removeAll(QStringLiteral("vozlog.ini"));
    // The files imported, and the folder of the automatic backup made before the work.
    for (const QString& made :
         {QStringLiteral("refuellings.csv"), QStringLiteral("expenditures.csv"), QStringLiteral("backup")})
        if (filesAfter.contains(made) && !expected.contains(made))
            expected << made;
    filesAfter.sort();
    expected.sort();
    QCOMPARE(filesAfter, expected);
}

// A box the work shows and waits on (here: its backup failed) when the signal comes: the box is
// answered as cancelled so that the work can return, and the program ends.
void TestEndingLongWork::boxTheWorkWaitsOnIsClosed()
{
    // Below a regular file no backup folder can be made, not even by root.
    const QString blocker = m_env->dataFolder() + QStringLiteral("blocker");
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(m_env->settings().WriteString("adresare", "zalohy", blocker + QStringLiteral("/backup")));
    const QStringList before = DataOf(Database::main());

    bool closedByTheEnd = false;
    m_dialogs->answer([&closedByTheEnd](QDialog* box) {
        ::raise(SIGTERM);
        QDeadlineTimer deadline(20000);
        while (box->isVisible() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        closedByTheEnd = !box->isVisible();
        return int(QDialog::Rejected);
    });
    QVERIFY(Commands::run(Commands::mmUdrzbaDB));
    QVERIFY(closedByTheEnd);
    QCOMPARE(m_dialogs->shown.size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(ProgramEnd::finished(), 10000);
    QVERIFY(!Database::main().isOpen());
    const LocalCredentials credentials = LocalDatabaseCredentials();
    Database reopened(QStringLiteral("reopened"));
    reopened.open(ConnectionParams{dbPath(), credentials.user, credentials.password});
    QCOMPARE(DataOf(reopened), before);
    reopened.close();
}

QTEST_MAIN(TestEndingLongWork)
#include "test_ending_long_work.moc"
