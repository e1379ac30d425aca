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
