/*
 * Finds texts that a window's widgets cannot show whole, and runs the data-driven tests that open
 * each window in each language. Checker walks every visible widget under a root and passes each
 * one to a check for its kind. That check compares the text's width and height in the widget's
 * font with the room the style reports, and keeps one message per distinct problem. checkPages
 * runs the Checker again on every other page of each stacked or tab widget.
 * CutTextsAtDefaultAndMinimum checks a window at its opening size and again after shrinking it,
 * while Chain answers the dialogs of a modal chain step by step through ScriptedDialogs so
 * CheckModalChain can compare the classes that appeared with the expected ones.
 */
#include "WindowFit.h"

#include <algorithm>
#include <memory>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

#include "Accelerators.h"
#include "TestSupport.h"
#include "core/Commands.h"
#include "gui/ListLook.h"

namespace
{

// Row limit per list: enough to find the widest value of a fixture.
constexpr int kRowsLooked = 400;

// Names a widget for a message. It uses the widget's own object name unless that is empty or
// starts with qt_. Otherwise it uses the class name followed by the nearest ancestor's usable
// object name, e.g. QLabel in generalPage, or the bare class name when no ancestor has one.
QString widgetName(const QWidget* widget)
{
    if (!widget->objectName().isEmpty() && !widget->objectName().startsWith(QLatin1String("qt_")))
        return widget->objectName();
    QString name = QString::fromLatin1(widget->metaObject()->className());
    for (const QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
        if (!parent->objectName().isEmpty() && !parent->objectName().startsWith(QLatin1String("qt_")))
            return name + QLatin1String(" in ") + parent->objectName();
    }
    return name;
}

// The text as shown: mnemonic ampersands gone, a doubled one kept once.
QString shownText(QString text)
{
    // A doubled ampersand is first parked as the character U+0001, so the next step strips only
    // single ones; e.g. Save && &Quit becomes Save & Quit.
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QChar(1), QLatin1Char('&'));
    return text;
}

