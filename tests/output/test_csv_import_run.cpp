// The check and the run of a CSV import on a real embedded database, with a small rules class of
// the expenditure kind (date, amount, description into vydaje).

#include <functional>
#include <memory>

#include <QDir>
#include <QLocale>
#include <QTest>

#include "TestDatabase.h"
#include "TestEnvironment.h"
#include "core/DateFormat.h"
#include "core/FieldText.h"
#include "core/Ini.h"
#include "core/TextAid.h"
#include "output/CsvImport.h"
#include "store/Backup.h"
#include "store/Connection.h"
#include "store/Database.h"

namespace
{

const QDateTime kNow(QDate(2024, 5, 6), QTime(7, 8, 9));

enum Field { Date, Amount, Description };

class ExpenditureRules : public CsvImportRules
{
public:
    QList<CsvField> fields() const override
    {
        return {{Date, QStringLiteral("Date"), true},
                {Amount, QStringLiteral("Amount"), true},
                {Description, QStringLiteral("Description"), false}};
    }
    void prepare(Database& db) override
    {
        ++prepared;
        vehicle = Scalar(db, QStringLiteral("SELECT MIN(id) FROM auta"));
        category = Scalar(db, QStringLiteral("SELECT MIN(id) FROM typy_vydaju"));
    }
    bool checkRow(int, const CsvRowValues& values, QVariantList* bound, QStringList* problems) override
    {
        // Rules at fault: a refusal without a reason, an acceptance with one.
        if (values.value(Description) == QLatin1String("silent"))
            return false;
        if (values.value(Description) == QLatin1String("contradictory"))
            problems->append(QStringLiteral("contradictory"));
        if (values.value(Date).isEmpty())
            problems->append(QStringLiteral("no date"));
        if (values.value(Amount).isEmpty())
            problems->append(QStringLiteral("no amount"));
        if (!problems->isEmpty())
            return false;
        const QDate date = DateFormat::ParseShortDate(values.value(Date));
        if (!date.isValid())
            problems->append(CsvBadDateMessage(QStringLiteral("Date"), values.value(Date)));
        const std::optional<double> amount = ReadShownNumber(values.value(Amount));
        if (!amount)
            problems->append(CsvBadNumberMessage(QStringLiteral("Amount"), values.value(Amount)));
        if (!problems->isEmpty())
            return false;
        *bound = {vehicle, values.value(Description), *amount, date, category};
        return true;
    }
    QString insertStatement() const override
    {
        return QStringLiteral("INSERT INTO vydaje (id, aid, popis, cena, datum, typ) "
                              "VALUES (gen_id(gid_vydaje,1), ?, ?, ?, ?, ?)");
    }

    void confirm(Database& db) override
    {
        confirmedInTransaction = db.inTransaction();
        // The rows are stored after it: none is yet.
        rowsWhenConfirmed = Scalar(db, QStringLiteral("SELECT COUNT(*) FROM vydaje")).toInt();
        if (!refusal.isEmpty())
            throw CsvError(refusal);
    }

    int prepared = 0;
    bool confirmedInTransaction = false;
    int rowsWhenConfirmed = -1;
    QString refusal; // confirm refuses with it
    QVariant vehicle;
    QVariant category;
};

// The file's rows as the reader gives them, with the columns date, amount, description.
CsvTable table(const QString& text, QVector<int> assignments = {Date, Amount, Description})
{
    CsvReadOptions options;
    options.separator = QLatin1Char(';');
    CsvTable t;
    t.rows = ReadCsvText(text, options);
    t.columnCount = t.rows.isEmpty() ? 1 : int(t.rows.first().cells.size());
    t.assignments = assignments;
    return t;
}

using Problems = QList<QPair<int, QString>>;

Problems pairs(const CsvProblems& problems)
{
    Problems out;
    for (const CsvProblem& p : problems)
        out.append({p.row, p.message});
    return out;
}

} // namespace

