// Exact amounts: decimal texts of the engine, amounts as typed in either locale, the number
// format without a cap on digits.

#include <optional>

#include <QtTest>

#include "core/FieldText.h"
#include "finance/Money.h"

using Finance::Cents;

// Registers std::optional<Cents> with Qt's meta-type system so it can be a data column and be
// fetched with QFETCH. An empty optional in a row means the text must be refused.
Q_DECLARE_METATYPE(std::optional<Cents>)

class TestLedgerMoney : public QObject
{
    Q_OBJECT

private slots:
    // Each slot runs with the rows that its _data partner adds first, and fetches the columns of
    // one row at a time by name.
    void engineText_data();
    void engineText();
    void typed_data();
    void typed();
    void formats_data();
    void formats();
    void typedCharacter_data();
    void typedCharacter();
};

// The engine's decimal text uses a point and no grouping. A missing fraction counts as whole
// units, so "7" gives 700 and "12.5" gives 1250. A blank text or stray letters give no value.
void TestLedgerMoney::engineText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<Cents>>("cents");
    QTest::newRow("two decimals") << "0.29" << std::optional<Cents>(29);
    QTest::newRow("one decimal") << "12.5" << std::optional<Cents>(1250);
    QTest::newRow("whole") << "7" << std::optional<Cents>(700);
    QTest::newRow("negative") << "-0.50" << std::optional<Cents>(-50);
    // Fourteen digits of cents must be kept exactly: 123456789012.34 gives 12345678901234, with
    // the last cent intact.
    QTest::newRow("beyond float") << "123456789012.34" << std::optional<Cents>(12345678901234LL);
    QTest::newRow("blank") << "" << std::optional<Cents>();
    QTest::newRow("letters") << "1.2x" << std::optional<Cents>();
}

void TestLedgerMoney::engineText()
{
    QFETCH(QString, text);
    QFETCH(std::optional<Cents>, cents);
    // Every row is read, including the rows that must give an empty optional.
    QCOMPARE(Finance::CentsFromDecimalText(text), cents);
    // Only texts that succeed and already have exactly two digits after the point are written
    // back, because only for them is DecimalText expected to reproduce the input: 29 gives "0.29",
    // -50 gives "-0.50" and 12345678901234 gives "123456789012.34". "12.5" and "7" are read but
    // not written back.
    if (cents && text.contains(QLatin1Char('.')) && text.section(QLatin1Char('.'), 1).size() == 2)
        QCOMPARE(Finance::DecimalText(*cents), text);
}

void TestLedgerMoney::typed_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<Cents>>("cents");
    // Shorthand for the rows whose text must be refused.
    const std::optional<Cents> none;
    QTest::newRow("comma locale") << "cs_CZ"
                                  << "12,5" << std::optional<Cents>(1250);
    QTest::newRow("point in comma locale") << "cs_CZ"
                                           << "12.5" << std::optional<Cents>(1250);
    QTest::newRow("comma in point locale") << "en_US"
                                           << "12,5" << std::optional<Cents>(1250);
    // A grouped amount is refused rather than having its separator skipped, so "1,250.00" can
    // never turn into 125000 cents.
    QTest::newRow("thousands separator") << "en_US"
                                         << "1,250.00" << none;
    // 0.29 and 1.15 have no exact binary double. These rows require 29 and 115 cents, not one cent
    // less from truncation.
    QTest::newRow("0.29 exact") << "en_US"
                                << "0.29" << std::optional<Cents>(29);
    QTest::newRow("1.15 exact") << "en_US"
                                << "1.15" << std::optional<Cents>(115);
    QTest::newRow("largest") << "en_US"
                             << "999999.99" << std::optional<Cents>(99999999);
    // Three decimals are accepted and rounded, not refused as the letters and the second separator
    // are.
    QTest::newRow("third decimal rounds up") << "en_US"
                                             << "1.235" << std::optional<Cents>(124);
    QTest::newRow("third decimal rounds down") << "en_US"
                                               << "1.234" << std::optional<Cents>(123);
    QTest::newRow("zero") << "en_US"
                          << "0" << std::optional<Cents>(0);
    QTest::newRow("blanks around") << "en_US"
                                   << " 5 " << std::optional<Cents>(500);
    QTest::newRow("only a separator") << "en_US"
                                      << "." << none;
    QTest::newRow("empty") << "en_US"
                           << "" << none;
    // A minus is refused when typed, although the engine text "-0.50" reads as -50.
    QTest::newRow("negative") << "en_US"
                              << "-5" << none;
    // Under cs_CZ the comma is the locale's own separator, yet a second one still makes the text
    // unreadable.
    QTest::newRow("two separators") << "cs_CZ"
                                    << "1,2,3" << none;
    QTest::newRow("letters") << "en_US"
                             << "12a" << none;
}

