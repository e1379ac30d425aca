// The conversion of stored amounts on real embedded databases: the rate as typed, every quotient
// against the same statements with the rate written into them as a number, the two scopes, and
// failures and stops that leave every amount as it was.

#include <memory>
#include <optional>

#include <QLocale>
#include <QtTest>

#include "FinanceFixtures.h"
#include "core/LongOperation.h"
#include "finance/CurrencyConversion.h"
#include "store/Database.h"

using namespace Finance;

// Registers the enum with Qt's meta-type system so it can be a QTest data column and fetched with
// QFETCH.
Q_DECLARE_METATYPE(ConversionScope)

namespace
{

// Where a money column lives, so Amounts can read every row or only one vehicle's rows.
struct MoneyColumnName {
    QString table;
    QString column;
    // The vehicles table links by its own id; every other money table by aid.
    QString link; // the column naming the row's vehicle
};

// Every money column of the database.
const QList<MoneyColumnName> kMoneyColumns = {
    {QStringLiteral("tankovani"), QStringLiteral("celkova_cena"), QStringLiteral("aid")},
    {QStringLiteral("tankovani"), QStringLiteral("cena_za_l"), QStringLiteral("aid")},
    {QStringLiteral("vydaje"), QStringLiteral("cena"), QStringLiteral("aid")},
    {QStringLiteral("prijmy"), QStringLiteral("cena"), QStringLiteral("aid")},
    {QStringLiteral("auta"), QStringLiteral("cena"), QStringLiteral("id")},
};

// A null QVariant of type QString, so a bound parameter is NULL but still typed as text.
const QVariant kNullText = QVariant(QMetaType::fromType<QString>());

QVariant textOrNull(const QString& text)
{
    // A null QString (QString(), not "") stands for no amount.
    return text.isNull() ? kNullText : QVariant(text);
}

// Every stored amount as the engine writes it ("NULL" for none), one line per column and row;
// only the rows of one vehicle when given.
QStringList Amounts(std::optional<int> vehicle = std::nullopt)
{
    // Each line reads like "vydaje.cena #3 = 10.00", so two lists compare line by line.
    QStringList lines;
    for (const MoneyColumnName& money : kMoneyColumns) {
        // Casting to VARCHAR lets the engine format the amount itself, so the comparison is on its
        // own decimal text, not on a floating-point value.
        QString sql = QStringLiteral("SELECT id, CAST(%1 AS VARCHAR(40)) AS amount FROM %2")
                          .arg(money.column, money.table);
        QVariantList values;
        if (vehicle) {
            sql += QStringLiteral(" WHERE %1 = ?").arg(money.link);
            values << *vehicle;
        }
        // ORDER BY id keeps the line order the same between calls.
        for (const QVariantMap& row : Rows(Database::main(), sql + QStringLiteral(" ORDER BY id"), values)) {
            // Firebird returns unquoted aliases in upper case, hence AMOUNT and ID.
            const QVariant amount = row.value(QStringLiteral("AMOUNT"));
            lines << QStringLiteral("%1.%2 #%3 = %4")
                         .arg(money.table, money.column, row.value(QStringLiteral("ID")).toString(),
                              amount.isNull() ? QStringLiteral("NULL") : amount.toString());
        }
    }
    return lines;
}

// The amounts after the five statements with the rate written into them as a number (the typed
// separator made a point), for one vehicle or for every row; undone again afterwards.
QStringList LiteralResult(const QString& typed, std::optional<int> vehicle)
{
    QString rate = typed;
    // Only the locale's decimal separator is replaced: "25,5" under cs_CZ becomes 25.5 in the SQL.
    rate.replace(QLocale().decimalPoint(), QStringLiteral("."));
    // With a vehicle, " WHERE aid=7" (for vehicle 7) is added to the four tables linked by aid;
    // the vehicles table uses id instead.
    const QString where = vehicle ? QStringLiteral(" WHERE aid=%1").arg(*vehicle) : QString();
    const QStringList statements = {
        QStringLiteral("UPDATE tankovani SET celkova_cena = celkova_cena / %1%2").arg(rate, where),
        QStringLiteral("UPDATE tankovani SET cena_za_l = cena_za_l / %1%2").arg(rate, where),
        QStringLiteral("UPDATE vydaje SET cena = cena / %1%2").arg(rate, where),
        QStringLiteral("UPDATE prijmy SET cena = cena / %1%2").arg(rate, where),
        QStringLiteral("UPDATE auta SET cena = cast(cena / %1 AS integer)%2")
            .arg(rate, vehicle ? QStringLiteral(" WHERE id=%1").arg(*vehicle) : QString()),
    };
    Database& db = Database::main();
    Transaction tx(db);
    for (const QString& sql : statements)
        Exec(db, sql);
    // Every row is read, not only the vehicle's, so the result also shows which rows the
    // statements left alone.
    const QStringList amounts = Amounts();
    // Rolled back, so the database is back to the state before the statements, ready for the real
    // conversion.
    tx.rollback();
    return amounts;
}

int AddPricedVehicle(const QString& name, const QString& price)
{
    // A null price becomes a NULL integer; otherwise the text is read as a whole number.
    return AddRow(QStringLiteral("auta"), {QStringLiteral("nazev"), QStringLiteral("cena")},
                  {name, price.isNull() ? QVariant(QMetaType::fromType<int>()) : QVariant(price.toInt())});
}

// One refuelling, one expenditure and one income of the vehicle (which need not exist).
void AddMoneyRows(int vehicle, const QString& total, const QString& perLitre, const QString& expenditure,
                  const QString& income)
{
    Database& db = Database::main();
    Transaction tx(db);
    // The amounts are sent as text and cast by the engine, so values such as 45.900 are stored
    // exactly as typed. Ids come from the tables' generators, so rows added in turn for different
    // vehicles take alternating ids.
    Exec(db,
         QStringLiteral("INSERT INTO tankovani (id, aid, datum, tachometr, celkova_cena, litru, cena_za_l) "
                        "VALUES (gen_id(gid_tankovani,1), ?, ?, 1000, CAST(? AS VARCHAR(20)), 10, "
                        "CAST(? AS VARCHAR(20)))"),
         {vehicle, QDate(2024, 3, 1), total, perLitre});
    // Expands to gid_vydaje and gid_prijmy. A null amount text is bound as NULL.
    for (const QString& table : {QStringLiteral("vydaje"), QStringLiteral("prijmy")})
        Exec(db,
             QStringLiteral("INSERT INTO %1 (id, aid, datum, cena) "
                            "VALUES (gen_id(gid_%1,1), ?, ?, CAST(? AS VARCHAR(20)))")
                 .arg(table),
             {vehicle, QDate(2024, 3, 2),
              textOrNull(table == QLatin1String("vydaje") ? expenditure : income)});
    // All three rows are committed together.
    tx.commit();
}

} // namespace

