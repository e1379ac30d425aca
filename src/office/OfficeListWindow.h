#pragma once

#include <functional>
#include <optional>

#include "gui/RecordListDialog.h"
#include "store/CodeLists.h"

// A code list of the office: database order, Del in the memo deletes the chosen row, and the
// memo's limit stops typing only. The list it keeps is asked at every call; none gives an empty
// list that stores nothing.
class OfficeListWindow : public CodeListWindow
{
    Q_OBJECT

protected:
    using ChosenList = std::function<std::optional<CodeList>()>;
    // The columns follow `columnsOf`: the licence groups show their description beside the name.
    OfficeListWindow(ChosenList list, CodeList columnsOf, Texts texts, QWidget* parent);
};
