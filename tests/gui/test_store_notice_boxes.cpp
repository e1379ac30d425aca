// What a step of the store came to is shown in the program's boxes: each kind of notice in its
// box, under its caption, with its text, in the order the store gave them (the store's own tests
// read the notices without a window).
#include <memory>

#include <QtTest>

#include "TestSupport.h"
#include "core/Errors.h"
#include "core/TextAid.h"
#include "gui/StoreNoticeBoxes.h"
#include "store/Database.h"
#include "store/StoreNotice.h"

Q_DECLARE_METATYPE(StoreNotice)

class TestStoreNoticeBoxes : public QObject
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
        m_dialogs.reset();
        m_env.reset();
    }

    void eachNoticeInItsBox_data()
    {
        using Kind = StoreNotice::Kind;
        QTest::addColumn<StoreNotice>("notice");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("caption"); // empty: not compared
        QTest::addColumn<QString>("text");
        const QString text = QStringLiteral("Something to tell");
        QTest::newRow("error") << StoreNotice::of(Kind::Error, text) << "TfmError"
                               << "" << text;
        QTest::newRow("information") << StoreNotice::of(Kind::Information, text) << "TfmInfo"
                                     << QStringLiteral("Vozlog - ") + Preloz("Other", "Information") << text;
        const VozlogError failure(QStringLiteral("EDatabaseError"), QStringLiteral("the disk is full"));
        QTest::newRow("standard error")
            << StoreNotice::standardError(QStringLiteral("CantBackupDB"), failure) << "TfmError"
            << "" << StandardErrorText(QStringLiteral("CantBackupDB"), failure);
        QTest::newRow("system error") << StoreNotice::of(Kind::SystemError, text) << "QMessageBox"
                                      << "Vozlog" << text;
        QTest::newRow("system information")
            << StoreNotice::of(Kind::SystemInformation, text, QStringLiteral("Backup")) << "QMessageBox"
            << "Backup" << text;
        QTest::newRow("system message") << StoreNotice::of(Kind::SystemMessage, text) << "QMessageBox"
                                        << "Vozlog" << text;
    }
    void eachNoticeInItsBox()
    {
        QFETCH(StoreNotice, notice);
        ShowStoreNotices({notice});
        QCOMPARE(m_dialogs->shown.size(), 1);
        QTEST(m_dialogs->shown[0].className, "className");
        QFETCH(QString, caption);
        if (!caption.isEmpty())
            QCOMPARE(m_dialogs->shown[0].caption, caption);
        QTEST(m_dialogs->shown[0].text, "text");
    }

    void noticesInTheirOrder()
    {
        ShowStoreNotices({StoreNotice::of(StoreNotice::Kind::Information, QStringLiteral("first")),
                          StoreNotice::of(StoreNotice::Kind::SystemError, QStringLiteral("second")),
                          StoreNotice::of(StoreNotice::Kind::Error, QStringLiteral("third"))});
        QCOMPARE(m_dialogs->texts(), QStringList({"first", "second", "third"}));
    }

    void standardErrorKeepsALostConnection()
    {
        // The box of a lost connection is told once and without the advice of other failures:
        // the notice keeps what the error was, not only its text.
        const StoreNotice notice =
            StoreNotice::standardError(QStringLiteral("CantBackupDB"), DatabaseError::lostConnection());
        QCOMPARE(notice.text,
                 StandardErrorText(QStringLiteral("CantBackupDB"), DatabaseError::lostConnection()));
        try {
            std::rethrow_exception(notice.error);
        } catch (const std::exception& error) {
            QVERIFY(IsConnectionLost(error));
        }
    }

private:
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
};

QTEST_MAIN(TestStoreNoticeBoxes)
#include "test_store_notice_boxes.moc"
