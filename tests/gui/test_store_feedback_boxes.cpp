// What the store reports is shown in the program's boxes once the program installs its feedback:
// each kind of report in its box, under its caption, with its text (the store's own tests read
// the reports without a window, tests/support/StoreFeedbackRecord.h).
#include <functional>
#include <memory>

#include <QtTest>

#include "TestSupport.h"
#include "core/Errors.h"
#include "core/TextAid.h"
#include "gui/StoreFeedbackBoxes.h"
#include "store/StoreFeedback.h"

using Report = std::function<void()>;
// Registered so that a callable can be a data-table column; each row holds the call that makes the
// store report.
Q_DECLARE_METATYPE(Report)

class TestStoreFeedbackBoxes : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_env = std::make_unique<TestEnvironment>();
        m_dialogs = std::make_unique<ScriptedDialogs>();
        // Installed anew for each test after the scripted dialogs exist; the boxes opened because
        // of a report are then read from m_dialogs->shown.
        InstallStoreFeedback();
    }
    void cleanup()
    {
        // Destroyed in the reverse of the order they were made in init.
        m_dialogs.reset();
        m_env.reset();
    }

    void eachReportInItsBox_data()
    {
        QTest::addColumn<Report>("report");
        QTest::addColumn<QString>("className");
        // The error rows leave the caption empty, so eachReportInItsBox skips the caption check
        // for them.
        QTest::addColumn<QString>("caption"); // empty: not compared
        QTest::addColumn<QString>("text");
        const QString text = QStringLiteral("Something to tell");
        QTest::newRow("error") << Report([text] { storeFeedback().error(text); }) << "TfmError"
                               << "" << text;
        QTest::newRow("information") << Report([text] { storeFeedback().information(text); }) << "TfmInfo"
                                     << QStringLiteral("Vozlog - ") + Preloz("Other", "Information") << text;
        const VozlogError failure(QStringLiteral("EDatabaseError"), QStringLiteral("the disk is full"));
        QTest::newRow("standard error")
            << Report([failure] { storeFeedback().standardError(QStringLiteral("CantBackupDB"), failure); })
            << "TfmError"
            << "" << StandardErrorText(QStringLiteral("CantBackupDB"), failure);
        // The system reports use a plain QMessageBox; the other reports use the program's TfmError
        // or TfmInfo boxes.
        QTest::newRow("system error")
            << Report([text] { storeFeedback().systemError(text); }) << "QMessageBox"
            << "Vozlog" << text;
        QTest::newRow("system information")
            << Report([text] { storeFeedback().systemInformation(text, QStringLiteral("Backup")); })
            << "QMessageBox"
            << "Backup" << text;
        QTest::newRow("system message")
            << Report([text] { storeFeedback().systemMessage(text); }) << "QMessageBox"
            << "Vozlog" << text;
    }
    void eachReportInItsBox()
    {
        QFETCH(Report, report);
        report();
        // Each report opens exactly one box.
        QCOMPARE(m_dialogs->shown.size(), 1);
        QTEST(m_dialogs->shown[0].className, "className");
        QFETCH(QString, caption);
        if (!caption.isEmpty())
            QCOMPARE(m_dialogs->shown[0].caption, caption);
        QTEST(m_dialogs->shown[0].text, "text");
    }

private:
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
};

QTEST_MAIN(TestStoreFeedbackBoxes)
#include "test_store_feedback_boxes.moc"
