// Numbers as the user types them into any field: which separators in which locale, signs,
// blanks, thousands separators and what no number is; the digits kept exactly; whole numbers.
// Numbers in the texts the program shows, read back with the locale's grouping.

#include <optional>

#include <QTest>

#include "core/FieldText.h"

Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::optional<int>)

class TestTypedNumbers : public QObject
{
    Q_OBJECT

private slots:
    void number_data();
    void number();
    void wholeNumber_data();
    void wholeNumber();
    void shownNumber_data();
    void shownNumber();
    void numberExampleReadsBack();
};

void TestTypedNumbers::number_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("takesSign"); // whether the field takes a sign
    QTest::addColumn<QString>("digits"); // the parsed number as decimal text; empty: no number
    QTest::addColumn<std::optional<double>>("value");
    const std::optional<double> none;
    const auto row = [](const char* name, const char* locale, const QString& text, bool sign,
                        const QString& digits, std::optional<double> value) {
        QTest::newRow(name) << QString::fromLatin1(locale) << text << sign << digits << value;
    };

    // Either separator in either language's locale.
    row("point, point locale", "en_US", "12.5", false, "12.5", 12.5);
    row("comma, point locale", "en_US", "12,5", false, "12.5", 12.5);
    row("comma, comma locale", "cs_CZ", "12,5", false, "12.5", 12.5);
    row("point, comma locale", "cs_CZ", "12.5", false, "12.5", 12.5);
    row("no locale at all", "C", "0,29", false, "0.29", 0.29);
    row("separator last", "cs_CZ", "12,", false, "12", 12.0);
    row("separator first", "en_US", ".5", false, "0.5", 0.5);
    row("leading zeros kept", "en_US", "007.50", false, "007.50", 7.5);
    row("the locale's own separator", "ar_EG", QStringLiteral("1\u066b5"), false, "1.5", 1.5);
    row("no other locale's separator", "en_US", QStringLiteral("1\u066b5"), false, "", none);
    // Blanks around, never inside; a thousands separator is no part of a number.
    row("blanks around", "en_US", " \t7 ", false, "7", 7.0);
    row("no-break spaces around", "cs_CZ", QStringLiteral("\u00a07\u00a0"), false, "7", 7.0);
    row("blank inside", "en_US", "1 234", false, "", none);
    row("Czech grouping", "cs_CZ", QStringLiteral("1\u00a0234,5"), false, "", none);
    row("grouping and a point", "en_US", "1,234.5", false, "", none);
    row("comma is never grouping", "en_US", "1,234", false, "1.234", 1.234);
    row("two separators", "cs_CZ", "1,2,3", false, "", none);
    // Signs only where the field takes one.
    row("minus taken", "en_US", "-5", true, "-5", -5.0);
    row("minus refused", "en_US", "-5", false, "", none);
    row("plus taken", "cs_CZ", "+0,5", true, "0.5", 0.5);
    row("plus refused", "cs_CZ", "+5", false, "", none);
    row("minus before the separator", "en_US", "-.5", true, "-0.5", -0.5);
    row("the locale's own minus", "sv_SE", QStringLiteral("\u22125"), true, "-5", -5.0);
    row("blank after the sign", "en_US", "- 5", true, "", none);
    row("sign behind", "en_US", "5-", true, "", none);
    row("two signs", "en_US", "--5", true, "", none);
    row("sign alone", "en_US", "-", true, "", none);
    // Nothing else.
    row("empty", "en_US", "", true, "", none);
    row("blank", "en_US", "   ", true, "", none);
    row("separator alone", "cs_CZ", ",", true, "", none);
    row("letters", "en_US", "12a", true, "", none);
    row("exponent", "en_US", "1e3", true, "", none);
    row("infinity", "en_US", "inf", true, "", none);
    row("not a number", "en_US", "nan", true, "", none);
    row("other script's digits", "en_US", QStringLiteral("\u0661\u0662"), true, "", none);
    row("currency after it", "cs_CZ", QStringLiteral("12 Kč"), true, "", none);
    // Every decimal is kept; the double is the nearest one.
    row("many decimals", "en_US", "1.23456789012345678901", false, "1.23456789012345678901",
        1.23456789012345678901);
    const QString huge = QLatin1Char('1') + QString(400, QLatin1Char('0'));
    row("beyond a double", "en_US", huge, false, huge, none);
}

