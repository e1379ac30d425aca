#include "refuelling/TfmPaliva.h"

#include "gui/ProgramWindow.h"
#include "ui_TfmPaliva.h"

TfmPaliva::TfmPaliva(QWidget* parent)
    : NameListWindow(CodeList::FuelNames,
                     {LangKey{"Dialogs", "dlgFlsCaption"}, LangKey{"Dialogs", "dlgFlsFuelName"}, LangKey{}},
                     parent),
      ui(std::make_unique<Ui::TfmPaliva>())
{
    ui->setupUi(this);
    setControls({ui->lvPaliva, ui->lblNazevPaliva, ui->ledNazevPaliva, nullptr, nullptr, ui->btUpravit,
                 ui->btUlozit, ui->btSmazat, ui->btZavrit});
}

TfmPaliva::~TfmPaliva() = default;

void ShowFuelNamesWindow()
{
    ShowProgramWindow<TfmPaliva>();
}
