#include "refuelling/TfmPumpy.h"

#include "gui/ProgramWindow.h"
#include "ui_TfmPumpy.h"

TfmPumpy::TfmPumpy(QWidget* parent)
    : NameListWindow(CodeList::PetrolStations,
                     {LangKey{"Dialogs", "dlgPSCaption"}, LangKey{"Dialogs", "dlgPSPetrolStation"},
                      LangKey{"Dialogs", "dlgPSNote"}},
                     parent),
      ui(std::make_unique<Ui::TfmPumpy>())
{
    ui->setupUi(this);
    setControls({ui->lvPumpy, ui->lblNazevPumpy, ui->ledNazevPumpy, ui->lblPoznamka, ui->moPoznamka,
                 ui->btUpravit, ui->btUlozit, ui->btSmazat, ui->btZavrit});
}

TfmPumpy::~TfmPumpy() = default;

void ShowPetrolStationsWindow()
{
    ShowProgramWindow<TfmPumpy>();
}
