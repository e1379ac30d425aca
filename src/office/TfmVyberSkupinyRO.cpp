#include "office/TfmVyberSkupinyRO.h"

#include <algorithm>

#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLayout>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QTreeWidget>

#include "core/TextAid.h"
#include "gui/Acting.h"
#include "gui/ChosenRow.h"
#include "gui/IconTable.h"
#include "gui/ListLook.h"
#include "gui/SortableList.h"
#include "gui/WindowKeys.h"
#include "gui/WindowPlacement.h"
#include "store/CodeLists.h"
#include "ui_TfmVyberSkupinyRO.h"

namespace
{

constexpr int kPickerWidth = 562; // the least size
constexpr int kPickerHeight = 268;
constexpr int kPickerGroupWidth = 80;
constexpr int kPickerDescriptionWidth = 700;

} // namespace

void FillGroupRows(QTreeWidget* list, const QList<Drivers::Group>& groups)
{
    list->clear();
    for (const Drivers::Group& group : groups) {
        auto* row = new QTreeWidgetItem(list, {group.name, group.description});
        row->setData(0, SortableList::IdRole, group.id);
    }
}

QList<Drivers::Group> GroupRows(const QTreeWidget* list, bool selectedOnly)
{
    QList<Drivers::Group> groups;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = list->topLevelItem(i);
        if (!selectedOnly || row->isSelected())
            groups.append({row->data(0, SortableList::IdRole).toInt(), row->text(0), row->text(1)});
    }
    return groups;
}

TfmVyberSkupinyRO::TfmVyberSkupinyRO(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TfmVyberSkupinyRO>())
{
    m_ui->setupUi(this);
    setFixedSize(kPickerWidth, kPickerHeight);
    // The descriptions are whole sentences: they wrap in the room the code column leaves.
    WrapLastColumn(m_ui->lvSeznam);
    // OK takes the selected groups: no group shows as current that is not one of them.
    KeepCurrentRowChosen(m_ui->lvSeznam);
    connect(m_ui->btOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->btStorno, &QPushButton::clicked, this, &QDialog::reject);
    PreviewEnterEsc(
        this, [this] { accept(); }, [this] { reject(); });
}

TfmVyberSkupinyRO::~TfmVyberSkupinyRO() = default;

void TfmVyberSkupinyRO::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    ApplyListLook(m_ui->lvSeznam, false);
    setWindowTitle(Preloz("Dialogs", "dlgDLGroupsCaption"));
    m_ui->btOK->setText(Preloz("Buttons", "OK"));
    m_ui->btStorno->setText(Preloz("Buttons", "Cancel"));
    m_ui->btOK->setIcon(AppIcon(13));
    m_ui->btStorno->setIcon(AppIcon(12));
    AktualizujSeznam(false);
    fitToGroups();
    CenterOnScreen(this);
}

void TfmVyberSkupinyRO::fitToGroups()
{
    // At its designed size the list wrapped most descriptions and showed its last rows cut: the
    // picker takes the room its groups need, each description on one line and every row in view,
    // as far as the screen allows (beyond that the descriptions wrap and the list scrolls).
    QTreeWidget* list = m_ui->lvSeznam;
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QSize room =
        screen ? screen->availableGeometry().size() * 9 / 10 : QSize(kPickerWidth, kPickerHeight);
    layout()->activate();
    const QSize chrome = size() - list->size() + QSize(2 * list->frameWidth(), 2 * list->frameWidth());
    const int bar = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    int descriptions = 0;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        descriptions = std::max(descriptions, CellWidthFor(list, list->topLevelItem(row)->text(1)));
    const int width = std::clamp(chrome.width() + list->columnWidth(0) + descriptions + bar, kPickerWidth,
                                 std::max(kPickerWidth, room.width()));
    setFixedSize(width, height());
    layout()->activate(); // the description column takes the new width, its rows their heights
    int rows = list->header()->sizeHint().height();
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        rows += list->sizeHintForRow(row);
    setFixedSize(width,
                 std::clamp(chrome.height() + rows, kPickerHeight, std::max(kPickerHeight, room.height())));
}

void TfmVyberSkupinyRO::AktualizujSeznam(bool SameColWidth)
{
    QTreeWidget* list = m_ui->lvSeznam;
    const int widths[] = {SameColWidth ? list->columnWidth(0) : kPickerGroupWidth,
                          SameColWidth ? list->columnWidth(1) : kPickerDescriptionWidth};
    list->headerItem()->setText(0, Preloz("Other", "ColDLGroups"));
    list->headerItem()->setText(1, Preloz("Other", "ColDescription"));
    QList<Drivers::Group> groups;
    Acting::Run(QStringLiteral("CantObtainData"), [&] {
        for (const CodeListEntry& group : ReadCodeList(Database::main(), CodeList::LicenceGroups))
            groups.append({group.id, group.name, group.note});
    });
    FillGroupRows(list, groups);
    list->clearSelection();
    list->setColumnWidth(0, widths[0]);
    list->setColumnWidth(1, widths[1]);
    FitColumnToCaption(list, 0);
    list->setFocus();
}

QList<Drivers::Group> TfmVyberSkupinyRO::selectedGroups() const
{
    return GroupRows(m_ui->lvSeznam, true);
}
