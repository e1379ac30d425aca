#pragma once

#include <functional>

#include <QString>

// What the commands that copy, back up, rebuild or pack the database file share after their long
// work.

// Says `text` on the main window's notice for a moment, without waiting for it: the notice goes
// by itself.
void ShowBriefMainNotice(const QString& text, int milliseconds);
