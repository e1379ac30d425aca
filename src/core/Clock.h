#pragma once

#include <functional>

#include <QDate>
#include <QDateTime>

// The program's reading of the clock. Every "now" and "today" goes through here, so tests can
// fix the time; resetClock() (and resetPlatform()) restores the real clock.
struct Clock {
    std::function<QDateTime()> now;
};

Clock& programClock();
void resetClock();

QDateTime Now();
QDate Today();
