#pragma once

#include <functional>
#include <optional>

#include "gui/EditDialog.h"
#include "store/Database.h"
#include "trips/BookRecords.h"
#include "trips/RouteMenu.h"
#include "trips/TripEdit.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// What the trip editors share: the mode, set together with the caption; the ids the opener fills
// (record, vehicle, driver and customer; the driver and customer may be "do not change" in a
// multiple edit); the driver and customer pickers and their clear buttons;
// the digits-only fields; OK in a single-record mode runs the checks and the write in one
// transaction, and any failure keeps the editor open with its input (keys as every edit dialog's).
class TripEditBase : public EditDialog
{
    Q_OBJECT

public:
    Trips::EditMode mode() const { return m_mode; }
    // The mode and its caption, composed from the language file now.
    void setMode(Trips::EditMode mode);

    // The edited record (0 for a new one) and the vehicle the record is for.
    int recordId() const { return m_recordId; }
    void setRecordId(int id) { m_recordId = id; }
    int vehicleId() const { return m_vehicleId; }
    void setVehicleId(int id) { m_vehicleId = id; }
    // The driver and the customer the record gets.
    PickedId driverId() const { return m_driverId; }
    void setDriverId(PickedId id) { m_driverId = id; }
    PickedId customerId() const { return m_customerId; }
    void setCustomerId(PickedId id) { m_customerId = id; }

    // OK: a multiple edit stores the user's changes through the save its opener set; the other
    // modes check and write. Either way a failure keeps the editor open with its input.
    void btOkClick();

    // What the commands of both books fill before they show the editor.
    // The place lists, each place once, and the three place texts cleared.
    void fillPlaceLists(const Trips::PlaceLists& places);
    // A record's values: ids and names, places, purpose, note, category, odometers and dates.
    void fillFromRecord(const Trips::BookRecord& record);
    // A multiple edit: every field at the don't-change entry, one list of places for all three
    // place boxes, the category list with the don't-change entry first, and the controls of
    // one record (dates, odometers, route and more) disabled.
    void prepareMultiEdit(const QStringList& places);
    // The changes the user made in a multiple edit.
    Trips::MultiEditChange multiEditChange() const;
    // What OK of a multiple edit stores: the changes, in the one transaction of long work of the
    // editor (progress and Cancel when it lasts). The opener sets it before it shows the editor in
    // that mode and empties it afterwards.
    using MultiEditSave = std::function<void(Database&, const Trips::MultiEditChange&)>;
    void setMultiEditSave(MultiEditSave save) { m_multiEditSave = std::move(save); }
    // Enables what a multiple edit disabled, the memos with them.
    void enableSingleRecordControls();
    // The starting odometer field.
    QLineEdit* odometerStartField() const { return fields().odometerStart; }

protected:
    explicit TripEditBase(QWidget* parent);

    // The controls both editors have.
    struct Fields {
        QComboBox* from;
        QComboBox* over;
        QComboBox* to;
        QComboBox* category;
        QLineEdit* driver;
        QLineEdit* customer;
        QLineEdit* odometerStart;
        QLineEdit* odometerEnd;
        QPlainTextEdit* purpose;
        QPlainTextEdit* note;
    };
    virtual Fields fields() const = 0;
    // The controls that belong to one record only (dates, odometers, route, ...).
    virtual QList<QWidget*> singleRecordControls() const = 0;
    // The record's dates (and the editor's own values that hang on them).
    virtual void fillDates(const Trips::BookRecord& record) = 0;

    virtual QString captionOf(Trips::EditMode mode) const = 0;
    // Checks and writes the record; false keeps the editor open.
    virtual bool confirm() = 0;
    virtual void FormShow() = 0;

    void showEvent(QShowEvent* event) override;

public:
    // The driver's and the customer's pick ("...") and clear buttons. A clear button makes a
    // filled field "no one"; an empty one in a multiple edit "do not change".
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();

protected:
    // Connects OK, Cancel and the four person buttons, limits the place texts and memos, and makes
    // the digit fields take the whole numbers of an integer column (a typed character other than
    // a digit is dropped); call once the controls exist.
    void connectCommonControls(const QList<QLineEdit*>& digitFields, int placeLength, int memoLength);
    // The route button's menu PopupMenu1 with the kind's links over the three place boxes.
    void buildRouteMenu(Trips::RouteMenuKind kind);
    // Sets the captions and pictures of the controls both editors have.
    void translateCommonControls();
    // A new record's fields: the end odometer, driver, customer and memos emptied, the category
    // list filled with business chosen. Returns now in whole seconds, for the new record's times.
    QDateTime resetCommonForNew();
    // Before the checks of OK: blank odometers become "0", unchanged persons no one.
    void fillBlanksBeforeChecks();
    // The values a trip and a trip document share: the ids and the controls both editors have.
    void readSharedEntry(Trips::RecordEntry& entry) const;
    // Runs `check` and, when it passes, `write`, in one transaction of the program's connection:
    // a failed check shows its message, a database error the standard text; nothing half-written
    // stays. True when the record was written.
    bool checkAndWrite(const std::function<std::optional<Trips::TripMessage>(Database&)>& check,
                       const std::function<void(Database&)>& write);

private:
    void clearPerson(PickedId* id, QLineEdit* field);
    // Runs the multiple edit's save; true when it stored everything (a failure is shown, a stop
    // stores nothing).
    bool saveMultiEdit();

    Trips::EditMode m_mode = Trips::EditMode::New;
    int m_recordId = 0;
    int m_vehicleId = 0;
    PickedId m_driverId;
    PickedId m_customerId;
    MultiEditSave m_multiEditSave;
};

// A place box's list, each place once, sorted as the locale sorts, and its text emptied.
void OfferPlaceList(QComboBox* combo, const QStringList& places);
