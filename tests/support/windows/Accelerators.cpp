/*
 * Finds accelerator letters that collide within one level of a window. ClashingAccelerators
 * collects the window's captioned controls, along with the stacked-widget pages each lies on. It
 * groups them by key through clashesIn and reports pairs that could show at once. Menus are
 * gathered into a list that grows as submenus turn up, and each menu's items are checked as a
 * level of their own.
 */
#include "Accelerators.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QList>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>

// For "A&&&B" the loop skips the pair at 1 and 2 and returns 'b' from 3. A trailing '&' gives
// nothing, because the loop stops one short of the end.
QChar AcceleratorOf(const QString& caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != QLatin1Char('&'))
            continue;
        if (caption.at(i + 1) == QLatin1Char('&')) {
            ++i; // a shown ampersand
            continue;
        }
        // Only the first accelerator counts, and any later '&' letter is ignored.
        return caption.at(i + 1).toLower();
    }
    return {};
}

namespace
{

// One item that takes an accelerator: its caption, a name for the report, and the pages it
// lies on (each stacked widget between it and the window, with the page it is on).
struct Holder {
    QString caption;
    QString name;
    QList<QPair<const QWidget*, const QWidget*>> pages;
};

QString nameOf(const QObject* object)
{
    // Falls back to the class name for objects that have no object name.
    return object->objectName().isEmpty() ? QString::fromLatin1(object->metaObject()->className())
                                          : object->objectName();
}

// Whether `widget` shows with `window` (a page of a stacked widget counts as shown: its pages
// take turns), and the pages it lies on.
bool showsWith(const QWidget* widget, const QWidget* window,
               QList<QPair<const QWidget*, const QWidget*>>* pages)
{
    // A direct page of a stack is not tested for hidden, since the stack hides its inactive pages.
    // The pair is recorded instead, and the walk stops at the window or at a null parent.
    for (const QWidget* w = widget; w && w != window; w = w->parentWidget()) {
        const auto* stack = qobject_cast<const QStackedWidget*>(w->parentWidget());
        if (stack) {
            pages->append({stack, w});
            continue;
        }
        if (w->isHidden())
            return false;
    }
    return true;
}

// Two holders clash only when no stack holds them on different pages. Holders with no pages, such
// as menu items, can always show together.
bool canShowTogether(const Holder& a, const Holder& b)
{
    for (const auto& [stack, page] : a.pages)
        for (const auto& [otherStack, otherPage] : b.pages)
            if (stack == otherStack && page != otherPage)
                return false;
    return true;
}

QStringList clashesIn(const QString& level, const QList<Holder>& holders)
{
    // Keys are already lower case, so 'S' and 's' land together. Each pair is reported once, so
    // three holders on one key give up to three problems.
    QMap<QChar, QList<const Holder*>> byKey;
    for (const Holder& holder : holders) {
        const QChar key = AcceleratorOf(holder.caption);
        if (!key.isNull())
            byKey[key].append(&holder);
    }
    QStringList problems;
    for (auto it = byKey.cbegin(); it != byKey.cend(); ++it) {
        const QList<const Holder*>& same = it.value();
        for (qsizetype i = 0; i < same.size(); ++i)
            for (qsizetype j = i + 1; j < same.size(); ++j)
                if (canShowTogether(*same.at(i), *same.at(j)))
                    problems << QStringLiteral("%1: Alt+%2 is taken by \"%3\" (%4) and \"%5\" (%6)")
                                    .arg(level, QString(it.key().toUpper()), same.at(i)->caption,
                                         same.at(i)->name, same.at(j)->caption, same.at(j)->name);
    }
    return problems;
}

QList<Holder> menuItems(const QMenu* menu)
{
    QList<Holder> items;
    // Hidden actions and separators take no key, and menu items lie on no stack pages.
    for (const QAction* action : menu->actions())
        if (action->isVisible() && !action->isSeparator())
            items.append({action->text(), nameOf(action), {}});
    return items;
}

} // namespace

QStringList ClashingAccelerators(QWidget* window)
{
    QList<Holder> controls;
    QList<QMenu*> menus;
    // The same menu can be reached from the menu bar, a tool button and findChildren, so
    // duplicates and null menus are dropped.
    const auto addMenu = [&menus](QMenu* menu) {
        if (menu && !menus.contains(menu))
            menus.append(menu);
    };
    const auto add = [&](const QWidget* widget, const QString& caption, const QString& name) {
        QList<QPair<const QWidget*, const QWidget*>> pages;
        if (showsWith(widget, window, &pages))
            controls.append({caption, name, pages});
    };

    // findChildren is recursive. Child windows, including menus, which are pop-up windows, are
    // skipped here because they form levels of their own.
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (widget->isWindow() && widget != window)
            continue;
        if (auto* bar = qobject_cast<QMenuBar*>(widget)) {
            for (QAction* action : bar->actions())
                if (action->isVisible()) {
                    // Menu bar titles share the window's level with its controls, reported under
                    // the menu's name when there is one.
                    add(bar, action->text(),
                        nameOf(action->menu() ? static_cast<QObject*>(action->menu()) : action));
                    addMenu(action->menu());
                }
        } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->isTabVisible(i))
                    add(tabs, tabs->tabText(i), nameOf(tabs) + QLatin1Char('#') + QString::number(i));
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            // A tool button of a tool bar shows its action's text without the accelerator.
            add(button, button->text(), nameOf(button));
            if (auto* tool = qobject_cast<QToolButton*>(button))
                addMenu(tool->menu());
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            // A label's accelerator acts only through its buddy, so labels without one are left
            // out.
            if (label->buddy())
                add(label, label->text(), nameOf(label));
        } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            add(group, group->title(), nameOf(group));
        }
    }
    // Adds menus the window owns that no bar or button reached, such as context menus.
    for (QMenu* menu : window->findChildren<QMenu*>())
        addMenu(menu);

    QStringList problems = clashesIn(nameOf(window), controls);
    // Submenus are found as they come: the list grows while it is walked.
    for (qsizetype i = 0; i < menus.size(); ++i) {
        const QMenu* menu = menus.at(i);
        // Because addMenu skips menus already listed, a submenu reached twice is not walked again
        // and the loop ends.
        for (const QAction* action : menu->actions())
            if (action->isVisible())
                addMenu(action->menu());
        const QString title = menu->title().isEmpty() ? nameOf(menu) : menu->title();
        problems += clashesIn(nameOf(window) + QStringLiteral(" menu \"") + title + QLatin1Char('"'),
                              menuItems(menu));
    }
    return problems;
}
