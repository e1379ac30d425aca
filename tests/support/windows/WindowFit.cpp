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
#include <QDoubleSpinBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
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
// The least a list needs to be usable: a width for its captions up to kLeastListWidth (the
// program's own rule), and this many rows.
constexpr int kLeastListRows = 2;
// A line edit that takes at most this many characters holds a number or a code: its longest
// entry shows whole.
constexpr int kShortFieldLength = 12;
// The least width of a column of free text that may end a long text with an ellipsis.
constexpr int kReadableColumnWidth = 100;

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
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QChar(1), QLatin1Char('&'));
    return text;
}

int textWidth(const QFontMetrics& metrics, const QString& text)
{
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

QString problem(const QWidget* widget, const QString& text, const QString& what, int needs, int has)
{
    return QStringLiteral("%1: \"%2\" %3 needs %4 px, has %5")
        .arg(widgetName(widget), text, what)
        .arg(needs)
        .arg(has);
}

class Checker
{
public:
    // The lists whose first column of figures a window showed at its default size, and that
    // column: it stays in view when the window is made smaller.
    using FiguresInView = QHash<const QAbstractItemView*, int>;

    // With `shown`, the lists' columns of figures in view are noted there (`note`) or, as the
    // window is made smaller, checked against it.
    explicit Checker(QWidget* window, FiguresInView* shown = nullptr, bool note = false)
        : m_window(window), m_shown(shown), m_note(note)
    {
    }

    QStringList problems;

    void check(QWidget* root)
    {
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
        if (!problems.contains(text))
            problems << text;
    }

    void checkWidget(QWidget* widget)
    {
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
                 view && !qobject_cast<QHeaderView*>(view)) {
            checkView(view);
            checkViewRoom(view);
        }
    }

    void checkButton(QAbstractButton* button)
    {
        // The scroll arrows and the overflow button of tool and tab bars draw no text, nor does
        // the corner button of a table, which selects all cells.
        if (button->objectName().startsWith(QLatin1String("qt_")) || button->inherits("QTableCornerButton"))
            return;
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
        const int iconWidth = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
        if (auto* tool = qobject_cast<QToolButton*>(button)) {
            if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly ||
                (tool->toolButtonStyle() == Qt::ToolButtonFollowStyle && !tool->icon().isNull()))
                return;
            if (tool->width() < tool->sizeHint().width())
                add(problem(tool, text, QStringLiteral("width"), tool->sizeHint().width(), tool->width()));
            return;
        }
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.icon = button->icon();
        option.iconSize = button->iconSize();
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
        int needs = textWidth(metrics, text) + iconWidth;
        if (option.features & QStyleOptionButton::HasMenu)
            needs += button->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, button);
        if (needs > contents.width())
            add(problem(button, text, QStringLiteral("width"), needs, contents.width()));
        if (metrics.height() > contents.height() + 2)
            add(problem(button, text, QStringLiteral("height"), metrics.height(), contents.height()));
    }

    void checkLabel(QLabel* label)
    {
        if (label->text().isEmpty() || !label->pixmap().isNull())
            return;
        const QRect contents = label->contentsRect().adjusted(label->margin(), label->margin(),
                                                              -label->margin(), -label->margin());
        const QString text = label->text();
        const bool rich = label->textFormat() == Qt::RichText ||
                          (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
        // A panel of a status bar shows its text on one line, whole.
        if (qobject_cast<QStatusBar*>(label->parentWidget())) {
            const QFontMetrics metrics(label->font());
            const int needs = textWidth(metrics, text);
            if (needs > contents.width())
                add(problem(label, text, QStringLiteral("width on one line"), needs, contents.width()));
            if (label->height() > 2 * metrics.height())
                add(problem(label, text, QStringLiteral("height of one line"), metrics.height(),
                            label->height()));
            return;
        }
        if (label->wordWrap()) {
            const int needs = label->heightForWidth(label->width());
            if (needs > label->height())
                add(problem(label, text.left(60), QStringLiteral("height"), needs, label->height()));
            return;
        }
        int width = 0;
        int height = 0;
        if (rich) {
            QTextDocument document;
            document.setDefaultFont(label->font());
            document.setDocumentMargin(0);
            document.setHtml(text);
            width = qCeil(document.idealWidth());
            height = qCeil(document.size().height());
        } else {
            const QFontMetrics metrics(label->font());
            const QString shown = label->buddy() ? shownText(text) : text;
            width = textWidth(metrics, shown);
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
        // What is typed into an editable one, an item or not, shows whole too.
        if (combo->isEditable() && metrics.horizontalAdvance(combo->currentText()) > field.width())
            add(problem(combo, combo->currentText(), QStringLiteral("width"),
                        metrics.horizontalAdvance(combo->currentText()), field.width()));
        if (metrics.height() > field.height() + 2)
            add(problem(combo, combo->currentText(), QStringLiteral("height"), metrics.height(),
                        field.height()));
    }

    void checkSpinBox(QAbstractSpinBox* spin)
    {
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
        const QString text = spin->text();
        // A line edit keeps a couple of pixels each side of its text.
        const int needs = metrics.horizontalAdvance(text) + 4;
        if (needs > field.width())
            add(problem(spin, text, QStringLiteral("width"), needs, field.width()));
        // A number field has room for its longest valid value.
        QStringList extremes;
        if (auto* whole = qobject_cast<QSpinBox*>(spin))
            for (int value : {whole->minimum(), whole->maximum()})
                extremes << (value == whole->minimum() && !whole->specialValueText().isEmpty()
                                 ? whole->specialValueText()
                                 : whole->prefix() +
                                       (whole->isGroupSeparatorShown() ? whole->locale().toString(value)
                                                                       : QString::number(value)) +
                                       whole->suffix());
        else if (auto* real = qobject_cast<QDoubleSpinBox*>(spin))
            for (double value : {real->minimum(), real->maximum()})
                extremes << (value == real->minimum() && !real->specialValueText().isEmpty()
                                 ? real->specialValueText()
                                 : real->prefix() + real->textFromValue(value) + real->suffix());
        for (const QString& extreme : std::as_const(extremes))
            if (metrics.horizontalAdvance(extreme) + 4 > field.width())
                add(problem(spin, extreme, QStringLiteral("width for the longest value"),
                            metrics.horizontalAdvance(extreme) + 4, field.width()));
        if (metrics.height() > field.height() + 2)
            add(problem(spin, text, QStringLiteral("height"), metrics.height(), field.height()));
    }

    void checkGroupBox(QGroupBox* group)
    {
        const QString title = shownText(group->title());
        if (title.isEmpty())
            return;
        const int needs =
            QFontMetrics(group->font()).horizontalAdvance(title) + (group->isCheckable() ? 20 : 0) + 8;
        if (needs > group->width())
            add(problem(group, title, QStringLiteral("width"), needs, group->width()));
    }

    void checkTabBar(QTabBar* bar)
    {
        const QFontMetrics metrics(bar->font());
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
            if (!bar->rect().contains(tab))
                add(problem(bar, text, QStringLiteral("tab outside its bar, right edge"), tab.right(),
                            bar->rect().right()));
        }
    }

    // The room a line edit draws its text in, as it works it out when painting.
    static QRect lineEditRoom(const QLineEdit* edit)
    {
        QStyleOptionFrame option;
        option.initFrom(edit);
        option.rect = edit->contentsRect();
        option.lineWidth =
            edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
        option.midLineWidth = 0;
        option.state |= QStyle::State_Sunken;
        if (edit->isReadOnly())
            option.state |= QStyle::State_ReadOnly;
        const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
        // A line edit keeps a couple of pixels each side of its text.
        return contents.marginsRemoved(edit->textMargins()).adjusted(2, 0, -2, 0);
    }

    void checkLineEdit(QLineEdit* edit)
    {
        // The field of a spin box or a combo box is checked with it.
        if (qobject_cast<QAbstractSpinBox*>(edit->parentWidget()) ||
            qobject_cast<QComboBox*>(edit->parentWidget()))
            return;
        const QFontMetrics metrics(edit->font());
        const QRect room = lineEditRoom(edit);
        if (metrics.height() > room.height() + 2)
            add(problem(edit, edit->text(), QStringLiteral("height"), metrics.height(), room.height()));
        // The value it holds shows whole; a short field (a number, a code) has room for its
        // longest entry, counted in digits.
        const QString shown = edit->displayText();
        if (metrics.horizontalAdvance(shown) > room.width())
            add(problem(edit, shown, QStringLiteral("width"), metrics.horizontalAdvance(shown),
                        room.width()));
        if (edit->maxLength() <= kShortFieldLength && edit->echoMode() == QLineEdit::Normal) {
            const QString longest(edit->maxLength(), QLatin1Char('0'));
            if (metrics.horizontalAdvance(longest) > room.width())
                add(problem(edit, longest, QStringLiteral("width for the longest entry"),
                            metrics.horizontalAdvance(longest), room.width()));
        }
    }

    static QHeaderView* headerOf(QAbstractItemView* view)
    {
        if (auto* tree = qobject_cast<QTreeView*>(view))
            return tree->header();
        if (auto* table = qobject_cast<QTableView*>(view))
            return table->horizontalHeader();
        return nullptr;
    }

    // The rows a user can bring into view: every row of the list, in a tree only those whose
    // parents are expanded; each with its depth.
    static void collectRows(const QAbstractItemView* view, const QModelIndex& parent, int depth,
                            QList<QPair<QModelIndex, int>>& rows)
    {
        const QAbstractItemModel* model = view->model();
        const auto* tree = qobject_cast<const QTreeView*>(view);
        const auto* table = qobject_cast<const QTableView*>(view);
        for (int row = 0; row < model->rowCount(parent) && rows.size() < kRowsLooked; ++row) {
            if ((tree && tree->isRowHidden(row, parent)) || (table && table->isRowHidden(row)))
                continue;
            const QModelIndex index = model->index(row, 0, parent);
            rows << qMakePair(index, depth);
            if (tree && model->hasChildren(index) && tree->isExpanded(index))
                collectRows(view, index, depth + 1, rows);
        }
    }

    // Whether the texts of a column are all figures: numbers with group separators, decimals, a sign
    // and a short unit; dates (with or without a time) are none.
    static bool holdsFigures(const QList<QPair<QModelIndex, int>>& rows, int column)
    {
        static const QRegularExpression number(
            QStringLiteral(R"(^[-−+]?\d[\d \x{00A0}\x{202F},.']*( ?[^\d\s]{1,4})?$)"));
        static const QRegularExpression date(QStringLiteral(
            R"(^\d{1,4}[ ./-]{1,2}\d{1,2}[ ./-]{1,2}\d{1,4}( \d{1,2}:\d{2}(:\d{2})?( ?[AaPp][Mm])?)?$)"));
        bool any = false;
        for (const auto& [first, depth] : rows) {
            const QVariant value = first.siblingAtColumn(column).data(Qt::DisplayRole);
            if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime)
                return false;
            const QString text = value.toString();
            if (text.isEmpty())
                continue;
            if (!number.match(text).hasMatch() || date.match(text).hasMatch())
                return false;
            any = true;
        }
        return any;
    }

    // The width a cell needs to show its text unelided: the text in the cell's font, the
    // delegate's margins, and its check box, icon and (in the first column of a tree) indentation.
    static int cellNeeds(const QAbstractItemView* view, const QModelIndex& index, int depth, bool firstColumn)
    {
        QFont font = ListCellFont(view);
        if (const QVariant cellFont = index.data(Qt::FontRole); cellFont.isValid())
            font = cellFont.value<QFont>().resolve(font);
        const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        int width = textWidth(QFontMetrics(font), index.data(Qt::DisplayRole).toString()) + 2 * margin;
        if (!index.data(Qt::DecorationRole).isNull())
            width += (view->iconSize().isValid() ? view->iconSize().width() : 16) + 2 * margin;
        if (index.data(Qt::CheckStateRole).isValid())
            width += view->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, view) + 2 * margin;
        if (const auto* tree = qobject_cast<const QTreeView*>(view); tree && firstColumn)
            width += tree->indentation() * (depth + (tree->rootIsDecorated() ? 1 : 0));
        return width;
    }

    // Every cell of every shown column shows its text whole in its column's width: an elided text
    // is cut. A column the list can scroll to is there to see; one it cannot scroll to is cut too.
    void checkView(QAbstractItemView* view)
    {
        const QAbstractItemModel* model = view->model();
        if (!model)
            return;
        QHeaderView* header = headerOf(view);
        auto* tree = qobject_cast<QTreeView*>(view);
        QList<QPair<QModelIndex, int>> rows;
        collectRows(view, view->rootIndex(), 0, rows);
        const int columns = model->columnCount(view->rootIndex());
        const bool scrolls = view->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
        for (int column = 0; column < columns; ++column) {
            if (header && header->isSectionHidden(column))
                continue;
            // A list view has one column, as wide as its viewport.
            if (!header && column > 0)
                break;
            const QString caption = model->headerData(column, Qt::Horizontal).toString();
            const QString where = QStringLiteral("column %1 (%2)").arg(column).arg(caption);
            const int has = header ? header->sectionSize(column) : view->viewport()->width();
            if (header && !scrolls &&
                header->sectionViewportPosition(column) + has > view->viewport()->width())
                add(problem(view, caption, where + QStringLiteral(" beyond the list's edge, right edge"),
                            header->sectionViewportPosition(column) + has, view->viewport()->width()));
            const bool first = header && header->visualIndex(column) == 0;
            int needs = 0;
            QString widest;
            for (const auto& [firstCell, depth] : rows) {
                const QModelIndex index = firstCell.siblingAtColumn(column);
                // A row whose first cell spans the whole row has no cells of its own.
                if (tree && column > 0 && tree->isFirstColumnSpanned(index.row(), index.parent()))
                    continue;
                const QString text = index.data(Qt::DisplayRole).toString();
                if (text.isEmpty())
                    continue;
                int width = cellNeeds(view, index, depth, first || !header);
                if (tree && tree->isFirstColumnSpanned(index.row(), index.parent()))
                    width -= header->length() - has;
                if (width > needs) {
                    needs = width;
                    widest = text;
                }
            }
            if (needs > has && !userWidens(header, column, rows, has))
                add(problem(view, widest, where, needs, has));
        }
    }

    // A column of free text (names, addresses, notes the user typed) that the user can widen
    // by dragging its edge, and that shows its caption and a readable start of its texts,
    // may end a long text with an ellipsis, as lists do: the user widens it, and the width is
    // kept. Figures and short program-made values have no such excuse.
    static bool userWidens(const QHeaderView* header, int column, const QList<QPair<QModelIndex, int>>& rows,
                           int has)
    {
        if (!header || header->sectionResizeMode(column) != QHeaderView::Interactive ||
            holdsFigures(rows, column))
            return false;
        const QString caption = header->model()->headerData(column, Qt::Horizontal).toString();
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        return has >=
               std::max(kReadableColumnWidth, header->fontMetrics().horizontalAdvance(caption) + 2 * margin);
    }

    // A list stays usable at any size of its window: as wide as its columns' captions (up to
    // kLeastListWidth; a list without captions shows its texts whole, checked with its cells) and
    // tall enough for a couple of rows.
    void checkViewRoom(QAbstractItemView* view)
    {
        const QAbstractItemModel* model = view->model();
        // A list checked as a window of its own has no window around it to be small in.
        if (!model || view->inherits("QCalendarView") || view == m_window)
            return;
        QHeaderView* header = headerOf(view);
        int captions = -1;
        if (header && !header->isHidden()) {
            captions = 0;
            const QFontMetrics metrics(header->font());
            const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
            for (int column = 0; column < header->count(); ++column)
                if (!header->isSectionHidden(column))
                    captions +=
                        metrics.horizontalAdvance(model->headerData(column, Qt::Horizontal).toString()) +
                        4 * margin;
        }
        const int needs = std::min(captions, kLeastListWidth);
        if (captions >= 0 && view->viewport()->width() < needs)
            add(problem(view, QString(), QStringLiteral("list width"), needs, view->viewport()->width()));
        // Its first column of figures (an amount, a distance), in view without scrolling at the
        // window's default size, stays in view at its least size.
        if (m_shown && header && !header->isHidden()) {
            QList<QPair<QModelIndex, int>> rows;
            collectRows(view, view->rootIndex(), 0, rows);
            for (int visual = 0; visual < header->count(); ++visual) {
                const int column = header->logicalIndex(visual);
                if (header->isSectionHidden(column) || !holdsFigures(rows, column))
                    continue;
                const int right = header->sectionPosition(column) + header->sectionSize(column);
                if (m_note && right <= view->viewport()->width())
                    m_shown->insert(view, column);
                else if (!m_note && m_shown->value(view, -1) == column && right > view->viewport()->width())
                    add(problem(
                        view, model->headerData(column, Qt::Horizontal).toString(),
                        QStringLiteral("first column of figures, in view at the default size, right edge"),
                        right, view->viewport()->width()));
                break;
            }
        }
        const int rowHeight = std::max(view->sizeHintForRow(0), QFontMetrics(ListCellFont(view)).height());
        const int rowsNeeded = kLeastListRows * rowHeight;
        if (view->viewport()->height() < rowsNeeded)
            add(problem(view, QString(), QStringLiteral("list height for %1 rows").arg(kLeastListRows),
                        rowsNeeded, view->viewport()->height()));
    }

    QWidget* m_window;
    FiguresInView* m_shown;
    bool m_note;
};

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
    checker.check(window);
    const auto stacks = window->findChildren<QStackedWidget*>();
    for (QStackedWidget* stack : stacks) {
        if (!stack->isVisibleTo(window) || stack->count() < 2)
            continue;
        // A tab widget's own stack follows its tab bar.
        auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget());
        const int current = stack->currentIndex();
        for (int i = 0; i < stack->count(); ++i) {
            if (i == current)
                continue;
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

QStringList cutTexts(QWidget* window, Checker::FiguresInView* shown, bool note)
{
    Checker checker(window, shown, note);
    checkPages(window, checker);
    return checker.problems;
}

} // namespace

