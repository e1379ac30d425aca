#pragma once

#include <QString>

#include "core/Commands.h"

namespace Commands
{
inline const QString mmRidici = QStringLiteral("mmRidici");
inline const QString mmKontakty = QStringLiteral("mmKontakty");
inline const QString mmFirmy = QStringLiteral("mmFirmy");
inline const QString mmKategorieFirem = QStringLiteral("mmKategorieFirem");
inline const QString mmPozice = QStringLiteral("mmPozice");
inline const QString mmSkupinyRO = QStringLiteral("mmSkupinyRO");
} // namespace Commands

namespace Office
{

// The office's menu commands: the drivers, contacts and companies in the office window, and the
// code lists of positions, company categories and licence groups.
Commands::Table commandTable();
void registerCommands();

} // namespace Office