void TestLedgerMoney::typed()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(std::optional<Cents>, cents);
    // The locale is built from its name for each row. The text goes to ReadTypedAmount as it
    // stands, blanks included, so " 5 " giving 500 shows that the function trims it.
    QCOMPARE(Finance::ReadTypedAmount(text, QLocale(locale)), cents);
}

// Each amount is formatted twice. "shown" groups thousands as the locale does. "editable" drops
// the grouping but keeps the locale's decimal separator. Both keep two decimals in every row.
void TestLedgerMoney::formats_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<qint64>("cents");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("editable");
    QTest::newRow("zero") << "en_US" << qint64(0) << "0.00"
                          << "0.00";
    QTest::newRow("thousands") << "en_US" << qint64(100000) << "1,000.00"
                               << "1000.00";
    // A large amount keeps its cents: 12345678901 cents shows as 123,456,789.01, not rounded to
    // whole units.
    QTest::newRow("ten digits keep cents") << "en_US" << qint64(12345678901LL) << "123,456,789.01"
                                           << "123456789.01";
    // -5 cents gives -0.05: the sign survives although the whole part is zero.
    QTest::newRow("negative below one") << "en_US" << qint64(-5) << "-0.05"
                                        << "-0.05";
    // de_DE swaps the roles of the two marks: the point groups and the comma separates the cents,
    // in both forms.
    QTest::newRow("comma locale") << "de_DE" << qint64(123456) << "1.234,56"
                                  << "1234,56";
}

void TestLedgerMoney::formats()
{
    QFETCH(QString, locale);
    QFETCH(qint64, cents);
    QFETCH(QString, shown);
    QFETCH(QString, editable);
    // The same cents and locale feed both functions, so the two texts of a row always describe one
    // amount.
    QCOMPARE(Finance::FormatAmount(cents, QLocale(locale)), shown);
    QCOMPARE(Finance::EditableAmount(cents, QLocale(locale)), editable);
}

// Which typed keys go to a number field's rule (which takes them or refuses them with a warning)
// rather than being dropped as no part of any number.
void TestLedgerMoney::typedCharacter_data()
{
    // numberKey true means the key reaches the field's rule. False means it is dropped before any
    // rule sees it.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("numberKey");
    QTest::newRow("digit") << "en_US"
                           << "5" << true;
    QTest::newRow("zero") << "en_US"
                          << "0" << true;
    QTest::newRow("the locale's separator") << "en_US"
                                            << "." << true;
    // The other locale's separator counts as a number key, matching typed amounts, where both
    // separators are read.
    QTest::newRow("the other separator") << "en_US"
                                         << "," << true;
    QTest::newRow("point under a comma locale") << "cs_CZ"
                                                << "." << true;
    QTest::newRow("minus") << "en_US"
                           << "-" << true;
    QTest::newRow("plus") << "cs_CZ"
                          << "+" << true;
    // U+2212 is accepted under sv_SE as that locale's own minus sign, besides the ASCII one tested
    // under en_US.
    QTest::newRow("the locale's own minus") << "sv_SE" << QString(QChar(0x2212)) << true;
    // Exponent letters in either case reach the rule. Whether the rule then takes them is not
    // decided here.
    QTest::newRow("exponent") << "en_US"
                              << "e" << true;
    QTest::newRow("capital exponent") << "cs_CZ"
                                      << "E" << true;
    QTest::newRow("letter") << "en_US"
                            << "x" << false;
    // A blank is dropped as a key, although blanks around a whole typed amount are trimmed when it
    // is read.
    QTest::newRow("blank") << "en_US"
                           << " " << false;
    // A digit of another script, U+0663, is dropped under en_US, so a general Unicode digit test
    // would not match this behaviour.
    QTest::newRow("other script's digit") << "en_US" << QString(QChar(0x0663)) << false;
}

void TestLedgerMoney::typedCharacter()
{
    QFETCH(QString, locale);
    QFETCH(QString, typed);
    // QTEST reads the expected value from the numberKey column itself, so that column is never
    // fetched.
    QTEST(IsNumberKey(typed, QLocale(locale)), "numberKey");
}

// Runs the slots with a core application and no widgets. The .moc include supplies the meta-object
// code for the class declared in this .cpp.
QTEST_GUILESS_MAIN(TestLedgerMoney)
#include "test_ledger_money.moc"
