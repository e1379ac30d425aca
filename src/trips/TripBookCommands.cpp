#include "trips/TripBookCommands.h"

#include <exception>

#include "core/AppContext.h"
#include "core/CommandNames.h"
#include "core/Commands.h"
#include "core/FirstShowSteps.h"
#include "gui/CommandRules.h"
#include "gui/MessageBoxes.h"
#include "gui/ProgramWindow.h"
#include "gui/WindowPlacement.h"
#include "store/Database.h"
#include "trips/TfmDokladyJizdy.h"
#include "trips/TfmJizdy.h"
#include "trips/TfmNaklady.h"

namespace Trips
{

void mmKnihaJizdClick()
{
    TfmJizdy& book = ProgramWindow<TfmJizdy>();
    if (book.isVisible())
        book.close();
    book.showBook();
}

void mmNovaJizdaClick()
{
    ProgramWindow<TfmJizdy>().pmJednaJizdaClick(true);
}

void RestoreTripBookAtStart()
{
    if (!appContext().StartupInProgress)
        return;
    TfmJizdy& book = ProgramWindow<TfmJizdy>();
    WindowPlacement::RestoreNormalGeometry(&book, settings(), QStringLiteral("oknoJizd"), QSize(774, 553));
    // The vehicles are counted only when the book is to be shown.
    if (!OknoJizdZobrazit.read())
        return;
    int vehicles = 0;
    try {
        Database& db = Database::main();
        Transaction tx(db);
        vehicles = Scalar(db, QStringLiteral("SELECT COUNT(id) FROM auta")).toInt();
        tx.commit();
    } catch (const std::exception& e) {
        ShowStandardError(QStringLiteral("CantObtainData"), e);
        return;
    }
    if (vehicles > 0)
        book.showBook();
}

void registerTripBookCommands()
{
    using namespace Commands;
    // The main menu gives the no-vehicle notice before the command runs.
    registerCommand(mmKnihaJizd, mmKnihaJizdClick, DatabaseConnected);
    registerCommand(mmNovaJizda, mmNovaJizdaClick, DatabaseConnected);
    registerCommand(mmDokladyJizd, mmDokladyJizdClick, DatabaseConnected);
    registerCommand(mmNakladyNaCestu, mmNakladyNaCestuClick, DatabaseConnected);
    FirstShow::setStep(FirstShow::Step::TripBookWindow, RestoreTripBookAtStart);
}

} // namespace Trips
