#include "office/ChoiceList.h"

#include <QComboBox>

QList<NamedId> NamedIds(const QList<CodeListEntry>& entries)
{
    QList<NamedId> ids;
    ids.reserve(entries.size());
    for (const CodeListEntry& entry : entries)
        ids.append({entry.id, entry.name});
    return ids;
}

QList<NamedId> PositionChoices()
{
    return NamedIds(ReadCodeList(Database::main(), CodeList::Positions));
}

QList<NamedId> CategoryChoices()
{
    return NamedIds(ReadCodeList(Database::main(), CodeList::CompanyCategories));
}

QList<NamedId> CompanyChoices()
{
    return Companies::ReadNames(Database::main());
}

void FillChoiceList(QComboBox* combo, const QList<NamedId>& entries)
{
    combo->clear();
    for (const NamedId& entry : entries)
        combo->addItem(entry.name, entry.id);
    combo->setCurrentIndex(-1);
}

int ChosenId(const QComboBox* combo)
{
    return combo->currentIndex() < 0 ? 0 : combo->currentData().toInt();
}

void ChooseId(QComboBox* combo, int id)
{
    combo->setCurrentIndex(id > 0 ? combo->findData(id) : -1);
}

void RefillKeepingChoice(QComboBox* combo, const QList<NamedId>& entries)
{
    const int id = ChosenId(combo);
    const QString name = combo->currentIndex() < 0 ? QString() : combo->currentText();
    FillChoiceList(combo, entries);
    const int index = id > 0 ? combo->findData(id) : -1;
    if (index >= 0 && combo->itemText(index) == name)
        combo->setCurrentIndex(index);
    else
        combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
}
