// What typed keys make of a date, time or date-and-time field, section by section: the date the
// user typed, however it is written, and nothing else.

#include <QtTest>

#include "core/DateTyping.h"

// Each row puts a DateTyping over a chosen selection, feeds it keys one at a time and checks the
// shown text, the value and the last refused text.
class TestDateTyping : public QObject
{
    Q_OBJECT

private slots:
    void typedKeys_data();
    void typedKeys();
};

namespace
{

// The value the field shows before typing; sections the keys never reach keep their parts from it,
// such as 14:05:09 in date rows and day 16, month 12 when only the year is typed.
const QDateTime kShown(QDate(2026, 12, 16), QTime(14, 5, 9));

} // namespace

void TestDateTyping::typedKeys_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QDateTime>("shown");
    // Offset into the shown text; under dd.MM.yyyy with kShown, offset 4 lies inside the month and
    // offset 6 with length 4 covers the year.
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionLength");
    QTest::addColumn<QString>("keys"); // "\b" is Backspace
    QTest::addColumn<QString>("text"); // as shown after the keys
    QTest::addColumn<QDateTime>("value");
    QTest::addColumn<QString>("refused"); // the text the last refused key would have given

    const QString cs = QStringLiteral("dd.MM.yyyy");
    // A date-only field leaves the time alone, so the expected value carries kShown's time.
    const auto date = [](int y, int m, int d) { return QDateTime(QDate(y, m, d), kShown.time()); };
    // Invalid QDateTime; it matches value_or's fallback when value() gives nothing.
    const QDateTime none;

    // Over the day selected, as an editor opens.
    QTest::newRow("cs 05.01.2026") << cs << kShown << 0 << 2 << "05.01.2026"
                                   << "05.01.2026" << date(2026, 1, 5) << "";
    QTest::newRow("cs 6.1.2026") << cs << kShown << 0 << 2 << "6.1.2026"
                                 << "6.1.2026" << date(2026, 1, 6) << "";
    QTest::newRow("cs 20.3.2026") << cs << kShown << 0 << 2 << "20.3.2026"
                                  << "20.3.2026" << date(2026, 3, 20) << "";
    QTest::newRow("cs digits only") << cs << kShown << 0 << 2 << "05012026"
                                    << "05.01.2026" << date(2026, 1, 5) << "";
    QTest::newRow("cs two-digit year") << cs << kShown << 0 << 2 << "5.1.26"
                                       << "5.1.26" << date(2026, 1, 5) << "";
    // Only the day is typed, so month 12 and year 2026 come from kShown.
    QTest::newRow("cs day alone") << cs << kShown << 0 << 2 << "5"
                                  << "5.12.2026" << date(2026, 12, 5) << "";
    QTest::newRow("cs a separator moves on") << cs << kShown << 0 << 2 << "1."
                                             << "1.12.2026" << date(2026, 12, 1) << "";
    QTest::newRow("cs leap day") << cs << kShown << 0 << 2 << "29.2.2028"
                                 << "29.2.2028" << date(2028, 2, 29) << "";
    // Over the whole text (Ctrl+A).
    QTest::newRow("cs whole 31.12.2027") << cs << kShown << 0 << 10 << "31.12.2027"
                                         << "31.12.2027" << date(2027, 12, 31) << "";
    QTest::newRow("cs whole 2.11.2026") << cs << kShown << 0 << 10 << "2.11.2026"
                                        << "2.11.2026" << date(2026, 11, 2) << "";
    // Over another section: the cursor in the month, the year selected.
    QTest::newRow("cs month 3") << cs << kShown << 4 << 0 << "3"
                                << "16.3.2026" << date(2026, 3, 16) << "";
    // Two digits over the year read as 2027, while the text keeps the two digits as typed.
    QTest::newRow("cs year 27") << cs << kShown << 6 << 4 << "27"
                                << "16.12.27" << date(2027, 12, 16) << "";
    // Not a date: no value, and no neighbouring one.
    QTest::newRow("cs 31 November") << cs << kShown << 0 << 2 << "31.11.2026"
                                    << "31.11.2026" << none << "";
    QTest::newRow("cs 29 February of 2027") << cs << kShown << 0 << 2 << "29.02.2027"
                                            << "29.02.2027" << none << "";
    // Three year digits give the year 202 as they stand; only two digits are moved into a century.
    QTest::newRow("cs year 202") << cs << kShown << 0 << 2 << "1.1.202"
                                 << "1.1.202" << date(202, 1, 1) << "";
    // The 2 that would make day 32 is refused, so the text stays at 3 and refused holds the text
    // it would have made.
    QTest::newRow("cs day 32 refused") << cs << kShown << 0 << 2 << "32"
                                       << "3.12.2026" << date(2026, 12, 3) << "32.12.2026";
    QTest::newRow("cs month 13 refused") << cs << kShown << 0 << 2 << "1.13"
                                         << "1.1.2026" << date(2026, 1, 1) << "1.13.2026";
    // A lone 0 stays in the text but gives no value, and the second 0 is refused.
    QTest::newRow("cs day 00 refused") << cs << kShown << 0 << 2 << "00"
                                       << "0.12.2026" << none << "00.12.2026";
    QTest::newRow("cs a fifth year digit refused") << cs << kShown << 0 << 2 << "1.1.20261"
                                                   << "1.1.2026" << date(2026, 1, 1) << "1.1.20261";
    // Letters are dropped: none of them moves to another section or returns Refused, so refused
    // stays empty.
    QTest::newRow("cs letters are nothing") << cs << kShown << 0 << 2 << "5a.x1.2026"
                                            << "5.1.2026" << date(2026, 1, 5) << "";
    // Backspace: the selection goes; typed digits go one by one; an empty section gives way.
    QTest::newRow("cs whole erased") << cs << kShown << 0 << 10 << "\b"
                                     << ".." << none << "";
    QTest::newRow("cs erased and typed") << cs << kShown << 0 << 10 << "\b6.1.2026"
                                         << "6.1.2026" << date(2026, 1, 6) << "";
    QTest::newRow("cs digit erased") << cs << kShown << 0 << 2 << "3\b7"
                                     << "7.12.2026" << date(2026, 12, 7) << "";
    // Typing 2027 over the year, two Backspaces remove 7 and 2 to leave 20, then 30 completes
    // 2030.
    QTest::newRow("cs year retyped") << cs << kShown << 6 << 4 << "2027\b\b30"
                                     << "16.12.2030" << date(2030, 12, 16) << "";
    // A field that showed nothing has nothing in the sections not typed.
    QTest::newRow("cs blank field typed") << cs << QDateTime() << 0 << 0 << "5.1.2026"
                                          << "5.1.2026" << QDateTime(QDate(2026, 1, 5), QTime(0, 0)) << "";
    // Month and year were never typed on the blank field, so they stay empty and there is no
    // value.
    QTest::newRow("cs blank field, day only") << cs << QDateTime() << 0 << 0 << "5"
                                              << "5.." << none << "";

    // C.UTF-8 writes the day without a leading zero.
    const QString c = QStringLiteral("d.MM.yyyy");
    QTest::newRow("C 05.01.2026") << c << kShown << 0 << 2 << "05.01.2026"
                                  << "05.01.2026" << date(2026, 1, 5) << "";
    QTest::newRow("C 6.1.2026") << c << kShown << 0 << 2 << "6.1.2026"
                                << "6.1.2026" << date(2026, 1, 6) << "";
    // The shown day 6 is one character wide, so the selection is 0,1; typing 16 over it must still
    // give a two-digit day.
    QTest::newRow("C 16.3 over a shown 1-digit day")
        << c << QDateTime(QDate(2026, 12, 6), QTime(0, 0)) << 0 << 1 << "16.3.2026"
        << "16.3.2026" << QDateTime(QDate(2026, 3, 16), QTime(0, 0)) << "";

    // The month first.
    const QString us = QStringLiteral("M/d/yyyy");
    QTest::newRow("us 1/5/2026") << us << kShown << 0 << 2 << "1/5/2026"
                                 << "1/5/2026" << date(2026, 1, 5) << "";
    // A dot typed into a slash format still moves on to the next section and shows as the format's
    // slash.
    QTest::newRow("us 12/31/2026 with dots") << us << kShown << 0 << 2 << "12.31.2026"
                                             << "12/31/2026" << date(2026, 12, 31) << "";
    // Digits alone fill each section to two digits before moving on, so M and d show padded as
    // 01/05.
    QTest::newRow("us 01052026") << us << kShown << 0 << 2 << "01052026"
                                 << "01/05/2026" << date(2026, 1, 5) << "";

    // Times.
    const QString time = QStringLiteral("H:mm:ss");
    const auto at = [](int h, int m, int s) { return QDateTime(kShown.date(), QTime(h, m, s)); };
    QTest::newRow("time 8:00:00") << time << kShown << 0 << 2 << "8:00:00"
                                  << "8:00:00" << at(8, 0, 0) << "";
    QTest::newRow("time whole 09:30:00") << time << kShown << 0 << 7 << "09:30:00"
                                         << "09:30:00" << at(9, 30, 0) << "";
    // Seconds were not typed, so they keep 09 from kShown.
    QTest::newRow("time 20:30") << time << kShown << 0 << 2 << "20:30"
                                << "20:30:09" << at(20, 30, 9) << "";
    // The 4 that would make hour 24 is refused, which leaves hour 2 with minutes and seconds from
    // kShown.
    QTest::newRow("time 24 refused") << time << kShown << 0 << 2 << "24"
                                     << "2:05:09" << at(2, 5, 9) << "24:05:09";
    // Per the row name, a minute of 6 moves on to the seconds; the text keeps it as the single
    // digit typed.
    QTest::newRow("time minute 6 moves on") << time << kShown << 0 << 2 << "1:6"
                                            << "1:6:09" << at(1, 6, 9) << "";
    const QString ampm = QStringLiteral("h:mm:ss AP");
    QTest::newRow("12 h 8:00:00 PM") << ampm << kShown << 0 << 1 << "8:00:00 PM"
                                     << "8:00:00 PM" << at(20, 0, 0) << "";
    // Hour 12 with AM is midnight, so the value is 00:15; the lowercase a shows as AM.
    QTest::newRow("12 h 12:15:00 a") << ampm << kShown << 0 << 1 << "12:15:00 a"
                                     << "12:15:00 AM" << at(0, 15, 0) << "";
    // A 12-hour clock has no hour 0: the first 0 shows but gives no value, and the second is
    // refused. PM comes from kShown's 14:05.
    QTest::newRow("12 h 0 refused") << ampm << kShown << 0 << 1 << "00"
                                    << "0:05:09 PM" << none << "00:05:09 PM";

    // A date and a time in one field.
    const QString both = QStringLiteral("dd.MM.yyyy H:mm:ss");
    QTest::newRow("both 2.11.2026 9:30:00")
        << both << kShown << 0 << 19 << "2.11.2026 9:30:00"
        << "2.11.2026 9:30:00" << QDateTime(QDate(2026, 11, 2), QTime(9, 30, 0)) << "";
    // Thirteen digits fill every section to two digits except the seconds, which get one digit, 0.
    QTest::newRow("both digits only")
        << both << kShown << 0 << 2 << "0211202609300"
        << "02.11.2026 09:30:0" << QDateTime(QDate(2026, 11, 2), QTime(9, 30, 0)) << "";
}

void TestDateTyping::typedKeys()
{
    QFETCH(QString, format);
    QFETCH(QDateTime, shown);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QFETCH(QDateTime, value);
    QFETCH(QString, refused);

    // begin must come before any key; it seeds the sections from the shown value and sets the
    // selection that the first key replaces.
    DateTyping typing(format);
    typing.begin(shown, selectionStart, selectionLength);
    QString lastRefused;
    // Backspace goes to erase and every other key to type; only a Refused outcome sets
    // lastRefused, so a later accepted key keeps the earlier refused text.
    for (const QChar key : keys) {
        if (key == QLatin1Char('\b'))
            typing.erase();
        else if (typing.type(key) == DateTyping::Outcome::Refused)
            lastRefused = typing.refusedText();
    }
    QCOMPARE(typing.text(), text);
    QCOMPARE(lastRefused, refused);
    const std::optional<QDateTime> typed = typing.value();
    // value() returns an empty optional when the sections make no valid date; value_or turns that
    // into the invalid QDateTime that the rows call none.
    QCOMPARE(typed.value_or(QDateTime()), value);
}

QTEST_GUILESS_MAIN(TestDateTyping)
#include "test_date_typing.moc"
