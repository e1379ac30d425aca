/*
 * Checks DateFormat's short-date helpers against QLocale under many default locales. It covers the
 * worked-out format and its separator, and it checks that FormatShortDate writes what QLocale
 * writes with that format. It also checks that ParseShortDate reads back the program's own output,
 * padded and unpadded forms, forms with other separators, and text stored with the writer's
 * separator. Each test sets QLocale's default itself and cleanup resets it to C, so a failed check
 * does not leave the next test under another locale. Further tests check that times carry no zone
 * and which loose inputs ParseShortDate accepts.
 */
#include <QLocale>
#include <QRegularExpression>
#include <QTest>

#include "core/DateFormat.h"

class TestDateFormat : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs this after every test function and every data row, whether the test passed or
    // failed.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void shortDate_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("written"); // 5 March 2026
        QTest::newRow("cs_CZ") << "cs_CZ"
                               << "dd.MM.yyyy"
                               << "."
                               << "05.03.2026";
        QTest::newRow("en_US") << "en_US"
                               << "M/d/yyyy"
                               << "/"
                               << "3/5/2026";
        QTest::newRow("de_DE") << "de_DE"
                               << "dd.MM.yyyy"
                               << "."
                               << "05.03.2026";
        QTest::newRow("en_GB") << "en_GB"
                               << "dd/MM/yyyy"
                               << "/"
                               << "05/03/2026";
        // Per the row name, the locale's separator has a blank in it; the expected format and
        // separator keep only the dot.
        QTest::newRow("separator with a blank is cut") << "sk_SK"
                                                       << "d.M.yyyy"
                                                       << "."
                                                       << "5.3.2026";
        QTest::newRow("year first") << "hu_HU"
                                    << "yyyy.MM.dd"
                                    << "."
                                    << "2026.03.05";
        // The C locale's separator is blanks, and the expected format puts a dot in their place.
        QTest::newRow("a separator of blanks becomes a dot") << "C"
                                                             << "d.MM.yyyy"
                                                             << "."
                                                             << "5.03.2026";
        // The locale's own pattern carries right-to-left marks, yet the expected separator is the
        // slash alone and the expected format holds no marks.
        QTest::newRow("the right-to-left marks are no separator")
            << "ar_EG"
            << "d/M/yyyy"
            << "/" << QString::fromUtf16(u"\u0665/\u0663/\u0662\u0660\u0662\u0666");
    }
    void shortDate()
    {
        QFETCH(QString, locale);
        QLocale::setDefault(QLocale(locale));
        QTEST(DateFormat::ShortDateFormat(), "format");
        QTEST(QString(DateFormat::DateSeparator()), "separator");
        QTEST(DateFormat::FormatShortDate(QDate(2026, 3, 5)), "written");
        QFETCH(QString, written);
        QCOMPARE(DateFormat::ParseShortDate(written), QDate(2026, 3, 5)); // reads back what it writes
    }

    // Lists write their dates by hand from the worked-out form; it must write what the locale
    // writes with that form.
    void writtenAsTheLocaleWrites_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QDate>("date");
        // Five locales times five dates make 25 rows; QDate() is the invalid date, and years 999
        // and 10000 check years that are not four digits wide.
        for (const char* locale : {"cs_CZ", "en_US", "hu_HU", "sk_SK", "ar_EG"})
            for (const QDate& date :
                 {QDate(2026, 3, 5), QDate(1999, 12, 31), QDate(999, 1, 2), QDate(10000, 10, 11), QDate()})
                QTest::addRow("%s %s", locale, qPrintable(date.toString(Qt::ISODate)))
                    << QString::fromLatin1(locale) << date;
    }
    void writtenAsTheLocaleWrites()
    {
        QFETCH(QString, locale);
        QFETCH(QDate, date);
        QLocale::setDefault(QLocale(locale));
        // Both sides use the default locale just set, so the hand-built text must match QLocale's
        // own output character for character, even for the invalid date.
        QCOMPARE(DateFormat::FormatShortDate(date), QLocale().toString(date, DateFormat::ShortDateFormat()));
    }

    // Every short date the program writes reads back to the same date: its own form, the form
    // with and without leading zeros, and the form written with another separator (blanks among
    // them), as files and settings written under other locales hold them.
    void writtenDatesReadBack_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("separator"); // in place of the program's own; empty keeps it
        // 11 locales times 7 separators make 77 rows; the empty separator keeps the program's own.
        for (const char* locale :
             {"C", "cs_CZ", "sk_SK", "en_US", "en_CA", "en_GB", "de_DE", "hu_HU", "ko_KR", "ar_EG", "bg_BG"})
            for (const char* separator : {"", ".", "/", "-", " ", ". ", " / "})
                QTest::addRow("%s, \"%s\"", locale, separator)
                    << QString::fromLatin1(locale) << QString::fromLatin1(separator);
    }
    void writtenDatesReadBack()
    {
        QFETCH(QString, locale);
        QFETCH(QString, separator);
        QLocale::setDefault(QLocale(locale));
        QString format = DateFormat::ShortDateFormat();
        if (!separator.isEmpty())
            format.replace(DateFormat::DateSeparator(), QLatin1Char('\'') + separator + QLatin1Char('\''));
        QString padded = format;
        // Every run of d or M becomes two letters: d.M.yyyy becomes dd.MM.yyyy, which writes 5
        // March 2026 as 05.03.2026.
        padded.replace(QRegularExpression(QStringLiteral("d+")), QStringLiteral("dd"))
            .replace(QRegularExpression(QStringLiteral("M+")), QStringLiteral("MM"));
        QString bare = format;
        // The bare form writes the same date as 5.3.2026.
        bare.replace(QRegularExpression(QStringLiteral("d+")), QStringLiteral("d"))
            .replace(QRegularExpression(QStringLiteral("M+")), QStringLiteral("M"));
        for (const QDate& date : {QDate(2026, 3, 5), QDate(2026, 12, 14), QDate(1999, 12, 31),
                                  QDate(2000, 1, 1), QDate(2024, 2, 29)}) {
            QStringList forms{QLocale().toString(date, padded), QLocale().toString(date, bare)};
            // FormatShortDate takes no separator argument, so its output is only checked when the
            // separator is left as the program's own.
            if (separator.isEmpty())
                forms.prepend(DateFormat::FormatShortDate(date));
            for (const QString& text : forms)
                QVERIFY2(
                    DateFormat::ParseShortDate(text) == date,
                    qPrintable(
                        QStringLiteral("\"%1\" does not read as %2").arg(text, date.toString(Qt::ISODate))));
        }
    }

    // The same for every locale there is: what the program writes, it reads.
    void everyLocaleReadsItsShortDate()
    {
        // Failures are collected rather than asserted one at a time, so a single run lists every
        // failing locale with its format and written text.
        QStringList failing;
        // Every locale Qt knows, across all languages, scripts and territories.
        for (const QLocale& locale :
             QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
            QLocale::setDefault(locale);
            for (const QDate& date : {QDate(2026, 3, 5), QDate(1999, 12, 31)}) {
                const QString written = DateFormat::FormatShortDate(date);
                if (DateFormat::ParseShortDate(written) != date)
                    failing << locale.name() + QStringLiteral(" ") + DateFormat::ShortDateFormat() +
                                   QStringLiteral(": ") + written;
            }
        }
        QVERIFY2(failing.isEmpty(), qPrintable(failing.join(QStringLiteral("; "))));
    }

    // A date stored beside the separator it was written with (templates, the last used date)
    // reads with that separator too; a letter or digit is no separator.
    void readWithTheWritersSeparator_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("commas under dots") << "cs_CZ"
                                           << "05,03,2021"
                                           << "," << QDate(2021, 3, 5);
        QTest::newRow("semicolons under slashes") << "en_US"
                                                  << "3;5;2021"
                                                  << ";" << QDate(2021, 3, 5);
        // U+200F is the right-to-left mark; passed as the separator, it splits the fields it
        // stands between.
        QTest::newRow("right-to-left marks between the fields")
            << "C" << QString::fromUtf16(u"5\u200f3\u200f2021") << QString::fromUtf16(u"\u200f")
            << QDate(2021, 3, 5);
        // Under C the program's own separator is a dot anyway; passing it explicitly must still
        // read.
        QTest::newRow("dots under blanks, told a dot") << "C"
                                                       << "05.03.2021"
                                                       << "." << QDate(2021, 3, 5);
        QTest::newRow("a letter is no separator") << "cs_CZ"
                                                  << "05x03x2021"
                                                  << "x" << QDate();
        // Splitting on 1 would cut the digits themselves apart; a digit is refused as a separator
        // and the result is the invalid QDate.
        QTest::newRow("a digit is no separator") << "cs_CZ"
                                                 << "0510312021"
                                                 << "1" << QDate();
    }
    void readWithTheWritersSeparator()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(QString, separator);
        QLocale::setDefault(QLocale(locale));
        // The column's first character is passed as the writer's separator; every row gives
        // exactly one character.
        QTEST(DateFormat::ParseShortDate(text, separator.front()), "expected");
    }

    void longTimeHasNoZone_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("written"); // 14:05:09
        QTest::newRow("cs_CZ") << "cs_CZ"
                               << "14:05:09";
        QTest::newRow("en_US") << "en_US"
                               << "2:05:09 PM";
        QTest::newRow("de_DE") << "de_DE"
                               << "14:05:09";
    }
    void longTimeHasNoZone()
    {
        QFETCH(QString, locale);
        QLocale::setDefault(QLocale(locale));
        const QDateTime moment(QDate(2026, 3, 5), QTime(14, 5, 9));
        QFETCH(QString, written);
        // The expected text is the short date, one blank and the bare time, so any zone name or
        // offset in FormatDateTime would break the comparison.
        QCOMPARE(DateFormat::FormatDateTime(moment),
                 DateFormat::FormatShortDate(moment.date()) + " " + written);
    }

    void shortTimeHasMinutesAndNoZone_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("written"); // 14:05:09
        QTest::newRow("cs_CZ") << "cs_CZ"
                               << "14:05";
        QTest::newRow("en_US") << "en_US"
                               << "2:05 PM";
    }
    void shortTimeHasMinutesAndNoZone()
    {
        QFETCH(QString, locale);
        QLocale::setDefault(QLocale(locale));
        const QString format = DateFormat::ShortTimeFormat();
        // In Qt time formats, s is seconds and t is the time zone, so neither letter may appear in
        // the short form.
        QVERIFY(!format.contains(QLatin1Char('s')));
        QVERIFY(!format.contains(QLatin1Char('t')));
        QTEST(QLocale().toString(QTime(14, 5, 9), format), "written");
    }

    void lenientParse_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("cs full") << "cs_CZ"
                                 << "13.12.2026" << QDate(2026, 12, 13);
        QTest::newRow("cs short parts") << "cs_CZ"
                                        << "1.2.2026" << QDate(2026, 2, 1);
        QTest::newRow("cs other separator") << "cs_CZ"
                                            << "13/12/2026" << QDate(2026, 12, 13);
        QTest::newRow("cs blanks") << "cs_CZ"
                                   << " 13. 12. 2026 " << QDate(2026, 12, 13);
        // Two-digit years go to a century: 26 reads as 2026 here, and 87 reads as 1987 in the next
        // row.
        QTest::newRow("two-digit year, this century") << "cs_CZ"
                                                      << "13.12.26" << QDate(2026, 12, 13);
        QTest::newRow("two-digit year, last century") << "cs_CZ"
                                                      << "13.12.87" << QDate(1987, 12, 13);
        QTest::newRow("en month first") << "en_US"
                                        << "12/13/2026" << QDate(2026, 12, 13);
        QTest::newRow("en_GB day first") << "en_GB"
                                         << "13/12/2026" << QDate(2026, 12, 13);
        QTest::newRow("leap day") << "de_DE"
                                  << "29.02.2024" << QDate(2024, 2, 29);
        QTest::newRow("no leap day") << "de_DE"
                                     << "29.02.2025" << QDate();
        QTest::newRow("month 13") << "cs_CZ"
                                  << "1.13.2026" << QDate();
        // Typing 1.1.202 into DateTyping gives the year 202, but the parser rejects a three-digit
        // year.
        QTest::newRow("three-digit year") << "cs_CZ"
                                          << "1.1.202" << QDate();
        QTest::newRow("two fields") << "cs_CZ"
                                    << "13.12" << QDate();
        QTest::newRow("C blanks") << "C"
                                  << "14 12 2026" << QDate(2026, 12, 14);
        // Two blanks in a row count as a single separator, unlike the two dots of the 14..12.2026
        // row, which is rejected.
        QTest::newRow("cs blanks alone") << "cs_CZ"
                                         << "14  12 2026" << QDate(2026, 12, 14);
        QTest::newRow("en blanks alone, month first") << "en_US"
                                                      << "12 14 2026" << QDate(2026, 12, 14);
        // U+00A0, the no-break space, counts as a blank between fields.
        QTest::newRow("no-break space") << "C"
                                        << "14\u00A012\u00A02026" << QDate(2026, 12, 14);
        QTest::newRow("Arabic-Indic digits")
            << "cs_CZ"
            << "\u0661\u0664.\u0661\u0662.\u0662\u0660\u0662\u0666" << QDate(2026, 12, 14);
        // Eight digits with no separator are not split by position, as DateTyping does with
        // 05012026; here they give an invalid date.
        QTest::newRow("no separator") << "C"
                                      << "14122026" << QDate();
        // A trailing time adds fields, and the whole text is rejected rather than its date part
        // taken.
        QTest::newRow("a time after the date") << "C"
                                               << "14 12 2026 10:00" << QDate();
        QTest::newRow("four fields") << "C"
                                     << "1 2 3 2026" << QDate();
        QTest::newRow("two separators in a row") << "cs_CZ"
                                                 << "14..12.2026" << QDate();
        QTest::newRow("text") << "cs_CZ"
                              << "dnes" << QDate();
        QTest::newRow("empty") << "cs_CZ"
                               << "" << QDate();
    }
    void lenientParse()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QLocale::setDefault(QLocale(locale));
        QTEST(DateFormat::ParseShortDate(text), "expected");
    }
};

QTEST_GUILESS_MAIN(TestDateFormat)
#include "test_dateformat.moc"
