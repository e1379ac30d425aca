// The program's ledger windows as the commands and a repair show them (declared with the window in
// TfmVydaje.h).

#include "core/TextAid.h"
#include "finance/ExpenditureChoice.h"
#include "finance/TfmPrijmy.h"
#include "finance/TfmVydaje.h"
#include "gui/MainWindowApi.h"
#include "gui/Platform.h"
#include "gui/ProgramWindow.h"

using Finance::ChosenEntries;

namespace
{

// Shows the program's window of a ledger in browse or choose mode under the vehicle's caption.
template <class Window> Window& showLedgerWindow(bool choose, bool hideImport)
{
    Window& window = ProgramWindow<Window>();
    window.setChooseMode(choose, hideImport);
    const MainWindowApi* main = mainWindow();
    window.setWindowTitle(Preloz(window.kind().titleKey) + QLatin1Char(' ') +
                          (main ? main->currentVehicleText() : QString()));
    execModal(&window);
    return window;
}

} // namespace

void ShowExpenditures()
{
    showLedgerWindow<TfmVydaje>(false, false);
}

void ShowIncomes()
{
    showLedgerWindow<TfmPrijmy>(false, false);
}

std::optional<ChosenEntries> ChooseExpenditures(bool hideImport)
{
    TfmVydaje& window = showLedgerWindow<TfmVydaje>(true, hideImport);
    std::optional<ChosenEntries> chosen = window.takeChosen();
    window.setChooseMode(false, false);
    return chosen;
}
