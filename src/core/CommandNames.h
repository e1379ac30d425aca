/*
 * Names every command that a subsystem registers, grouped by the menu whose items run them. Each
 * text is the object name of its menu or pop-up item and also the key under which Commands keeps
 * the command, so a menu item looks up its command by its own object name. Because each constant
 * is inline, it is one object shared by every file that includes the header. Nothing here
 * registers or runs anything: a name stays unavailable, and its item stays disabled, until some
 * subsystem's table registers a command under it.
 */
#pragma once

#include <QString>

// The names of the commands that subsystems register: each is the object name of the menu item
// (or pop-up item) that runs it, so a menu item finds its command by its own name.
namespace Commands
{

// Main menu: database, exports, import, print.
inline const QString mmVytvoritZalohu = QStringLiteral("mmVytvoritZalohu");
// The text repeats the identifier letter for letter. The table's lookup compares whole texts, case
// included, so changing the text, even one letter's case, cuts off the menu item that carries the
// old name from its command. Renaming only the identifier does not.
inline const QString mmZabalitDB = QStringLiteral("mmZabalitDB");
inline const QString mmSpravaZaloh = QStringLiteral("mmSpravaZaloh");
inline const QString mmUdrzbaDB = QStringLiteral("mmUdrzbaDB");
inline const QString mmSmazatDB = QStringLiteral("mmSmazatDB");
inline const QString mmExportExcel = QStringLiteral("mmExportExcel");
// This is a separate key from mmExportExcel: a whole-text lookup never finds one through the
// other, so each needs its own registration.
inline const QString mmExportExcelExtended = QStringLiteral("mmExportExcelExtended");
inline const QString mmExportCSV = QStringLiteral("mmExportCSV");
inline const QString mmExportTXT = QStringLiteral("mmExportTXT");
// The name has no mm prefix, but the same rule holds: the text must equal its item's object name.
inline const QString PDF1 = QStringLiteral("PDF1");
inline const QString mmImportCSV = QStringLiteral("mmImportCSV");
inline const QString mmTisk = QStringLiteral("mmTisk");

// Edit menu.
inline const QString mmNovyZaznam = QStringLiteral("mmNovyZaznam");
inline const QString mmUpravitZaznam = QStringLiteral("mmUpravitZaznam");
inline const QString mmSmazatZaznam = QStringLiteral("mmSmazatZaznam");
// mmNovyVydaj, mmNovyPrijem and mmNovaJizda are three separate keys; registering one leaves the
// other two unavailable and their items disabled.
inline const QString mmNovyVydaj = QStringLiteral("mmNovyVydaj");
inline const QString mmNovyPrijem = QStringLiteral("mmNovyPrijem");
inline const QString mmNovaJizda = QStringLiteral("mmNovaJizda");

// Tools menu.
inline const QString mmNastaveni = QStringLiteral("mmNastaveni");
// Commands::VehicleManagement is initialized from this constant. Both are defined in this header
// with this one first, so it is ready whenever that one is built.
inline const QString mmSpravaVozidel = QStringLiteral("mmSpravaVozidel");
inline const QString mmStatistiky = QStringLiteral("mmStatistiky");
inline const QString mmFiltr = QStringLiteral("mmFiltr");
inline const QString mmVydaje = QStringLiteral("mmVydaje");
inline const QString mmPrijmy = QStringLiteral("mmPrijmy");
inline const QString mmPrepocetMeny = QStringLiteral("mmPrepocetMeny");
inline const QString mmKatVydaju = QStringLiteral("mmKatVydaju");
inline const QString mmKatPrijmu = QStringLiteral("mmKatPrijmu");
inline const QString mmRidici = QStringLiteral("mmRidici");
inline const QString mmKontakty = QStringLiteral("mmKontakty");
inline const QString mmFirmy = QStringLiteral("mmFirmy");
inline const QString mmKategorieFirem = QStringLiteral("mmKategorieFirem");
inline const QString mmPozice = QStringLiteral("mmPozice");
inline const QString mmUdrzba = QStringLiteral("mmUdrzba");
inline const QString mmKnihaJizd = QStringLiteral("mmKnihaJizd");
inline const QString mmDokladyJizd = QStringLiteral("mmDokladyJizd");
inline const QString mmPoznamky = QStringLiteral("mmPoznamky");
inline const QString mmVymenaPneu = QStringLiteral("mmVymenaPneu");
inline const QString mmVymenaTacho = QStringLiteral("mmVymenaTacho");
inline const QString mmPumpy = QStringLiteral("mmPumpy");
inline const QString mmPaliva = QStringLiteral("mmPaliva");
inline const QString mmVernostniBody = QStringLiteral("mmVernostniBody");
inline const QString mmSkupinyRO = QStringLiteral("mmSkupinyRO");
// This name differs from the next one only in its suffix; the two are separate commands, and each
// needs its own registration.
inline const QString mmOveritUdrzbuTotoVozidlo = QStringLiteral("mmOveritUdrzbuTotoVozidlo");
inline const QString mmOveritUdrzbu = QStringLiteral("mmOveritUdrzbu");
inline const QString mmKontrolaChybnychTankovani = QStringLiteral("mmKontrolaChybnychTankovani");
inline const QString mmKontrolaPodezrelychTankovani = QStringLiteral("mmKontrolaPodezrelychTankovani");
inline const QString mmPrevzitDBDir = QStringLiteral("mmPrevzitDBDir");
inline const QString mmHledatDB = QStringLiteral("mmHledatDB");
inline const QString mmHledatNastaveni = QStringLiteral("mmHledatNastaveni");
inline const QString mmMamExcel = QStringLiteral("mmMamExcel");

// Utilities, Extra and Help menus.
inline const QString mmNakladyNaCestu = QStringLiteral("mmNakladyNaCestu");
inline const QString mmPorovnaniVozidel = QStringLiteral("mmPorovnaniVozidel");
inline const QString mmPorovnaniRidicu = QStringLiteral("mmPorovnaniRidicu");
// These three are the Help menu's update commands, which the update subsystem registers.
inline const QString mmAktualizace = QStringLiteral("mmAktualizace");
inline const QString mmPrihlasitNovinky = QStringLiteral("mmPrihlasitNovinky");
inline const QString mmOdhlasitNovinky = QStringLiteral("mmOdhlasitNovinky");

// The list's pop-up menu (items without a main-menu twin).
inline const QString pmJizdyKZaznamu = QStringLiteral("pmJizdyKZaznamu");
// The numbered entries are separate keys; a table that registers one of them leaves the others
// unavailable.
inline const QString pmAttDoc1 = QStringLiteral("pmAttDoc1");
inline const QString pmAttDoc2 = QStringLiteral("pmAttDoc2");
inline const QString pmAttDoc3 = QStringLiteral("pmAttDoc3");
inline const QString pmVehAttDoc1 = QStringLiteral("pmVehAttDoc1");
inline const QString pmVehAttDoc2 = QStringLiteral("pmVehAttDoc2");
inline const QString pmVehAttDoc3 = QStringLiteral("pmVehAttDoc3");

// The program's own small commands: documents, folders and web pages, the about box.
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
// Any registered name can be run through Commands::run with its text, even where no menu item
// carries it.
inline const QString mmOProgramu = QStringLiteral("mmOProgramu");

// The vehicle management, also opened from the no-vehicle notice.
inline const QString VehicleManagement = mmSpravaVozidel;
// The settings window on its localisation page (the currency symbol), opened after a currency
// conversion; no menu item runs it.
inline const QString SettingsLocalization = QStringLiteral("SettingsLocalization");

} // namespace Commands
