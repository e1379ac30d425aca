/*
 * Builds the fuel-names window from the shared name-list window: the fuel-name code list, its
 * caption and name texts, and the designed form's controls.
 */
#include "refuelling/TfmPaliva.h"

#include "gui/ProgramWindow.h"
#include "ui_TfmPaliva.h"

TfmPaliva::TfmPaliva(QWidget* parent)
    : NameListWindow(CodeList::FuelNames,
                     {LangKey{"Dialogs", "dlgFlsCaption"}, LangKey{"Dialogs", "dlgFlsFuelName"}, LangKey{}},
                     parent),
      m_ui(std::make_unique<Ui::TfmPaliva>())
{
    m_ui->setupUi(this);
    // Nulls take the places of the note label and the note field, matching the empty third text
    // key: fuel names have no note.
    setControls({m_ui->lvPaliva, m_ui->lblNazevPaliva, m_ui->ledNazevPaliva, nullptr, nullptr,
                 m_ui->btUpravit, m_ui->btUlozit, m_ui->btSmazat, m_ui->btZavrit});
}

TfmPaliva::~TfmPaliva() = default;

void ShowFuelNamesWindow()
{
    ShowProgramWindow<TfmPaliva>();
}
