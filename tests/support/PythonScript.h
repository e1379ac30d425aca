#pragma once

#include <QJsonDocument>
#include <QString>
#include <QStringList>

// Runs a python3 script of tests/support (`script` is its file name there) with Debian's
// interpreter and reads the JSON document it prints. When the script cannot run, fails or prints
// no JSON, `error` says why (with the script's standard error) and the document is empty.
QJsonDocument RunSupportScript(const QString& script, const QStringList& arguments, QString& error);
