/*
 * Sets up the code-list window for a given list: its description and one name column, 220 wide.
 */
#include "refuelling/NameListWindow.h"

NameListWindow::NameListWindow(CodeList list, Texts texts, QWidget* parent)
    : CodeListWindow([list] { return &DescriptionOf(list); }, Shape{{{LangKey{"Other", "colName"}, 220}}},
                     texts, parent)
{
}
