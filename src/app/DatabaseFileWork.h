#pragma once

#include <functional>

#include <QString>

// What the commands that copy, back up, rebuild or pack the database file share around their long
// work.

// The step between the chunks of a copy of `file` (CopyFileInto's chunks): it reports the share
// of the copy done as the work's progress, from `from` to `to`, and stops the work when it is to
// stop (LongOperation::step).
std::function<void()> CopySteps(const QString& file, double from, double to);

// Says `text` on the main window's notice for a moment, without waiting for it: the notice goes
// by itself.
void ShowBriefMainNotice(const QString& text, int milliseconds);