// Returns the width of the widest line, because horizontalAdvance would measure a multi-line
// string as one run; an empty text gives 0.
int textWidth(const QFontMetrics& metrics, const QString& text)
{
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// Formats one problem, e.g. okButton: "Apply" width needs 58 px, has 52.
QString problem(const QWidget* widget, const QString& text, const QString& what, int needs, int has)
{
    return QStringLiteral("%1: \"%2\" %3 needs %4 px, has %5")
        .arg(widgetName(widget), text, what)
        .arg(needs)
        .arg(has);
}

// Gathers problems over any number of check() calls for one window. Visibility is judged against
// m_window, so widgets hidden inside the window are skipped while the window's own state does not
// matter.
class Checker
{
public:
    explicit Checker(QWidget* window) : m_window(window) {}

    // Distinct messages in the order found; add() drops repeats, so a widget met on more than one
    // pass is reported once.
    QStringList problems;

    void check(QWidget* root)
    {
        // The root is added by hand because findChildren returns only descendants. Widgets with no
        // width have no room to measure and are skipped.
        QList<QWidget*> widgets{root};
        widgets += root->findChildren<QWidget*>();
        for (QWidget* widget : widgets) {
            if (!widget->isVisibleTo(m_window) || widget->width() <= 0)
                continue;
            checkWidget(widget);
        }
    }

private:
    void add(const QString& text)
    {
        // The linear search keeps the list free of duplicates.
        if (!problems.contains(text))
            problems << text;
    }

    void checkWidget(QWidget* widget)
    {
        // Only the first matching cast applies, so each widget is checked as one kind only; a
        // QAbstractButton is never also checked as anything else.
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            checkButton(button);
        else if (auto* label = qobject_cast<QLabel*>(widget))
            checkLabel(label);
        else if (auto* combo = qobject_cast<QComboBox*>(widget))
            checkCombo(combo);
        else if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget))
            checkSpinBox(spin);
        else if (auto* group = qobject_cast<QGroupBox*>(widget))
            checkGroupBox(group);
        else if (auto* tabs = qobject_cast<QTabBar*>(widget))
            checkTabBar(tabs);
        else if (auto* edit = qobject_cast<QLineEdit*>(widget))
            checkLineEdit(edit);
        // A header is an item view over its list's model, but shows only the captions: the
        // list's columns are checked with the list.
        else if (auto* view = qobject_cast<QAbstractItemView*>(widget);
                 view && !qobject_cast<QHeaderView*>(view))
            checkView(view);
    }

    void checkButton(QAbstractButton* button)
    {
        // The scroll arrows and the overflow button of tool and tab bars draw no text, nor does
        // the corner button of a table, which selects all cells.
        if (button->objectName().startsWith(QLatin1String("qt_")) || button->inherits("QTableCornerButton"))
            return;
        // The text is measured as drawn, without mnemonic ampersands, while the style option below
        // gets the raw text.
        const QString text = shownText(button->text());
        if (text.isEmpty()) {
            // A button that shows neither text nor icon cannot tell what it does; check boxes and
            // radio buttons without a text of their own sit beside a label.
            if (button->icon().isNull() && !qobject_cast<QCheckBox*>(button) &&
                !qobject_cast<QRadioButton*>(button) && !button->inherits("QColorButton") &&
                button->toolTip().isEmpty())
                add(widgetName(button) + QLatin1String(": shows neither text nor icon"));
            return;
        }
        const QFontMetrics metrics(button->font());
        // An icon takes its icon size plus 4 px of spacing, e.g. a 16 px icon adds 20 px.
        const int iconWidth = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
        // A tool button that shows only its icon (also under the style's own choice when it has an
        // icon) has no text to fit. Any other tool button is judged by its width against its own
        // size hint rather than a style rectangle.
        if (auto* tool = qobject_cast<QToolButton*>(button)) {
            if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly ||
                (tool->toolButtonStyle() == Qt::ToolButtonFollowStyle && !tool->icon().isNull()))
                return;
            if (tool->width() < tool->sizeHint().width())
                add(problem(tool, text, QStringLiteral("width"), tool->sizeHint().width(), tool->width()));
            return;
        }
        // The option mirrors what the button paints with, so subElementRect returns the contents
        // rectangle the style leaves for text and icon.
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        // Check boxes and radio buttons have their own contents element. A push button's default,
        // auto-default, flat and menu flags go into the option because the style reads them when
        // it computes the rectangle.
        QStyle::SubElement element = QStyle::SE_PushButtonContents;
        if (qobject_cast<QCheckBox*>(button))
            element = QStyle::SE_CheckBoxContents;
        else if (qobject_cast<QRadioButton*>(button))
            element = QStyle::SE_RadioButtonContents;
        else if (auto* push = qobject_cast<QPushButton*>(button)) {
            if (push->isDefault())
                option.features |= QStyleOptionButton::DefaultButton;
            if (push->autoDefault())
                option.features |= QStyleOptionButton::AutoDefaultButton;
            if (push->isFlat())
                option.features |= QStyleOptionButton::Flat;
            if (push->menu())
                option.features |= QStyleOptionButton::HasMenu;
        }
        const QRect contents = button->style()->subElementRect(element, &option, button);
        // The need is the widest line plus the icon, plus the menu indicator when the button has a
        // menu; e.g. text 60 + icon 20 + indicator 12 = 92 against a contents width of 88 is
        // reported.
        int needs = textWidth(metrics, text) + iconWidth;
        if (option.features & QStyleOptionButton::HasMenu)
            needs += button->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, button);
        if (needs > contents.width())
            add(problem(button, text, QStringLiteral("width"), needs, contents.width()));
        // Height gets 2 px of slack: with a 17 px font height, a contents height of 15 passes and
        // 14 fails.
        if (metrics.height() > contents.height() + 2)
            add(problem(button, text, QStringLiteral("height"), metrics.height(), contents.height()));
    }

    void checkLabel(QLabel* label)
    {
        // Empty labels and labels showing a pixmap have no text to measure.
        if (label->text().isEmpty() || !label->pixmap().isNull())
            return;
        // The label's margin() is taken off each side of the contents rectangle as well.
        const QRect contents = label->contentsRect().adjusted(label->margin(), label->margin(),
                                                              -label->margin(), -label->margin());
        const QString text = label->text();
        const bool rich = label->textFormat() == Qt::RichText ||
                          (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
        // A wrapping label can narrow its text, so only its height is judged: the height it asks
        // for at its current width against the height it has. Messages cut label texts to 60
        // characters.
        if (label->wordWrap()) {
            const int needs = label->heightForWidth(label->width());
            if (needs > label->height())
                add(problem(label, text.left(60), QStringLiteral("height"), needs, label->height()));
            return;
        }
        int width = 0;
        int height = 0;
        // Rich text is laid out in a QTextDocument with no document margin and the label's font,
        // so idealWidth and size are the text's own extent, rounded up.
        if (rich) {
            QTextDocument document;
            document.setDefaultFont(label->font());
            document.setDocumentMargin(0);
            document.setHtml(text);
            width = qCeil(document.idealWidth());
            height = qCeil(document.size().height());
        } else {
            const QFontMetrics metrics(label->font());
            // Ampersands are stripped only when the label has a buddy; otherwise they are measured
            // as typed.
            const QString shown = label->buddy() ? shownText(text) : text;
            width = textWidth(metrics, shown);
            // Plain text needs one font height per line, e.g. 3 lines at 17 px need 51.
            height = metrics.height() * int(shown.count(QLatin1Char('\n')) + 1);
        }
        if (label->indent() > 0)
            width += label->indent();
        if (width > contents.width())
            add(problem(label, text.left(60), QStringLiteral("width"), width, contents.width()));
        if (height > contents.height() + 2)
            add(problem(label, text.left(60), QStringLiteral("height"), height, contents.height()));
    }

    void checkCombo(QComboBox* combo)
    {
        // The edit field is what the style leaves inside the frame and beside the arrow. Every
        // item is measured against it, not only the current one, because any item can be chosen.
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        option.frame = combo->hasFrame();
        option.iconSize = combo->iconSize();
        const QRect field =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        const QFontMetrics metrics(combo->font());
        for (int i = 0; i < combo->count(); ++i) {
            const QString text = combo->itemText(i);
            const int needs = metrics.horizontalAdvance(text) +
                              (combo->itemIcon(i).isNull() ? 0 : combo->iconSize().width() + 4);
            // A combo box leaves no margin of its own around the text in an edit field.
            if (needs > field.width())
                add(problem(combo, text, QStringLiteral("width"), needs, field.width()));
        }
        // Height is judged once for the field, and the current text is named in the message.
        if (metrics.height() > field.height() + 2)
            add(problem(combo, combo->currentText(), QStringLiteral("height"), metrics.height(),
                        field.height()));
    }

    void checkSpinBox(QAbstractSpinBox* spin)
    {
        // The option lists the sub-controls the box draws, with the arrows only when it shows
        // buttons, so the edit field rectangle is the room left beside them.
        QStyleOptionSpinBox option;
        option.initFrom(spin);
        option.buttonSymbols = spin->buttonSymbols();
        option.frame = spin->hasFrame();
        option.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField;
        if (spin->buttonSymbols() != QAbstractSpinBox::NoButtons)
            option.subControls |= QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
        const QRect field =
            spin->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxEditField, spin);
        // A spin box kept as bare arrows beside a field of its own shows no text.
        if (field.width() <= 0)
            return;
        const QFontMetrics metrics(spin->font());
        // spin->text() is the whole shown text, prefix and suffix included.
        const QString text = spin->text();
        // A line edit keeps a couple of pixels each side of its text.
        const int needs = metrics.horizontalAdvance(text) + 4;
        if (needs > field.width())
            add(problem(spin, text, QStringLiteral("width"), needs, field.width()));
        if (metrics.height() > field.height() + 2)
            add(problem(spin, text, QStringLiteral("height"), metrics.height(), field.height()));
    }

    void checkGroupBox(QGroupBox* group)
    {
        const QString title = shownText(group->title());
        if (title.isEmpty())
            return;
        // The title's room is approximated as 8 px for frame and spacing, plus 20 px for the check
        // box when checkable, against the whole group width; e.g. a 90 px title in a checkable
        // group needs 118.
        const int needs =
            QFontMetrics(group->font()).horizontalAdvance(title) + (group->isCheckable() ? 20 : 0) + 8;
        if (needs > group->width())
            add(problem(group, title, QStringLiteral("width"), needs, group->width()));
    }

    void checkTabBar(QTabBar* bar)
    {
        const QFontMetrics metrics(bar->font());
        // PM_TabBarTabHSpace is the horizontal padding the style adds to each tab around its text.
        const int space = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
        for (int i = 0; i < bar->count(); ++i) {
            if (!bar->isTabVisible(i))
                continue;
            const QString text = shownText(bar->tabText(i));
            const QRect tab = bar->tabRect(i);
            const int needs = metrics.horizontalAdvance(text) + space +
                              (bar->tabIcon(i).isNull() ? 0 : bar->iconSize().width() + 4);
            if (needs > tab.width())
                add(problem(bar, text, QStringLiteral("tab width"), needs, tab.width()));
            // A tab not wholly inside the bar's rectangle is reported with its right edge against
            // the bar's right edge.
            if (!bar->rect().contains(tab))
                add(problem(bar, text, QStringLiteral("tab outside its bar, right edge"), tab.right(),
                            bar->rect().right()));
        }
    }

    void checkLineEdit(QLineEdit* edit)
    {
        // What a user types may be longer than any field; one line must still show whole.
        const QFontMetrics metrics(edit->font());
        // Text margins come off the contents rectangle, and only the height is judged, with the
        // same 2 px slack.
        const QRect room = edit->contentsRect().marginsRemoved(edit->textMargins());
        if (metrics.height() > room.height() + 2)
            add(problem(edit, edit->text(), QStringLiteral("height"), metrics.height(), room.height()));
    }

    // The kind of a column: dates, numbers, or neither; texts that are all dates (with or without a
    // time) or all numbers (with group separators, decimals, a sign and a short unit) are checked.
    static bool isDate(const QString& text)
    {
        // Matches three digit groups of 1-4, 1-2 and 1-4 digits, separated by one or two spaces,
        // dots, slashes or hyphens. An optional time may follow, with optional seconds and an
        // optional AM/PM marker in either case; e.g. 1.2.3 and 1. 2. 3 10:05 pm match.
        static const QRegularExpression date(QStringLiteral(
            R"(^\d{1,4}[ ./-]{1,2}\d{1,2}[ ./-]{1,2}\d{1,4}( \d{1,2}:\d{2}(:\d{2})?( ?[AaPp][Mm])?)?$)"));
        return date.match(text).hasMatch();
    }

    static bool isNumber(const QString& text)
    {
        // Matches an optional hyphen, minus sign or plus, then a digit, then any digits, plain,
        // no-break or narrow no-break spaces, commas, dots or apostrophes. A unit of up to four
        // non-digit, non-space characters may end it; e.g. 1 234,5 kB and -12% match, abc and kB 5
        // do not.
        static const QRegularExpression number(
            QStringLiteral(R"(^[-−+]?\d[\d \x{00A0}\x{202F},.']*( ?[^\d\s]{1,4})?$)"));
        return number.match(text).hasMatch();
    }

    static void collectRows(const QAbstractItemModel* model, const QModelIndex& parent, int depth,
                            QList<QPair<QModelIndex, int>>& rows)
    {
        // Walks depth first in display order, listing each row's column-0 index with its depth and
        // a row's children right after it. Children of collapsed rows are included. Collection
        // stops at kRowsLooked rows in all, and the limit is tested at every row, so deeper calls
        // stop too.
        for (int row = 0; row < model->rowCount(parent) && rows.size() < kRowsLooked; ++row) {
            const QModelIndex index = model->index(row, 0, parent);
            rows << qMakePair(index, depth);
            if (model->hasChildren(index))
                collectRows(model, index, depth + 1, rows);
        }
    }

    void checkView(QAbstractItemView* view)
    {
        const QAbstractItemModel* model = view->model();
        if (!model)
            return;
        // Column room comes from a header when there is one: a tree's own header, or the first
        // header found among the view's children if it is horizontal. Without one, the whole
        // viewport width is the room.
        QHeaderView* header = nullptr;
        auto* tree = qobject_cast<QTreeView*>(view);
        if (tree)
            header = tree->header();
        else if (auto* table = view->findChild<QHeaderView*>();
                 table && table->orientation() == Qt::Horizontal)
            header = table;
        QList<QPair<QModelIndex, int>> rows;
        collectRows(model, view->rootIndex(), 0, rows);
        // Each cell is given the focus frame margin plus 1 px on each side; the width below counts
        // it twice.
        const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        for (int column = 0; column < model->columnCount(view->rootIndex()); ++column) {
            if (header && header->isSectionHidden(column))
                continue;
            const int has = header ? header->sectionSize(column) : view->viewport()->width();
            // The levels of a tree hold rows of their own kinds (a year or a category above its
            // dated rows): each level's texts in a column are judged apart.
            struct Level {
                bool dates = true;
                bool numbers = true;
                int needs = 0;
                QString widest;
            };
            // Keyed by depth, so a tree's top rows and each deeper level get their own verdict; a
            // flat list has only level 0.
            QMap<int, Level> levels;
            for (const auto& [first, depth] : rows) {
                const QModelIndex index = first.siblingAtColumn(column);
                if (tree && tree->isRowHidden(index.row(), index.parent()))
                    continue;
                Level& level = levels[depth];
                // Once a level is known to be neither dates nor numbers, its remaining rows are
                // skipped.
                if (!level.dates && !level.numbers)
                    continue;
                const QVariant value = index.data(Qt::DisplayRole);
                QString text = value.toString();
                // A date-typed value rules out numbers whatever its text. An empty text leaves the
                // level's kind unchanged and is not measured. Any other text must keep matching
                // every pattern the level still holds.
                if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime) {
                    level.numbers = false;
                } else if (text.isEmpty()) {
                    continue;
                } else {
                    level.dates = level.dates && isDate(text);
                    level.numbers = level.numbers && isNumber(text);
                }
                // A text that has just broken both patterns is not measured; the level's earlier
                // widths remain but it will not be reported.
                if (!level.dates && !level.numbers)
                    continue;
                // Lists that follow the settings draw their cells in the settings' font size,
                // not in the view's own font.
                QFont font = ListCellFont(view);
                // A cell's own font overrides only the attributes it sets; the rest come from the
                // list's cell font.
                if (const QVariant cellFont = index.data(Qt::FontRole); cellFont.isValid())
                    font = cellFont.value<QFont>().resolve(font);
                int width = QFontMetrics(font).horizontalAdvance(text) + 2 * margin;
                // A decoration adds the view's icon size plus 4 px, or 20 px when the view has no
                // valid icon size.
                if (!index.data(Qt::DecorationRole).isNull())
                    width += view->iconSize().isValid() ? view->iconSize().width() + 4 : 20;
                // Only the column the tree shows first carries the indentation, one step per depth
                // plus one when root items are decorated; e.g. depth 2, 20 px steps and decorated
                // roots add 60 px.
                if (tree && column == tree->header()->logicalIndex(0))
                    width += tree->indentation() * (depth + (tree->rootIsDecorated() ? 1 : 0));
                if (width > level.needs) {
                    level.needs = width;
                    level.widest = text;
                }
            }
            // A level that stayed all dates or all numbers is reported with its widest text when
            // it needs more than the column has; levels that lost both kinds are never reported,
            // however wide.
            for (const Level& level : std::as_const(levels))
                if ((level.dates || level.numbers) && level.needs > has)
                    add(problem(view, level.widest,
                                QStringLiteral("column %1 (%2)")
                                    .arg(column)
                                    .arg(model->headerData(column, Qt::Horizontal).toString()),
                                level.needs, has));
        }
    }

    // The window that visibility is judged against; the Checker does not own it.
    QWidget* m_window;
};

