#pragma once

#include <QList>

#include "office/Contacts.h"
#include "store/CodeLists.h"

class QComboBox;

// The drop-down lists of the office's edit dialogs (company, position, category): each entry
// shows a row's name and carries its id, so a choice is stored by id even where two rows share
// a name.

// The rows of a code list as choices.
QList<NamedId> NamedIds(const QList<CodeListEntry>& entries);
// The choices of each list, read afresh in database order; they throw DatabaseError.
QList<NamedId> PositionChoices();
QList<NamedId> CategoryChoices();
QList<NamedId> CompanyChoices();

// Fills the list afresh in the order given, with nothing chosen.
void FillChoiceList(QComboBox* combo, const QList<NamedId>& entries);
// The chosen row's id; 0 for none.
int ChosenId(const QComboBox* combo);
// Chooses the row with this id; nothing when the list has none (or id is 0).
void ChooseId(QComboBox* combo, int id);
// Refills the list after its code list may have changed: the row chosen before stays chosen
// while it still has the name it had, else the first entry is chosen (nothing when the list is
// empty).
void RefillKeepingChoice(QComboBox* combo, const QList<NamedId>& entries);
