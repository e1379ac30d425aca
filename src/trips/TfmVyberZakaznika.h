#pragma once

#include "gui/RecordPicker.h"

class QLineEdit;

// The customer picker: every contact with its company and position in the shared picker. The
// caller reads the selected row after OK; its contact's id is in the first column's id role.
class TfmVyberZakaznika : public RecordPicker
{
    Q_OBJECT

public:
    static constexpr int ColumnCount = 16;

    explicit TfmVyberZakaznika(QWidget* parent = nullptr);
};

// The program's one customer picker, made at its first use.
TfmVyberZakaznika& CustomerPicker();

// Shows the picker; after OK with a selected row true, the contact's id and name (first name,
// blank, surname).
bool ChooseCustomer(int* id, QString* name);
// The same into an editor's customer id and name field; nothing changes otherwise.
void ChooseCustomerInto(PickedId* id, QLineEdit* nameField);