class TestCsvImportRun : public QObject
{
    Q_OBJECT

private slots:
    // Set before the tables of cases are built, which format the expected messages.
    void initTestCase() { QLocale::setDefault(QLocale(QStringLiteral("cs_CZ"))); }
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }
    void init()
    {
        m_env = std::make_unique<TestEnvironment>();
        m_notices.clear();
        setNow(kNow);
        InstallNewDatabase(m_env->dataFolder() + QStringLiteral("vozlog.fdb"));
        QVERIFY(PripojDBExecute());
        Exec(Database::main(),
             QStringLiteral("INSERT INTO auta (id, nazev) VALUES (gen_id(gid_auta,1), 'A-car')"));
    }
    void cleanup()
    {
        OdpojDBExecute();
        m_env.reset();
    }

    // Every row goes in with its values bound as they are (a quote, an apostrophe, SQL-like text),
    // after the automatic backup.
    void importsEveryRow()
    {
        ExpenditureRules rules;
        const CsvImportResult result = RunImport(
            Database::main(),
            table(
                "05.03.2022;1 234,50;\"Oil; filter\"\n6.3.2022;-12,3;it's\n7.3.2022;0;\"1000 OR 1=1\"\"\"\n"),
            rules, m_backUp);
        QCOMPARE(int(result.outcome), int(CsvImportResult::Outcome::Imported));
        QCOMPARE(result.imported, 3);
        QCOMPARE(rules.prepared, 1);
        const QList<QVariantMap> rows = Rows(
            Database::main(), QStringLiteral("SELECT aid, popis, cena, datum, typ FROM vydaje ORDER BY id"));
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].value("POPIS").toString(), QStringLiteral("Oil; filter"));
        QCOMPARE(rows[0].value("CENA").toDouble(), 1234.5);
        QCOMPARE(rows[0].value("DATUM").toDate(), QDate(2022, 3, 5));
        QCOMPARE(rows[0].value("AID"), rules.vehicle);
        QCOMPARE(rows[0].value("TYP"), rules.category);
        QCOMPARE(rows[1].value("POPIS").toString(), QStringLiteral("it's"));
        QCOMPARE(rows[1].value("CENA").toDouble(), -12.3);
        QCOMPARE(rows[2].value("POPIS").toString(), QStringLiteral("1000 OR 1=1\""));

        const QString backup = LocalBackupFileName(kNow, Preloz("Other", "BeforeImport"), false);
        QVERIFY2(QFile::exists(BackupFolder() + backup), qPrintable(backup));
        QCOMPARE(NoticeTexts(m_notices), QStringList{Preloz("Dialogs", "DBBackupCreated")});
    }

    // The check reads every row and names every problem; it writes nothing, and the run then
    // makes no backup and stores nothing either.
    void problemsStopBeforeTheBackup_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVector<int>>("assignments");
        QTest::addColumn<Problems>("problems");
        const QVector<int> all{Date, Amount, Description};
        QTest::newRow("bad last row") << "1.3.2022;10;a\n2.3.2022;20;b\n3.3.2022;1.234,50;c\n"
                                      << all << Problems{{3, CsvBadNumberMessage("Amount", "1.234,50")}};
        QTest::newRow("every bad row, every problem")
            << "2022-03-05;10;a\n1.3.2022;;b\n31.02.2022;x;c\n1.3.2022 10:00;1;d\n"
            << all
            << Problems{{1, CsvBadDateMessage("Date", "2022-03-05")},
                        {2, "no amount"},
                        {3, CsvBadDateMessage("Date", "31.02.2022")},
                        {3, CsvBadNumberMessage("Amount", "x")},
                        {4, CsvBadDateMessage("Date", "1.3.2022 10:00")}};
        QTest::newRow("a row too short for an assigned column")
            << "1.3.2022;10;a\n2.3.2022;20\n"
            << all
            << Problems{{2, FillPlaceholders(Preloz("Dialogs", "dlgICSVShortRow"), {3, "Description"})}};
        QTest::newRow("a required field on no column, reported once")
            << "1.3.2022;10;a\n2.3.2022;20;b\n"
            << QVector<int>{Date, -1, Description}
            << Problems{{0, FillPlaceholders(Preloz("Dialogs", "dlgICSVFieldNotAssigned"), {"Amount"})}};
        QTest::newRow("an assignment on a column the file does not have")
            << "1.3.2022;10\n"
            << QVector<int>{Date, -1, Amount}
            << Problems{{0, FillPlaceholders(Preloz("Dialogs", "dlgICSVFieldNotAssigned"), {"Amount"})}};
        QTest::newRow("rules at fault")
            << "1.3.2022;10;silent\n2.3.2022;20;contradictory\n"
            << all << Problems{{1, Preloz("Dialogs", "dlgICSVCantCheckData")}, {2, "contradictory"}};
        QTest::newRow("no data row") << "" << all << Problems{{1, "no date"}, {1, "no amount"}};
    }
    void problemsStopBeforeTheBackup()
    {
        QFETCH(QString, text);
        QFETCH(QVector<int>, assignments);
        ExpenditureRules rules;
        const CsvTable t = table(text, assignments);
        QTEST(pairs(CheckAll(Database::main(), t, rules)), "problems");

        const CsvImportResult result = RunImport(Database::main(), t, rules, m_backUp);
        QCOMPARE(int(result.outcome), int(CsvImportResult::Outcome::Problems));
        QTEST(pairs(result.problems), "problems");
        QCOMPARE(Scalar(Database::main(), QStringLiteral("SELECT COUNT(*) FROM vydaje")).toInt(), 0);
        QVERIFY(!QDir(BackupFolder()).exists() || QDir(BackupFolder()).isEmpty());
        QVERIFY(m_notices.isEmpty());
    }

    // Every bad row is named by the file line it begins on: a quoted value with a line break
    // spans two lines.
    void problemsNameFileLines()
    {
        ExpenditureRules rules;
        const CsvTable t = table("1.3.2022;x;\"two\nlines\"\n2.3.2022;;c\n31.02.2022;1;d\n4.3.2022;2;e\n");
        QCOMPARE(CsvProblemsText(CheckAll(Database::main(), t, rules)),
                 "Line 1: " + CsvBadNumberMessage("Amount", "x") +
                     "\nLine 3: no amount\nLine 4: " + CsvBadDateMessage("Date", "31.02.2022"));
    }

    // Values past the first row's columns are left out and named by line and column; the rows
    // are stored with the rest of their values.
    void cellsPastTheFirstRowAreLeftOut()
    {
        ExpenditureRules rules;
        const CsvTable t = table("1.3.2022;10;\"two\nlines\"\n2.3.2022;20;b;;\n3.3.2022;30;c;x;surplus\n");
        const CsvImportResult result = RunImport(Database::main(), t, rules, m_backUp);
        QCOMPARE(int(result.outcome), int(CsvImportResult::Outcome::Imported));
        QCOMPARE(result.imported, 3);
        QCOMPARE(
            Scalar(Database::main(), QStringLiteral("SELECT popis FROM vydaje WHERE cena = 30")).toString(),
            QStringLiteral("c"));
        QCOMPARE(
            CsvIgnoredText(result.ignored, true),
            QStringLiteral("The file was imported. Values past the columns of its first row were left out:\n"
                           "Line 4: Left out: column 4 (\"x\"), column 5 (\"surplus\") (the first row has "
                           "only 3 columns)."));
        // The check alone says the same before anything is stored.
        CsvProblems ignored;
        QVERIFY(CheckAll(Database::main(), t, rules, {}, nullptr, &ignored).isEmpty());
        QCOMPARE(CsvIgnoredText(ignored, false).section(QLatin1Char('\n'), 1),
                 CsvIgnoredText(result.ignored, true).section(QLatin1Char('\n'), 1));
    }

    // An insert the database refuses (a text too long for its column) rolls back the rows before
    // it and names its row.
    void failingInsertStoresNothing()
    {
        ExpenditureRules rules;
        const CsvImportResult result =
            RunImport(Database::main(),
                      table("1.3.2022;10;\"a\nb\"\n2.3.2022;20;" + QString(201, QLatin1Char('x')) + "\n"),
                      rules, m_backUp);
        QCOMPARE(int(result.outcome), int(CsvImportResult::Outcome::Failed));
        QCOMPARE(result.problems.size(), 1);
        QCOMPARE(result.problems[0].row, 2);
        QCOMPARE(result.problems[0].line, 3);
        QVERIFY2(result.problems[0].message.startsWith(Preloz("Dialogs", "CantSaveData")),
                 qPrintable(result.problems[0].message));
        QVERIFY(result.problems[0].message.endsWith(Preloz("Dialogs", "dlgICSVImportWillBeTerminated")));
        QCOMPARE(Scalar(Database::main(), QStringLiteral("SELECT COUNT(*) FROM vydaje")).toInt(), 0);
        QVERIFY(!Database::main().inTransaction());
    }

    // The rules confirm what the rows refer to inside the storing transaction, before the first
    // row; their refusal stops the run with its own text and stores nothing.
    void confirmRunsBeforeTheRows()
    {
        ExpenditureRules rules;
        QCOMPARE(int(RunImport(Database::main(), table("1.3.2022;10;a\n"), rules, m_backUp).outcome),
                 int(CsvImportResult::Outcome::Imported));
        QVERIFY(rules.confirmedInTransaction);
        QCOMPARE(rules.rowsWhenConfirmed, 0);

        rules.refusal = QStringLiteral("The category is gone.");
        const CsvImportResult result =
            RunImport(Database::main(), table("1.3.2022;10;a\n2.3.2022;20;b\n"), rules, m_backUp);
        QCOMPARE(int(result.outcome), int(CsvImportResult::Outcome::Failed));
        QCOMPARE(pairs(result.problems), (Problems{{0, QStringLiteral("The category is gone.")}}));
        QCOMPARE(Scalar(Database::main(), QStringLiteral("SELECT COUNT(*) FROM vydaje")).toInt(), 1);
        QVERIFY(!Database::main().inTransaction());
    }

    // A backup that cannot be made has shown its message; the import stops without one of its own.
    void failedBackupStoresNothing()
    {
        const QString blocker = m_env->dataFolder() + QStringLiteral("blocker");
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        m_env->settings().WriteString("adresare", "zalohy", blocker + QStringLiteral("/backup"));
        ExpenditureRules rules;
        const CsvImportResult result = RunImport(Database::main(), table("1.3.2022;10;a\n"), rules, m_backUp);
        QCOMPARE(int(result.outcome), int(CsvImportResult::Outcome::BackupFailed));
        QVERIFY(result.problems.isEmpty());
        QCOMPARE(WithReasonsMarked(NoticeTexts(m_notices)),
                 QStringList{StandardErrorMarked("CantBackupDBActionTerminate")});
        QCOMPARE(Scalar(Database::main(), QStringLiteral("SELECT COUNT(*) FROM vydaje")).toInt(), 0);
    }

    // Long imports report their progress while they check and while they store, as one progress
    // that only goes forward: the check its first half, the storing its second.
    void progressDuringLongImports()
    {
        QString text;
        for (int row = 1; row <= 2500; ++row)
            text += QStringLiteral("1.3.2022;%1;x\n").arg(row);
        QList<QPair<qint64, qint64>> calls;
        ExpenditureRules rules;
        const CsvImportResult result =
            RunImport(Database::main(), table(text), rules, m_backUp, [&](qint64 done, qint64 total) {
                calls.append({done, total});
            });
        QCOMPARE(result.imported, 2500);
        QVERIFY(calls.size() > 10);
        for (qsizetype i = 0; i < calls.size(); ++i) {
            QCOMPARE(calls.at(i).second, qint64(5000));
            if (i > 0)
                QVERIFY(calls.at(i).first > calls.at(i - 1).first);
        }
        QVERIFY(calls.contains(QPair<qint64, qint64>(2500, 5000))); // the check done
        QCOMPARE(calls.last().first, qint64(5000));
    }

    // A file of 50 MB is read in one pass from disk and checked to its end: the fault of its last
    // row is found and named, and nothing is stored.
    void faultInTheLastRowOfALargeFile()
    {
        const QString path = m_env->dataFolder() + QStringLiteral("large.csv");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray line = "1.3.2022;1 234,50;\"Oil; filter, 5 litres of the long-life kind\"\r\n";
        const int rows = int(50 * 1024 * 1024 / line.size());
        QByteArray chunk;
        for (int row = 1; row < rows; ++row) {
            chunk += line;
            if (chunk.size() > (1 << 20)) {
                QCOMPARE(file.write(chunk), chunk.size());
                chunk.clear();
            }
        }
        chunk += "1.3.2022;1.234,50;last\r\n"; // not a number of the cs_CZ form
        QCOMPARE(file.write(chunk), chunk.size());
        file.close();

        CsvReadOptions options;
        options.separator = QLatin1Char(';');
        CsvTable t;
        t.rows = ReadCsvFile(path, options);
        QCOMPARE(t.rows.size(), rows);
        t.columnCount = 3;
        t.assignments = {Date, Amount, Description};
        ExpenditureRules rules;
        const CsvImportResult result = RunImport(Database::main(), t, rules, m_backUp);
        QCOMPARE(int(result.outcome), int(CsvImportResult::Outcome::Problems));
        QCOMPARE(
            pairs(result.problems),
            (Problems{{rows, CsvBadNumberMessage(QStringLiteral("Amount"), QStringLiteral("1.234,50"))}}));
        QCOMPARE(Scalar(Database::main(), QStringLiteral("SELECT COUNT(*) FROM vydaje")).toInt(), 0);
    }

    // Long lists are cut between rows, with a count of the rows left out.
    void problemsText()
    {
        CsvProblems problems{{0, QStringLiteral("whole file")}};
        for (int row = 1; row <= 23; ++row)
            problems << CsvProblem{row, QStringLiteral("first")} << CsvProblem{row, QStringLiteral("second")};
        const QStringList lines = CsvProblemsText(problems, 20).split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 1 + 40 + 1);
        QCOMPARE(lines.first(), QStringLiteral("whole file"));
        QCOMPARE(lines.at(1),
                 FillPlaceholders(Preloz("Dialogs", "dlgICSVRow"), {1}) + QStringLiteral(" first"));
        QCOMPARE(lines.at(40),
                 FillPlaceholders(Preloz("Dialogs", "dlgICSVRow"), {20}) + QStringLiteral(" second"));
        QCOMPARE(lines.last(), FillPlaceholders(Preloz("Dialogs", "dlgICSVMoreRows"), {3}));
        QCOMPARE(CsvProblemsText(problems.mid(0, 5), 20).count(QLatin1Char('\n')), 4);
    }

private:
    std::unique_ptr<TestEnvironment> m_env;
    // The import's backup, keeping what the user would be told.
    const std::function<bool()> m_backUp = [this] {
        const BackupOutcome outcome = ImportBackup();
        m_notices += outcome.notices;
        return outcome.made;
    };
    StoreNotices m_notices;
};

QTEST_MAIN(TestCsvImportRun)
#include "test_csv_import_run.moc"
