/*
 * Rebuilds a menu from scratch, first the leading notes and then the remembered ones, each action
 * passing its note to the callback.
 */
#include "refuelling/RememberedNotesMenu.h"

#include <QMenu>

#include "core/AppContext.h"
#include "refuelling/RefuellingEntry.h"

namespace Refuelling
{

void FillRememberedNotesMenu(QMenu* menu, const QStringList& leading,
                             const std::function<void(const QString& note)>& choose)
{
    menu->clear();
    const auto add = [menu, &choose](const QString& caption, const QString& note) {
        QString text = caption;
        text.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // Copies `choose` and `note` into the slot, since the action outlives this call; `menu` as
        // context ends the connection with the menu.
        QObject::connect(menu->addAction(text), &QAction::triggered, menu, [choose, note] { choose(note); });
    };
    for (const QString& note : leading)
        add(note, note);
    for (const QString& key : RememberedNotes(settings()))
        add(key, RememberedNote(settings(), key));
}

} // namespace Refuelling
