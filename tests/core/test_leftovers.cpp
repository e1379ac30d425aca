// The claims on the folders of temporary files as programs start and end one after the other: a
// start removes leftovers only while no program that started before it still runs.
#include <memory>
#include <optional>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "core/Leftovers.h"

class TestLeftovers : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_folder = m_dir->path() + QStringLiteral("/data/");
        QVERIFY(QDir().mkpath(m_folder));
    }

    // A runs alone; B starts while A runs; A ends; C starts while B still runs; B ends; D starts.
    void onlyAStartWithNobodyRunningRemoves()
    {
        std::optional<TemporaryFilesClaims> a(std::in_place);
        QVERIFY(plant());
        QVERIFY(start(*a).isEmpty());
        QVERIFY(!planted());

        QVERIFY(plant());
        std::optional<TemporaryFilesClaims> b(std::in_place);
        QVERIFY(start(*b).isEmpty());
        QVERIFY(planted()); // A runs

        a.reset();
        TemporaryFilesClaims c;
        QVERIFY(start(c).isEmpty());
        QVERIFY(planted()); // B runs, though A, which removed before, has ended

        b.reset();
        TemporaryFilesClaims d;
        QVERIFY(start(d).isEmpty());
        QVERIFY(planted()); // C runs
    }

    // Which names the start removes, by the place the folder is: the program's own temporary
    // names where it makes them, nothing that only looks like one.
    void removesTheProgramsTemporaryNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("asFolder");
        QTest::addColumn<bool>("privateFolder"); // the folder is the private temporary folder
        QTest::addColumn<bool>("removed");

        QTest::newRow("save's file") << ".vozlog-0a1b2c3d.tmp" << false << false << true;
        QTest::newRow("save's folder") << ".vozlog-Xq3zP9" << true << false << true;
        QTest::newRow("save's file in the private folder") << ".vozlog-0a1b2c3d.tmp" << false << true << true;
        QTest::newRow("save's name in capitals") << ".vozlog-0A1B2C3D.tmp" << false << false << false;
        QTest::newRow("save's folder's name on a file") << ".vozlog-Xq3zP9" << false << false << false;
        QTest::newRow("workbook") << "workbook-aZ09qR.xlsx" << false << true << true;
        QTest::newRow("workbook in another folder") << "workbook-aZ09qR.xlsx" << false << false << false;
        QTest::newRow("user's workbook") << "workbook.xlsx" << false << true << false;
        QTest::newRow("workbook, a letter short") << "workbook-aZ09q.xlsx" << false << true << false;
        QTest::newRow("workbook with a dash") << "workbook-aZ-9qR.xlsx" << false << true << false;
        QTest::newRow("workbook's name on a folder") << "workbook-aZ09qR.xlsx" << true << true << false;
        QTest::newRow("maintenance's backup") << "vl.fbk" << false << true << true;
        QTest::newRow("maintenance's backup elsewhere") << "vl.fbk" << false << false << false;
        QTest::newRow("work file") << "vl_temp_file.tmp" << false << true << true;
        QTest::newRow("work file elsewhere") << "vl_temp_file.tmp" << false << false << false;
        QTest::newRow("copies of a running program") << "copies-1" << true << true << false;
        QTest::newRow("another name") << "report.xlsx" << false << true << false;
    }

    void removesTheProgramsTemporaryNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, asFolder);
        QFETCH(bool, privateFolder);
        QFETCH(bool, removed);
        const QString path = m_folder + name;
        if (asFolder) {
            QVERIFY(QDir().mkpath(path));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QList<TemporaryNames::Place> places;
        if (privateFolder)
            places = {TemporaryNames::Place::PrivateFolder, TemporaryNames::Place::MaintenanceWork};
        TemporaryFilesClaims program;
        QVERIFY(program.claimAndClean(m_folder, {{m_folder, places}}).isEmpty());
        QCOMPARE(QFileInfo::exists(path), !removed);
    }

    // What runs while the folder is free runs only then, before another program can claim it.
    void whileAloneOnlyWhenNoOtherProgramRuns()
    {
        int ran = 0;
        const auto step = [&ran] { ++ran; };
        std::optional<TemporaryFilesClaims> first(std::in_place);
        QVERIFY(first->claimAndClean(m_folder, {}, step).isEmpty());
        QCOMPARE(ran, 1);
        std::optional<TemporaryFilesClaims> second(std::in_place);
        QVERIFY(second->claimAndClean(m_folder, {}, step).isEmpty());
        QCOMPARE(ran, 1); // the first runs
        first.reset();
        QVERIFY(second->claimAndClean(m_folder, {}, step).isEmpty());
        QCOMPARE(ran, 1); // claimed by this program already
        second.reset();
        TemporaryFilesClaims third;
        QVERIFY(third.claimAndClean(m_folder, {}, step).isEmpty());
        QCOMPARE(ran, 2);
    }

    void theLastProgramGoneLeavesTheFolderFree()
    {
        {
            TemporaryFilesClaims first;
            QVERIFY(start(first).isEmpty());
            TemporaryFilesClaims second;
            QVERIFY(start(second).isEmpty());
        }
        QVERIFY(plant());
        TemporaryFilesClaims next;
        QVERIFY(start(next).isEmpty());
        QVERIFY(!planted());
    }

private:
    QString leftover() const { return m_folder + QStringLiteral(".vozlog-0a1b2c3d.tmp"); }
    bool plant() const
    {
        QFile file(leftover());
        return file.open(QIODevice::WriteOnly) && file.write("partial") == 7;
    }
    bool planted() const { return QFileInfo::exists(leftover()); }
    QStringList start(TemporaryFilesClaims& program) const
    {
        return program.claimAndClean(m_folder, {{m_folder, {}}});
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_folder;
};

QTEST_GUILESS_MAIN(TestLeftovers)
#include "test_leftovers.moc"
