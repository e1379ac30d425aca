#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

// The small reads of the main window's frame, each in its own transaction; they throw
// DatabaseError.

struct VehicleListEntry {
    QString id;
    QString name;
    QString plate;  // spz
};

// The vehicles of cboAuto, ordered by name.
QList<VehicleListEntry> ReadVehicleList(const QSqlDatabase& db);

// The schema version as "major.minor" (e.g. "2.10"); empty when the version table has no row.
QString ReadDatabaseVersionText(const QSqlDatabase& db);