class TestCurrencyConversion : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_env = std::make_unique<TestEnvironment>();
        // Every test starts on a fresh copy of an upgraded database in the environment's data
        // folder.
        OpenVehicleDatabase(Shape::UpgradedVersion1, m_env->dataFolder() + QStringLiteral("vozlog.fdb"));
    }
    void cleanup()
    {
        // Closed before the environment that holds its file is removed.
        Database::main().close();
        m_env.reset();
        // The tests set the default locale per row; resetting it keeps a row's locale from
        // reaching the next test.
        QLocale::setDefault(QLocale::c());
    }

    void readsTheTypedRate_data();
    void readsTheTypedRate();
    void dividesAsTheStatementWithTheRateWrittenIn_data();
    void dividesAsTheStatementWithTheRateWrittenIn();
    void scopes_data();
    void scopes();
    void stopBetweenPartsLeavesEveryAmount_data();
    void stopBetweenPartsLeavesEveryAmount();
    void failureLeavesEveryAmount_data();
    void failureLeavesEveryAmount();

private:
    std::unique_ptr<TestEnvironment> m_env;
};

// decimalText is the rate with a point as separator, and decimals is the count of digits typed
// after the separator, trailing zeros included, so "3,0" gives 1. The accepted rows allow up to
// nine whole digits and six decimals, and either a comma or a point in either locale.
void TestCurrencyConversion::readsTheTypedRate_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("decimalText");
    QTest::addColumn<int>("decimals");

    // Accepted forms first, up to "smallest".
    QTest::newRow("whole") << "en_GB"
                           << "25" << true << "25" << 0;
    QTest::newRow("locale comma") << "cs_CZ"
                                  << "25,5" << true << "25.5" << 1;
    QTest::newRow("a point in a comma locale") << "cs_CZ"
                                               << "25.5" << true << "25.5" << 1;
    QTest::newRow("a typed zero decimal counts") << "cs_CZ"
                                                 << "3,0" << true << "3.0" << 1;
    QTest::newRow("blanks around") << "en_GB"
                                   << " 25 " << true << "25" << 0;
    QTest::newRow("separator last") << "cs_CZ"
                                    << "25," << true << "25" << 0;
    QTest::newRow("separator first") << "cs_CZ"
                                     << ",5" << true << "0.5" << 1;
    QTest::newRow("largest") << "cs_CZ"
                             << "999999999,999999" << true << "999999999.999999" << 6;
    QTest::newRow("smallest") << "cs_CZ"
                              << "0,000001" << true << "0.000001" << 6;

    // Refused forms: empty, zero, signs, repeated or mixed separators, too many digits, exponents,
    // group blanks, trailing text and non-ASCII digits.
    QTest::newRow("empty") << "en_GB"
                           << "" << false << "" << 0;
    QTest::newRow("blank") << "en_GB"
                           << "   " << false << "" << 0;
    QTest::newRow("zero") << "en_GB"
                          << "0" << false << "" << 0;
    QTest::newRow("zero with decimals") << "cs_CZ"
                                        << "0,000" << false << "" << 0;
    QTest::newRow("only a separator") << "cs_CZ"
                                      << "," << false << "" << 0;
    QTest::newRow("negative") << "en_GB"
                              << "-5" << false << "" << 0;
    QTest::newRow("plus sign") << "en_GB"
                               << "+5" << false << "" << 0;
    QTest::newRow("two separators") << "cs_CZ"
                                    << "1,2,3" << false << "" << 0;
    QTest::newRow("comma and point") << "cs_CZ"
                                     << "1,2.3" << false << "" << 0;
    // Accepted, although it sits among the refused rows: a comma is read as the separator in a
    // point locale too.
    QTest::newRow("comma in a point locale") << "en_GB"
                                             << "25,5" << true << "25.5" << 1;
    QTest::newRow("30 digits") << "en_GB" << QString(30, QLatin1Char('9')) << false << "" << 0;
    // Ten whole digits, one more than the nine of the largest accepted rate.
    QTest::newRow("10 whole digits") << "en_GB"
                                     << "1234567890" << false << "" << 0;
    // Seven decimals, one more than the six of the smallest accepted rate.
    QTest::newRow("7 decimals") << "cs_CZ"
                                << "0,0000001" << false << "" << 0;
    QTest::newRow("exponent") << "en_GB"
                              << "1e5" << false << "" << 0;
    QTest::newRow("thousands blank") << "cs_CZ"
                                     << "1 000" << false << "" << 0;
    QTest::newRow("SQL after the number") << "en_GB"
                                          << "2 WHERE 1=0" << false << "" << 0;
    QTest::newRow("other digits") << "en_GB" << QStringLiteral("\u0662\u0665") << false << "" << 0;
}

