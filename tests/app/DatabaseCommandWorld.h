#pragma once

// One test's world for the commands that work on the database as a whole: a temporary data
// folder whose own new database is connected as the program's connection and holds the vehicle
// "A-car", scripted message boxes, a fixed "now", a main window that records its notice, and a
// record of the texts the long work's progress showed.

#include <unistd.h>

#include <optional>

#include <QDir>
#include <QFile>
#include <QtTest>

#include "FakeMainWindow.h"
#include "LongWorkRecord.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "core/Commands.h"
#include "core/Ini.h"
#include "store/Backup.h"
#include "store/Connection.h"
#include "store/Database.h"

// The main window's busy notice as the commands use it.
class NoticeWindow : public FakeMainWindow
{
public:
    void ZobrazPanel(const QString& text) override
    {
        notice = text;
        notices << text;
        noticeShown = true;
    }
    void SkryjPanel() override { noticeShown = false; }

    QString notice;      // the last text
    QStringList notices; // every text, in order
    bool noticeShown = false;
};

class DatabaseCommandWorld
{
public:
    static inline const QDateTime kNow{QDate(2024, 5, 6), QTime(7, 8, 9)};

    // The caller registers the commands it tests.
    DatabaseCommandWorld()
    {
        window.connected = true;
        setNow(kNow);
        Commands::clearForTesting();
        InstallNewDatabase(dbPath());
        if (!PripojDBExecute())
            qFatal("the test database does not connect");
        addVehicle(QStringLiteral("A-car"));
        m_progress.emplace();
    }
    ~DatabaseCommandWorld()
    {
        m_progress.reset();
        OdpojDBExecute();
        Commands::clearForTesting();
    }
    DatabaseCommandWorld(const DatabaseCommandWorld&) = delete;
    DatabaseCommandWorld& operator=(const DatabaseCommandWorld&) = delete;

    QString dbPath() const { return env.dataFolder() + QStringLiteral("vozlog.fdb"); }

    // The vehicles' names in the program's connection.
    QStringList vehicles() const
    {
        QStringList names;
        for (const QVariantMap& row :
             Rows(Database::main(), QStringLiteral("SELECT nazev FROM auta ORDER BY id")))
            names << row.value(QStringLiteral("NAZEV")).toString().trimmed();
        return names;
    }

    QStringList backupFiles() const
    {
        QStringList files = QDir(BackupFolder()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        files.sort();
        return files;
    }

    // The files in the database's folder but the settings file, and any hidden folder (a save's
    // temporary one).
    QStringList filesBesideDatabase() const
    {
        const QDir folder(env.dataFolder());
        QStringList files =
            folder.entryList(QDir::Files | QDir::Hidden) +
            folder.entryList({QStringLiteral(".*")}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
        files.removeAll(QStringLiteral("vozlog.ini"));
        return files;
    }

    void addVehicle(const QString& name)
    {
        Exec(Database::main(), QStringLiteral("INSERT INTO auta (id, nazev) VALUES (gen_id(gid_auta,1), ?)"),
             {name});
    }

    // Makes the backup folder impossible to create: below a regular file no folder can be made,
    // not even by root.
    void blockBackups()
    {
        const QString blocker = env.dataFolder() + QStringLiteral("blocker");
        QFile file(blocker);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(blocker));
        env.settings().WriteString("adresare", "zalohy", blocker + QStringLiteral("/backup"));
    }

    // Puts a file at `path` that is no good as a database to put in place: "text" (named like
    // one, but text), "unreadable" (opens, then fails to read) or "foreign" (another program's
    // Firebird database). Other kinds make nothing.
    static void makeBadSource(const QString& kind, const QString& path)
    {
        if (kind == QLatin1String("foreign")) {
            InstallForeignDatabase(path);
        } else if (kind == QLatin1String("text")) {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly))
                qFatal("cannot write %s", qPrintable(path));
            file.write(QByteArray("no database here\n").repeated(1000));
        } else if (kind == QLatin1String("unreadable")) {
            if (!QFile::link(QStringLiteral("/proc/self/mem"), path))
                qFatal("cannot link %s", qPrintable(path));
        }
    }

    // A second name of the database file: still the same file afterwards when nothing replaced it.
    QString linkToDatabase() const
    {
        QDir().mkpath(env.dataFolder() + QStringLiteral("kept"));
        const QString sameFile = env.dataFolder() + QStringLiteral("kept/vozlog.fdb");
        if (::link(QFile::encodeName(dbPath()).constData(), QFile::encodeName(sameFile).constData()) != 0)
            qFatal("cannot link %s", qPrintable(sameFile));
        return sameFile;
    }

    // The progress's texts as the steps of the work met them, each change once; read once the
    // command has returned.
    QStringList progressTexts() const { return m_progress->texts(); }

    TestEnvironment env;
    ScriptedDialogs dialogs;
    NoticeWindow window;

private:
    // Begun once the world is set up, so that it holds the work of the test alone.
    std::optional<LongWorkRecord> m_progress;
};
