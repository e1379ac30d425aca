#include "refuelling/TfmJizdyFloat.h"

#include <exception>

#include <QHeaderView>
#include <QKeySequence>
#include <QPropertyAnimation>
#include <QShortcut>
#include <QTreeWidget>

#include "core/ListLook.h"
#include "core/MainWindowApi.h"
#include "core/MessageBoxes.h"
#include "core/Platform.h"
#include "core/ProgramWindow.h"
#include "core/TextAid.h"
#include "store/Database.h"
#include "ui_TfmJizdyFloat.h"

namespace
{
constexpr int kFadeMilliseconds = 150;
}

TfmJizdyFloat::TfmJizdyFloat(QWidget* parent)
    : QWidget(parent, Qt::Tool), m_ui(std::make_unique<Ui::TfmJizdyFloat>()),
      m_fade(new QPropertyAnimation(this, "windowOpacity", this))
{
    m_ui->setupUi(this);
    QHeaderView* header = m_ui->lvJizdyFloat->header();
    header->setStretchLastSection(false);
    connect(header, &QHeaderView::sectionResized, this, &TfmJizdyFloat::keepLeastWidth);
    m_fade->setDuration(kFadeMilliseconds);
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(ShownOpacity);
    // Enter and Esc close the window wherever the focus is in it.
    for (const int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
        connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, this, &QWidget::close);
}

TfmJizdyFloat::~TfmJizdyFloat() = default;

QTreeWidget* TfmJizdyFloat::lvJizdyFloat() const
{
    return m_ui->lvJizdyFloat;
}

void TfmJizdyFloat::fillColumns()
{
    QTreeWidget* list = m_ui->lvJizdyFloat;
    const QList<Refuelling::TripColumn> columns = Refuelling::TripColumns();
    m_leastWidths.clear();
    list->setColumnCount(int(columns.size()));
    QStringList captions;
    for (const Refuelling::TripColumn& column : columns)
        captions << column.caption;
    list->setHeaderLabels(captions);
    for (int c = 0; c < columns.size(); ++c) {
        list->setColumnHidden(c, false);
        list->setColumnWidth(c, columns.at(c).width);
    }
    for (const Refuelling::TripColumn& column : columns)
        m_leastWidths << column.width;
}

void TfmJizdyFloat::keepLeastWidth(int column, int, int newSize)
{
    if (column < m_leastWidths.size() && newSize < m_leastWidths.at(column))
        m_ui->lvJizdyFloat->setColumnWidth(column, m_leastWidths.at(column));
}

void TfmJizdyFloat::showTrips(const QList<Refuelling::RefuellingTrip>& trips, const QPoint& topLeft)
{
    QTreeWidget* list = m_ui->lvJizdyFloat;
    list->clear();
    fillColumns();
    for (const Refuelling::RefuellingTrip& trip : trips) {
        auto* item = new QTreeWidgetItem(list, Refuelling::TripRowTexts(trip));
        item->setData(0, TripIdRole, trip.id);
    }
    // Each column grows to its contents, never below its designed width.
    for (int c = 0; c < list->columnCount(); ++c)
        list->resizeColumnToContents(c);
    ApplyListLook(list, false);
    setWindowTitle(Preloz(QStringLiteral("Dialogs"), QStringLiteral("TripsForRecord")));
    move(topLeft);
    m_fade->stop();
    setWindowOpacity(0.0);
    show();
    raise();
    m_fade->start();
}

void pmJizdyKZaznamuClick()
{
    MainWindowApi* main = mainWindow();
    if (!main || main->currentVehicleIndex() < 0)
        return;
    const int refuelling = main->focusedRefuellingId();
    if (refuelling == 0)
        return;
    const int vehicle = main->currentVehicleId().toInt();
    QList<Refuelling::RefuellingTrip> trips;
    try {
        Database& db = Database::main();
        Transaction tx(db);
        if (const auto range = Refuelling::ReadTripRange(db, vehicle, refuelling, Today()))
            trips = Refuelling::ReadTrips(db, vehicle, *range);
        tx.commit();
    } catch (const std::exception& e) {
        ShowStandardError(QStringLiteral("CantObtainData"), e);
        return;
    }
    if (trips.isEmpty()) {
        ShowInfo(Preloz(QStringLiteral("Dialogs"), QStringLiteral("NoTripsForRecord")));
        return;
    }
    ProgramWindow<TfmJizdyFloat>().showTrips(trips, main->popupPoint());
}
