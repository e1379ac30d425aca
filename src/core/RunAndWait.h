#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Runs a program as a new process with an argument list (never through a shell) and waits for
// it; the calling thread does nothing else meanwhile. Returns the exit
// code; -1 when the program cannot be started or does not end normally (killed, crashed).
// Secrets a program needs go in `environment`, never in `arguments`.
int RunAndWait(const QString& program, const QStringList& arguments,
               const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
