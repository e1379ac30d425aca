#pragma once

#include <QString>

#include "core/Commands.h"

namespace Commands
{
inline const QString mmNovyVydaj = QStringLiteral("mmNovyVydaj");
inline const QString mmNovyPrijem = QStringLiteral("mmNovyPrijem");
inline const QString mmVydaje = QStringLiteral("mmVydaje");
inline const QString mmPrijmy = QStringLiteral("mmPrijmy");
inline const QString mmPrepocetMeny = QStringLiteral("mmPrepocetMeny");
inline const QString mmKatVydaju = QStringLiteral("mmKatVydaju");
inline const QString mmKatPrijmu = QStringLiteral("mmKatPrijmu");
} // namespace Commands

namespace Finance
{

// The ledgers' menu commands: the expenditures and incomes windows, a new expenditure or income
// from the main window, the category lists of expenditures and incomes, and the conversion of
// every stored amount to another currency.
Commands::Table commandTable();
void registerCommands();

} // namespace Finance
