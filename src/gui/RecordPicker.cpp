/*
 * Shows a modal list of records to pick one from, read afresh at each showing the program starts.
 * The constructor names the window and list, sets up a SortableList sorted by column 0, and wires
 * OK, double click and Enter to accept, and Cancel and Esc to reject. fill sets captions and
 * widths, reads the rows through the kind's read function, hands them to the sorter and sorts them
 * before hiding the arrows. choose shows the picker through execModal and returns the current item
 * only if it is also selected. The second overload copies that item's id and texts out, and
 * ChooseInto writes such a choice into a picked id and a name field.
 */
#include "gui/RecordPicker.h"

#include <functional>

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTreeWidget>

#include "core/TextAid.h"
#include "gui/Acting.h"
#include "gui/ChosenRow.h"
#include "gui/IconTable.h"
#include "gui/ListLook.h"
#include "gui/Platform.h"
#include "gui/SortableList.h"
#include "gui/WindowKeys.h"
#include "gui/WindowPlacement.h"
#include "ui_RecordPicker.h"

RecordPicker::RecordPicker(PickerKind kind, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::RecordPicker>()), m_kind(std::move(kind))
{
    m_ui->setupUi(this);
    setObjectName(m_kind.windowName);
    // Only the width comes from the kind; the height stays the form's.
    resize(m_kind.width, height());
    QTreeWidget* rows = m_ui->lvRecords;
    rows->setObjectName(m_kind.listName);
    rows->setColumnCount(int(m_kind.captionKeys.size()));
    // The last column does not stretch, so every column keeps the width fill gives it.
    rows->header()->setStretchLastSection(false);
    m_sorting = new SortableList(rows, kLedgerSortArrows);
    m_sorting->presetSort(0, false);
    // OK takes the selected row: the row that shows as current is that one.
    KeepCurrentRowChosen(rows);
    connect(rows, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(m_ui->btOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->btStorno, &QPushButton::clicked, this, &QDialog::reject);
    // Enter and Esc act from any control of the window.
    PreviewEnterEsc(
        this, [this] { accept(); }, [this] { reject(); });
}

RecordPicker::~RecordPicker() = default;

QTreeWidget* RecordPicker::list() const
{
    return m_ui->lvRecords;
}

void RecordPicker::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Shows from the window system, such as restoring a minimised window, do not read the rows
    // again.
    if (event->spontaneous())
        return;
    setWindowTitle(Preloz(QStringLiteral("Other"), m_kind.titleKey));
    m_ui->btOk->setText(Preloz("Buttons", "OK"));
    m_ui->btStorno->setText(Preloz("Buttons", "Cancel"));
    m_ui->btOk->setIcon(AppIcon(13));
    m_ui->btStorno->setIcon(AppIcon(12));
    fill();
    CenterOnScreen(this);
}

void RecordPicker::fill()
{
    QTreeWidget* rows = m_ui->lvRecords;
    for (int column = 0; column < m_kind.captionKeys.size(); ++column) {
        rows->headerItem()->setText(column, Preloz(QStringLiteral("Other"), m_kind.captionKeys.at(column)));
        // A column without a given width gets 100.
        rows->setColumnWidth(column, m_kind.columnWidths.value(column, 100));
    }
    FitListLeastWidthToCaptions(rows);
    // Odd rows shaded, grid and font from the settings, read at each painting.
    FollowListLook(rows, true);
    rows->clear();
    QList<PickerRow> records;
    // When read throws, Acting::Run takes the failure and records stays empty, so the picker shows
    // no rows.
    Acting::Run(QStringLiteral("CantObtainData"), [&] { records = m_kind.read(); });
    QList<QTreeWidgetItem*> items;
    items.reserve(records.size());
    for (const PickerRow& record : std::as_const(records))
        items << m_sorting->makeRow(record.cells, record.id);
    m_sorting->addRows(items);
    m_sorting->sortKeepingArrows();
    m_sorting->hideArrows();
}

const QTreeWidgetItem* RecordPicker::choose()
{
    if (execModal(this) != QDialog::Accepted)
        return nullptr;
    const QTreeWidgetItem* item = list()->currentItem();
    // A current item that is not selected counts as no choice.
    return item && item->isSelected() ? item : nullptr;
}

bool RecordPicker::choose(int* id, QStringList* cells)
{
    const QTreeWidgetItem* item = choose();
    if (!item)
        return false;
    *id = SortableList::rowId(item).toInt();
    // cells is emptied, then gets one text per column, in column order.
    cells->clear();
    for (int column = 0; column < list()->columnCount(); ++column)
        cells->append(item->text(column));
    return true;
}

void ChooseInto(const std::function<bool(int* id, QString* name)>& choose, PickedId* picked,
                QLineEdit* nameField)
{
    int id = 0;
    QString name;
    if (!choose(&id, &name))
        return;
    *picked = PickedId::of(id);
    nameField->setText(name);
}
