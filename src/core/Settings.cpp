/*
 * Binds each value form of SettingKey to the Ini reader or writer of the same type. It also builds
 * the message of a failed settings save. Finally it supplies the run-time defaults that the key
 * table leaves empty: the export and backup folders under a data folder, and the system's currency
 * symbol.
 */
#include "core/Settings.h"

#include <QLocale>

#include "core/AppContext.h"
#include "core/FileNames.h"
#include "core/TextAid.h"

template <> QString SettingKey<QString>::read(const Ini& ini, const QString& def) const
{
    return ini.ReadString(sectionName(), keyName(), def);
}

template <> int SettingKey<int>::read(const Ini& ini, const int& def) const
{
    return ini.ReadInteger(sectionName(), keyName(), def);
}

template <> bool SettingKey<bool>::read(const Ini& ini, const bool& def) const
{
    return ini.ReadBool(sectionName(), keyName(), def);
}

template <> double SettingKey<double>::read(const Ini& ini, const double& def) const
{
    return ini.ReadFloat(sectionName(), keyName(), def);
}

template <> bool SettingKey<QString>::write(Ini& ini, const QString& value) const
{
    return ini.WriteString(sectionName(), keyName(), value);
}

template <> bool SettingKey<int>::write(Ini& ini, const int& value) const
{
    return ini.WriteInteger(sectionName(), keyName(), value);
}

template <> bool SettingKey<bool>::write(Ini& ini, const bool& value) const
{
    return ini.WriteBool(sectionName(), keyName(), value);
}

template <> bool SettingKey<double>::write(Ini& ini, const double& value) const
{
    return ini.WriteFloat(sectionName(), keyName(), value);
}

// The message is the translated CantWriteFile text with the file's name filled in, then a space
// and the Ini's last error.
FileError SettingsSaveError(const Ini& ini)
{
    return FileError(FillPlaceholders(Preloz("Settings", "CantWriteFile"), {ini.fileName()}) +
                     QLatin1Char(' ') + ini.lastError());
}

namespace Settings
{

QString DefaultExportFolder(const QString& dataFolder)
{
    return JoinPath(dataFolder, QStringLiteral("export/"));
}

QString DefaultBackupFolder(const QString& dataFolder)
{
    return JoinPath(dataFolder, QStringLiteral("backup/"));
}

QString ExportFolder()
{
    // AdresarExport's own default is empty, so the folder under the run's DataFolder is passed in
    // its place.
    return AdresarExport.read(settings(), DefaultExportFolder(appContext().DataFolder));
}

QString SystemCurrencySymbol()
{
    return QLocale::system().currencySymbol();
}

QString CurrencySymbol(const Ini& ini)
{
    // Mena's table default is empty, so the system locale's symbol stands in when the key is
    // missing.
    return Mena.read(ini, SystemCurrencySymbol());
}

QString CurrencySymbol()
{
    return CurrencySymbol(settings());
}

} // namespace Settings
