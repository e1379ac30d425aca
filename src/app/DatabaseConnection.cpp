/*
 * Connects to the database for the user, showing what each attempt reports, and converts an old
 * file under a long-work dialog before opening it again. It also decides when a failed connection
 * must end the program. That end goes through one replaceable function, a function-local static
 * that by default closes the main window and quits.
 */
#include "app/DatabaseConnection.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QWidget>

#include "core/VehicleLogAccess.h"
#include "gui/LongWork.h"
#include "gui/MainWindowApi.h"
#include "gui/StoreNoticeBoxes.h"
#include "store/DatabaseFile.h"

namespace
{

void closeMainWindowAndQuit()
{
    // Queued on the event loop, so the close and quit happen after the current command returns,
    // not in the middle of it.
    QMetaObject::invokeMethod(
        qApp,
        [] {
            if (MainWindowApi* window = mainWindow())
                window->widget()->close();
            QCoreApplication::quit();
        },
        Qt::QueuedConnection);
}

std::function<void()>& endAfterFailure()
{
    // A function-local static is made on its first use, so it is ready whatever order other
    // statics start in.
    static std::function<void()> end = closeMainWindowAndQuit;
    return end;
}

} // namespace

ConnectOutcome ConnectDatabase(UpgradeBackup backup)
{
    // Loops because a successful conversion is followed by another open: NeedsConversion, then the
    // conversion, then OpenConnection again.
    for (;;) {
        const ConnectResult result = OpenConnection(backup);
        ShowStoreNotices(result.notices);
        if (result.outcome != ConnectOutcome::NeedsConversion)
            return result.outcome;
        // No connection is open meanwhile: the work runs without an attachment of its own.
        ConversionOutcome conversion;
        const bool ran = LongWork::run(
            nullptr, OldDatabaseConversionText(), [&] { conversion = ConvertOldDatabaseFile(); },
            LongWork::Attach::None);
        ShowStoreNotices(conversion.notices);
        if (!ran || !conversion.converted)
            return ConnectOutcome::Failed;
    }
}

bool ConnectDatabaseOrEnd(UpgradeBackup backup)
{
    switch (ConnectDatabase(backup)) {
    case ConnectOutcome::Connected:
    // TooOld counts as usable here; every other outcome asks for the program's end.
    case ConnectOutcome::TooOld:
        return true;
    case ConnectOutcome::NeedsConversion:
    case ConnectOutcome::Unreadable: // told; without its data the program cannot go on
    case ConnectOutcome::Failed:
        break;
    }
    EndProgramAfterFailure();
    return false;
}

bool PutInPlaceAndReload(DatabaseReplacement& replacement)
{
    // ConnectDatabaseOrEnd is passed as the connect step, so a failed connection there ends the
    // program and false comes back.
    if (!replacement.putInPlace(ConnectDatabaseOrEnd))
        return false;
    if (MainWindowApi* window = mainWindow()) {
        window->NactiVozidlaExecute();
        ReloadMainList(MainListMode::Normal);
    }
    return true;
}

void EndProgramAfterFailure()
{
    endAfterFailure()();
}

std::function<void()> SetEndAfterFailure(std::function<void()> end)
{
    // std::exchange returns the old function, so a caller can put it back later.
    return std::exchange(endAfterFailure(), std::move(end));
}
