#pragma once

#include <functional>

#include <QString>
#include <QStringList>

class QApplication;

// The program block: splash window, data folder, "-delayed", language, single instance, the main
// window's creation, the start-up update check, the visual style and the event loop. Returns the
// process's exit code.
int RunProgram(QApplication& app);

// The per-user data folder: the user's data path followed by "Vozlog/", or the program folder
// in portable mode or when the system names no per-user path. Trailing "/".
QString DefaultDataFolder(bool portable);

// The update check's silent run at start, set when the update check registers itself; the entry
// sequence starts it when [obecne] AktualizacePriStartu asks for it and goes on once it calls
// `done`.
void SetStartupUpdateCheck(std::function<void(const std::function<void()>& done)> check);
