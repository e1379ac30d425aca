#pragma once

// Ledger rows written directly for the tests of the money ledgers, on both database shapes
// (through the office's fixtures) and for both ledgers.

#include <QtTest>

#include "../office/OfficeFixtures.h"
#include "WindowTestWorld.h"
#include "finance/LedgerKind.h"
#include "finance/Money.h"

Q_DECLARE_METATYPE(Finance::Ledger)

inline const char* LedgerName(Finance::Ledger ledger)
{
    return ledger == Finance::Ledger::Expenditures ? "expenditures" : "incomes";
}

// Rows of a test's data table, one per ledger.
inline void AddLedgers()
{
    QTest::addColumn<Finance::Ledger>("ledger");
}
inline void AddLedgerRows()
{
    for (const Finance::Ledger ledger : {Finance::Ledger::Expenditures, Finance::Ledger::Incomes})
        QTest::newRow(LedgerName(ledger)) << ledger;
}

// Global rows of a test over both database shapes and both ledgers, for tests whose every case
// runs for either ledger.
inline void AddShapesAndLedgers()
{
    QTest::addColumn<Shape>("shape");
    QTest::addColumn<Finance::Ledger>("ledger");
    for (const auto& [shape, name] :
         {std::pair{Shape::New, "new"}, std::pair{Shape::UpgradedVersion1, "upgraded"}})
        for (const Finance::Ledger ledger : {Finance::Ledger::Expenditures, Finance::Ledger::Incomes})
            QTest::addRow("%s %s", name, LedgerName(ledger)) << shape << ledger;
}
// The ledger of the running global row, and the other one.
inline const Finance::LedgerKind& LedgerOfRow()
{
    QFETCH_GLOBAL(Finance::Ledger, ledger);
    return Finance::Kind(ledger);
}
inline const Finance::LedgerKind& OtherLedgerOfRow()
{
    return LedgerOfRow().isExpenditures() ? Finance::IncomeKind() : Finance::ExpenditureKind();
}
// A case of one ledger only is skipped for the other.
#define EXPENDITURES_ONLY()                                                                                  \
    if (!LedgerOfRow().isExpenditures())                                                                     \
    QSKIP("expenditures only")
#define INCOMES_ONLY()                                                                                       \
    if (LedgerOfRow().isExpenditures())                                                                      \
    QSKIP("incomes only")

// A category of the ledger (its id from the ledger's category generator); returns its id.
inline int AddCategory(const Finance::LedgerKind& kind, const QString& name)
{
    return InsertRow(kind.categoryTable, {QStringLiteral("popis")}, {name}, kind.categoryGenerator);
}

// One row of the ledger; the amount as decimal text ("12.50"); category 0 is NULL, series 0 too
// (expenditures only). Returns its id.
inline int AddEntry(const Finance::LedgerKind& kind, int vehicle, const QDate& date, const QString& amount,
                    int category = 0, const QString& description = QString(), int series = 0)
{
    const QVariant nullInt(QMetaType::fromType<int>());
    QString columns = QStringLiteral("aid, datum, cena, typ, popis");
    QString values = QStringLiteral("?, ?, %1, ?, ?").arg(Finance::AmountParameter());
    QVariantList bound{vehicle, date, amount, category > 0 ? QVariant(category) : nullInt,
                       description.isNull() ? QVariant(QMetaType::fromType<QString>())
                                            : QVariant(description)};
    if (kind.hasSeries) {
        columns += QStringLiteral(", oid");
        values += QStringLiteral(", ?");
        bound << (series > 0 ? QVariant(series) : nullInt);
    }
    Database& db = Database::main();
    Transaction tx(db);
    const int id = Scalar(db,
                          QStringLiteral("INSERT INTO %1 (id, %2) VALUES (gen_id(%3,1), %4) RETURNING id")
                              .arg(kind.table, columns, kind.generator, values),
                          bound)
                       .toInt();
    tx.commit();
    return id;
}

// A repair of the vehicle linking to the expenditures given (vid … vid5; an invalid value is
// NULL); returns its id.
inline int AddRepair(int vehicle, const QVariantList& links)
{
    QVariantList values{vehicle};
    for (const QVariant& v : links)
        values << (v.isValid() ? v : QVariant(QMetaType::fromType<int>()));
    return AddRow(QStringLiteral("opravy"),
                  {QStringLiteral("aid"), QStringLiteral("vid"), QStringLiteral("vid2"),
                   QStringLiteral("vid3"), QStringLiteral("vid4"), QStringLiteral("vid5")},
                  values);
}

// A new vehicle chosen in the world's main window, as the ledger windows see it; returns its id.
inline int ChooseNewVehicle(WindowTestWorld& world, const QString& name)
{
    const int vehicle = AddVehicle(name);
    world.chooseVehicle(vehicle, name);
    return vehicle;
}
