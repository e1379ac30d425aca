// What the developer console does with the database: queries, statements, drops, the clean-up
// of fuel names and the repair of the expenditures' document columns.

#include <memory>

#include <QTest>

#include "StoreFixtures.h"
#include "TestEnvironment.h"
#include "store/Catalogue.h"
#include "store/Connection.h"
#include "store/Diagnostics.h"
#include "store/VersionCheck.h"

class TestDiagnostics : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void queriesStatementsAndDrops();
    void fuelNameCleanUpStopsAtUsedName();
    void expenditureDocumentSlot();

private:
    Database& db() { return Database::main(); }

    std::unique_ptr<TestEnvironment> m_env;
};

void TestDiagnostics::init()
{
    m_env = std::make_unique<TestEnvironment>();
    InstallNewDatabase(m_env->dataFolder() + QStringLiteral("vozlog.fdb"));
    QVERIFY(PripojDBExecute());
}

void TestDiagnostics::cleanup()
{
    OdpojDBExecute();
    m_env.reset();
}

void TestDiagnostics::queriesStatementsAndDrops()
{
    // A name the catalogue spells with a blank and a quote is dropped as that name only.
    RunStatement(db(), QStringLiteral("CREATE TABLE \"odd \"\"name\" (id integer, label varchar(10))"));
    RunStatement(db(), QStringLiteral("INSERT INTO \"odd \"\"name\" VALUES (1, 'one')"));
    QVERIFY(Catalogue::UserTables(db()).contains(QStringLiteral("odd \"name")));

    const QueryResult result = RunQuery(db(), QStringLiteral("SELECT id, label FROM \"odd \"\"name\""));
    QCOMPARE(result.columns, QStringList({"ID", "LABEL"}));
    QCOMPARE(result.rows, QList<QVariantList>{QVariantList({1, QStringLiteral("one")})});

    const int tables = Catalogue::UserTables(db()).size();
    DropTable(db(), QStringLiteral("odd \"name"));
    QCOMPARE(Catalogue::UserTables(db()).size(), tables - 1);
    QVERIFY(Catalogue::TableExists(db(), QStringLiteral("AUTA")));
}

void TestDiagnostics::fuelNameCleanUpStopsAtUsedName()
{
    // Fuel names up to id 40; a refuelling uses id 36, whose deletion the foreign key refuses.
    {
        Transaction tx(db());
        for (int i = Scalar(db(), "SELECT COUNT(*) FROM nazvy_paliv").toInt(); i < 40; ++i)
            Exec(db(), QStringLiteral(
                           "INSERT INTO nazvy_paliv (id, nazev) VALUES (gen_id(gid_nazvy_paliv,1), 'f')"));
        Exec(db(), QStringLiteral("INSERT INTO auta (id, nazev) VALUES (gen_id(gid_auta,1), 'A-car')"));
        Exec(db(),
             QStringLiteral(
                 "INSERT INTO tankovani (id, aid, datum, tachometr, celkova_cena, litru, cena_za_l, phm) "
                 "VALUES (gen_id(gid_tankovani,1), 1, CURRENT_DATE, 100, 10, 1, 10, 36)"));
        tx.commit();
    }

    QVERIFY(DatabaseErrorOf([&] { DeleteFuelNames(db(), 34, 107); }).contains(QLatin1String("FOREIGN KEY")));

    // The deletions before the refused one stay, also for another attachment.
    Peek peek(m_env->dataFolder() + QStringLiteral("vozlog.fdb"));
    QCOMPARE(peek.column(QStringLiteral("SELECT id FROM nazvy_paliv WHERE id >= 33 ORDER BY id")),
             QStringList({"33", "36", "37", "38", "39", "40"}));
}

void TestDiagnostics::expenditureDocumentSlot()
{
    RunStatement(db(), QStringLiteral("ALTER TABLE vydaje DROP dokument1, DROP dokument1_nazev, "
                                      "DROP dokument1_popis"));
    const int columns = Catalogue::Columns(db(), QStringLiteral("VYDAJE")).size();

    AddExpenditureDocumentSlot(db());
    QCOMPARE(Catalogue::Columns(db(), QStringLiteral("VYDAJE")).mid(columns),
             QStringList({"DOKUMENT1", "DOKUMENT1_NAZEV", "DOKUMENT1_POPIS"}));
    AddExpenditureDocumentSlot(db()); // the second time finds the slot and changes nothing
    QCOMPARE(Catalogue::Columns(db(), QStringLiteral("VYDAJE")).size(), columns + 3);
}

QTEST_GUILESS_MAIN(TestDiagnostics)
#include "test_diagnostics.moc"