void TestTypedNumbers::number()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(bool, takesSign);
    QFETCH(QString, digits);
    QFETCH(std::optional<double>, value);
    QLocale::setDefault(QLocale(locale));
    const TypedSign sign = takesSign ? TypedSign::Allowed : TypedSign::Refused;
    const std::optional<TypedNumber> parsed = ParseTypedNumber(text, sign);
    QCOMPARE(parsed ? parsed->decimalText() : QString(), digits);
    QCOMPARE(ReadTypedNumber(text, sign), value);
    // The locale the caller names decides, not the default one.
    QLocale::setDefault(QLocale::c());
    QCOMPARE(ReadTypedNumber(text, sign, QLocale(locale)), value);
}

void TestTypedNumbers::wholeNumber_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("takesSign");
    QTest::addColumn<std::optional<int>>("value");
    const std::optional<int> none;
    const auto row = [](const char* name, const char* locale, const QString& text, bool sign,
                        std::optional<int> value) {
        QTest::newRow(name) << QString::fromLatin1(locale) << text << sign << value;
    };

    row("digits", "en_US", "42", false, 42);
    row("leading zeros", "cs_CZ", "0015", false, 15);
    row("zero", "en_US", "0", false, 0);
    // Blanks around, never inside.
    row("blanks around", "en_US", " 42 ", false, 42);
    row("blank before only", "en_US", "  7", false, 7);
    row("blank after only", "en_US", "7\t", false, 7);
    row("blank inside", "en_US", "12 500", false, none);
    row("pasted with letters", "en_US", " 1 2a3", false, none);
    // Too large is no number, never a cut one.
    row("largest", "en_US", "2147483647", false, 2147483647);
    row("one above", "en_US", "2147483648", false, none);
    row("ten digits read whole", "en_US", "1234567890", false, 1234567890);
    row("twenty digits", "en_US", "12345678901234567890", false, none);
    row("smallest", "en_US", "-2147483648", true, -2147483647 - 1);
    row("one below", "en_US", "-2147483649", true, none);
    // A sign only where the field takes one, right before the digits.
    row("negative taken", "en_US", "-3", true, -3);
    row("negative refused", "en_US", "-3", false, none);
    row("plus taken", "en_US", "+3", true, 3);
    row("plus refused", "en_US", "+3", false, none);
    row("blank before the sign", "en_US", " -3", true, -3);
    row("blank after the sign", "en_US", "- 3", true, none);
    row("the locale's own minus", "sv_SE", QStringLiteral("\u22123"), true, -3);
    // No separator of any kind, in either language.
    row("comma group, point locale", "en_US", "1,234", true, none);
    row("point group, comma locale", "cs_CZ", "1.234", true, none);
    row("Czech grouping", "cs_CZ", QStringLiteral("1\u00a0234"), true, none);
    row("a separator", "cs_CZ", "2,0", true, none);
    row("a separator last", "en_US", "2.", true, none);
    // Nothing else.
    row("empty", "en_US", "", true, none);
    row("blank", "en_US", " ", true, none);
    row("letters", "en_US", "12a", true, none);
    row("hex", "en_US", "$1F", true, none);
    row("hex prefix", "en_US", "0x1F", true, none);
    row("exponent", "en_US", "1e3", true, none);
    row("other script's digits", "en_US", QStringLiteral("\u0661\u0662"), true, none);
}

void TestTypedNumbers::wholeNumber()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(bool, takesSign);
    const TypedSign sign = takesSign ? TypedSign::Allowed : TypedSign::Refused;
    QLocale::setDefault(QLocale(locale));
    QTEST(ReadTypedWholeNumber(text, sign), "value");
    // The locale the caller names decides, not the default one.
    QLocale::setDefault(QLocale::c());
    QTEST(ReadTypedWholeNumber(text, sign, QLocale(locale)), "value");
}

