// Every date and time field of the program's windows shows the program's own formats, whatever
// the locale's default for such a field (a month name in "10 Jan 2025", a two-digit year): the
// short date in date fields, the long time in time fields.

#include <functional>
#include <memory>

#include <QDateEdit>
#include <QSignalBlocker>
#include <QTimeEdit>
#include <QtTest>

#include "TestSupport.h"
#include "core/DateFormat.h"
#include "finance/TfmFiltrPrijmy.h"
#include "finance/TfmFiltrVydaje.h"
#include "finance/TfmPrijmyEdit.h"
#include "finance/TfmVydajeEdit.h"
#include "maintenance/TfmOprLekEdit.h"
#include "maintenance/TfmPneu.h"
#include "maintenance/TfmPoznamky.h"
#include "maintenance/TfmProhlidkyEdit.h"
#include "maintenance/TfmUdrzbaEdit.h"
#include "maintenance/TfmVymenaTacho.h"
#include "office/TfmRidiciEdit.h"
#include "refuelling/TfmBody.h"
#include "refuelling/TfmFiltrHlavni.h"
#include "refuelling/TfmTankovani.h"
#include "refuelling/TfmVozidla.h"
#include "statistics/TfmStatistiky.h"
#include "trips/TfmFiltrJizdy.h"
#include "trips/TfmJizdyDokladyEdit.h"
#include "trips/TfmJizdyEdit.h"

namespace
{

using WindowMaker = std::function<std::unique_ptr<QWidget>()>;

// Returns a factory rather than a window, so each row builds its window only when its test runs:
// after init has made the environment and after the row's locale is set, which the window's fields
// read when they are built.
template <class Window> WindowMaker maker()
{
    return [] { return std::unique_ptr<QWidget>(new Window); };
}

} // namespace

// Lets the std::function factory travel through QTest::addColumn and QFETCH, which carry test data
// as QVariant.
Q_DECLARE_METATYPE(WindowMaker)

class TestDateFields : public QObject
{
    Q_OBJECT

private slots:
    // Each row gets a fresh environment, so windows built in one row see nothing left by another.
    void init() { m_env = std::make_unique<TestEnvironment>(); }
    void cleanup()
    {
        m_env.reset();
        // The default locale is global, so it goes back to C after each row; the next row then
        // starts from C whatever locale the last one set.
        QLocale::setDefault(QLocale::c());
    }

    void fieldsShowTheProgramsFormats_data();
    void fieldsShowTheProgramsFormats();

private:
    std::unique_ptr<TestEnvironment> m_env;
};

// Makes one row per window and locale: 20 windows in 3 locales give 60 rows, named like "TfmBody
// cs_CZ".
void TestDateFields::fieldsShowTheProgramsFormats_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<WindowMaker>("window");
    const std::pair<const char*, WindowMaker> windows[] = {
        {"TfmTankovani", maker<TfmTankovani>()},
        {"TfmVozidla", maker<TfmVozidla>()},
        {"TfmFiltrHlavni", maker<TfmFiltrHlavni>()},
        {"TfmBody", maker<TfmBody>()},
        {"TfmRidiciEdit", maker<TfmRidiciEdit>()},
        {"TfmVydajeEdit", maker<TfmVydajeEdit>()},
        {"TfmPrijmyEdit", maker<TfmPrijmyEdit>()},
        {"TfmFiltrVydaje", maker<TfmFiltrVydaje>()},
        {"TfmFiltrPrijmy", maker<TfmFiltrPrijmy>()},
        {"TfmUdrzbaEdit", maker<TfmUdrzbaEdit>()},
        {"TfmProhlidkyEdit", maker<TfmProhlidkyEdit>()},
        {"TfmOprLekEdit", maker<TfmOprLekEdit>()},
        {"TfmPoznamky", maker<TfmPoznamky>()},
        {"TfmPneu", maker<TfmPneu>()},
        {"TfmVymenaTacho", maker<TfmVymenaTacho>()},
        {"TfmJizdyEdit", maker<TfmJizdyEdit>()},
        {"TfmJizdyDokladyEdit", maker<TfmJizdyDokladyEdit>()},
        {"TfmFiltrJizdy", maker<Trips::TfmFiltrJizdy>()},
        {"TfmFiltrDokladyJizdy", maker<Trips::TfmFiltrDokladyJizdy>()},
        {"TfmStatistiky", maker<TfmStatistiky>()},
    };
    // C writes "10 Jan 2025" in a field left to itself, cs_CZ "10.01.25".
    for (const char* locale : {"C", "cs_CZ", "en_US"})
        for (const auto& [name, make] : windows)
            QTest::addRow("%s %s", name, locale) << QString::fromLatin1(locale) << make;
}

void TestDateFields::fieldsShowTheProgramsFormats()
{
    QFETCH(QString, locale);
    QFETCH(WindowMaker, window);
    // Must come before the window is built, since fields set up their display from the default
    // locale when constructed.
    QLocale::setDefault(QLocale(locale));
    const std::unique_ptr<QWidget> shown = window();
    const QList<QDateTimeEdit*> fields = shown->findChildren<QDateTimeEdit*>();
    // Without this, a window with no date or time field would pass without checking anything.
    QVERIFY(!fields.isEmpty());
    // Day 10 and month 1 differ, so a swapped day and month shows; hour 14 would read 2 in a
    // 12-hour format; 9 seconds shows whether the time format keeps seconds.
    const QDateTime moment(QDate(2025, 1, 10), QTime(14, 5, 9));
    for (QDateTimeEdit* field : fields) {
        // Keeps the window's own handlers of a date change from reacting to the test's value while
        // it is set and read.
        const QSignalBlocker quiet(field);
        field->setDateTime(moment);
        // QDateEdit and QTimeEdit both derive from QDateTimeEdit, so the plain QDateTimeEdit case
        // has to be the last one; it expects date and time together.
        const QString expected = qobject_cast<QDateEdit*>(field) ? DateFormat::FormatShortDate(moment.date())
                                 : qobject_cast<QTimeEdit*>(field)
                                     ? QLocale().toString(moment.time(), DateFormat::LongTimeFormat())
                                     : DateFormat::FormatDateTime(moment);
        // The message names the field by its objectName and shows both texts, so a failing row
        // points at the exact field.
        QVERIFY2(field->text() == expected,
                 qPrintable(QStringLiteral("%1 shows \"%2\", not \"%3\"")
                                .arg(field->objectName(), field->text(), expected)));
    }
}

QTEST_MAIN(TestDateFields)
#include "test_date_fields.moc"
