#include "office/TfmSkupinyRO.h"

#include "gui/ProgramWindow.h"
#include "ui_TfmSkupinyRO.h"

TfmSkupinyRO::TfmSkupinyRO(QWidget* parent)
    : OfficeListWindow([] { return std::optional(CodeList::LicenceGroups); }, CodeList::LicenceGroups,
                       {LangKey{"Dialogs", "dlgDLGroupsCaption"}, LangKey{"Dialogs", "dlgDLGroupsGroup"},
                        LangKey{"Dialogs", "dlgDLGroupsDescription"}},
                       parent),
      m_ui(std::make_unique<Ui::TfmSkupinyRO>())
{
    m_ui->setupUi(this);
    setControls({m_ui->lvSeznam, m_ui->lblSkupina, m_ui->ledSkupina, m_ui->Label1, m_ui->moPopis,
                 m_ui->btUpravit, m_ui->btUlozit, m_ui->btSmazat, m_ui->btZavrit});
}

TfmSkupinyRO::~TfmSkupinyRO() = default;

void ShowSkupinyRO()
{
    ShowProgramWindow<TfmSkupinyRO>();
}