// Three rounds of delivering posted events and processing events, so work posted while handling
// earlier events (layout after a resize or page change) is also done before measuring.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Each page of every tab and stacked widget in turn, the others as they are.
void checkPages(QWidget* window, Checker& checker)
{
    // The window is checked first as it stands. Then each stacked widget's other pages are brought
    // forward in turn and only that page is checked, and the first page is put back afterwards.
    checker.check(window);
    const auto stacks = window->findChildren<QStackedWidget*>();
    for (QStackedWidget* stack : stacks) {
        if (!stack->isVisibleTo(window) || stack->count() < 2)
            continue;
        // A tab widget's own stack follows its tab bar.
        auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget());
        // The page that was current is skipped here because the first check already covered it.
        const int current = stack->currentIndex();
        for (int i = 0; i < stack->count(); ++i) {
            if (i == current)
                continue;
            // Disabled tabs are skipped. A tab widget is switched through itself so its tab bar
            // follows the stack.
            if (tabs && !tabs->isTabEnabled(i))
                continue;
            if (tabs)
                tabs->setCurrentIndex(i);
            else
                stack->setCurrentIndex(i);
            settle();
            checker.check(stack->widget(i));
        }
        if (tabs)
            tabs->setCurrentIndex(current);
        else
            stack->setCurrentIndex(current);
        settle();
    }
}

} // namespace

