#include "core/RunAndWait.h"

#include <QProcess>

#include "core/LongOperation.h"

int RunAndWait(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment)
{
    // A request to end the program waits for the tool: its half-written output is of no use.
    const LongOperation::Scope operation;
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    process.start(program, arguments);
    if (!process.waitForStarted())
        return -1;
    process.waitForFinished(-1);
    if (process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}
