#pragma once

#include <QString>

#include "core/AppContext.h"
#include "core/Errors.h"
#include "core/Ini.h"

// The keys of the settings file vozlog.ini, each with its section, name and default in one
// place, so a key is read the same way everywhere: every reader, the settings window included,
// takes the default of this table, so a window that writes back what it read changes nothing any
// reader sees. Read a key with read(); only a key whose default is known at run time (a folder
// under DataFolder, the language's charset) and that has none here takes it as an argument.
// Several keys that belong together (what one window saves) are written as one SettingsBatch.
template <typename T> struct SettingKey {
    const char* section;
    const char* key;
    T defaultValue;

    QString sectionName() const { return QString::fromLatin1(section); }
    QString keyName() const { return QString::fromLatin1(key); }
    T read(const Ini& ini, const T& def) const;
    T read(const Ini& ini) const { return read(ini, defaultValue); }
    T read() const { return read(settings()); }
    // Writes through to the file at once (or into the batch that is open on it).
    [[nodiscard]] bool write(Ini& ini, const T& value) const;
    [[nodiscard]] bool write(const T& value) const { return write(settings(), value); }
};

// The value forms the settings file knows (defined in Settings.cpp).
template <> QString SettingKey<QString>::read(const Ini& ini, const QString& def) const;
template <> int SettingKey<int>::read(const Ini& ini, const int& def) const;
template <> bool SettingKey<bool>::read(const Ini& ini, const bool& def) const;
template <> double SettingKey<double>::read(const Ini& ini, const double& def) const;
template <> bool SettingKey<QString>::write(Ini& ini, const QString& value) const;
template <> bool SettingKey<int>::write(Ini& ini, const int& value) const;
template <> bool SettingKey<bool>::write(Ini& ini, const bool& value) const;
template <> bool SettingKey<double>::write(Ini& ini, const double& value) const;

// Several writes saved once, all or nothing (see Ini::beginBatch). Leaving the scope without
// commit() puts every value back.
class SettingsBatch
{
public:
    explicit SettingsBatch(Ini& ini) : m_ini(ini) { m_ini.beginBatch(); }
    SettingsBatch() : SettingsBatch(settings()) {}
    ~SettingsBatch()
    {
        if (!m_done)
            m_ini.cancelBatch();
    }
    SettingsBatch(const SettingsBatch&) = delete;
    SettingsBatch& operator=(const SettingsBatch&) = delete;

    Ini& ini() { return m_ini; }
    template <typename T> SettingsBatch& set(const SettingKey<T>& key, const T& value)
    {
        // A refused write fails the batch: commit() tells it.
        static_cast<void>(key.write(m_ini, value));
        return *this;
    }
    // True when every write was taken and the file saved.
    [[nodiscard]] bool commit()
    {
        m_done = true;
        return m_ini.commitBatch();
    }

private:
    Ini& m_ini;
    bool m_done = false;
};

// Why a save of the settings file failed: the file and what the file system (or the file's own
// rules) gave as the reason.
FileError SettingsSaveError(const Ini& ini);

