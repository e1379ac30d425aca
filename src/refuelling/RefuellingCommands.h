/*
 * Declares the string keys under which the refuelling log's commands are known, grouped as the
 * menus group them, together with the functions that build and register the log's command table.
 * Each key here has the same text as its constant's name, so a key can be matched to its constant
 * by sight. The exceptions are mmSpravaVozidel, which is a reference to the shared
 * VehicleManagement key rather than a string of its own, and QuickConsumptionCheck, whose text is
 * shorter than its name. Being inline, each constant is one object shared by every file that
 * includes this header.
 */
#pragma once

#include <QString>

#include "core/Commands.h"

// The commands of the vehicles and their refuelling log.
namespace Commands
{
// Database: exports, import, print.
inline const QString mmExportExcel = QStringLiteral("mmExportExcel");
inline const QString mmExportExcelExtended = QStringLiteral("mmExportExcelExtended");
inline const QString mmExportCSV = QStringLiteral("mmExportCSV");
inline const QString mmExportTXT = QStringLiteral("mmExportTXT");
inline const QString PDF1 = QStringLiteral("PDF1");
inline const QString mmImportCSV = QStringLiteral("mmImportCSV");
inline const QString mmTisk = QStringLiteral("mmTisk");
// Edit.
inline const QString mmNovyZaznam = QStringLiteral("mmNovyZaznam");
inline const QString mmUpravitZaznam = QStringLiteral("mmUpravitZaznam");
inline const QString mmSmazatZaznam = QStringLiteral("mmSmazatZaznam");
// Tools.
inline const QString& mmSpravaVozidel = VehicleManagement;
inline const QString mmFiltr = QStringLiteral("mmFiltr");
inline const QString mmPumpy = QStringLiteral("mmPumpy");
inline const QString mmPaliva = QStringLiteral("mmPaliva");
inline const QString mmVernostniBody = QStringLiteral("mmVernostniBody");
inline const QString mmKontrolaChybnychTankovani = QStringLiteral("mmKontrolaChybnychTankovani");
inline const QString mmKontrolaPodezrelychTankovani = QStringLiteral("mmKontrolaPodezrelychTankovani");
inline const QString mmMamExcel = QStringLiteral("mmMamExcel");
// The list's pop-up menu.
inline const QString pmJizdyKZaznamu = QStringLiteral("pmJizdyKZaznamu");
inline const QString pmAttDoc1 = QStringLiteral("pmAttDoc1");
inline const QString pmAttDoc2 = QStringLiteral("pmAttDoc2");
inline const QString pmAttDoc3 = QStringLiteral("pmAttDoc3");
inline const QString pmVehAttDoc1 = QStringLiteral("pmVehAttDoc1");
inline const QString pmVehAttDoc2 = QStringLiteral("pmVehAttDoc2");
inline const QString pmVehAttDoc3 = QStringLiteral("pmVehAttDoc3");
} // namespace Commands

namespace Refuelling
{

// The start-up's check of each vehicle that begins with its odometer and average consumption.
inline const QString QuickConsumptionCheck = QStringLiteral("QuickConsumption");

// Declared only here; the entries and the registration are defined elsewhere and use the keys
// above.
Commands::Table commandTable();
void registerCommands();

} // namespace Refuelling