// The rate as typed; a refused text converts nothing either.
void TestCurrencyConversion::readsTheTypedRate()
{
    QFETCH(QString, locale);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QLocale::setDefault(QLocale(locale));

    // Read under the default locale set just above.
    const std::optional<ExchangeRate> rate = ReadExchangeRate(typed);
    QCOMPARE(rate.has_value(), accepted);
    if (accepted) {
        QTEST(rate->decimalText, "decimalText");
        QTEST(rate->decimals, "decimals");
        // Accepted rates are only parsed here; their effect on stored amounts is checked by the
        // division tests.
        return;
    }
    // Rows to convert, so a refused rate that still wrote anything would show in Amounts.
    const int vehicle = AddPricedVehicle(QStringLiteral("Mine"), QStringLiteral("100000"));
    AddMoneyRows(vehicle, QStringLiteral("20.00"), QStringLiteral("45.900"), QStringLiteral("250.00"),
                 QStringLiteral("51.00"));
    const QStringList before = Amounts();
    for (const ConversionScope scope : {ConversionScope::CurrentVehicle, ConversionScope::AllVehicles}) {
        // Starts true so that the false checked below must come from the call itself.
        bool converted = true;
        QVERIFY_THROWS_NO_EXCEPTION(converted =
                                        ConvertStoredAmounts(Database::main(), typed, scope, vehicle));
        // A refused rate makes the conversion return false, in both scopes, without throwing.
        QVERIFY(!converted);
    }
    QCOMPARE(Amounts(), before);
    // No transaction is left open after the refusals.
    QVERIFY(!Database::main().inTransaction());
}

