#pragma once

#include <QList>
#include <QString>

#include "store/Database.h"

// The small reads of the main window's frame, in the running transaction, if any; they throw
// DatabaseError.

struct VehicleListEntry {
    int id = 0;
    QString name;
    QString plate; // spz

    // As vehicle lists show it: the name, with the plate in brackets when the settings ask.
    QString text(bool withPlate) const
    {
        return withPlate ? name + QStringLiteral(" [") + plate + QLatin1Char(']') : name;
    }
};

// The vehicles of cboAuto, ordered by name as the language in use orders names (CompareLocaleText).
QList<VehicleListEntry> ReadVehicleList(Database& db);

// The schema version as "major.minor" (e.g. "2.10"); empty when the version table has no row.
QString ReadDatabaseVersionText(Database& db);
