#pragma once

#include <QString>

#include "core/Commands.h"

// The program's own small commands that need no window of the main menu: the settings window,
// the documents shipped with the program, the data folders, the web pages and the about box.
namespace Commands
{
inline const QString mmNastaveni = QStringLiteral("mmNastaveni");
inline const QString mmAlkoholmetrExcel = QStringLiteral("mmAlkoholmetrExcel");
inline const QString mmZaznamNehodyPDF = QStringLiteral("mmZaznamNehodyPDF");
inline const QString mmPrvniPomocPDF = QStringLiteral("mmPrvniPomocPDF");
inline const QString mmFormZapujceniWord = QStringLiteral("mmFormZapujceniWord");
inline const QString mmSkupinyROpr = QStringLiteral("mmSkupinyROpr");
inline const QString mmVyhledaniPojistiteleWeb = QStringLiteral("mmVyhledaniPojistiteleWeb");
inline const QString mmProchazetExportDir = QStringLiteral("mmProchazetExportDir");
inline const QString mmProchazetZalohyDir = QStringLiteral("mmProchazetZalohyDir");
inline const QString mmProchazetDBDir = QStringLiteral("mmProchazetDBDir");
inline const QString mmProchazetSablonyUDir = QStringLiteral("mmProchazetSablonyUDir");
inline const QString mmOtevritNapovedu = QStringLiteral("mmOtevritNapovedu");
inline const QString mmDomovskaStranka = QStringLiteral("mmDomovskaStranka");
inline const QString mmPosledniVerzeStranka = QStringLiteral("mmPosledniVerzeStranka");
inline const QString mmNapsatAutorovi = QStringLiteral("mmNapsatAutorovi");
inline const QString mmOProgramu = QStringLiteral("mmOProgramu");
} // namespace Commands

namespace AppCommands
{

Commands::Table commandTable();
void registerCommands();

} // namespace AppCommands
