#include "office/OfficeListWindow.h"

namespace
{

using List = CodeList;

// The memo limits typing only: stored notes may be longer and are kept whole.
constexpr int kNoteLength = 50;

CodeListWindow::Shape officeShape(List list)
{
    CodeListWindow::Shape shape;
    if (list == List::LicenceGroups) {
        shape.columns = {{LangKey{"Other", "ColDLGroups"}, 80}, {LangKey{"Other", "ColDescription"}, 170}};
        // The descriptions are whole sentences, far wider than the window.
        shape.wrapNote = true;
    } else
        shape.columns = {{LangKey{"Other", "ColName"}, 220}};
    shape.nameLength = DescriptionOf(list).nameLength;
    shape.noteLength = kNoteLength;
    shape.delInMemoDeletes = true;
    shape.focusListAfterLoad = true;
    return shape;
}

} // namespace

OfficeListWindow::OfficeListWindow(ChosenList list, CodeList columnsOf, Texts texts, QWidget* parent)
    : CodeListWindow(
          [list]() -> const CodeListDescription* {
              const std::optional<List> which = list();
              return which ? &DescriptionOf(*which) : nullptr;
          },
          officeShape(columnsOf), texts, parent)
{
    setFixedSize(376, 297);
}
