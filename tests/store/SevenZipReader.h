#pragma once

// Reads 7z archives back with the 7-Zip program itself (7zz, Debian's 7zip package).

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

struct SevenZipRun {
    int exitCode = -1; // -1: not run (7zz missing) or did not end normally
    QByteArray output;
};

inline bool HasSevenZip()
{
    return !QStandardPaths::findExecutable(QStringLiteral("7zz")).isEmpty();
}

inline SevenZipRun SevenZip(const QStringList& arguments)
{
    SevenZipRun run;
    const QString program = QStandardPaths::findExecutable(QStringLiteral("7zz"));
    if (program.isEmpty())
        return run;
    QProcess process;
    process.start(program, arguments);
    if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    run.output = process.readAllStandardOutput();
    return run;
}

// The paths of the items in an archive, from its technical listing.
inline QStringList SevenZipItems(const QString& archive)
{
    const SevenZipRun listing = SevenZip({QStringLiteral("l"), QStringLiteral("-slt"), archive});
    QStringList paths;
    // The items' blocks come after the line of dashes; before it the archive describes itself.
    const QString text = QString::fromUtf8(listing.output);
    const int items = text.indexOf(QLatin1String("\n----------\n"));
    if (listing.exitCode != 0 || items < 0)
        return paths;
    for (const QString& line : text.mid(items).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Path = ")))
            paths << line.mid(7).trimmed();
    return paths;
}

// The content of one item.
inline QByteArray SevenZipExtract(const QString& archive, const QString& item)
{
    const SevenZipRun run = SevenZip({QStringLiteral("e"), QStringLiteral("-so"), archive, item});
    return run.exitCode == 0 ? run.output : QByteArray();
}
