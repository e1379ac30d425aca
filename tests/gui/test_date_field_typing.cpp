// A date or time typed into a field, the way people write it, is that date or time: keys sent to
// the window as a keyboard gives them, under the locales' own formats. Tab and Return take it and
// Tab goes to the next field; what is not a date is refused with the field's warning, before a
// key or a click could act on the field's old value.

#include <functional>
#include <memory>

#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <QtTest>

#include "TestSupport.h"
#include "core/TextAid.h"
#include "gui/DateFields.h"

namespace
{

const QDateTime kShown(QDate(2026, 12, 16), QTime(14, 5, 9));

// A form with a date, a time and a date-and-time field, a text field after them and OK.
class Form : public QDialog
{
public:
    Form()
    {
        auto* layout = new QVBoxLayout(this);
        date = new QDateEdit(this);
        date->setObjectName(QStringLiteral("date"));
        time = new QTimeEdit(this);
        time->setObjectName(QStringLiteral("time"));
        both = new QDateTimeEdit(this);
        both->setObjectName(QStringLiteral("both"));
        after = new QLineEdit(this);
        after->setObjectName(QStringLiteral("after"));
        ok = new QPushButton(QStringLiteral("OK"), this);
        ok->setDefault(true);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        for (QWidget* w : std::initializer_list<QWidget*>{date, time, both, after, ok})
            layout->addWidget(w);
        UseProgramDateFormats(this);
        for (QDateTimeEdit* field : std::initializer_list<QDateTimeEdit*>{date, time, both})
            field->setDateTime(kShown);
    }

    QDateTimeEdit* field(const QString& name) const { return findChild<QDateTimeEdit*>(name); }

    QDateEdit* date;
    QTimeEdit* time;
    QDateTimeEdit* both;
    QLineEdit* after;
    QPushButton* ok;
};

// As a keyboard gives them: a key that needs Shift or Ctrl comes after that key's own press.
void type(QWindow* window, const QString& keys)
{
    const auto with = [window](Qt::Key modifier, Qt::KeyboardModifier flag,
                               const std::function<void()>& key) {
        QTest::keyPress(window, modifier);
        key();
        QTest::keyRelease(window, modifier, flag);
    };
    for (const QChar c : keys) {
        if (c == QLatin1Char('\t'))
            QTest::keyClick(window, Qt::Key_Tab);
        else if (c == QLatin1Char('\n'))
            QTest::keyClick(window, Qt::Key_Return);
        else if (c == QLatin1Char('\b'))
            QTest::keyClick(window, Qt::Key_Backspace);
        else if (c == QLatin1Char('^'))
            with(Qt::Key_Control, Qt::ControlModifier,
                 [window] { QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier); });
        else if (c == QLatin1Char(':'))
            with(Qt::Key_Shift, Qt::ShiftModifier,
                 [window] { QTest::keyClick(window, ':', Qt::ShiftModifier); });
        else
            QTest::keyClick(window, c.toLatin1());
    }
}

} // namespace

class TestDateFieldTyping : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_env = std::make_unique<TestEnvironment>();
        m_dialogs = std::make_unique<ScriptedDialogs>();
    }
    void cleanup()
    {
        m_form.reset();
        m_dialogs.reset();
        m_env.reset();
        QLocale::setDefault(QLocale::c());
    }

    void typedAndTabbed_data();
    void typedAndTabbed();
    void notADateIsRefused_data();
    void notADateIsRefused();
    void returnAndClickTakeWhatWasTyped();
    void tabGoesToTheNextField();
    void arrowsStepWhereTheTypingStands();

private:
    // The form under `locale`, shown and active, the focus in `field` as Tab brings it there.
    QWindow* show(const QString& locale, const QString& field);

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<Form> m_form;
};

QWindow* TestDateFieldTyping::show(const QString& locale, const QString& field)
{
    QLocale::setDefault(QLocale(locale));
    m_form = std::make_unique<Form>();
    m_form->show();
    m_form->activateWindow();
    if (!QTest::qWaitForWindowActive(m_form.get()))
        return nullptr;
    m_form->field(field)->setFocus(Qt::TabFocusReason); // its first section selected
    return m_form->windowHandle();
}