QStringList CutTexts(QWidget* window)
{
    // One Checker serves the whole walk, so a problem seen on several pages is listed once.
    Checker checker(window);
    checkPages(window, checker);
    return checker.problems;
}

QStringList CutTextsAtDefaultAndMinimum(QWidget* window, const QString& windowName, const QString& language)
{
    // The window is shown if needed, because visibility and sizes are only settled for a shown
    // window.
    if (!window->isVisible())
        window->show();
    settle();
    QStringList problems;
    // Accelerator clashes are checked once, at the default size, with a prefix without size.
    for (const QString& found : ClashingAccelerators(window))
        problems << QStringLiteral("%1 [%2] %3").arg(windowName, language, found);
    for (const QString& found : CutTexts(window))
        problems << QStringLiteral("%1 [%2, default %3x%4] %5")
                        .arg(windowName, language)
                        .arg(window->width())
                        .arg(window->height())
                        .arg(found);
    // Asking for less than the least a window allows leaves it at its minimum.
    window->resize(1, 1);
    // The minimum size is only known after the resize has been processed.
    settle();
    for (const QString& found : CutTexts(window))
        problems << QStringLiteral("%1 [%2, minimum %3x%4] %5")
                        .arg(windowName, language)
                        .arg(window->width())
                        .arg(window->height())
                        .arg(found);
    return problems;
}

