/*
 * Checks SysAid's folder helpers against temporary folders that XDG variables point to: the data
 * folder follows XDG_DATA_HOME, and the temp folder is a "vozlog" subfolder of XDG_RUNTIME_DIR
 * with mode 0700. EnvironmentVariable limits each variable change to one test function, and modeOf
 * reads permission bits with lstat. The last two tests place a wide-open folder or a link where
 * the temp folder goes and check what GetTempDirectory does with it.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "core/SysAid.h"

namespace
{

// Sets an environment variable for one test and restores it afterwards.
class EnvironmentVariable
{
public:
    EnvironmentVariable(const char* name, const QByteArray& value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~EnvironmentVariable()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

int modeOf(const QString& path)
{
    struct stat st {
    };
    // lstat rather than stat, so a symbolic link reports its own mode and not its target's; a
    // missing path gives -1.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    // The 0777 mask keeps only the permission bits, e.g. a directory's 040700 becomes 0700, which
    // is what the tests compare against.
    return int(st.st_mode & 0777);
}

} // namespace

class TestSysAid : public QObject
{
    Q_OBJECT

private slots:
    void dataFolderFollowsXdgDataHome()
    {
        QTemporaryDir home;
        EnvironmentVariable data("XDG_DATA_HOME", home.path().toUtf8());
        QCOMPARE(SysAid::getDataAplikaciPath(), home.path() + QLatin1Char('/'));
    }

    void privateTempFolder()
    {
        QTemporaryDir runtime; // created 0700, as a session's runtime folder is
        EnvironmentVariable var("XDG_RUNTIME_DIR", runtime.path().toUtf8());
        const QString temp = SysAid::GetTempDirectory();
        QCOMPARE(temp, runtime.path() + QStringLiteral("/vozlog/"));
        QCOMPARE(modeOf(temp), 0700);
        QCOMPARE(SysAid::GetTempDirectory(), temp); // stable across calls (and runs)
    }

    void openTempFolderIsClosed()
    {
        QTemporaryDir runtime;
        EnvironmentVariable var("XDG_RUNTIME_DIR", runtime.path().toUtf8());
        const QString folder = runtime.path() + QStringLiteral("/vozlog");
        QVERIFY(QDir().mkdir(folder));
        // Opening the folder to 0777 first shows that GetTempDirectory narrows an existing folder
        // to 0700 instead of taking it as it is.
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0777) == 0);
        QCOMPARE(SysAid::GetTempDirectory(), folder + QLatin1Char('/'));
        QCOMPARE(modeOf(folder), 0700);
    }

    void linkInPlaceOfTheTempFolderIsRefused()
    {
        QTemporaryDir runtime;
        QTemporaryDir elsewhere;
        EnvironmentVariable var("XDG_RUNTIME_DIR", runtime.path().toUtf8());
        const QString folder = runtime.path() + QStringLiteral("/vozlog");
        QVERIFY(QFile::link(elsewhere.path(), folder));
        const QString temp = SysAid::GetTempDirectory();
        // The result must not lie under the link; an empty result is allowed, so the mode is
        // checked only when a folder comes back.
        QVERIFY2(!temp.startsWith(folder), qPrintable(temp));
        if (!temp.isEmpty())
            QCOMPARE(modeOf(temp), 0700);
    }
};

QTEST_GUILESS_MAIN(TestSysAid)
#include "test_sysaid.moc"
