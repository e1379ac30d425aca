#pragma once

#include <QJsonDocument>
#include <QString>
#include <QStringList>

// Debian's python3, which its python3-* packages serve, or else the first python3 on PATH (empty
// when there is none). A PATH may put another first, such as a version manager's wrapper script,
// which took seconds to start.
QString SystemPython();

// Runs a python3 script of tests/support (`script` is its file name there) with Debian's
// interpreter and reads the JSON document it prints. When the script cannot run, fails or prints
// no JSON, `error` says why (with the script's standard error) and the document is empty.
QJsonDocument RunSupportScript(const QString& script, const QStringList& arguments, QString& error);

// The same for a script with a main(*arguments) function that prints the document, called in one
// python3 process per script that serves the whole test program (serve_script.py): a script
// that imports a large reader then starts once, not once per file. Off the application's thread,
// or without an application, the script runs on its own as RunSupportScript runs it.
QJsonDocument CallSupportScript(const QString& script, const QStringList& arguments, QString& error);
