#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QStringList>

// The text (TXT) exports: UTF-8 without a byte-order mark, every line ended by CR LF, the last
// one too. Lines are written as they are.
QByteArray TextFileBytes(const QStringList& lines);

// "Vozlog " and the version, as the exports' footers name the program.
QString ProgramNameAndVersion();

// The start of every export's creation line: "<CreatedOn> <short date> <long time> <WithProg>".
QString CreatedWithText(const QDateTime& createdOn);
// The creation line some exports write with the version marked: "… <WithProg> Vozlog v.<version>".
QString CreatedWithVersionText(const QDateTime& createdOn);

// The lines every text export ends with: two empty lines, "---", the line
// "<CreatedOn> <short date> <long time> <WithProg> Vozlog <version>" and the program's home page.
QStringList ClosingLines(const QDateTime& createdOn);

// The same lines with `homePage` as the last one, for the exports whose footer names the home
// page with the unencrypted scheme (WebAddresses::PlainHomePage).
QStringList ClosingLines(const QDateTime& createdOn, const QString& homePage);