void TestCurrencyConversion::dividesAsTheStatementWithTheRateWrittenIn_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("column"); // table.column
    QTest::addColumn<QString>("amount"); // null: NULL
    QTest::addColumn<QString>("expected");

    // Each row fixes one column's starting amount and the exact text the engine must store after
    // the conversion.
    auto row = [](const char* name, const char* locale, const char* typed, const char* column,
                  const QString& amount, const QString& expected) {
        QTest::newRow(name) << QString::fromLatin1(locale) << QString::fromLatin1(typed)
                            << QString::fromLatin1(column) << amount << expected;
    };
    row("expenditure 250.00 by 25", "en_GB", "25", "vydaje.cena", "250.00", "10.00");
    row("purchase price 100000 by 25", "en_GB", "25", "auta.cena", "100000", "4000");
    row("expenditure 51.00 by 25,5", "cs_CZ", "25,5", "vydaje.cena", "51.00", "2.00");
    // 20.00 / 3 keeps the two decimals of the amount, 6.666… cut to 6.66; 20.00 / 3.0 carries a
    // third decimal, 6.667, which storing at two decimals rounds to 6.67.
    row("total 20.00 by 3: truncated", "en_GB", "3", "tankovani.celkova_cena", "20.00", "6.66");
    row("total 20.00 by 3,0: rounded", "cs_CZ", "3,0", "tankovani.celkova_cena", "20.00", "6.67");
    row("total 20.00 by 3.0: rounded", "en_GB", "3.0", "tankovani.celkova_cena", "20.00", "6.67");
    // 100020 / 25 is a whole-number division, 4000; 100020 / 25.0 gives 4000.8, which the integer
    // cast rounds to 4001.
    row("price 100020 by 25: whole division", "en_GB", "25", "auta.cena", "100020", "4000");
    row("price 100020 by 25,0: rounded cast", "cs_CZ", "25,0", "auta.cena", "100020", "4001");
    // 45.900 / 7 = 6.557…; 45.900 / 0.7 = 65.571…
    row("price per litre 45.900 by 7", "en_GB", "7", "tankovani.cena_za_l", "45.900", "6.557");
    row("price per litre 45.900 by 0,7", "cs_CZ", "0,7", "tankovani.cena_za_l", "45.900", "65.571");
    row("income 99.99 by 0.5", "en_GB", "0.5", "prijmy.cena", "99.99", "199.98");
    // -12.30 / 4 = -3.075, cut toward zero to -3.07.
    row("negative expenditure by 4", "en_GB", "4", "vydaje.cena", "-12.30", "-3.07");
    // 250.00 / 1.000001 = 249.99975…, stored as 250.00.
    row("six decimals", "cs_CZ", "1,000001", "vydaje.cena", "250.00", "250.00");
    // The largest rate takes a price of 100000 to 0.
    row("largest rate", "cs_CZ", "999999999,999999", "auta.cena", "100000", "0");
    row("separator first", "cs_CZ", ",5", "vydaje.cena", "250.00", "500.00");
    // A NULL amount stays NULL.
    row("no expenditure amount", "en_GB", "25", "vydaje.cena", QString(), QString());
    row("no income amount", "en_GB", "25", "prijmy.cena", QString(), QString());
    row("no purchase price", "en_GB", "25", "auta.cena", QString(), QString());
}

