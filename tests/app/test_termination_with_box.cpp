// The program ended by SIGTERM while the database server is away and an error box is open: it
// must end as its Exit command ends it, however many boxes the windows show as they close, and
// not wait for someone to press OK. The program runs in a child process (this test's own
// executable, started as the program) on the test server reached through a forwarder of the
// test's own, which the test cuts. Skipped without the server of tools/fbserver-for-tests.sh.

#include <csignal>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "ServerChildProgram.h"
#include "core/Commands.h"
#include "core/TextAid.h"
#include "refuelling/RefuellingCommands.h"

namespace
{

// The program, driven as a user would: once the start is over the vehicle window opens from its
// menu item, and "READY" is written; a line "save" on standard input types a vehicle's name and
// presses Save. Every error box is written as "BOX <text>" when it shows.
class ProgramScript : public ChildScript
{
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("TfmError"))
            if (auto* text = watched->findChild<QLabel*>(QStringLiteral("lblZprava")))
                WriteProgramLine("BOX " + text->text().replace(QLatin1Char('\n'), QLatin1Char(' ')));
        return false;
    }

    bool poll() override
    {
        if (!m_opened) {
            if (ProgramStarted()) {
                m_opened = true;
                QTimer::singleShot(0, [] { Commands::run(Commands::mmSpravaVozidel); });
            }
            return false;
        }
        if (!vehicleWindow())
            return false;
        WriteProgramLine(QStringLiteral("READY"));
        return true;
    }

    void command(const QList<QByteArray>& words) override
    {
        if (!words.contains("save"))
            return;
        QTimer::singleShot(0, [] {
            if (QDialog* window = vehicleWindow()) {
                window->findChild<QLineEdit*>(QStringLiteral("ledNazev"))->setText(QStringLiteral("New car"));
                window->findChild<QPushButton*>(QStringLiteral("btUlozit"))->click();
            }
        });
    }

private:
    static QDialog* vehicleWindow()
    {
        auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        return modal && modal->objectName() == QLatin1String("fmVozidla") ? modal : nullptr;
    }

    bool m_opened = false;
};

} // namespace

class TestTerminationWithBox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { SKIP_WITHOUT_TEST_SERVER(m_server); }
    void init()
    {
        m_child = std::make_unique<ServerChildProgram>(m_server);
        QVERIFY2(m_child->failure().isEmpty(), qPrintable(m_child->failure()));
    }
    void cleanup() { m_child.reset(); }

    void sigtermWithAnErrorBoxOpen();

private:
    TestServer m_server;
    std::unique_ptr<ServerChildProgram> m_child;
};

void TestTerminationWithBox::sigtermWithAnErrorBoxOpen()
{
    QVERIFY(m_child->start());
    QVERIFY2(m_child->waitForLine("READY"), "the vehicle window did not open");

    // The server goes away; Save in the vehicle window shows the error box and waits in it.
    m_child->remote().proxy().cut();
    m_child->process().write("save\n");
    const QString told =
        "BOX " + StandardErrorText("CantSaveData", DatabaseError::lostConnection()).replace('\n', ' ');
    QVERIFY2(m_child->waitForLine(told), qPrintable(m_child->lines().join('\n')));

    QProcess& program = m_child->process();
    QCOMPARE(::kill(static_cast<pid_t>(program.processId()), SIGTERM), 0);
    QVERIFY2(program.waitForFinished(30000), "the program is still running after the signal");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

int main(int argc, char* argv[])
{
    if (argc > 1 && qstrcmp(argv[1], kRunAsProgram) == 0)
        return RunAsProgram<ProgramScript>(argc, argv);
    QApplication app(argc, argv);
    TestTerminationWithBox test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_termination_with_box.moc"
