#include "maintenance/TfmPneu.h"

#include <algorithm>

#include <QAbstractSpinBox>
#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTreeWidget>

#include "core/Clock.h"
#include "core/DateFormat.h"
#include "core/FieldText.h"
#include "core/TextAid.h"
#include "gui/Acting.h"
#include "gui/DateFields.h"
#include "gui/FieldAids.h"
#include "gui/IconTable.h"
#include "gui/ListLook.h"
#include "gui/MainWindowApi.h"
#include "gui/MessageBoxes.h"
#include "gui/Platform.h"
#include "gui/SortableList.h"
#include "gui/WindowKeys.h"
#include "maintenance/EditTexts.h"
#include "maintenance/VehicleRecords.h"
#include "store/Database.h"
#include "ui_TfmPneu.h"

using namespace Maintenance;

namespace
{

constexpr int kTyreColumnWidth = 120;
constexpr int kTyreNoteLength = 50; // pneu.poznamka

// The kind's text; none for a value this window never writes.
QString tyreKindText(int kind)
{
    static const char* const keys[kTyreKinds] = {"UniversalTyres", "SummerTyres", "WinterTyres"};
    return kind >= 0 && kind < kTyreKinds ? OtherText(keys[kind]) : QString();
}

// The columns' designed widths: each as the window was designed, the date and the odometer at
// least as wide as the widest date and the largest reading (seven digits) of the list's cells, the
// kind as wide as the longest kind's name in the language shown; every column at least as wide as
// its caption.
QList<int> designedWidths(const QTreeWidget* list)
{
    int kindWidth = kTyreColumnWidth;
    for (int kind = 0; kind < kTyreKinds; ++kind)
        kindWidth = std::max(kindWidth, CellWidthFor(list, tyreKindText(kind)));
    QList<int> widths{std::max(kTyreColumnWidth, DateCellWidth(list)),
                      std::max(kTyreColumnWidth, CellWidthFor(list, QLocale().toString(9999999))), kindWidth};
    for (int column = 0; column < widths.size() && column < list->columnCount(); ++column)
        widths[column] = std::max(widths.at(column), list->header()->sectionSizeHint(column));
    return widths;
}

// A field the user types into, where Del edits the text rather than deleting a change.
bool isTypingField(const QWidget* widget)
{
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget);
}

} // namespace

TfmPneu::TfmPneu(QWidget* parent) : EditDialog(parent), m_ui(std::make_unique<Ui::TfmPneu>())
{
    m_ui->setupUi(this);
    keepDesignedSize();
    setModal(true);
    UseProgramDateFormats(this);
    HoldNumber(m_ui->ledTachometr, NumberRule::whole());
    HoldLength(m_ui->moPoznamka, kTyreNoteLength);
    m_list = new SortableList(m_ui->lvPneu, kLedgerSortArrows);
    // The date column counts as sorted from the start (so its first click reverses the dates the
    // list shows), yet no arrow shows until a header is clicked.
    m_ui->lvPneu->setColumnCount(0);
    m_list->setSort(0, false);
    m_list->setColumnKinds({SortKind::Date, SortKind::Number, SortKind::Text});
    m_ui->lvPneu->setColumnCount(3);
    m_ui->lvPneu->setHeaderLabels({OtherText("ColDate"), OtherText("ColOdometer"), OtherText("ColTyres")});
    const QList<int> widths = designedWidths(m_ui->lvPneu);
    for (int i = 0; i < 3; ++i)
        m_ui->lvPneu->setColumnWidth(i, widths.at(i));
    // The odometer reading stays in view however small the window.
    KeepFirstColumnsInView(m_ui->lvPneu, 2);
    FitComboToItems(m_ui->cboPneu);
    // The columns keep the widths they are given; none stretches to the list's edge.
    QTreeWidget* view = m_ui->lvPneu;
    view->header()->setStretchLastSection(false);
    FollowListLook(m_ui->lvPneu, true);
    // Keys act on their press: the release of a key that closed another dialog does nothing here.
    const KeyAnswer del = AnswerKeyPress(this, Qt::Key_Delete, [this] { btSmazatClick(); });
    setUpSaveClose(
        m_ui->btUlozit, m_ui->btZavrit, [this] { btUlozitClick(); }, EnterKey::Saves,
        [del](QObject* watched, QEvent* event) {
            return event->type() == QEvent::KeyPress && !isTypingField(qobject_cast<QWidget*>(watched)) &&
                   del(watched, event);
        });

    connect(m_ui->btUpravit, &QPushButton::clicked, this, &TfmPneu::btUpravitClick);
    connect(m_ui->btSmazat, &QPushButton::clicked, this, &TfmPneu::btSmazatClick);
    connect(m_ui->btSmazatVse, &QPushButton::clicked, this, &TfmPneu::btSmazatVseClick);
    connect(m_ui->btZavrit, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->lvPneu, &QTreeWidget::itemDoubleClicked, this, &TfmPneu::btUpravitClick);
}

TfmPneu::~TfmPneu() = default;

qint64 TfmPneu::selectedId() const
{
    const QList<QTreeWidgetItem*> selected = m_ui->lvPneu->selectedItems();
    return selected.isEmpty() ? 0 : SortableList::rowId(selected.first()).toLongLong();
}

void TfmPneu::showForCurrentVehicle()
{
    execModal(this);
}

