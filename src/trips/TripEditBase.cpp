/*
 * Widget logic shared by the trip and trip-document editors. It wires the common controls and
 * fills them from a record, for a new record or for a multiple edit. It reads them back into a
 * Trips::RecordEntry and runs the checks and the write in one transaction. Every control is
 * reached through fields() and singleRecordControls(). Driver and customer are held in PickedId
 * members, which a multiple edit also marks as unchanged. On OK, a single record goes through
 * confirm, while a multiple edit builds a MultiEditChange and hands it to m_multiEditSave, leaving
 * unset any place, purpose or note whose text equals the no-change entry.
 */
#include "trips/TripEditBase.h"

#include <algorithm>
#include <utility>

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>

#include "core/Clock.h"
#include "core/FieldText.h"
#include "core/TextAid.h"
#include "gui/Acting.h"
#include "gui/DateFields.h"
#include "gui/FieldAids.h"
#include "gui/IconTable.h"
#include "gui/MessageBoxes.h"
#include "gui/SortableList.h"
#include "refuelling/RefuellingEntry.h"
#include "refuelling/TfmVyberRidice.h"
#include "trips/RouteMenu.h"
#include "trips/TfmVyberZakaznika.h"

namespace
{

// Index 0 is private and 1 is business, matching RecordEntry.category, because readSharedEntry
// stores the combo's index as the category.
QStringList categories()
{
    return {Preloz("Other", "PrivateTrip"), Preloz("Other", "BusinessTrip")};
}

// The places offered, the don't-change entry first in a multiple edit.
void offerPlaces(QComboBox* combo, QStringList places, const QString& first = {})
{
    // Duplicates are removed first, then a stable, locale-aware sort keeps equal texts in their
    // given order.
    places.removeDuplicates();
    std::stable_sort(places.begin(), places.end(),
                     [](const QString& a, const QString& b) { return CompareLocaleText(a, b) < 0; });
    combo->clear();
    if (!first.isEmpty())
        combo->addItem(first);
    combo->addItems(places);
    // Without a first entry the combo selects nothing and its edit text is cleared, so a new
    // record starts blank; otherwise the no-change entry is selected.
    combo->setCurrentIndex(first.isEmpty() ? -1 : 0);
    if (first.isEmpty())
        combo->setEditText(QString());
}

std::optional<QString> changed(const QString& text)
{
    // A text equal to the no-change entry means each record keeps its own value, so no change is
    // returned.
    if (text == Refuelling::NoChangeText())
        return std::nullopt;
    return text;
}

} // namespace

TripEditBase::TripEditBase(QWidget* parent) : EditDialog(parent) {}

void TripEditBase::setMode(Trips::EditMode mode)
{
    m_mode = mode;
    setWindowTitle(captionOf(mode));
}

void TripEditBase::showEvent(QShowEvent* event)
{
    // The category list differs by mode (the don't-change entry) and by language.
    FitComboToItems(fields().category);
    QDialog::showEvent(event);
    // FormShow runs only for shows the program requests, not for ones the window system raises,
    // such as restoring a minimized window.
    if (!event->spontaneous())
        FormShow();
}

void TripEditBase::btOkClick()
{
    // The dialog closes only when the multiple-edit transaction succeeded or confirm returned
    // true; otherwise it stays open.
    if (m_mode == Trips::EditMode::MultiEdit ? saveMultiEdit() : confirm())
        accept();
}

bool TripEditBase::saveMultiEdit()
{
    // m_multiEditSave must be set before OK is pressed in a multiple edit.
    Q_ASSERT(m_multiEditSave);
    // The change is read from the controls before the transaction starts, so the lambda only
    // writes.
    const Trips::MultiEditChange change = multiEditChange();
    return Acting::InTransaction(
        QStringLiteral("CantSaveData"), [&](Database& db) { m_multiEditSave(db, change); },
        Acting::AsLongWork{this, Preloz("Dialogs", "SavingData")});
}

void OfferPlaceList(QComboBox* combo, const QStringList& places)
{
    offerPlaces(combo, places);
}

void TripEditBase::BitBtn1Click()
{
    ChooseDriverInto(&m_driverId, fields().driver);
}

void TripEditBase::BitBtn2Click()
{
    clearPerson(&m_driverId, fields().driver);
}

void TripEditBase::BitBtn3Click()
{
    ChooseCustomerInto(&m_customerId, fields().customer);
}

void TripEditBase::BitBtn4Click()
{
    clearPerson(&m_customerId, fields().customer);
}

