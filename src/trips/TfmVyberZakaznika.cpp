#include "trips/TfmVyberZakaznika.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

#include "core/TextAid.h"
#include "gui/IconTable.h"
#include "gui/ListLook.h"
#include "gui/MessageBoxes.h"
#include "gui/Platform.h"
#include "gui/ProgramWindow.h"
#include "gui/RecordPicker.h"
#include "gui/SortableList.h"
#include "gui/WindowKeys.h"
#include "gui/WindowPlacement.h"
#include "office/Contacts.h"
#include "store/Database.h"
#include "ui_TfmVyberZakaznika.h"

namespace
{

const char* const kCaptions[TfmVyberZakaznika::ColumnCount] = {
    "ColName(Person)", "ColSurName",       "ColCompany",     "ColPosition",       "ColPhoneMobile",
    "ColPhoneHome",    "ColPhoneWork",     "ColFax",         "ColEmailHome",      "ColEmailWork",
    "ColWeb",          "ColAddressStreet", "ColAddressCity", "ColAddressZIPCode", "ColAddressCountry",
    "ColNote"};

} // namespace

TfmVyberZakaznika::TfmVyberZakaznika(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TfmVyberZakaznika>())
{
    m_ui->setupUi(this);
    m_ui->lvKontakty->header()->setStretchLastSection(false);
    m_sort = new SortableList(m_ui->lvKontakty, kLedgerSortArrows);
    connect(m_ui->lvKontakty, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(m_ui->btOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->btStorno, &QPushButton::clicked, this, &QDialog::reject);
    PreviewKeys(this, this);
}

TfmVyberZakaznika::~TfmVyberZakaznika() = default;

int TfmVyberZakaznika::sortColumn() const
{
    return m_sort->sortColumn();
}

bool TfmVyberZakaznika::sortReversed() const
{
    return m_sort->sortReversed();
}

void TfmVyberZakaznika::lvKontaktyColumnClick(int column)
{
    m_sort->clickHeader(column);
}

void TfmVyberZakaznika::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    setWindowTitle(Preloz("Other", "Contacts"));
    m_ui->btOk->setText(Preloz("Buttons", "OK"));
    m_ui->btStorno->setText(Preloz("Buttons", "Cancel"));
    m_ui->btOk->setIcon(AppIcon(13));
    m_ui->btStorno->setIcon(AppIcon(12));
    fill();
    CenterOnScreen(this);
}

void TfmVyberZakaznika::fill()
{
    QTreeWidget* list = m_ui->lvKontakty;
    for (int column = 0; column < ColumnCount; ++column) {
        list->headerItem()->setText(column,
                                    Preloz(QStringLiteral("Other"), QLatin1String(kCaptions[column])));
        list->setColumnWidth(column, column < 2 ? 150 : 100);
    }
    // Odd rows shaded, grid and font from the settings, read at each painting.
    FollowListLook(list, true);
    list->clear();
    QList<OfficeListRow> customers;
    try {
        customers = Contacts::ReadList(Database::main());
    } catch (const std::exception& e) {
        ShowStandardError(QStringLiteral("CantObtainData"), e);
    }
    QList<QTreeWidgetItem*> rows;
    for (const OfficeListRow& c : std::as_const(customers))
        rows << m_sort->makeRow(c.cells, c.id);
    m_sort->addRows(rows);
    // Sorted by first name until the user picks another order.
    if (m_sort->sortColumn() < 0)
        m_sort->clickHeader(0);
    else
        m_sort->sort();
}

bool TfmVyberZakaznika::eventFilter(QObject* watched, QEvent* event)
{
    if (AnswerWindowEnterEsc(
            this, watched, event, [this] { accept(); }, [this] { reject(); }))
        return true;
    return QDialog::eventFilter(watched, event);
}

TfmVyberZakaznika& CustomerPicker()
{
    return ProgramWindow<TfmVyberZakaznika>();
}

bool ChooseCustomer(int* id, QString* name)
{
    TfmVyberZakaznika& picker = CustomerPicker();
    const QTreeWidgetItem* item = ChooseRow(&picker, picker.ui()->lvKontakty);
    if (!item)
        return false;
    *id = item->data(0, SortableList::IdRole).toInt();
    *name = item->text(0) + QLatin1Char(' ') + item->text(1);
    return true;
}

void ChooseCustomerInto(QLabel* idLabel, QLineEdit* nameField)
{
    ChooseInto(ChooseCustomer, idLabel, nameField);
}
