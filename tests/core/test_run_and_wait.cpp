// Running a program and waiting for it: exit codes, arguments that no shell reads, the
// environment, and the events handled meanwhile.

#include <QProcessEnvironment>
#include <QTest>

#include "core/RunAndWait.h"

class TestRunAndWait : public QObject
{
    Q_OBJECT

private slots:
    void runAndWait_data();
    void runAndWait();
};

void TestRunAndWait::runAndWait_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");

    QTest::newRow("exit code") << "sh" << QStringList{"-c", "exit 3"} << 3;
    QTest::newRow("success") << "true" << QStringList{} << 0;
    QTest::newRow("missing program") << "/nonexistent/program" << QStringList{} << -1;
    QTest::newRow("killed") << "sh" << QStringList{"-c", "kill -9 $$"} << -1;
    // An argument is one argument, whatever it holds: no shell reads it.
    QTest::newRow("argument not split")
        << "sh" << QStringList{"-c", "test \"$0\" = 'a b; exit 5'", "a b; exit 5"} << 0;
    QTest::newRow("environment") << "sh" << QStringList{"-c", "test \"$VOZLOG_RUN_TEST\" = 42"} << 0;
}

void TestRunAndWait::runAndWait()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VOZLOG_RUN_TEST"), QStringLiteral("42"));
    QCOMPARE(RunAndWait(program, arguments, environment), exitCode);
}

QTEST_GUILESS_MAIN(TestRunAndWait)
#include "test_run_and_wait.moc"
