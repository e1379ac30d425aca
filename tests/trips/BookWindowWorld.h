#pragma once

// What the tests of the book windows stand on: a database with the filter fixture
// (BookFilterFixture.h), the main window on vehicle A, scripted dialogs and a desktop recorder
// per case, an empty export folder at the start of each case, and every book window and filter
// dialog gone after it.

#include <memory>

#include <QDir>
#include <QFile>
#include <QLocale>

#include "BookFilterFixture.h"
#include "core/Commands.h"
#include "gui/ProgramWindow.h"
#include "trips/TfmDokladyJizdy.h"
#include "trips/TfmFiltrJizdy.h"
#include "trips/TfmJizdy.h"

struct BookWindowWorld {
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<ScriptedDialogs> dialogs;
    std::unique_ptr<DesktopRecorder> desktop;
    std::unique_ptr<FakeMainWindow> main;
    BookFilterFixture f;

    // initTestCase: false when the database cannot be opened.
    bool open()
    {
        env = std::make_unique<TestEnvironment>();
        main = std::make_unique<FakeMainWindow>();
        if (!Fixture::OpenEditorWorld(env->dataFolder(), *main))
            return false;
        f.fill();
        return true;
    }

    // init: en_US, new recorders, the main window on vehicle A, no export folder (nor a file of
    // its name).
    void start()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        dialogs = std::make_unique<ScriptedDialogs>();
        desktop = std::make_unique<DesktopRecorder>();
        main->vehicleIndex = 0;
        main->vehicleId = f.a;
        main->vehicleText = QStringLiteral("A");
        QDir(exportFolder()).removeRecursively();
        QFile::remove(env->dataFolder() + QStringLiteral("export"));
    }

    // cleanup
    void stop()
    {
        delete ExistingProgramWindow<Trips::TfmJizdy>();
        delete ExistingProgramWindow<Trips::TfmFiltrJizdy>();
        delete ExistingProgramWindow<Trips::TfmDokladyJizdy>();
        delete ExistingProgramWindow<Trips::TfmFiltrDokladyJizdy>();
        Commands::clearForTesting();
        desktop.reset();
        dialogs.reset();
    }

    // cleanupTestCase
    void close()
    {
        Database::main().close();
        main.reset();
        env.reset();
        QLocale::setDefault(QLocale::c());
    }

    QString exportFolder() const { return env->dataFolder() + QStringLiteral("export/"); }
};
