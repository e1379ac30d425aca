#pragma once

#include <QDate>
#include <QString>

// How the exports of a filtered list name the filter's date range: "<from> - <to>" in the short
// date format while the range applies, else the text of "Undefined" (section "Other").
QString FilterPeriodRange(bool byDate, const QDate& from, const QDate& to);
// The same after the text of "Period" and ": ".
QString FilterPeriodText(bool byDate, const QDate& from, const QDate& to);