void TestDateFieldTyping::typedAndTabbed_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("keys"); // "^" is Ctrl+A, "\b" Backspace
    QTest::addColumn<QDateTime>("value");

    const auto on = [](int y, int m, int d) { return QDateTime(QDate(y, m, d), kShown.time()); };
    const auto at = [](int h, int mi, int s) { return QDateTime(kShown.date(), QTime(h, mi, s)); };
    // Over the day the focus selected.
    QTest::newRow("cs 05.01.2026") << "cs_CZ"
                                   << "date"
                                   << "05.01.2026" << on(2026, 1, 5);
    QTest::newRow("cs 6.1.2026") << "cs_CZ"
                                 << "date"
                                 << "6.1.2026" << on(2026, 1, 6);
    QTest::newRow("cs 20.3.2026") << "cs_CZ"
                                  << "date"
                                  << "20.3.2026" << on(2026, 3, 20);
    QTest::newRow("cs 05012026") << "cs_CZ"
                                 << "date"
                                 << "05012026" << on(2026, 1, 5);
    QTest::newRow("cs 5.1.") << "cs_CZ"
                             << "date"
                             << "5.1." << on(2026, 1, 5);
    QTest::newRow("C 05.01.2026") << "C"
                                  << "date"
                                  << "05.01.2026" << on(2026, 1, 5);
    QTest::newRow("C 6.1.2026") << "C"
                                << "date"
                                << "6.1.2026" << on(2026, 1, 6);
    QTest::newRow("us 1/5/2026") << "en_US"
                                 << "date"
                                 << "1/5/2026" << on(2026, 1, 5);
    // After Ctrl+A.
    QTest::newRow("cs whole 31.12.2027") << "cs_CZ"
                                         << "date"
                                         << "^31.12.2027" << on(2027, 12, 31);
    QTest::newRow("cs whole 9.5.2026") << "cs_CZ"
                                       << "date"
                                       << "^9.5.2026" << on(2026, 5, 9);
    QTest::newRow("cs erased, 2.11.2026") << "cs_CZ"
                                          << "date"
                                          << "^\b2.11.2026" << on(2026, 11, 2);
    QTest::newRow("cs time 8:00:00") << "cs_CZ"
                                     << "time"
                                     << "8:00:00" << at(8, 0, 0);
    QTest::newRow("cs whole time 09:30:00") << "cs_CZ"
                                            << "time"
                                            << "^09:30:00" << at(9, 30, 0);
    QTest::newRow("us time 8:00:00 PM") << "en_US"
                                        << "time"
                                        << "8:00:00 PM" << at(20, 0, 0);
    QTest::newRow("cs both 2.11.2026 9:30:00")
        << "cs_CZ"
        << "both"
        << "^2.11.2026 9:30:00" << QDateTime(QDate(2026, 11, 2), QTime(9, 30, 0));
    QTest::newRow("us both 11/2/2026 9:30:00 AM")
        << "en_US"
        << "both"
        << "^11/2/2026 9:30:00 AM" << QDateTime(QDate(2026, 11, 2), QTime(9, 30, 0));
}

void TestDateFieldTyping::typedAndTabbed()
{
    QFETCH(QString, locale);
    QFETCH(QString, field);
    QFETCH(QString, keys);
    QFETCH(QDateTime, value);
    QWindow* window = show(locale, field);
    QVERIFY(window);
    QDateTimeEdit* edit = m_form->field(field);
    type(window, keys);
    type(window, QStringLiteral("\t"));
    QVERIFY2(m_dialogs->shown.isEmpty(), qPrintable(m_dialogs->texts().join(QLatin1Char('\n'))));
    const QDateTime taken = field == QLatin1String("date")   ? QDateTime(edit->date(), kShown.time())
                            : field == QLatin1String("time") ? QDateTime(kShown.date(), edit->time())
                                                             : edit->dateTime();
    QCOMPARE(taken, value);
    QVERIFY(!edit->hasFocus());
}

void TestDateFieldTyping::notADateIsRefused_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("named"); // the text the warning names

    QTest::newRow("31 November") << "cs_CZ"
                                 << "date"
                                 << "31.11.2026\t"
                                 << "31.11.2026";
    QTest::newRow("29 February 2027") << "cs_CZ"
                                      << "date"
                                      << "29.2.2027\t"
                                      << "29.2.2027";
    QTest::newRow("a year before the field's first") << "cs_CZ"
                                                     << "date"
                                                     << "1.1.202\t"
                                                     << "1.1.202";
    QTest::newRow("day 32") << "cs_CZ"
                            << "date"
                            << "32"
                            << "32.12.2026";
    QTest::newRow("month 13, us") << "en_US"
                                  << "date"
                                  << "13"
                                  << "13/16/2026";
    QTest::newRow("hour 25") << "cs_CZ"
                             << "time"
                             << "25"
                             << "25:05:09";
    QTest::newRow("an emptied field") << "cs_CZ"
                                      << "date"
                                      << "^\b\t"
                                      << "..";
}

