#include "PythonScript.h"

#include <QProcess>
#include <QStandardPaths>

QString SystemPython()
{
    const QString system =
        QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    return system.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("python3")) : system;
}

QJsonDocument RunSupportScript(const QString& script, const QStringList& arguments, QString& error)
{
    QProcess process;
    process.start(SystemPython(),
                  QStringList{QStringLiteral(SOURCE_DIR "/tests/support/") + script} + arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        error = process.errorString() + QLatin1Char(' ') +
                QString::fromUtf8(process.readAllStandardError()).trimmed();
        return QJsonDocument();
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(process.readAllStandardOutput(), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        error = parseError.errorString();
    return document;
}
