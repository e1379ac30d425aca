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

// The one rule of ledger amounts as a table that the import's tests and the edit dialog's tests
// both read: the locale, the amount as written, and the outcome, the amount stored as decimal
// text or the problem that refuses it ("missing", "not a number", "decimals", "too large").
inline void AddAmountRows()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("outcome");
    const auto row = [](const char* name, const char* locale, const QString& amount, const char* outcome) {
        QTest::newRow(name) << QString::fromLatin1(locale) << amount << QString::fromLatin1(outcome);
    };
    row("minus zero", "en_US", "-0", "not a number");
    row("negative", "en_US", "-5", "not a number");
    row("plus sign", "cs_CZ", "+5", "not a number");
    row("letters", "en_US", "12a", "not a number");
    row("a third decimal", "en_US", "12.345", "decimals");
    row("a third decimal after a comma", "cs_CZ", "0,001", "decimals");
    row("a comma group without decimals reads as decimals", "en_US", "1,234", "decimals");
    row("grouped as the lists write it", "en_US", "1,234.56", "1234.56");
    row("grouped with blanks", "cs_CZ", QStringLiteral("1\u00A0234,56"), "1234.56");
    row("another locale's grouping", "cs_CZ", "1,234.56", "not a number");
    row("a comma under en_US", "en_US", "1234,56", "1234.56");
    row("a point under cs_CZ", "cs_CZ", "1234.56", "1234.56");
    row("blanks around", "en_US", " 12.5 ", "12.50");
    row("leading zeros", "en_US", "000000000000000000000012.50", "12.50");
    row("the largest", "en_US", "999999.99", "999999.99");
    row("a whole unit more", "en_US", "1000000", "too large");
    row("grouped, too large", "en_US", "1,000,000.00", "too large");
    row("huge", "en_US", "123456789012345678901234567890", "too large");
    row("zero with decimals", "cs_CZ", "0,00", "0.00");
    row("zero", "en_US", "0", "missing");
    row("blank", "en_US", "   ", "missing");
    row("empty", "en_US", "", "missing");
}

// The refusal of an amount of the table above as the user reads it (English), for outcomes other
// than a stored amount and "missing".
inline QString AmountRefusal(const QString& outcome, const QString& amount)
{
    const QString named = QStringLiteral("The amount \"") + amount.trimmed() + QStringLiteral("\" ");
    if (outcome == QLatin1String("decimals"))
        return named + QStringLiteral("has more than 2 decimals.");
    if (outcome == QLatin1String("too large"))
        return named + QStringLiteral("is larger than the largest amount, ") +
               Finance::FormatAmount(Finance::kMaxAmount) + QLatin1Char('.');
    return named +
           QStringLiteral("is not a number: write it in digits without a sign, with at most one decimal "
                          "separator, as ") +
           Finance::EditableAmount(123456) + QStringLiteral(" or ") + Finance::FormatAmount(123456) +
           QLatin1Char('.');
}