QStringList UnexplainedButtons(QWidget* window)
{
    // A page of a tab widget or a stacked widget is hidden while another is shown; anything else
    // hidden (a button of a mode without its command, a panel) is not for the user to see.
    const auto shownSometime = [window](const QWidget* widget) {
        for (; widget && widget != window; widget = widget->parentWidget())
            if (widget->isHidden() && !qobject_cast<const QStackedWidget*>(widget->parentWidget()))
                return false;
        return true;
    };
    QStringList problems;
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (button->icon().isNull() || !button->text().trimmed().isEmpty() ||
            !button->toolTip().trimmed().isEmpty() || button->objectName().startsWith(QLatin1String("qt_")) ||
            !shownSometime(button))
            continue;
        const QWidget* parent = button->parentWidget();
        problems << QStringLiteral("%1 (in %2) shows a picture without a text or a tooltip")
                        .arg(button->objectName().isEmpty()
                                 ? QString::fromLatin1(button->metaObject()->className())
                                 : button->objectName(),
                             parent ? parent->objectName() : QString());
    }
    return problems;
}

QStringList CutTexts(QWidget* window)
{
    return cutTexts(window, nullptr, false);
}

QStringList CutTextsAtDefaultAndMinimum(QWidget* window, const QString& windowName, const QString& language)
{
    if (!window->isVisible())
        window->show();
    settle();
    QStringList problems;
    for (const QString& found : ClashingAccelerators(window))
        problems << QStringLiteral("%1 [%2] %3").arg(windowName, language, found);
    for (const QString& found : UnexplainedButtons(window))
        problems << QStringLiteral("%1 [%2] %3").arg(windowName, language, found);
    Checker::FiguresInView figures;
    for (const QString& found : cutTexts(window, &figures, true))
        problems << QStringLiteral("%1 [%2, default %3x%4] %5")
                        .arg(windowName, language)
                        .arg(window->width())
                        .arg(window->height())
                        .arg(found);
    // Asking for less than the least a window allows leaves it at its minimum.
    window->resize(1, 1);
    settle();
    for (const QString& found : cutTexts(window, &figures, false))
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

    ScriptedDialogs& dialogs;
    QList<ModalStep> steps;
    WindowCheck check;
    QStringList shown;

    // The answer to the window of step `step`: it works the window (which may show the next one,
    // answered by the next step) and checks the last; a window of another class is left alone.
    void answer(int step)
    {
        dialogs.answer([self = shared_from_this(), step](QDialog* dialog) {
            self->answered(step, dialog);
            return int(QDialog::Rejected);
        });
    }

    void answered(int step, QDialog* dialog)
    {
        shown << QString::fromLatin1(dialog->metaObject()->className());
        if (shown.last() != QLatin1String(steps.at(step).className))
            return;
        const bool last = step == steps.size() - 1;
        if (!last)
            answer(step + 1);
        if (steps.at(step).work)
            steps.at(step).work(dialog);
        if (last)
            check(dialog);
    }
};

} // namespace