void TripEditBase::connectCommonControls(const QList<QLineEdit*>& digitFields, int placeLength,
                                         int memoLength)
{
    const Fields f = fields();
    // The length limit is set on each place combo's line edit, where the text is typed.
    for (QComboBox* place : {f.from, f.over, f.to})
        place->lineEdit()->setMaxLength(placeLength);
    const std::pair<const char*, void (TripEditBase::*)()> buttons[] = {
        {"BitBtn1", &TripEditBase::BitBtn1Click},
        {"BitBtn2", &TripEditBase::BitBtn2Click},
        {"BitBtn3", &TripEditBase::BitBtn3Click},
        {"BitBtn4", &TripEditBase::BitBtn4Click}};
    // Each button is looked up by object name, so every name here must exist in the form.
    for (const auto& [name, slot] : buttons)
        connect(findChild<QPushButton*>(QLatin1String(name)), &QPushButton::clicked, this, slot);
    for (QLineEdit* digits : digitFields)
        HoldNumber(digits, NumberRule::whole());
    for (QPlainTextEdit* memo : {f.purpose, f.note})
        HoldLength(memo, memoLength);
    // OK is routed to btOkClick, which picks a multiple-edit save or a single-record confirm.
    setUpOkCancel(findChild<QPushButton*>(QStringLiteral("btOk")),
                  findChild<QPushButton*>(QStringLiteral("btStorno")), [this] { btOkClick(); });
}

void TripEditBase::buildRouteMenu(Trips::RouteMenuKind kind)
{
    const Fields f = fields();
    Trips::AddRouteButtonMenu(findChild<QPushButton*>(QStringLiteral("btVyletInfo")), kind, f.from, f.over,
                              f.to);
}

void TripEditBase::translateCommonControls()
{
    const std::pair<const char*, const char*> captions[] = {{"Label7", "dlgRBEFrom"},
                                                            {"Label9", "dlgRBEOver"},
                                                            {"Label8", "dlgRBETo"},
                                                            {"lblRidic", "dlgRBEDriver"},
                                                            {"lblZakaznik", "dlgRBECustomer"},
                                                            {"Label10", "dlgRBETripCtg"},
                                                            {"Label2", "dlgRBEPurpose"},
                                                            {"Label3", "dlgRBENote"},
                                                            {"lblTachoStart", "dlgRBEOdometerStart"},
                                                            {"lblTachoCil", "dlgRBEOdometerEnd"}};
    // Each label is looked up by object name and gets its text from section Dialogs.
    for (const auto& [name, key] : captions)
        findChild<QLabel*>(QLatin1String(name))
            ->setText(Preloz(QStringLiteral("Dialogs"), QLatin1String(key)));
    const auto button = [this](const char* name) { return findChild<QPushButton*>(QLatin1String(name)); };
    button("btVyletInfo")->setText(Preloz("Dialogs", "dlgRBEWebTripInfo"));
    translateOkCancel();
    const std::pair<const char*, int> icons[] = {{"btVyletInfo", 5}, {"BitBtn2", 12}, {"BitBtn4", 12}};
    for (const auto& [name, icon] : icons)
        button(name)->setIcon(AppIcon(icon));
    button("BitBtn2")->setToolTip(Preloz("Hints", "ClearDriver"));
    button("BitBtn4")->setToolTip(Preloz("Hints", "ClearCustomer"));
}

QDateTime TripEditBase::resetCommonForNew()
{
    const Fields f = fields();
    // The end reading, people, purpose, note and category are cleared; the start reading and the
    // places are left as they are.
    for (QLineEdit* edit : {f.odometerEnd, f.driver, f.customer})
        edit->clear();
    f.purpose->clear();
    f.note->clear();
    f.category->clear();
    f.category->addItems(categories());
    // A new record defaults to index 1, a business trip.
    f.category->setCurrentIndex(1);
    // Whole seconds, as the tables keep them: a record compares equal to what was stored.
    return Trips::WholeSeconds(Now());
}

void TripEditBase::fillBlanksBeforeChecks()
{
    const Fields f = fields();
    // Blank readings become "0", so CheckTrip refuses them with its zero-reading message.
    for (QLineEdit* odometer : {f.odometerStart, f.odometerEnd})
        if (odometer->text().trimmed().isEmpty())
            odometer->setText(QStringLiteral("0"));
    // An unchanged marker left over becomes no person, so the record stores none.
    for (PickedId* id : {&m_driverId, &m_customerId})
        if (id->isUnchanged())
            *id = PickedId();
}

void TripEditBase::readSharedEntry(Trips::RecordEntry& entry) const
{
    const Fields f = fields();
    entry.id = m_recordId;
    entry.vehicleId = m_vehicleId;
    entry.driverId = m_driverId.id();
    entry.customerId = m_customerId.id();
    // A reading that is no number (the fields take none) counts as none, which the checks refuse.
    entry.odometerStart = ReadTypedWholeNumber(f.odometerStart->text(), TypedSign::Refused).value_or(0);
    entry.odometerEnd = ReadTypedWholeNumber(f.odometerEnd->text(), TypedSign::Refused).value_or(0);
    entry.from = f.from->currentText();
    entry.over = f.over->currentText();
    entry.to = f.to->currentText();
    entry.purpose = f.purpose->toPlainText();
    // The index is stored directly, which holds for the two-entry list of a single record.
    entry.category = f.category->currentIndex();
    entry.note = f.note->toPlainText();
}

