/*
 * A dialog for listing, adding, editing and deleting fidelity point rows read from the main
 * database. Each reload keeps the rows in m_rows, sorts them by SortColumn and SortReverse, and
 * rebuilds the tree from that list, so a reload keeps the user's chosen order. Edit copies a row
 * into the fields and sets idupr. Save then writes the fields over that row, or adds a new row
 * while idupr is 0, and clears the fields and reloads only when it succeeds. Clicking a row shows
 * the total for its id. Delete and naming the blank rows each run in a transaction and reload
 * afterwards.
 */
#include "refuelling/TfmBody.h"

#include <algorithm>

#include <QCollator>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>

#include "core/Clock.h"
#include "core/DateFormat.h"
#include "core/FieldText.h"
#include "core/TextAid.h"
#include "gui/Acting.h"
#include "gui/DateFields.h"
#include "gui/FieldAids.h"
#include "gui/IconTable.h"
#include "gui/InputDialogs.h"
#include "gui/ListLook.h"
#include "gui/MessageBoxes.h"
#include "gui/ProgramWindow.h"
#include "gui/SortableList.h"
#include "ui_TfmBody.h"

namespace
{

// Widths of the date, name and points columns in that order; the constructor and
// AktualizujSeznam(false) both apply them.
constexpr int kPointsColumnWidths[] = {120, 120, 100};

// Only ASCII 0 to 9 count, whereas QChar::isDigit would also accept digits of other scripts.
bool isQuantityDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Needs only operator<, so it serves QDate and qint64 alike; it returns -1, 1 or 0 for equal
// values.
template <typename T> int threeWay(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

TfmBody::TfmBody(QWidget* parent) : RecordListDialog(parent), m_ui(std::make_unique<Ui::TfmBody>())
{
    m_ui->setupUi(this);

    QTreeWidget* list = m_ui->lvBody;
    for (int column = 0; column < 3; ++column)
        list->setColumnWidth(column, kPointsColumnWidths[column]);
    list->header()->setStretchLastSection(false); // the columns keep the widths they are given
    // Header clicks reach lvBodyColumnClick, which sorts m_rows and rebuilds the items rather than
    // letting the tree sort them.
    auto* sorting = new SortableList(list, kHeaderIndicatorArrows);
    sorting->setSorter([this](int column, bool reversed) { lvBodyColumnClick(column, reversed); });
    sorting->showSort(SortColumn, SortReverse); // by date from the start, also while empty
    connect(list, &QTreeWidget::itemClicked, this, &TfmBody::lvBodyClick);
    // A double click loads the row for editing, the same as the Edit button.
    connect(list, &QTreeWidget::itemDoubleClicked, this, &TfmBody::btUpravitClick);

    UseProgramDateFormats(this);
    m_ui->cboZnamenko->addItems({QStringLiteral("+"), QStringLiteral("-")});
    m_ui->cboZnamenko->setCurrentIndex(0);
    m_ui->cboNazev->lineEdit()->setMaxLength(FidelityPoints::kNameLength);
    HoldNumber(m_ui->ledBody, NumberRule::whole());

    connect(m_ui->btUpravit, &QPushButton::clicked, this, &TfmBody::btUpravitClick);
    connect(m_ui->btUlozit, &QPushButton::clicked, this, &TfmBody::btUlozitClick);
    connect(m_ui->btSmazat, &QPushButton::clicked, this, &TfmBody::btSmazatClick);
    connect(m_ui->btZavrit, &QPushButton::clicked, this, &TfmBody::btZavritClick);
    connect(m_ui->btPojmenujPrazdne, &QToolButton::clicked, this, &TfmBody::btPojmenujPrazdneClick);
    previewKeys();
}

TfmBody::~TfmBody() = default;

void TfmBody::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, for example restoring from minimized; they
    // skip the reset below, so typed fields survive.
    if (event->spontaneous())
        return;
    ApplyListLook(m_ui->lvBody, true);
    translateButtons(m_ui->btUpravit, m_ui->btUlozit, m_ui->btSmazat, m_ui->btZavrit);
    m_ui->btPojmenujPrazdne->setIcon(AppIcon(98));
    m_ui->btPojmenujPrazdne->setToolTip(Preloz("Dialogs", "dlgFPRenameAllBlankCaption"));
    setWindowTitle(Preloz("Dialogs", "dlgFPCaption"));
    m_ui->lblDatum->setText(Preloz("Dialogs", "dlgFPDate"));
    m_ui->lblNazev->setText(Preloz("Dialogs", "dlgFPName"));
    m_ui->lblBody->setText(Preloz("Dialogs", "dlgFPQuantity"));
    m_ui->lblCelkem->setText(Preloz("Dialogs", "dlgFPTotal"));
    // Each program-initiated showing starts on today's date with an empty quantity.
    m_ui->dtpDatum->setDate(Today());
    m_ui->ledBody->clear();
    fillNames();
    AktualizujSeznam(false);
}

void TfmBody::fillNames()
{
    // clear() also wipes the edit text, so the typed name is saved first and put back afterwards.
    const QString typed = m_ui->cboNazev->currentText();
    m_ui->cboNazev->clear();
    m_ui->cboNazev->addItems(readOrShow([] { return FidelityPoints::ReadNames(Database::main()); }));
    m_ui->cboNazev->setEditText(typed); // the list's items never choose a name by themselves
}

void TfmBody::AktualizujSeznam(bool SameColWidth)
{
    m_ui->lvBody->setHeaderLabels(
        {Preloz("Other", "ColDate"), Preloz("Other", "ColName"), Preloz("Other", "ColQuantity")});
    // Replaces every row held. sortRows then applies the stored order before the rows are shown.
    m_rows = readOrShow([] { return FidelityPoints::ReadList(Database::main()); });
    sortRows();
    // Passing 0 makes no row current, since ids below 1 are treated as no selection elsewhere.
    showItems(0);
    if (!SameColWidth)
        for (int column = 0; column < 3; ++column)
            m_ui->lvBody->setColumnWidth(column, kPointsColumnWidths[column]);
}

void TfmBody::showItems(int selectId)
{
    QTreeWidget* list = m_ui->lvBody;
    // clear() deletes the old items. The new items follow m_rows in order, and each one keeps its
    // row id as user data in the date column.
    list->clear();
    for (const FidelityPoints::Entry& row : std::as_const(m_rows)) {
        auto* item = new QTreeWidgetItem(list, {DateFormat::FormatShortDate(row.date),
                                                row.name.value_or(QString()), QString::number(row.points)});
        item->setData(ColumnDate, Qt::UserRole, row.id);
        item->setTextAlignment(ColumnPoints, Qt::AlignRight | Qt::AlignVCenter);
        if (row.id == selectId)
            list->setCurrentItem(item);
    }
}

void TfmBody::lvBodyColumnClick(int column, bool reversed)
{
    SortColumn = column;
    SortReverse = reversed;
    sortRows();
    // The rebuild keeps the same row selected by looking up its id before the tree is cleared.
    showItems(selectedId(m_ui->lvBody));
}

void TfmBody::sortRows()
{
    // A stable sort keeps rows with equal keys in their previous order. For example, sorting by
    // name after sorting by date leaves each name's rows in date order.
    std::stable_sort(m_rows.begin(), m_rows.end(),
                     [this](const auto& a, const auto& b) { return lvBodyCompare(a, b) < 0; });
}

int TfmBody::lvBodyCompare(const FidelityPoints::Entry& a, const FidelityPoints::Entry& b) const
{
    int result = 0;
    switch (SortColumn) {
    case ColumnDate:
        result = threeWay(a.date, b.date); // a row without a date comes first
        break;
    case ColumnPoints:
        result = threeWay(a.points, b.points);
        break;
    // The name column and any other column number compare names, using the locale's order without
    // regard to case; a missing name compares as an empty string.
    default: {
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        result = collator.compare(a.name.value_or(QString()), b.name.value_or(QString()));
    }
    }
    // Reversing flips the sign, so 1 becomes -1; equal rows stay at 0 and keep their relative
    // order.
    return SortReverse ? -result : result;
}

void TfmBody::lvBodyClick()
{
    // A click ends an edit begun earlier; a double click edits again after it.
    idupr = 0;
    const int id = selectedId(m_ui->lvBody);
    // With no row selected, the label keeps whatever total it showed before.
    if (id < 1)
        return;
    const QVariant total = readOrShow([id] { return FidelityPoints::Total(Database::main(), id); });
    // An invalid result leaves the label empty instead of showing a number.
    m_ui->lblSoucet->setText(total.isValid() ? total.toString() : QString());
}

void TfmBody::btUpravitClick()
{
    const int id = selectedId(m_ui->lvBody);
    if (id < 1)
        return;
    const std::optional<FidelityPoints::Entry> entry =
        readOrShow([id] { return FidelityPoints::ReadEntry(Database::main(), id); });
    // When the row cannot be read, the fields stay as they were and idupr is not set.
    if (!entry)
        return;
    idupr = id;
    const qint64 points = entry->points;
    // The sign and the magnitude are split. For -30 the sign box gets index 1 ("-") and the field
    // gets "30"; a save joins them again.
    m_ui->cboZnamenko->setCurrentIndex(points < 0 ? 1 : 0);
    m_ui->ledBody->setText(QString::number(points < 0 ? -points : points));
    m_ui->cboNazev->setEditText(entry->name.value_or(QString()));
    m_ui->dtpDatum->setDate(entry->date);
    m_ui->ledBody->setFocus();
}

void TfmBody::btUlozitClick()
{
    const QString digits = m_ui->ledBody->text();
    // A blank quantity ends the save silently, with no message.
    if (digits.trimmed().isEmpty())
        return;
    const qint64 points = FidelityPoints::SignedPoints(m_ui->cboZnamenko->currentText(), digits);
    // A failure keeps what was typed in the fields.
    if (!Acting::InTransaction(idupr > 0 ? QStringLiteral("CantUpdateRecord")
                                         : QStringLiteral("CantSaveRecord"),
                               [&](Database& db) {
                                   FidelityPoints::Save(db, idupr, m_ui->dtpDatum->date(),
                                                        m_ui->cboNazev->currentText(), points);
                               }))
        return;
    // The fields are cleared, and idupr is reset to 0, only after a successful write, so the next
    // save adds a new row.
    m_ui->ledBody->clear();
    m_ui->cboNazev->clear();
    m_ui->cboNazev->clearEditText();
    idupr = 0;
    AktualizujSeznam(true);
    // The names are refilled after the reload, so a name used for the first time appears in the
    // list.
    fillNames();
}

void TfmBody::btSmazatClick()
{
    const int id = selectedId(m_ui->lvBody);
    // Confirmation is asked only when a row is selected.
    if (id < 1 || !ConfirmDeletion())
        return;
    // idupr is reset before deleting, even if the delete then fails, so a later Save cannot update
    // the removed row.
    idupr = 0;
    if (!Acting::InTransaction(QStringLiteral("CantDelRecord"),
                               [id](Database& db) { FidelityPoints::Delete(db, id); }))
        return;
    AktualizujSeznam(true);
}

void TfmBody::btPojmenujPrazdneClick()
{
    QString name;
    // Cancelling the query, or entering only spaces, changes nothing.
    if (!InputQueryTranslated(Preloz("Dialogs", "dlgFPRenameAllBlankCaption"),
                              Preloz("Dialogs", "dlgFPRenameAllBlank"), name) ||
        name.trimmed().isEmpty())
        return;
    // A failure is such as a name longer than the column.
    if (!Acting::InTransaction(QStringLiteral("CantUpdateRecord"),
                               [&name](Database& db) { FidelityPoints::NameBlankRows(db, name); }))
        return;
    AktualizujSeznam(true);
}

void TfmBody::done(int result)
{
    QDialog::done(result);
    // After the dialog closes, idupr returns to 0, so the next opening starts in add mode.
    idupr = 0;
}

bool TfmBody::refusesKey(QObject* watched, const QKeyEvent* key)
{
    // Digits only; control characters (Backspace, Tab, shortcuts) pass.
    const QString typed = key->text();
    // The check applies only to the quantity field. It refuses printable non-digits: "-" is
    // refused because the sign is chosen in the box, while "5" passes.
    return watched == m_ui->ledBody && !typed.isEmpty() && typed.at(0).isPrint() &&
           !isQuantityDigit(typed.at(0));
}

void ShowFidelityPointsWindow()
{
    ShowProgramWindow<TfmBody>();
}
