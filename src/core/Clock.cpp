/*
 * Holds one replaceable Clock, which starts as the real clock. Now and Today call whatever
 * function it holds, so tests can swap it.
 */
#include "core/Clock.h"

namespace
{

Clock realClock()
{
    return Clock{[] { return QDateTime::currentDateTime(); }};
}

} // namespace

Clock& programClock()
{
    static Clock instance = realClock();
    return instance;
}

void resetClock()
{
    programClock() = realClock();
}

QDateTime Now()
{
    return programClock().now();
}

QDate Today()
{
    return programClock().now().date();
}
