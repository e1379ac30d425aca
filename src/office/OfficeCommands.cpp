#include "office/OfficeCommands.h"

#include "core/CommandNames.h"
#include "core/Commands.h"
#include "gui/CommandRules.h"
#include "office/TfmKancelar.h"
#include "office/TfmKatgPozice.h"
#include "office/TfmSkupinyRO.h"

namespace Office
{

void registerCommands()
{
    using namespace Commands;
    registerCommand(
        mmRidici, [] { ShowKancelar(TfmKancelar::KindDrivers); }, DatabaseConnected);
    registerCommand(
        mmKontakty, [] { ShowKancelar(TfmKancelar::KindContacts); }, DatabaseConnected);
    registerCommand(
        mmFirmy, [] { ShowKancelar(TfmKancelar::KindCompanies); }, DatabaseConnected);
    registerCommand(
        mmPozice, [] { ShowKatgPozice(CodeList::Positions); }, DatabaseConnected);
    registerCommand(
        mmKategorieFirem, [] { ShowKatgPozice(CodeList::CompanyCategories); }, DatabaseConnected);
    registerCommand(mmSkupinyRO, ShowSkupinyRO, DatabaseConnected);
}

} // namespace Office
