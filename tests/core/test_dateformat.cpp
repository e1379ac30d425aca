#include <QLocale>
#include <QtTest>

#include "core/DateFormat.h"

class TestDateFormat : public QObject
{
    Q_OBJECT

private slots:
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
        QTest::newRow("separator with a blank is cut") << "sk_SK"
                                                       << "d.M.yyyy"
                                                       << "."
                                                       << "5.3.2026";
        QTest::newRow("year first") << "hu_HU"
                                    << "yyyy.MM.dd"
                                    << "."
                                    << "2026.03.05";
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
        QCOMPARE(DateFormat::FormatShortDate(date), QLocale().toString(date, DateFormat::ShortDateFormat()));
    }

    void longTimeHasNoZone_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("written"); // 14:05:09
        QTest::addColumn<QString>("shortTime");
        QTest::newRow("cs_CZ") << "cs_CZ"
                               << "14:05:09"
                               << "14:05";
        QTest::newRow("en_US") << "en_US"
                               << "2:05:09 PM"
                               << "2:05 PM";
        QTest::newRow("de_DE") << "de_DE"
                               << "14:05:09"
                               << "14:05";
    }
    void longTimeHasNoZone()
    {
        QFETCH(QString, locale);
        QLocale::setDefault(QLocale(locale));
        const QDateTime moment(QDate(2026, 3, 5), QTime(14, 5, 9));
        QFETCH(QString, written);
        QCOMPARE(DateFormat::FormatDateTime(moment),
                 DateFormat::FormatShortDate(moment.date()) + " " + written);
        QCOMPARE(DateFormat::ParseDateTime(DateFormat::FormatDateTime(moment)), moment);
        QFETCH(QString, shortTime);
        QCOMPARE(QLocale().toString(moment.time(), DateFormat::ShortTimeFormat()), shortTime);
    }

    void fromDelphi_data()
    {
        QTest::addColumn<QString>("delphi");
        QTest::addColumn<QString>("qt");
        QTest::newRow("minutes after hours") << "dd-mm-yyyy hh-mm-ss"
                                             << "dd-MM-yyyy hh-mm-ss";
        QTest::newRow("colon") << "d.m.yyyy h:mm"
                               << "d.M.yyyy h:mm";
        QTest::newRow("nn is minutes") << "hh:nn"
                                       << "hh:mm";
        QTest::newRow("month names") << "mmmm yyyy"
                                     << "MMMM yyyy";
        QTest::newRow("month after hours stays month when long") << "hh mmm"
                                                                 << "hh MMM";
        QTest::newRow("upper-case tokens") << "DD.MM.YYYY"
                                           << "dd.MM.yyyy";
        QTest::newRow("two-digit year") << "yy"
                                        << "yy";
    }
    void fromDelphi()
    {
        QFETCH(QString, delphi);
        QTEST(DateFormat::FromDelphiFormat(delphi), "qt");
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
        QTest::newRow("three-digit year") << "cs_CZ"
                                          << "1.1.202" << QDate();
        QTest::newRow("two fields") << "cs_CZ"
                                    << "13.12" << QDate();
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
