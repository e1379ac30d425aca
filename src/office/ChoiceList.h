#pragma once

#include <QList>

#include "office/Contacts.h"
#include "store/CodeLists.h"

// The choices of the office's edit dialogs' drop-down lists (company, position, category).

// The rows of a code list as choices.
QList<NamedId> NamedIds(const QList<CodeListEntry>& entries);
// The choices of each list, read afresh in database order; they throw DatabaseError.
QList<NamedId> PositionChoices();
QList<NamedId> CategoryChoices();
QList<NamedId> CompanyChoices();
