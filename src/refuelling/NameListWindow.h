#pragma once

#include "gui/RecordListDialog.h"
#include "store/CodeLists.h"

// A code list of the refuelling (petrol stations, fuel names): the name column, ordered by name,
// and for stations a note.
class NameListWindow : public CodeListWindow
{
    Q_OBJECT

protected:
    NameListWindow(CodeList list, Texts texts, QWidget* parent);
};
