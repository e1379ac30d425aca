#include "office/TfmSkupinyRO.h"

#include "gui/ProgramWindow.h"
#include "ui_TfmSkupinyRO.h"

TfmSkupinyRO::TfmSkupinyRO(QWidget* parent)
    : OfficeListWindow([] { return std::optional(CodeList::LicenceGroups); }, CodeList::LicenceGroups,
                       {LangKey{"Dialogs", "dlgDLGroupsCaption"}, LangKey{"Dialogs", "dlgDLGroupsGroup"},
                        LangKey{"Dialogs", "dlgDLGroupsDescription"}},
                       parent),
      ui(std::make_unique<Ui::TfmSkupinyRO>())
{
    ui->setupUi(this);
    setControls({ui->lvSeznam, ui->lblSkupina, ui->ledSkupina, ui->Label1, ui->moPopis, ui->btUpravit,
                 ui->btUlozit, ui->btSmazat, ui->btZavrit});
}

TfmSkupinyRO::~TfmSkupinyRO() = default;

void ShowSkupinyRO()
{
    ShowProgramWindow<TfmSkupinyRO>();
}