void TestDateFieldTyping::notADateIsRefused()
{
    QFETCH(QString, locale);
    QFETCH(QString, field);
    QFETCH(QString, keys);
    QFETCH(QString, named);
    QWindow* window = show(locale, field);
    QVERIFY(window);
    QDateTimeEdit* edit = m_form->field(field);
    type(window, keys);
    QTRY_COMPARE(m_dialogs->shown.size(), 1);
    const QString key = field == QLatin1String("time") ? QStringLiteral("TimeFieldNotATime")
                                                       : QStringLiteral("DateFieldNotADate");
    QVERIFY2(
        m_dialogs->shown.first().text.startsWith(
            FillPlaceholders(Preloz("Dialogs", key), {named, QString()}).section(QLatin1Char(';'), 0, 0)),
        qPrintable(m_dialogs->shown.first().text));
    // Never a neighbouring date: the field keeps its value and the keyboard.
    QCOMPARE(edit->dateTime(), kShown);
    QVERIFY(edit->hasFocus());
}

void TestDateFieldTyping::returnAndClickTakeWhatWasTyped()
{
    // Return takes the typed date and goes on to the dialog's default button.
    QWindow* window = show(QStringLiteral("cs_CZ"), QStringLiteral("date"));
    QVERIFY(window);
    type(window, QStringLiteral("6.1.2026\n"));
    QCOMPARE(m_form->result(), int(QDialog::Accepted));
    QCOMPARE(m_form->date->date(), QDate(2026, 1, 6));

    // A date not typed to its end is taken by a click on OK before OK acts.
    window = show(QStringLiteral("cs_CZ"), QStringLiteral("date"));
    type(window, QStringLiteral("7.3."));
    QCOMPARE(m_form->date->date(), kShown.date()); // not yet: the year may follow
    // What was typed shows as typed, the year selected for what comes next.
    QCOMPARE(m_form->date->text(), QStringLiteral("7.3.2026"));
    const QLineEdit* shown = m_form->date->findChild<QLineEdit*>();
    QCOMPARE(shown->selectedText(), QStringLiteral("2026"));
    QTest::mouseClick(window, Qt::LeftButton, {},
                      m_form->ok->mapTo(m_form.get(), m_form->ok->rect().center()));
    QCOMPARE(m_form->result(), int(QDialog::Accepted));
    QCOMPARE(m_form->date->date(), QDate(2026, 3, 7));

    // What is not a date keeps Return and the click from acting on the old date.
    window = show(QStringLiteral("cs_CZ"), QStringLiteral("date"));
    type(window, QStringLiteral("31.4.\n"));
    QTRY_COMPARE(m_dialogs->shown.size(), 1);
    QVERIFY(m_form->isVisible());
    type(window, QStringLiteral("31.6."));
    QTest::mouseClick(window, Qt::LeftButton, {},
                      m_form->ok->mapTo(m_form.get(), m_form->ok->rect().center()));
    QTRY_COMPARE(m_dialogs->shown.size(), 2);
    QVERIFY(m_form->isVisible());
    QCOMPARE(m_form->date->date(), kShown.date());
}

void TestDateFieldTyping::tabGoesToTheNextField()
{
    QWindow* window = show(QStringLiteral("cs_CZ"), QStringLiteral("date"));
    QVERIFY(window);
    type(window, QStringLiteral("\t"));
    QVERIFY(m_form->time->hasFocus());
    QTest::keyClick(window, Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(m_form->date->hasFocus());
    // New refuelling: Tab keeps today's date, and what follows goes into the next field.
    m_form->time->setFocus(Qt::TabFocusReason);
    type(window, QStringLiteral("\t\t600"));
    QCOMPARE(m_form->after->text(), QStringLiteral("600"));
    QCOMPARE(m_form->time->dateTime().time(), kShown.time());
    QCOMPARE(m_form->both->dateTime(), kShown);
}

void TestDateFieldTyping::arrowsStepWhereTheTypingStands()
{
    // "5" moves on to the month by itself; Down takes the day and steps the month.
    QWindow* window = show(QStringLiteral("cs_CZ"), QStringLiteral("date"));
    QVERIFY(window);
    type(window, QStringLiteral("5"));
    QTest::keyClick(window, Qt::Key_Down);
    QCOMPARE(m_form->date->date(), QDate(2026, 11, 5));
    QVERIFY(m_dialogs->shown.isEmpty());
}

QTEST_MAIN(TestDateFieldTyping)
#include "test_date_field_typing.moc"
