#include "refuelling/TfmVyberRidice.h"

#include <algorithm>

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTreeWidget>

#include "core/DateFormat.h"
#include "core/TextAid.h"
#include "gui/IconTable.h"
#include "gui/ListLook.h"
#include "gui/MainWindowApi.h"
#include "gui/MessageBoxes.h"
#include "gui/Platform.h"
#include "gui/ProgramWindow.h"
#include "gui/RecordPicker.h"
#include "gui/SortableList.h"
#include "gui/WindowKeys.h"
#include "gui/WindowPlacement.h"
#include "refuelling/Refuellings.h"
#include "ui_TfmVyberRidice.h"

namespace
{

constexpr int kColumnWidth = 150;
constexpr int kAscendingImage = 4;
constexpr int kDescendingImage = 5;

// Texts compared by code, with only the letters a to z folded to upper case.
int compareText(const QString& a, const QString& b)
{
    const auto fold = [](QChar c) {
        return c >= QLatin1Char('a') && c <= QLatin1Char('z') ? QChar(c.unicode() - 32) : c;
    };
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const QChar x = fold(a.at(i));
        const QChar y = fold(b.at(i));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

} // namespace

TfmVyberRidice::TfmVyberRidice(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TfmVyberRidice>())
{
    m_ui->setupUi(this);
    // The id travels with each row as a fifth, hidden column.
    m_ui->lvRidici->setColumnCount(5);
    m_ui->lvRidici->setColumnHidden(ColumnId, true);
    QHeaderView* header = m_ui->lvRidici->header();
    header->setSectionsClickable(true);
    header->setStretchLastSection(false);
    connect(header, &QHeaderView::sectionClicked, this, &TfmVyberRidice::lvRidiciColumnClick);
    connect(m_ui->lvRidici, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(m_ui->btOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->btStorno, &QPushButton::clicked, this, &QDialog::reject);
    PreviewKeys(this, this);
}

TfmVyberRidice::~TfmVyberRidice() = default;

void TfmVyberRidice::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    setWindowTitle(Preloz("Other", "Drivers"));
    m_ui->btOk->setText(Preloz("Buttons", "OK"));
    m_ui->btStorno->setText(Preloz("Buttons", "Cancel"));
    m_ui->btOk->setIcon(AppIcon(13));
    m_ui->btStorno->setIcon(AppIcon(12));
    fill();
    CenterOnScreen(this);
}

void TfmVyberRidice::fill()
{
    QTreeWidget* list = m_ui->lvRidici;
    QTreeWidgetItem* header = list->headerItem();
    const QString captions[] = {Preloz("Other", "ColName(Person)"), Preloz("Other", "ColSurName"),
                                Preloz("Other", "ColDLGroups"), Preloz("Other", "ColDateOfBirth")};
    for (int column = 0; column < 4; ++column) {
        header->setText(column, captions[column]);
        header->setIcon(column, QIcon());
        list->setColumnWidth(column, kColumnWidth);
    }
    ApplyListLook(list, true);
    list->clear();
    QList<Refuelling::Driver> drivers;
    try {
        Transaction tx(Database::main());
        drivers = Refuelling::ReadDrivers(Database::main());
        tx.commit();
    } catch (const std::exception& e) {
        ShowStandardError(QStringLiteral("CantObtainData"), e);
    }
    for (const Refuelling::Driver& d : std::as_const(drivers))
        new QTreeWidgetItem(list, {d.firstName, d.surname, d.groups,
                                   d.born.isValid() ? DateFormat::FormatShortDate(d.born) : QString(),
                                   QString::number(d.id)});
    sortItems();
}

void TfmVyberRidice::sortItems()
{
    QTreeWidget* list = m_ui->lvRidici;
    QList<QTreeWidgetItem*> items;
    while (list->topLevelItemCount() > 0)
        items << list->takeTopLevelItem(0);
    const int column = SortColumn;
    const bool reverse = SortReverse;
    std::stable_sort(items.begin(), items.end(), [column, reverse](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        const int result = compareText(a->text(column), b->text(column));
        return reverse ? result > 0 : result < 0;
    });
    list->addTopLevelItems(items);
}

void TfmVyberRidice::lvRidiciColumnClick(int column)
{
    QTreeWidget* list = m_ui->lvRidici;
    if (list->topLevelItemCount() == 0)
        return;
    ToggleSortColumn(column, SortColumn, SortReverse);
    sortItems();
    for (int c = 0; c < 4; ++c)
        list->headerItem()->setIcon(
            c, c == SortColumn ? AppIcon(SortReverse ? kDescendingImage : kAscendingImage) : QIcon());
}

bool TfmVyberRidice::eventFilter(QObject* watched, QEvent* event)
{
    if (AnswerWindowEnterEsc(
            this, watched, event, [this] { accept(); }, [this] { reject(); }))
        return true;
    return QDialog::eventFilter(watched, event);
}

TfmVyberRidice& DriverPicker()
{
    return ProgramWindow<TfmVyberRidice>();
}

bool ChooseDriver(int* id, QString* name)
{
    TfmVyberRidice& picker = DriverPicker();
    const QTreeWidgetItem* item = ChooseRow(&picker, picker.ui()->lvRidici);
    if (!item)
        return false;
    *id = item->text(TfmVyberRidice::ColumnId).toInt();
    *name = item->text(TfmVyberRidice::ColumnFirstName) + QLatin1Char(' ') +
            item->text(TfmVyberRidice::ColumnSurname);
    return true;
}

void ChooseDriverInto(QLabel* idLabel, QLineEdit* nameField)
{
    ChooseInto(ChooseDriver, idLabel, nameField);
}
