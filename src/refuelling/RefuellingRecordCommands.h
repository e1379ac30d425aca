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

} // namespace Refuelling