// Scope current vehicle: the vehicle's every amount equals what the statements with the rate
// written into them give, on the same rows; the other vehicle keeps its amounts.
void TestCurrencyConversion::dividesAsTheStatementWithTheRateWrittenIn()
{
    QFETCH(QString, locale);
    QFETCH(QString, typed);
    QFETCH(QString, column);
    QFETCH(QString, amount);
    QFETCH(QString, expected);
    QLocale::setDefault(QLocale(locale));

    // The vehicle's amounts, the one under test replaced.
    QMap<QString, QString> amounts = {{"auta.cena", "100000"},
                                      {"tankovani.celkova_cena", "20.00"},
                                      {"tankovani.cena_za_l", "45.900"},
                                      {"vydaje.cena", "250.00"},
                                      {"prijmy.cena", "51.00"}};
    // Only the column under test gets the row's amount; the others keep the defaults.
    amounts[column] = amount;
    const int vehicle = AddPricedVehicle(QStringLiteral("Converted"), amounts.value("auta.cena"));
    AddMoneyRows(vehicle, amounts.value("tankovani.celkova_cena"), amounts.value("tankovani.cena_za_l"),
                 amounts.value("vydaje.cena"), amounts.value("prijmy.cena"));
    // A second vehicle with the default amounts, which the current-vehicle scope must not touch.
    const int other = AddPricedVehicle(QStringLiteral("Other"), QStringLiteral("100000"));
    AddMoneyRows(other, QStringLiteral("20.00"), QStringLiteral("45.900"), QStringLiteral("250.00"),
                 QStringLiteral("51.00"));

    QStringList literal;
    // Computed and rolled back before the real conversion, on the very same rows.
    QVERIFY_THROWS_NO_EXCEPTION(literal = LiteralResult(typed, vehicle));
    const QStringList otherBefore = Amounts(other);
    bool converted = false;
    QVERIFY_THROWS_NO_EXCEPTION(
        converted = ConvertStoredAmounts(Database::main(), typed, ConversionScope::CurrentVehicle, vehicle));
    QVERIFY(converted);
    // Compared over every row, so the other vehicle's rows are checked against the literal result
    // as well.
    QCOMPARE(Amounts(), literal);
    QCOMPARE(Amounts(other), otherBefore);
    QVERIFY(!Database::main().inTransaction());

    // "vydaje.cena" gives table "vydaje" and column "cena".
    const QString table = column.section(QLatin1Char('.'), 0, 0);
    const QString link = table == QLatin1String("auta") ? QStringLiteral("id") : QStringLiteral("aid");
    const QVariant stored = Scalar(Database::main(),
                                   QStringLiteral("SELECT CAST(%1 AS VARCHAR(40)) FROM %2 WHERE %3 = ?")
                                       .arg(column.section(QLatin1Char('.'), 1), table, link),
                                   {vehicle});
    // A NULL result is compared as a null QString, matching the null expected text of the last
    // three rows.
    QCOMPARE(stored.isNull() ? QString() : stored.toString(), expected);
}

