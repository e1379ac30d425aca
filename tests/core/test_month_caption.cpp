// The month names of every month list: the locale's stand-alone name with a capital first
// letter, or the language file's month while the settings say not to take the system's.
#include <memory>

#include <QTest>

#include "TestEnvironment.h"
#include "core/Ini.h"
#include "core/MonthCaption.h"
#include "core/TextAid.h"

class TestMonthCaption : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_env = std::make_unique<TestEnvironment>(); }
    void cleanup()
    {
        m_env.reset();
        // Rows set the default locale, so putting back the C locale keeps one row's locale from
        // reaching the next test.
        QLocale::setDefault(QLocale::c());
    }

    void caption_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("fromSystem");
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("expected"); // "" = the language file's text of the English name
        QTest::newRow("cs_CZ nominative, capital") << "cs_CZ"
                                                   << "czech" << true << 3 << "Březen";
        QTest::newRow("cs_CZ January") << "cs_CZ"
                                       << "czech" << true << 1 << "Leden";
        QTest::newRow("en_GB") << "en_GB"
                               << "english" << true << 12 << "December";
        QTest::newRow("language file, Czech") << "en_GB"
                                              << "czech" << false << 3 << "";
        // With the system's names turned off, the language file decides even though the locale is
        // Czech.
        QTest::newRow("language file, English") << "cs_CZ"
                                                << "english" << false << 11 << "";
        // Months outside 1 to 12 give an empty caption; they use the "-" marker because an empty
        // expected value triggers a look-up, where month - 1 would index outside keys.
        QTest::newRow("zero") << "cs_CZ"
                              << "czech" << true << 0 << "-";
        QTest::newRow("thirteen") << "cs_CZ"
                                  << "czech" << false << 13 << "-";
    }
    void caption()
    {
        QFETCH(QString, locale);
        QFETCH(QString, language);
        QFETCH(bool, fromSystem);
        QFETCH(int, month);
        QFETCH(QString, expected);
        // All three inputs are in place before MonthCaption is called.
        QLocale::setDefault(QLocale(locale));
        m_env->setLanguage(language);
        m_env->settings().WriteBool("lokalizace", "MesiceZeSystemu", fromSystem);
        static const char* const keys[] = {"January",   "February", "March",    "April",
                                           "May",       "June",     "July",     "August",
                                           "September", "October",  "November", "December"};
        if (expected == "-")
            expected.clear();
        else if (expected.isEmpty())
            expected = Preloz("Other", keys[month - 1]);
        QCOMPARE(MonthCaption(month), expected);
    }

private:
    // Made anew by init and dropped by cleanup, so each row starts from fresh settings.
    std::unique_ptr<TestEnvironment> m_env;
};

QTEST_MAIN(TestMonthCaption)
#include "test_month_caption.moc"