namespace Settings
{

// [lokalizace]
inline const SettingKey<QString> Jazyk{"lokalizace", "jazyk", QStringLiteral("english")};
// The database character set; by default the chosen language's, given by the reader.
inline const SettingKey<QString> Kodovani{"lokalizace", "Kodovani", QString()};
inline const SettingKey<QString> Mena{"lokalizace", "Mena", QString()};
// The currency symbol [lokalizace] Mena names; without it, the system's.
QString CurrencySymbol(const Ini& ini);
QString CurrencySymbol(); // of the run's settings
QString SystemCurrencySymbol();
inline const SettingKey<int> JednotkaSpotreby{"lokalizace", "JednotkaSpotreby", 0};
inline const SettingKey<bool> MesiceZeSystemu{"lokalizace", "MesiceZeSystemu", true};
inline const SettingKey<QString> Objem{"lokalizace", "Objem", QStringLiteral("l")};
inline const SettingKey<QString> Delka{"lokalizace", "Delka", QStringLiteral("km")};

// [adresare]: the defaults are folders under DataFolder, given by the reader.
inline const SettingKey<QString> AdresarExport{"adresare", "export", QString()};
inline const SettingKey<QString> AdresarDatabaze{"adresare", "databaze", QString()};
inline const SettingKey<QString> AdresarZalohy{"adresare", "zalohy", QString()};
inline const SettingKey<QString> StaryGbak{"adresare", "StaryGbak", QString()};
// The export and backup folders a data folder starts with (ending with "/").
QString DefaultExportFolder(const QString& dataFolder);
QString DefaultBackupFolder(const QString& dataFolder);
// [adresare] export, by default the one under DataFolder.
QString ExportFolder();

// [pripojeni]
inline const SettingKey<QString> RemDBLocation{"pripojeni", "RemDBLocation", QString()};
inline const SettingKey<QString> RemDBUser{"pripojeni", "RemDBUser", QString()};
inline const SettingKey<QString> RemDBPwd{"pripojeni", "RemDBPwd", QString()}; // enciphered
inline const SettingKey<QString> LokDBUser{"pripojeni", "LokDBUser", QString()};
inline const SettingKey<QString> LokDBPwd{"pripojeni", "LokDBPwd", QString()}; // enciphered
inline const SettingKey<bool> CaptionInfo{"pripojeni", "CaptionInfo", false};
// The pass phrase of the secret codec; the default is the program's built-in key.
inline const SettingKey<QString> KlicSifrovani{"pripojeni", "KlicSifrovani", QStringLiteral("Hb5mWr2N")};

// [obecne]
inline const SettingKey<bool> ZalohaDB{"obecne", "ZalohaDB", false};
inline const SettingKey<int> PocetZaloh{"obecne", "PocetZaloh", 0}; // automatic backups kept; 0 keeps all
inline const SettingKey<bool> AktualizacePriStartu{"obecne", "AktualizacePriStartu", false};

// [vozidla]
inline const SettingKey<bool> UpozornitPriStartu{"vozidla", "UpozornitPriStartu", true};
inline const SettingKey<bool> NaposledyPouziteVozidlo{"vozidla", "NaposledyPouziteVozidlo", false};
inline const SettingKey<QString> ZvoleneVozidlo{"vozidla", "ZvoleneVozidlo", QStringLiteral("0")};
inline const SettingKey<bool> SPZvSeznamuVozidel{"vozidla", "SPZvSeznamuVozidel", false};

// [vzhled], [ostatni]
inline const SettingKey<QString> Styl{"vzhled", "styl", QStringLiteral("Windows")};
inline const SettingKey<int> ProcOdchylka{"ostatni", "ProcOdchylka", 30};

// [okno]: the main window's placement; the position's defaults centre it on the screen.
inline const SettingKey<QString> OknoStav{"okno", "stav", QStringLiteral("normal")};

// The rest of the general sections.
// [obecne]
inline const SettingKey<bool> Mrizka{"obecne", "Mrizka", false};
inline const SettingKey<bool> BarevneRadky{"obecne", "BarevneRadky", false};
inline const SettingKey<int> BarvaRadku{"obecne", "BarvaRadku", qint32(0xFF000004)}; // colour, system menu
inline const SettingKey<bool> PamatovatSloupce{"obecne", "PamatovatSloupce", true};
inline const SettingKey<bool> PrumSpotreba{"obecne", "PrumSpotreba", false};
inline const SettingKey<double> PrumSpotrebaHodnota{"obecne", "PrumSpotrebaHodnota", 8.0}; // l/100 km
// The main list shows only measured consumption unless this is off.
inline const SettingKey<bool> PlatnaSpotreba{"obecne", "PlatnaSpotreba", true};
inline const SettingKey<bool> PotvrzovatSmazani{"obecne", "PotvrzovatSmazani", true};
inline const SettingKey<int> VelikostPisma{"obecne", "VelikostPisma", 8};
inline const SettingKey<bool> OverovatNadrz{"obecne", "OverovatNadrz", true};
inline const SettingKey<bool> Informator{"obecne", "Informator", true};
// [cerpani]: ids of the code-list rows a new refuelling starts with
inline const SettingKey<int> StandardniPlatba{"cerpani", "StandardniPlatba", 1};
inline const SettingKey<int> StandardniPHM{"cerpani", "StandardniPHM", 1};
inline const SettingKey<int> StandardniPumpa{"cerpani", "StandardniPumpa", 1};
inline const SettingKey<int> PouzivatBody{"cerpani", "PouzivatBody", 0};
inline const SettingKey<bool> StandardDoRezervy{"cerpani", "StandardDoRezervy", false};
inline const SettingKey<bool> StandardDoPlne{"cerpani", "StandardDoPlne", false};
// [vozidla]
inline const SettingKey<int> UdrzbaMesice{"vozidla", "UdrzbaMesice", 1};
inline const SettingKey<int> UdrzbaKm{"vozidla", "UdrzbaKm", 500};
// [lokalizace]
inline const SettingKey<bool> DnyZeSystemu{"lokalizace", "DnyZeSystemu", true};
inline const SettingKey<int> DesMistaCenaL{"lokalizace", "DesMistaCenaL", 2};
// [tankovani]: the refuelling editor's last used values
inline const SettingKey<QString> Naposledy{"tankovani", "naposledy", QString()};
inline const SettingKey<QString> NaposledyOddelData{"tankovani", "naposledy-oddel-data", QStringLiteral(".")};
inline const SettingKey<int> NaposledyTacho{"tankovani", "naposledy-tacho", 0};
inline const SettingKey<double> NaposledyKurz{"tankovani", "naposledy-kurz", 0.0};
// [ostatni]: colours of the trip-book tree and of recurring expenditures
inline const SettingKey<int> KnihaJizdBarvaRoku{"ostatni", "KnihaJizdBarvaRoku", 0x0045FF};
inline const SettingKey<int> KnihaJizdBarvaMesice{"ostatni", "KnihaJizdBarvaMesice", 0x00A5FF};
inline const SettingKey<bool> KnihaJizdRokTucne{"ostatni", "KnihaJizdRokTucne", true};
inline const SettingKey<bool> KnihaJizdMesicTucne{"ostatni", "KnihaJizdMesicTucne", true};
inline const SettingKey<bool> OdlisitOpakovaneVydaje{"ostatni", "OdlisitOpakovaneVydaje", false};
inline const SettingKey<int> OpakVydajeBarva{"ostatni", "OpakVydajeBarva", 0x0045FF};
// [pripojeni]: the proxy of the update check
inline const SettingKey<bool> Proxy{"pripojeni", "Proxy", false};
inline const SettingKey<QString> ProxyServer{"pripojeni", "ProxyServer", QString()};
inline const SettingKey<int> ProxyPort{"pripojeni", "ProxyPort", 0};
inline const SettingKey<QString> ProxyUser{"pripojeni", "ProxyUser", QString()};
inline const SettingKey<QString> ProxyPwd{"pripojeni", "ProxyPwd", QString()}; // enciphered
// The update server ("https://host[:port]"); empty means the product's site.
inline const SettingKey<QString> ServerAktualizaci{"pripojeni", "ServerAktualizaci", QString()};
// [ostatni]: the address last subscribed to the news by e-mail
inline const SettingKey<QString> NovinkyMail{"ostatni", "novinky-mail", QStringLiteral("@")};

// [ExtExportExcel]: the extended Excel export's options
inline const SettingKey<bool> ExtExportVydaje{"ExtExportExcel", "Vydaje", false};
inline const SettingKey<bool> ExtExportJizdy{"ExtExportExcel", "Jizdy", false};

} // namespace Settings