void TestCurrencyConversion::scopes_data()
{
    QTest::addColumn<ConversionScope>("scope");
    QTest::addColumn<int>("partRows");
    // kConversionPartRows is used as the part size the conversion works in.
    QTest::newRow("current vehicle") << ConversionScope::CurrentVehicle << kConversionPartRows;
    // The vehicles' rows take turns in the ids: small parts meet rows of the other vehicles, and
    // parts with none of the vehicle's rows.
    QTest::newRow("current vehicle, parts of 1") << ConversionScope::CurrentVehicle << 1;
    // Parts of two with all vehicles: each part mixes the three vehicles' rows.
    QTest::newRow("all vehicles, parts of 2") << ConversionScope::AllVehicles << 2;
}

// Rows whose vehicle no longer exists (a database without foreign keys) are converted only with
// all vehicles; the current vehicle's scope leaves every other row alone. Every row is rewritten
// once, however the rows fall into parts.
void TestCurrencyConversion::scopes()
{
    QFETCH(ConversionScope, scope);
    QFETCH(int, partRows);
    const int vehicle = AddPricedVehicle(QStringLiteral("Current"), QStringLiteral("90000"));
    const int other = AddPricedVehicle(QStringLiteral("Other"), QStringLiteral("50000"));
    // An id taken as belonging to no vehicle, for the rows added without one.
    const int orphan = other + 100;
    // Adding one set per vehicle in each of three rounds makes the vehicles take turns in each
    // table's ids.
    for (int round = 0; round < 3; ++round) {
        AddMoneyRows(vehicle, QStringLiteral("800.00"), QStringLiteral("32.500"), QStringLiteral("1200.00"),
                     QStringLiteral("400.00"));
        AddMoneyRows(other, QStringLiteral("600.00"), QStringLiteral("30.000"), QStringLiteral("100.00"),
                     QStringLiteral("10.00"));
        AddMoneyRows(orphan, QStringLiteral("40.00"), QStringLiteral("20.000"), QStringLiteral("100.00"),
                     QStringLiteral("8.00"));
    }

    const bool all = scope == ConversionScope::AllVehicles;
    QStringList literal;
    QVERIFY_THROWS_NO_EXCEPTION(
        literal = LiteralResult(QStringLiteral("4"), all ? std::nullopt : std::optional(vehicle)));
    const QStringList orphanBefore = Amounts(orphan);
    bool converted = false;
    QVERIFY_THROWS_NO_EXCEPTION(converted = ConvertStoredAmounts(Database::main(), QStringLiteral("4"), scope,
                                                                 vehicle, QLocale(), {}, partRows));
    QVERIFY(converted);
    QCOMPARE(Amounts(), literal);
    if (all)
        QCOMPARE(Scalar(Database::main(),
                        QStringLiteral("SELECT CAST(cena AS VARCHAR(20)) FROM vydaje WHERE aid = ?"),
                        {orphan})
                     .toString(),
                 QStringLiteral("25.00"));
    else
        QCOMPARE(Amounts(orphan), orphanBefore);
}

void TestCurrencyConversion::stopBetweenPartsLeavesEveryAmount_data()
{
    QTest::addColumn<int>("stopAtStep"); // the stop comes at this step of the work (from 1)
    // Parts of two over six rows: steps 1–3 are the refuellings, 4–6 the expenditures, so step 5
    // falls inside the expenditures.
    QTest::newRow("in the expenditures, the refuellings done") << 5;
    // Step 10 is the single part of the vehicle's price, the last step.
    QTest::newRow("at the last part") << 10;
}