void TfmPneu::showEvent(QShowEvent* event)
{
    FormShow();
    EditDialog::showEvent(event);
}

void TfmPneu::FormShow()
{
    m_ui->cboPneu->clear();
    for (int kind = 0; kind < kTyreKinds; ++kind)
        m_ui->cboPneu->addItem(tyreKindText(kind));
    m_ui->cboPneu->setCurrentIndex(0);
    ApplyListLook(m_ui->lvPneu, true);
    m_ui->btUpravit->setIcon(AppIcon(8));
    m_ui->btUlozit->setIcon(AppIcon(11));
    m_ui->btSmazat->setIcon(AppIcon(9));
    setWindowTitle(DialogText("dlgTChCaption"));
    m_ui->lblDatum->setText(DialogText("dlgTChDate"));
    m_ui->lblTachometr->setText(DialogText("dlgTChOdometer"));
    m_ui->lblTyres->setText(DialogText("dlgTChTyres"));
    m_ui->lblPoznamka->setText(DialogText("dlgTChNote"));
    m_ui->btUpravit->setText(ButtonText("Edit"));
    m_ui->btUlozit->setText(ButtonText("Save"));
    m_ui->btSmazat->setText(ButtonText("Delete"));
    m_ui->btSmazatVse->setText(ButtonText("DeleteAll"));
    m_ui->btZavrit->setText(ButtonText("Close"));
    m_ui->dtpDatum->setDate(Today());
    m_ui->ledTachometr->clear();
    m_ui->moPoznamka->clear();
    AktualizujSeznam(false);
    fitToTexts();
}

void TfmPneu::done(int result)
{
    // Every showing starts with a new change.
    m_idupr = 0;
    EditDialog::done(result);
}

void TfmPneu::AktualizujSeznam(bool SameColWidth)
{
    QTreeWidget* list = m_ui->lvPneu;
    list->setHeaderLabels({OtherText("ColDate"), OtherText("ColOdometer"), OtherText("ColTyres")});
    QList<int> widths = designedWidths(list);
    if (SameColWidth)
        for (int i = 0; i < 3; ++i)
            widths[i] = list->columnWidth(i);
    list->clear();
    QList<TyreChange> changes;
    // After a failure the list shows empty.
    Acting::Run(QStringLiteral("CantObtainData"),
                [&] { changes = LoadTyreChanges(Database::main(), CurrentVehicleId()); });
    const QLocale locale;
    QList<QTreeWidgetItem*> rows;
    for (const TyreChange& change : changes) {
        QTreeWidgetItem* row =
            m_list->makeRow({DateFormat::FormatShortDate(change.datum), locale.toString(change.tachometr),
                             tyreKindText(change.typPneu)},
                            change.id);
        SortableList::setSortValue(row, 0, change.datum);
        SortableList::setSortValue(row, 1, change.tachometr);
        rows << row;
    }
    m_list->addRows(rows);
    for (int i = 0; i < 3; ++i)
        list->setColumnWidth(i, widths.at(i));
}

void TfmPneu::btUlozitClick()
{
    const std::optional<TyreChange> change =
        TyreChangeEntry(m_ui->dtpDatum->date(), m_ui->ledTachometr->text(), m_ui->cboPneu->currentIndex(),
                        m_ui->moPoznamka->toPlainText());
    if (!change)
        return;
    if (!trySave([&] { SaveTyreChange(Database::main(), CurrentVehicleId(), m_idupr, *change); },
                 m_idupr > 0 ? QStringLiteral("CantUpdateRecord") : QStringLiteral("CantSaveRecord")))
        return;
    // The date and the kind stay for the next change.
    m_ui->ledTachometr->clear();
    m_ui->moPoznamka->clear();
    m_idupr = 0;
    AktualizujSeznam(true);
}

void TfmPneu::btUpravitClick()
{
    const qint64 id = selectedId();
    if (id == 0)
        return;
    TyreChange change;
    if (!Acting::Run(QStringLiteral("CantObtainData"),
                     [&] { change = ReadTyreChange(Database::main(), id); }))
        return;
    m_idupr = id;
    m_ui->dtpDatum->setDate(change.datum.isValid() ? change.datum : Today());
    m_ui->ledTachometr->setText(QString::number(change.tachometr));
    // A kind this window never writes is not carried into the next save.
    m_ui->cboPneu->setCurrentIndex(change.typPneu >= 0 && change.typPneu < kTyreKinds ? change.typPneu : 0);
    m_ui->moPoznamka->setPlainText(change.poznamka);
}

void TfmPneu::deleteThen(const QString& question, const std::function<void()>& statement)
{
    if (!ConfirmDeletion(question))
        return;
    const bool deleted = Acting::Run(QStringLiteral("CantDelRecord"), statement);
    // Whatever became of the deletion, no change is being edited any more.
    m_idupr = 0;
    if (deleted)
        AktualizujSeznam(true);
}

void TfmPneu::btSmazatClick()
{
    const qint64 id = selectedId();
    if (id == 0)
        return;
    deleteThen(QString(), [id] { DeleteTyreChange(Database::main(), id); });
}

void TfmPneu::btSmazatVseClick()
{
    const int vehicle = CurrentVehicleId();
    deleteThen(DialogText("DeleteAllRecordsQuestion"),
               [vehicle] { DeleteAllTyreChanges(Database::main(), vehicle); });
}