// The button on a filled field clears it to no person. On an already empty field in a multiple
// edit it restores the no-change marker, so repeated presses switch between no one and each
// record's own.
void TripEditBase::clearPerson(PickedId* id, QLineEdit* field)
{
    if (!field->text().isEmpty()) {
        *id = PickedId();
        field->clear();
    } else if (m_mode == Trips::EditMode::MultiEdit) {
        *id = PickedId::unchanged();
        field->setText(Refuelling::NoChangeText());
    }
}

bool TripEditBase::checkAndWrite(const std::function<std::optional<Trips::TripMessage>(Database&)>& check,
                                 const std::function<void(Database&)>& write)
{
    // The checks and the write in one transaction, so that what was checked is what is written; a
    // refused record writes nothing.
    std::optional<Trips::TripMessage> failure;
    // A false from tryStore means the transaction did not complete, and the dialog stays open.
    if (!tryStore([&](Database& db) {
            failure = check(db);
            if (!failure)
                write(db);
        }))
        return false;
    if (!failure)
        return true;
    // Told only once the transaction has ended: nothing stays open while the box waits.
    ShowError(failure->text());
    return false;
}

void TripEditBase::fillPlaceLists(const Trips::PlaceLists& places)
{
    const Fields f = fields();
    offerPlaces(f.from, places.from);
    offerPlaces(f.over, places.over);
    offerPlaces(f.to, places.to);
}

void TripEditBase::fillFromRecord(const Trips::BookRecord& r)
{
    const Fields f = fields();
    // The dates are filled by fillDates, through the record, before the other fields.
    fillDates(r);
    f.odometerStart->setText(QString::number(r.odometerStart));
    f.odometerEnd->setText(QString::number(r.odometerEnd));
    f.from->setEditText(r.from);
    f.over->setEditText(r.over);
    f.to->setEditText(r.to);
    f.purpose->setPlainText(r.purpose);
    f.note->setPlainText(r.note);
    // The ids come from the record, while the names shown come from its name texts.
    m_driverId = PickedId::of(r.driverId);
    m_customerId = PickedId::of(r.customerId);
    f.driver->setText(r.driverName);
    f.customer->setText(r.customerName);
    // Rebuilding the list removes any no-change entry left by a multiple edit before the record's
    // index is selected.
    f.category->clear();
    f.category->addItems(categories());
    f.category->setCurrentIndex(r.category);
    m_recordId = r.id;
    m_vehicleId = r.vehicleId;
}

void TripEditBase::prepareMultiEdit(const QStringList& places)
{
    const Fields f = fields();
    // Each record keeps its own dates, odometer readings and number: the fields show none, rather
    // than the values of the record the editor showed last.
    for (QWidget* control : singleRecordControls()) {
        control->setEnabled(false);
        if (auto* when = qobject_cast<QDateTimeEdit*>(control))
            ShowBlank(when, true);
        else if (auto* field = qobject_cast<QLineEdit*>(control))
            field->clear();
    }
    const QString noChange = Refuelling::NoChangeText();
    // Each place combo gets the no-change entry first and selected.
    for (QComboBox* place : {f.from, f.over, f.to})
        offerPlaces(place, places, noChange);
    // Driver and customer start as unchanged, so multiEditChange passes them through untouched
    // unless a button changes them.
    m_driverId = PickedId::unchanged();
    m_customerId = PickedId::unchanged();
    f.driver->setText(noChange);
    f.customer->setText(noChange);
    f.purpose->setPlainText(noChange);
    f.note->setPlainText(noChange);
    f.category->clear();
    f.category->addItem(noChange);
    f.category->addItems(categories());
    f.category->setCurrentIndex(0);
}

Trips::MultiEditChange TripEditBase::multiEditChange() const
{
    const Fields f = fields();
    Trips::MultiEditChange change;
    change.from = changed(f.from->currentText());
    change.over = changed(f.over->currentText());
    change.to = changed(f.to->currentText());
    // The max turns the -1 of an empty selection into 0. Here 0 is the no-change entry, and 1 and
    // 2 are the private and business categories.
    change.categoryIndex = std::max(0, f.category->currentIndex());
    change.driverId = m_driverId;
    change.customerId = m_customerId;
    change.purpose = changed(f.purpose->toPlainText());
    change.note = changed(f.note->toPlainText());
    return change;
}

void TripEditBase::enableSingleRecordControls()
{
    const Fields f = fields();
    // This undoes the disabling and the blank display done by prepareMultiEdit.
    for (QWidget* control : singleRecordControls()) {
        control->setEnabled(true);
        if (auto* when = qobject_cast<QDateTimeEdit*>(control))
            ShowBlank(when, false);
    }
    // Purpose and note are enabled here as well, next to the single-record controls.
    f.purpose->setEnabled(true);
    f.note->setEnabled(true);
}