// A stop of the long work between the parts of a table (or after the last) rolls back every part
// rewritten before it, of that table and of the tables before.
void TestCurrencyConversion::stopBetweenPartsLeavesEveryAmount()
{
    QFETCH(int, stopAtStep);
    Database& db = Database::main();
    {
        Transaction tx(db);
        // Emptied first so that only the rows added below count towards the steps.
        for (const char* table : {"tankovani", "vydaje", "prijmy", "auta"})
            Exec(db, QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        tx.commit();
    }
    // In parts of two rows: three parts in each of the three tables of the six rows, and one for
    // the price, 10 in all.
    const int vehicle = AddPricedVehicle(QStringLiteral("Stopped"), QStringLiteral("90000"));
    for (int i = 0; i < 6; ++i)
        AddMoneyRows(vehicle, QStringLiteral("800.00"), QStringLiteral("32.500"), QStringLiteral("1200.00"),
                     QStringLiteral("400.00"));
    const QStringList before = Amounts();

    // A long operation must be active for the step observer and requestStop to take effect.
    const LongOperation::Scope operation;
    int steps = 0;
    // Called at each step of the work; at the chosen step it asks for a stop.
    LongOperation::setStepObserverForTesting([&] {
        if (++steps == stopAtStep)
            LongOperation::requestStop();
    });
    // Removes the observer even if a check returns early, so later tests run without it.
    const auto observed = qScopeGuard([] { LongOperation::setStepObserverForTesting({}); });
    bool stopped = false;
    try {
        // Parts of two rows, so the work has the ten steps counted above.
        ConvertStoredAmounts(db, QStringLiteral("4"), ConversionScope::AllVehicles, vehicle, QLocale(), {},
                             2);
    } catch (const LongOperation::Cancelled&) {
        stopped = true;
    }
    QVERIFY(stopped);
    // No step runs after the stop.
    QCOMPARE(steps, stopAtStep);
    // The parts rewritten before the stop are rolled back too.
    QCOMPARE(Amounts(), before);
    // The stop leaves no transaction open.
    QVERIFY(!db.inTransaction());
}

void TestCurrencyConversion::failureLeavesEveryAmount_data()
{
    QTest::addColumn<QString>("refusingTable"); // a trigger refuses changes to this column
    QTest::addColumn<QString>("refusedColumn");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("tooLarge"); // table.column=amount of the current vehicle
    QTest::addColumn<QString>("message");  // part of the error's message

    const QString refused = QStringLiteral("refused by the test");
    // The five trigger rows refuse each statement in turn, from the refuellings' total to the
    // vehicle's price.
    QTest::newRow("first statement") << "tankovani"
                                     << "celkova_cena"
                                     << "4" << QString() << refused;
    QTest::newRow("second statement") << "tankovani"
                                      << "cena_za_l"
                                      << "4" << QString() << refused;
    QTest::newRow("third statement") << "vydaje"
                                     << "cena"
                                     << "4" << QString() << refused;
    QTest::newRow("fourth statement") << "prijmy"
                                      << "cena"
                                      << "4" << QString() << refused;
    QTest::newRow("fifth statement") << "auta"
                                     << "cena"
                                     << "4" << QString() << refused;
    // The engine stores these, but the declared precision does not hold them.
    QTest::newRow("price per litre beyond 99.999") << QString() << QString() << "0.001"
                                                   << "tankovani.cena_za_l=45.900"
                                                   << "tankovani.cena_za_l";
    // 99999.99 / 0.5 = 199999.98 and 999999.99 / 0.5 = 1999999.98, each beyond its declared
    // precision.
    QTest::newRow("total beyond 99999.99") << QString() << QString() << "0.5"
                                           << "tankovani.celkova_cena=99999.99"
                                           << "tankovani.celkova_cena";
    QTest::newRow("income beyond 999999.99") << QString() << QString() << "0.5"
                                             << "prijmy.cena=999999.99"
                                             << "prijmy.cena";
    // Beyond what the engine stores at all.
    QTest::newRow("total beyond storage") << QString() << QString() << "0.001"
                                          << "tankovani.celkova_cena=99999.99"
                                          << "overflow";
    // 2000000000 / 0.5 = 4000000000, above the integer maximum of 2147483647.
    QTest::newRow("purchase price beyond integer") << QString() << QString() << "0.5"
                                                   << "auta.cena=2000000000"
                                                   << "overflow";
}

// A failure anywhere rolls back every statement run before it: every amount stays as it was, and
// the connection takes the next transaction.
void TestCurrencyConversion::failureLeavesEveryAmount()
{
    QFETCH(QString, refusingTable);
    QFETCH(QString, refusedColumn);
    QFETCH(QString, typed);
    QFETCH(QString, tooLarge);
    QFETCH(QString, message);
    // A point locale, so typed rates such as "0.001" are read with their decimals.
    QLocale::setDefault(QLocale(QStringLiteral("en_GB")));
    Database& db = Database::main();

    QMap<QString, QString> amounts = {{"auta.cena", "100000"},
                                      {"tankovani.celkova_cena", "20.00"},
                                      {"tankovani.cena_za_l", "45.900"},
                                      {"vydaje.cena", "250.00"},
                                      {"prijmy.cena", "51.00"}};
    // Small enough for the other columns to take a rate below 1.
    if (!tooLarge.isEmpty()) {
        // With a rate of 0.001, 0.01 becomes 10.00 and 10 becomes 10000, all still in range; then
        // the one amount under test replaces its default.
        amounts = {{"auta.cena", "10"},
                   {"tankovani.celkova_cena", "0.01"},
                   {"tankovani.cena_za_l", "0.001"},
                   {"vydaje.cena", "0.01"},
                   {"prijmy.cena", "0.01"}};
        amounts[tooLarge.section(QLatin1Char('='), 0, 0)] = tooLarge.section(QLatin1Char('='), 1);
    }
    // Only this vehicle's amounts, so that either scope fails at the same column.
    {
        // Other rows and other vehicles' prices are cleared, so that only this vehicle's amounts
        // can overflow or fire a trigger.
        Transaction tx(db);
        for (const char* table : {"tankovani", "vydaje", "prijmy"})
            Exec(db, QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        Exec(db, QStringLiteral("UPDATE auta SET cena = NULL"));
        tx.commit();
    }
    const int vehicle = AddPricedVehicle(QStringLiteral("Mine"), amounts.value("auta.cena"));
    AddMoneyRows(vehicle, amounts.value("tankovani.celkova_cena"), amounts.value("tankovani.cena_za_l"),
                 amounts.value("vydaje.cena"), amounts.value("prijmy.cena"));
    if (!refusingTable.isEmpty()) {
        Transaction tx(db);
        // The exception is committed in its own transaction before the trigger that raises it is
        // created.
        Exec(db, QStringLiteral("CREATE EXCEPTION test_refused 'refused by the test'"));
        tx.commit();
        Transaction trigger(db);
        // IS DISTINCT FROM also treats a change to or from NULL as a change, so any rewrite of
        // that column is refused.
        Exec(db, QStringLiteral("CREATE TRIGGER test_refuse FOR %1 BEFORE UPDATE AS BEGIN "
                                "IF (NEW.%2 IS DISTINCT FROM OLD.%2) THEN EXCEPTION test_refused; END")
                     .arg(refusingTable, refusedColumn));
        trigger.commit();
    }

    const QStringList before = Amounts();
    for (const ConversionScope scope : {ConversionScope::CurrentVehicle, ConversionScope::AllVehicles}) {
        // Both scopes must fail with the same error, because the database holds only this
        // vehicle's rows.
        const QString error = DatabaseErrorOf([&] { ConvertStoredAmounts(db, typed, scope, vehicle); });
        // The comparison ignores case because only part of the engine's message is matched.
        QVERIFY2(error.contains(message, Qt::CaseInsensitive), qPrintable(error));
        QCOMPARE(Amounts(), before);
        // The failed conversion leaves no transaction open.
        QVERIFY(!db.inTransaction());
    }

    // A further write after the failures shows that the connection still takes and commits a new
    // transaction.
    AddPricedVehicle(QStringLiteral("Afterwards"), QStringLiteral("1"));
    QCOMPARE(Scalar(db, QStringLiteral("SELECT COUNT(*) FROM auta WHERE nazev = 'Afterwards'")).toInt(), 1);
}

QTEST_GUILESS_MAIN(TestCurrencyConversion)
#include "test_currency_conversion.moc"