namespace
{

// The answers to the windows of a modal chain. An answer left unused, when a window did not come,
// keeps its chain alive.
struct Chain : std::enable_shared_from_this<Chain> {
    Chain(ScriptedDialogs& dialogs, QList<ModalStep> steps, WindowCheck check)
        : dialogs(dialogs), steps(std::move(steps)), check(std::move(check))
    {
    }

    // Held by reference, so the ScriptedDialogs must outlive every answer of this chain it still
    // keeps.
    ScriptedDialogs& dialogs;
    QList<ModalStep> steps;
    WindowCheck check;
    // Class names of every dialog answered so far, matching or not, in order; CheckModalChain
    // compares them with the steps.
    QStringList shown;

    // The answer to the window of step `step`: it works the window (which may show the next one,
    // answered by the next step) and checks the last; a window of another class is left alone.
    void answer(int step)
    {
        // The lambda holds the chain by shared pointer, so the chain lives as long as
        // ScriptedDialogs keeps the lambda, even after CheckModalChain returns. Every dialog
        // answered here gets Rejected as its result.
        dialogs.answer([self = shared_from_this(), step](QDialog* dialog) {
            self->answered(step, dialog);
            return int(QDialog::Rejected);
        });
    }

    void answered(int step, QDialog* dialog)
    {
        shown << QString::fromLatin1(dialog->metaObject()->className());
        // A dialog of another class is recorded but not worked, so the mismatch shows when the
        // lists are compared.
        if (shown.last() != QLatin1String(steps.at(step).className))
            return;
        const bool last = step == steps.size() - 1;
        // The next answer is registered before this dialog is worked, because the work may open
        // the next window while this one is still open.
        if (!last)
            answer(step + 1);
        if (steps.at(step).work)
            steps.at(step).work(dialog);
        if (last)
            check(dialog);
    }
};

} // namespace

