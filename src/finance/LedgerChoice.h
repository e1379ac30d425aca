#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include "finance/LedgerKind.h"
#include "finance/Money.h"
#include "store/Database.h"

// What choose mode hands back to a repair: up to five expenditures, their exact sum and, when a
// single one was chosen, its date and description.
namespace Finance
{

constexpr int kMaxChosen = 5;

struct ChosenEntries {
    QList<int> ids; // list order, at most kMaxChosen
    Cents sum = 0;
    QDate date;          // one chosen row only
    QString description; // one chosen row only
};

// Reads the rows of the first kMaxChosen ids, in the order given, in the running transaction if
// any. Throws DatabaseError, also for an id that no longer exists.
ChosenEntries ReadChosen(Database& db, const LedgerKind& kind, const QList<int>& ids);

} // namespace Finance
