#pragma once

#include <QList>
#include <QString>

#include "store/Database.h"

// The first rows of a new database: its version row and the code lists, in a Czech or an
// international set as the language file's [Translation] cs says.

// A driving-licence group (ridicaky): code and Czech description. Written for Czech users by
// a new database and by the upgrade of old databases.
struct LicenceGroup {
    const char* skupina;
    const char* popis;
};
const QList<LicenceGroup>& DrivingLicenceGroups();

// [Translation] cs of the current language file (default false). Throws FileError when the
// file cannot be read.
bool LanguageWantsCzechLists();

// Writes the version row (2, 10) and the code lists, one transaction per list. When the
// language file cannot be read or a row fails, closes `db`, drops the database and throws
// DatabaseCreationError ("CantOpenLangFile", or "CantFillTable" with the list's label); no
// later list is written.
void FillDefaultRows(Database& db);
