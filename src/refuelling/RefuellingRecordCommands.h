#pragma once

#include <QList>

// The main window's commands that change refuellings: New record, Edit record (the multiple edit
// when several rows are selected) and Delete record, for the chosen vehicle (their commands ask
// for one first); after a change the main list is reloaded in its mode.
namespace Refuelling
{

void mmNovyZaznamClick();
void mmUpravitZaznamClick();
void mmSmazatZaznamClick();

// The steps behind them, for the focused or selected refuellings.
void PridatZaznamExecute();
void UpravitZaznamExecute(int id);
void HromadneUpravitZaznamExecute(const QList<int>& ids);
void SmazatZaznamExecute(int id);

// Tells the program's vehicle log that refuelling `id` was added, changed or deleted (the main
// list shows it); a failure to read it is shown with the standard error text. Does nothing
// without a vehicle log.
void ShowRefuellingChange(int id);

} // namespace Refuelling
