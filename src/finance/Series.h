#pragma once

#include <QDate>
#include <QList>

// The dates of a recurring expenditure.
namespace Finance
{

// The kinds of repetition, in the order the edit dialog offers them.
enum class Repeat { Daily, Weekly, Every14Days, Monthly, Yearly };

// Occurrence i is the start plus i steps, counted from the start date itself: a monthly series
// from 31 January keeps to the 31st where the month has one and takes the month's last day where
// it has not (31 Jan, 29 Feb, 31 Mar, 30 Apr). No occurrence falls on or after the end date;
// the start date is the first occurrence when the end date is later.
QList<QDate> SeriesDates(const QDate& start, Repeat repeat, const QDate& end);

} // namespace Finance