// Registers the answer to the first step, then calls show(), which opens the first window.
// Afterwards the recorded class names must equal the steps' class names in order, or the test
// fails at this file's line. Windows that never came leave the recorded list short.
void CheckModalChain(ScriptedDialogs& dialogs, const QList<ModalStep>& steps, const WindowCheck& check,
                     const std::function<void()>& show)
{
    // make_shared is required because answer() calls shared_from_this.
    const auto chain = std::make_shared<Chain>(dialogs, steps, check);
    chain->answer(0);
    show();
    QStringList expected;
    for (const ModalStep& step : steps)
        expected << QLatin1String(step.className);
    if (chain->shown != expected)
        QTest::qFail(qPrintable(QStringLiteral("%1 shown, not %2")
                                    .arg(chain->shown.join(QStringLiteral(", ")),
                                         expected.join(QStringLiteral(", ")))),
                     __FILE__, __LINE__);
}

// The FitWindow opens by running the command and answering its modal chain. The outer lambda holds
// the command by value, so the inner lambda can refer to it during the call.
FitWindow CommandWindow(const char* name, const QString& command, const QList<ModalStep>& steps)
{
    return {name, [command, steps](ScriptedDialogs& dialogs, const WindowCheck& check) {
                CheckModalChain(dialogs, steps, check, [&command] { Commands::run(command); });
            }};
}