void CheckModalChain(ScriptedDialogs& dialogs, const QList<ModalStep>& steps, const WindowCheck& check,
                     const std::function<void()>& show)
{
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

FitWindow CommandWindow(const char* name, const QString& command, const QList<ModalStep>& steps)
{
    return {name, [command, steps](ScriptedDialogs& dialogs, const WindowCheck& check) {
                CheckModalChain(dialogs, steps, check, [&command] { Commands::run(command); });
            }};
}

void UseWindowFitLanguage(TestEnvironment& env, const QString& language)
{
    QLocale::setDefault(language == QLatin1String("czech")
                            ? QLocale(QLocale::Czech, QLocale::Czechia)
                            : QLocale(QLocale::English, QLocale::UnitedStates));
    env.setLanguage(language);
}

void CheckWhenShown(ScriptedDialogs& dialogs, const WindowCheck& check)
{
    dialogs.answer([check](QDialog* dialog) {
        check(dialog);
        return int(QDialog::Rejected);
    });
}

void AddWindowFitRows(const QList<FitWindow>& windows)
{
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
    const QLocale saved;
    UseWindowFitLanguage(env, language);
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
    int checked = 0;
    shown.open(dialogs, [&](QWidget* w) {
        ++checked;
        if (!w->isVisible())
            w->show();
        settle();
        if (more)
            for (const QString& found : more(w))
                problems << QStringLiteral("%1 [%2, default] %3").arg(name, language, found);
        problems += CutTextsAtDefaultAndMinimum(w, name, language);
    });
    QLocale::setDefault(saved);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(checked, 1);
    // The whole list, also where the failure message is cut short.
    for (const QString& problem : std::as_const(problems))
        qWarning().noquote() << problem;
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}
