#pragma once

// Opens the main window as the program's first start on a database already in place does.

#include <functional>
#include <memory>

#include <QCoreApplication>
#include <QDir>

#include "TestDatabase.h"
#include "app/CommandRegistration.h"
#include "app/TfmMain.h"
#include "core/Ini.h"
#include "core/TextAid.h"

// The main window, shown and settled, of a start on a new database in `dataFolder` with only the
// current language chosen (no stored placement, no stored bars); `fill`, when given, adds rows to
// that database first. None when the start ended.
inline std::unique_ptr<TfmMain> OpenFirstMainWindow(const QString& dataFolder,
                                                    const std::function<void(Database&)>& fill = {})
{
    QDir().mkpath(dataFolder);
    Ini(dataFolder + QStringLiteral("vozlog.ini"))
        .WriteString(QStringLiteral("lokalizace"), QStringLiteral("jazyk"), LanguageInForce());
    InstallNewDatabase(dataFolder + QStringLiteral("vozlog.fdb"));
    if (fill) {
        Database setup(QStringLiteral("setup"));
        setup.open(ParamsFor(dataFolder + QStringLiteral("vozlog.fdb")));
        fill(setup);
    }
    RegisterCommands();
    auto window = std::make_unique<TfmMain>();
    if (!window->FormCreate({QStringLiteral("vozlog")}))
        return nullptr;
    window->show();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    return window;
}