void UseWindowFitLanguage(TestEnvironment& env, const QString& language)
{
    // The default locale becomes Czech for czech and US English for any other language.
    QLocale::setDefault(language == QLatin1String("czech")
                            ? QLocale(QLocale::Czech, QLocale::Czechia)
                            : QLocale(QLocale::English, QLocale::UnitedStates));
    env.setLanguage(language);
}

void CheckWhenShown(ScriptedDialogs& dialogs, const WindowCheck& check)
{
    // Only the next dialog is answered: it is checked and then rejected.
    dialogs.answer([check](QDialog* dialog) {
        check(dialog);
        return int(QDialog::Rejected);
    });
}

void AddWindowFitRows(const QList<FitWindow>& windows)
{
    // Adds one test row per window and language, named after the window and the language; each row
    // carries the window's index into the list.
    QTest::addColumn<int>("window");
    QTest::addColumn<QString>("language");
    for (int i = 0; i < windows.size(); ++i)
        for (const QString& language : kWindowFitLanguages)
            QTest::addRow("%s, %s", windows.at(i).name, qPrintable(language)) << i << language;
}

void VerifyWindowFitRow(TestEnvironment& env, const QList<FitWindow>& windows,
                        const std::function<QStringList(QWidget*)>& more)
{
    QFETCH(int, window);
    QFETCH(QString, language);
    const FitWindow& shown = windows.at(window);
    const QString name = QString::fromLatin1(shown.name);
    ScriptedDialogs dialogs;
    // The default locale as it was, put back on every return path below.
    const QLocale saved;
    UseWindowFitLanguage(env, language);
    // Each other language opens the window once with a check that does nothing, so a failure while
    // opening it in any language ends the row before measuring.
    for (const QString& other : kWindowFitLanguages)
        if (other != language) {
            env.setLanguage(other);
            shown.open(dialogs, [](QWidget*) {});
        }
    env.setLanguage(language);
    if (QTest::currentTestFailed()) {
        QLocale::setDefault(saved);
        return;
    }
    QStringList problems;
    // Counts calls of the check; exactly one window must have been checked.
    int checked = 0;
    shown.open(dialogs, [&](QWidget* w) {
        ++checked;
        if (!w->isVisible())
            w->show();
        settle();
        // The caller's extra checks run at the default size only, with their own prefix.
        if (more)
            for (const QString& found : more(w))
                problems << QStringLiteral("%1 [%2, default] %3").arg(name, language, found);
        problems += CutTextsAtDefaultAndMinimum(w, name, language);
    });
    QLocale::setDefault(saved);
    if (QTest::currentTestFailed())
        return;
    // The count is compared only when nothing has failed yet.
    QCOMPARE(checked, 1);
    // The whole list, also where the failure message is cut short.
    for (const QString& problem : std::as_const(problems))
        qWarning().noquote() << problem;
    // Any problem fails the row and joins the whole list into the message.
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}
