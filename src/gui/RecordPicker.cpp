#include "gui/RecordPicker.h"

#include <functional>

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

#include "gui/Platform.h"
const QTreeWidgetItem* ChooseRow(QDialog* picker, const QTreeWidget* list)
{
    if (execModal(picker) != QDialog::Accepted)
        return nullptr;
    const QTreeWidgetItem* item = list->currentItem();
    return item && item->isSelected() ? item : nullptr;
}

void ChooseInto(const std::function<bool(int* id, QString* name)>& choose, QLabel* idLabel,
                QLineEdit* nameField)
{
    int id = 0;
    QString name;
    if (!choose(&id, &name))
        return;
    idLabel->setText(QString::number(id));
    nameField->setText(name);
}
