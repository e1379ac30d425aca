#pragma once

#include <functional>

#include <QStringList>

class QMenu;

namespace Refuelling
{

// Rebuilds a menu of notes: the leading ones, then the remembered notes of the refuelling window
// ([PosledniTextyTankovani]) in the order of the settings file, each captioned with its key as
// written (an "&" is no access key). Choosing an item passes its note to `choose`.
void FillRememberedNotesMenu(QMenu* menu, const QStringList& leading,
                             const std::function<void(const QString& note)>& choose);

} // namespace Refuelling
