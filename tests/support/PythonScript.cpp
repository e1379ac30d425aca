/*
 * Runs python3 helper scripts from the source tree's tests/support folder and parses the JSON they
 * print. RunSupportScript starts one process per call and waits for it to exit. On the
 * application's thread, CallSupportScript instead keeps one ScriptServer per script name in a
 * static table of guarded pointers. Each call writes the arguments as one JSON line and reads one
 * reply line: an object with either "error" or "output", and the output text is parsed again as
 * the returned document. A server that fails a call is deleted, and the next call for that script
 * starts a new one.
 */
#include "PythonScript.h"

#include <QCoreApplication>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

namespace
{

QString SupportScript(const QString& script)
{
    // Adjacent literals: the folder is fixed at build time from SOURCE_DIR, not taken from
    // sourceDir()'s environment override.
    return QStringLiteral(SOURCE_DIR "/tests/support/") + script;
}

QJsonDocument ParseOutput(const QByteArray& output, QString& error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(output, &parseError);
    // A successful parse leaves `error` as it was; CallSupportScript reads a non-empty `error`
    // afterwards as a failed parse.
    if (parseError.error != QJsonParseError::NoError)
        error = parseError.errorString();
    return document;
}

// One serving python3 process, a child of the application: it ends with it, when its standard
// input closes.
class ScriptServer : public QObject
{
public:
    ScriptServer(const QString& script, QObject* parent) : QObject(parent)
    {
        // The serving script gets the target script's full path as its argument and stays running
        // for later calls.
        m_process.start(SystemPython(),
                        {SupportScript(QStringLiteral("serve_script.py")), SupportScript(script)});
    }

    ~ScriptServer() override
    {
        // Closing standard input is what ends the serving process; it gets ten seconds before it
        // is killed.
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    // One call; false when the process no longer answers (it is then of no further use).
    bool call(const QStringList& arguments, QByteArray& reply, QString& error)
    {
        // Compact JSON holds no newline, so the request ends exactly at the '\n' the server reads
        // up to.
        m_process.write(QJsonDocument(QJsonArray::fromStringList(arguments)).toJson(QJsonDocument::Compact) +
                        '\n');
        // Waits up to 60 seconds for each chunk until a whole line is there; a timeout or an ended
        // process fails the call.
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(60000)) {
                error = m_process.errorString() + QLatin1Char(' ') +
                        QString::fromUtf8(m_process.readAllStandardError()).trimmed();
                return false;
            }
        }
        reply = m_process.readLine();
        return true;
    }

private:
    QProcess m_process;
};

} // namespace

QString SystemPython()
{
    const QString system =
        QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    // /usr/bin's python3 is preferred; otherwise the first python3 on PATH, empty when there is
    // none.
    return system.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("python3")) : system;
}

QJsonDocument RunSupportScript(const QString& script, const QStringList& arguments, QString& error)
{
    QProcess process;
    process.start(SystemPython(), QStringList{SupportScript(script)} + arguments);
    // A 60-second timeout, a crash or a non-zero exit code all give an empty document, with the
    // process error and the trimmed standard error.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        error = process.errorString() + QLatin1Char(' ') +
                QString::fromUtf8(process.readAllStandardError()).trimmed();
        return QJsonDocument();
    }
    return ParseOutput(process.readAllStandardOutput(), error);
}

QJsonDocument CallSupportScript(const QString& script, const QStringList& arguments, QString& error)
{
    QCoreApplication* app = QCoreApplication::instance();
    // The servers belong to the application's thread, so any other thread starts a process of its
    // own per call.
    if (!app || QThread::currentThread() != app->thread())
        return RunSupportScript(script, arguments, error);
    // QPointer turns null once its server is deleted, so the next call for that script makes a
    // fresh one.
    static QHash<QString, QPointer<ScriptServer>> servers;
    QPointer<ScriptServer>& server = servers[script];
    if (!server)
        server = new ScriptServer(script, app);
    QByteArray line;
    if (!server->call(arguments, line, error)) {
        delete server;
        return QJsonDocument();
    }
    const QJsonObject reply = ParseOutput(line, error).object();
    if (!error.isEmpty())
        return QJsonDocument();
    // An "error" member carries the script's failure text and takes precedence over any output.
    if (reply.contains(QStringLiteral("error"))) {
        error = reply.value(QStringLiteral("error")).toString().trimmed();
        return QJsonDocument();
    }
    // "output" is the script's printed text, a string, parsed here as the document.
    return ParseOutput(reply.value(QStringLiteral("output")).toString().toUtf8(), error);
}
