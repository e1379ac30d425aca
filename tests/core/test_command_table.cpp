// The registry of the subsystems' tables: a command that needs a vehicle asks the guard before it
// runs, a name registered twice is refused, and the first showing runs its places in the program's order
// whatever order the tables filled them in.
#include <stdexcept>

#include <QTest>

#include "core/Commands.h"
#include "core/FirstShowSteps.h"

class TestCommandTable : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        Commands::clearForTesting();
        Commands::setVehicleGuard({});
        FirstShow::clear();
    }

    void vehicleGuard_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("guardAnswer"); // -1: no guard installed
        QTest::addColumn<bool>("handled");    // what run() says
        QTest::addColumn<int>("guardAsked");
        QTest::addColumn<int>("runs");
        QTest::newRow("needs a vehicle, there is one")
            << int(Commands::NeedsVehicle) << true << 1 << true << 1 << 1;
        QTest::newRow("needs a vehicle, none: the notice only")
            << int(Commands::NeedsVehicle) << true << 0 << true << 1 << 0;
        QTest::newRow("needs a vehicle, disabled: nothing asked")
            << int(Commands::NeedsVehicle) << false << 0 << false << 0 << 0;
        QTest::newRow("no vehicle needed: never asked") << 0 << true << 0 << true << 0 << 1;
        QTest::newRow("no guard yet") << int(Commands::NeedsVehicle) << true << -1 << true << 0 << 1;
    }

    void vehicleGuard()
    {
        QFETCH(int, flags);
        QFETCH(bool, enabled);
        QFETCH(int, guardAnswer);
        int asked = 0;
        int runs = 0;
        if (guardAnswer >= 0)
            Commands::setVehicleGuard([&asked, guardAnswer] {
                ++asked;
                return guardAnswer == 1;
            });
        Commands::registerTable({{{.name = QStringLiteral("cmd"),
                                   .flags = flags,
                                   .enabled = [enabled] { return enabled; },
                                   .run = [&runs] { ++runs; }}}});
        QTEST(Commands::run(QStringLiteral("cmd")), "handled");
        QTEST(asked, "guardAsked");
        QTEST(runs, "runs");
        // The rule alone decides whether it is enabled: a missing vehicle does not disable it.
        QCOMPARE(Commands::enabled(QStringLiteral("cmd")), enabled);
    }

    void duplicateNameRefused_data()
    {
        QTest::addColumn<QString>("earlier"); // "table", "single" or "" (nothing registered before)
        QTest::addColumn<QStringList>("names");
        QTest::newRow("registered by an earlier table") << "table" << QStringList{"fresh", "dup"};
        QTest::newRow("registered as a single command") << "single" << QStringList{"fresh", "dup"};
        QTest::newRow("twice within one table") << "" << QStringList{"fresh", "dup", "dup"};
    }

    void duplicateNameRefused()
    {
        QFETCH(QString, earlier);
        QFETCH(QStringList, names);
        int earlierRuns = 0;
        int laterRuns = 0;
        if (earlier == "table")
            Commands::registerTable(
                {{{.name = QStringLiteral("dup"), .run = [&earlierRuns] { ++earlierRuns; }}}});
        else if (earlier == "single")
            Commands::registerCommand(QStringLiteral("dup"), [&earlierRuns] { ++earlierRuns; });
        Commands::Table table;
        for (const QString& name : names)
            table.commands.append({.name = name, .run = [&laterRuns] { ++laterRuns; }});

        try {
            Commands::registerTable(table);
            QFAIL("a name registered twice was accepted");
        } catch (const std::logic_error& error) {
            QVERIFY2(QString::fromUtf8(error.what()).contains(QLatin1String("\"dup\"")), error.what());
        }
        // Nothing of the refused table is registered, and what was there runs as before.
        QVERIFY(!Commands::available(QStringLiteral("fresh")));
        QCOMPARE(Commands::available(QStringLiteral("dup")), !earlier.isEmpty());
        Commands::run(QStringLiteral("dup"));
        QCOMPARE(earlierRuns, earlier.isEmpty() ? 0 : 1);
        QCOMPARE(laterRuns, 0);

        // Unregistered first, the name can be registered again (as a window that is made anew does).
        if (!earlier.isEmpty()) {
            Commands::unregisterCommand(QStringLiteral("dup"));
            Commands::registerTable(
                {{{.name = QStringLiteral("dup"), .run = [&laterRuns] { ++laterRuns; }}}});
            Commands::run(QStringLiteral("dup"));
            QCOMPARE(laterRuns, 1);
        }
    }

    void singleCommandReplaces()
    {
        // The single-command form, which tests use to script a command, keeps replacing.
        int first = 0;
        int second = 0;
        Commands::registerCommand(QStringLiteral("cmd"), [&first] { ++first; });
        Commands::registerCommand(QStringLiteral("cmd"), [&second] { ++second; });
        Commands::run(QStringLiteral("cmd"));
        QCOMPARE(first, 0);
        QCOMPARE(second, 1);
    }

    void firstShowFollowsTheOrder()
    {
        QStringList ran;
        const auto step = [&ran](const QString& place) {
            return FirstShow::Step{FirstShow::Sequence::Showing, place, [&ran, place] { ran << place; }};
        };
        // Filled out of order, one of them by a table, one place left empty, one not in the order.
        FirstShow::setOrder({"a", "b", "c", "d"}, {"x", "y"});
        Commands::registerTable({{}, {step("c"), step("extra")}});
        FirstShow::setStep(step("d"));
        FirstShow::setStep(step("a"));
        FirstShow::setVehicleCheck(QStringLiteral("y"), [&ran] { ran << "y"; });
        QCOMPARE(FirstShow::missingSteps(), QStringList{"b"});
        QCOMPARE(FirstShow::unplacedSteps(), QStringList{"extra"});
        QCOMPARE(FirstShow::missingVehicleChecks(), QStringList{"x"});
        FirstShow::runAll();
        QCOMPARE(ran, (QStringList{"a", "c", "d", "extra"}));

        // An emptied place is missing again and no longer runs.
        ran.clear();
        FirstShow::setStep(QStringLiteral("c"), {});
        QCOMPARE(FirstShow::missingSteps(), (QStringList{"b", "c"}));
        FirstShow::runAll();
        FirstShow::runVehicleChecks();
        QCOMPARE(ran, (QStringList{"a", "d", "extra", "y"}));
        QVERIFY(FirstShow::hasVehicleChecks());
    }
};

QTEST_GUILESS_MAIN(TestCommandTable)
#include "test_command_table.moc"
