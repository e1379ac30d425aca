#pragma once

#include <functional>

#include <QString>

class QDialog;
class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

// Pickers: a modal list from which one record is chosen into a dialog's fields.

// The row chosen in a picker's list: the picker shown modally, OK pressed and a row selected;
// nullptr otherwise.
const QTreeWidgetItem* ChooseRow(QDialog* picker, const QTreeWidget* list);

// A picker's choice into a dialog's hidden id label and its name field; both stay as they were
// when nothing is chosen.
void ChooseInto(const std::function<bool(int* id, QString* name)>& choose, QLabel* idLabel,
                QLineEdit* nameField);
