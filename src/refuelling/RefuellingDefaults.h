#pragma once

#include <QString>
#include <QStringList>

class Database;

// The refuelling defaults the settings keep (what a new refuelling starts with) read against the
// code lists they are chosen from.

// The refuelling defaults of the settings: a payment type, a fuel and a petrol station, each the
// id of a row of its code list (0 for none).
struct RefuellingDefaults {
    int payment = 0;
    int fuel = 0;
    int station = 0;
};

// A default as the window offers it: its list's names, in the order the database returns them,
// and the name of the stored default, empty when its row is gone.
struct DefaultChoice {
    QStringList names;
    QString chosen;
};

struct RefuellingDefaultChoices {
    DefaultChoice payment;
    DefaultChoice fuel;
    DefaultChoice station;
};

RefuellingDefaultChoices ReadRefuellingDefaultChoices(Database& db, const RefuellingDefaults& stored);
// The ids of the names chosen; 0 for a name that is in no row.
RefuellingDefaults FindRefuellingDefaults(Database& db, const QString& payment, const QString& fuel,
                                          const QString& station);