void TestTypedNumbers::shownNumber_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("digits"); // the number as decimal text; empty: no number
    QTest::addColumn<std::optional<double>>("value");
    const std::optional<double> none;
    const auto row = [](const char* name, const char* locale, const QString& text, const QString& digits,
                        std::optional<double> value) {
        QTest::newRow(name) << QString::fromLatin1(locale) << text << digits << value;
    };

    // The locale's grouping, where the locale writes it or not; blanks group in every locale.
    row("millions, English", "en_US", "1,234,567.25", "1234567.25", 1234567.25);
    row("millions, Czech", "cs_CZ", QStringLiteral("1\u00a0234\u00a0567,25"), "1234567.25", 1234567.25);
    row("Czech groups as plain blanks", "cs_CZ", "1 234 567,25", "1234567.25", 1234567.25);
    row("Czech narrow no-break space", "cs_CZ", QStringLiteral("1\u202f234,50"), "1234.50", 1234.5);
    row("millions, German", "de_DE", "1.234.567,25", "1234567.25", 1234567.25);
    row("blank groups in English", "en_US", "1 234.50", "1234.50", 1234.5);
    row("no groups", "cs_CZ", "1234567,25", "1234567.25", 1234567.25);
    row("India's own grouping", "en_IN", "12,34,567.50", "1234567.50", 1234567.5);
    row("groups of three in India", "en_IN", "1,234,567.50", "1234567.50", 1234567.5);
    // Groups of three only: any other grouping is no number, never a number of other digits.
    row("groups of two", "en_US", "12,34,567", "", none);
    row("group of two before the decimals", "en_US", "12,34.50", "", none);
    row("decimal comma in English", "en_US", "12,50", "", none);
    row("decimal point in German", "de_DE", "12.50", "", none);
    row("group of four", "en_US", "12,3456", "", none);
    row("first group of four", "en_US", "1234,567", "", none);
    row("blank inside the digits", "en_US", "12 5", "", none);
    // The group separator is never a decimal one; otherwise either separator.
    row("comma groups in English", "en_US", "1,234", "1234", 1234.0);
    row("point groups in German", "de_DE", "1.234", "1234", 1234.0);
    row("point in Czech", "cs_CZ", "12.50", "12.50", 12.5);
    row("comma in Czech", "cs_CZ", "0,29", "0.29", 0.29);
    row("comma in German", "de_DE", "12,50", "12.50", 12.5);
    row("only a fraction", "en_US", ".5", "0.5", 0.5);
    row("no fraction after the point", "en_US", "5.", "5", 5.0);
    row("many digits", "en_US", "123456789012345678901.99", "123456789012345678901.99",
        123456789012345678901.99);
    // Blanks around, a sign.
    row("blanks around", "cs_CZ", QStringLiteral(" \t12,5\u00a0"), "12.5", 12.5);
    row("negative", "en_US", "-1,234.5", "-1234.5", -1234.5);
    row("negative, third decimal", "cs_CZ", "-12,349", "-12.349", -12.349);
    row("minus sign", "de_DE", QStringLiteral("\u22120,5"), "-0.5", -0.5);
    row("plus", "en_US", "+1,234.5", "1234.5", 1234.5);
    // No number.
    row("empty", "en_US", "", "", none);
    row("blank", "cs_CZ", "  ", "", none);
    row("a sign alone", "en_US", "-", "", none);
    row("equals sign", "en_US", "=", "", none);
    row("formula", "en_US", "=1+2", "", none);
    row("unit after it", "cs_CZ", QStringLiteral("12 K\u010d"), "", none);
    row("SQL after it", "en_US", "1000 OR 1=1", "", none);
    row("group first", "en_US", ",5", "", none);
    row("group last", "en_US", "1,", "", none);
    row("doubled group", "cs_CZ", "1  234", "", none);
    row("group among the decimals", "en_US", "1.234,5", "", none);
    row("two decimal separators", "cs_CZ", "1,2,3", "", none);
    row("exponent", "en_US", "1e3", "", none);
    row("infinity", "en_US", "inf", "", none);
}

void TestTypedNumbers::shownNumber()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(QString, digits);
    QLocale::setDefault(QLocale(locale));
    QTEST(ReadShownNumber(text), "value");
    // The locale the caller names decides, not the default one.
    QLocale::setDefault(QLocale::c());
    QTEST(ReadShownNumber(text, QLocale(locale)), "value");
    // The digits as written, by the same rule.
    const std::optional<TypedNumber> parsed = ParseShownNumber(text, QLocale(locale));
    QCOMPARE(parsed ? parsed->decimalText() : QString(), digits);
}

// The form the messages show is one the reader takes, and the default locale is the one used.
void TestTypedNumbers::numberExampleReadsBack()
{
    for (const char* name : {"en_US", "de_DE", "cs_CZ"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        QCOMPARE(ReadShownNumber(LocaleNumberExample()), std::optional<double>(-1234.56));
    }
    QLocale::setDefault(QLocale::c());
}

QTEST_GUILESS_MAIN(TestTypedNumbers)
#include "test_typed_numbers.moc"
