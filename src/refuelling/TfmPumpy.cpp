/*
 * Builds the petrol-stations window from the shared name-list window: the station code list, its
 * caption, name and note texts, and the designed form's controls.
 */
#include "refuelling/TfmPumpy.h"

#include "gui/ProgramWindow.h"
#include "ui_TfmPumpy.h"

TfmPumpy::TfmPumpy(QWidget* parent)
    : NameListWindow(CodeList::PetrolStations,
                     {LangKey{"Dialogs", "dlgPSCaption"}, LangKey{"Dialogs", "dlgPSPetrolStation"},
                      LangKey{"Dialogs", "dlgPSNote"}},
                     parent),
      m_ui(std::make_unique<Ui::TfmPumpy>())
{
    m_ui->setupUi(this);
    // The same control order as the fuel-names window, with the note label and the note memo
    // filling the two places that window leaves empty.
    setControls({m_ui->lvPumpy, m_ui->lblNazevPumpy, m_ui->ledNazevPumpy, m_ui->lblPoznamka, m_ui->moPoznamka,
                 m_ui->btUpravit, m_ui->btUlozit, m_ui->btSmazat, m_ui->btZavrit});
}

TfmPumpy::~TfmPumpy() = default;

void ShowPetrolStationsWindow()
{
    ShowProgramWindow<TfmPumpy>();
}
