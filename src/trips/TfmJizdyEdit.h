#pragma once

#include <memory>
#include <optional>

#include "trips/TripEditBase.h"

class QMenu;
class QPlainTextEdit;

namespace Ui
{
class TfmJizdyEdit;
}

// The trip editor, one for the run: departure and arrival with quick menus for times and
// durations that keep the arrival coupled to the departure, the odometer readings (digits only),
// places, category, driver, customer, purpose and note, and the fuel estimate panel. OK in a
// single-trip mode checks the trip against the vehicle's trips, its odometer replacement, the
// refuelling log and the driver's other trips (Shift skips all but the driver's), then inserts
// or updates it; a failure keeps the editor open with what was typed.
class TfmJizdyEdit : public TripEditBase
{
    Q_OBJECT

public:
    static constexpr int MemoLength = 200;
    static constexpr int PlaceLength = 50;

    explicit TfmJizdyEdit(QWidget* parent = nullptr);
    ~TfmJizdyEdit() override;

    QMenu* pmCasOdjezdu;
    QMenu* pmCasPrijezdu;
    QMenu* pmTrvaniCesty;

    // The remembered trip duration in seconds (arrival time of day minus departure time of day).
    std::optional<int> rememberedDuration() const { return m_duration; }
    void setRememberedDuration(std::optional<int> seconds) { m_duration = seconds; }
    bool estimateOpen() const { return m_estimateOpen; }
    // The id of the trip written by the last OK (0 before any).
    int writtenId() const { return m_writtenId; }

    void btRozbalitClick();

    void done(int result) override;

protected:
    QString captionOf(Trips::EditMode mode) const override;
    bool confirm() override;
    void FormShow() override;
    Fields fields() const override;
    QList<QWidget*> singleRecordControls() const override;
    void fillDates(const Trips::BookRecord& record) override;

private:
    void translate();
    void resetForNewTrip();
    void buildMenus();
    void departureItem(const QTime& time);
    void arrivalItem(const QTime& time);
    void durationItem(int minutes);
    void departureTimeChanged();
    void arrivalTimeChanged();
    void departureDateChanged();
    void rememberDurationIfLater();
    void showEstimate(bool open);
    Trips::TripEntry entry() const;

    std::unique_ptr<Ui::TfmJizdyEdit> m_ui;
    std::optional<int> m_duration;
    bool m_estimateOpen = false;
    int m_writtenId = 0;
};

// The program's one trip editor, made at its first use and kept for the run.
TfmJizdyEdit& TripEditor();
