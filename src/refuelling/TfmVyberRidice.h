#pragma once

#include "gui/RecordPicker.h"

class QLineEdit;

// The driver picker: every driver in the shared picker. The caller reads the selected row after
// OK: the driver's id is also in its last, hidden column (the fourth sub-item), the name its
// first column, a blank and its second.
class TfmVyberRidice : public RecordPicker
{
    Q_OBJECT

public:
    enum Column { ColumnFirstName = 0, ColumnSurname = 1, ColumnGroups = 2, ColumnBorn = 3, ColumnId = 4 };

    explicit TfmVyberRidice(QWidget* parent = nullptr);
};

// The program's one driver picker, made at its first use.
TfmVyberRidice& DriverPicker();

// Shows the picker; after OK with a selected row true, the driver's id and name.
bool ChooseDriver(int* id, QString* name);
// The same for an editor's driver fields: after OK the id into its driver id, the name into its
// name field; nothing changes otherwise.
void ChooseDriverInto(PickedId* id, QLineEdit* nameField);
