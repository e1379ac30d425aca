#pragma once

#include <memory>

#include "trips/TripEditBase.h"

namespace Ui
{
class TfmJizdyDokladyEdit;
}

// The trip document editor, one for the run: the issue date and time, the evidence number,
// odometer readings (digits only), places, category, driver, customer, purpose and note. OK in
// a single-record mode checks the evidence number and the odometers, the overlap with the
// vehicle's other documents (Shift skips it) and the driver's documents issued in the same
// second, then inserts or updates; a failure keeps the editor open with what was typed.
class TfmJizdyDokladyEdit : public TripEditBase
{
    Q_OBJECT

public:
    static constexpr int MemoLength = 200;
    static constexpr int PlaceLength = 50;
    static constexpr int EvidenceLength = 20;

    explicit TfmJizdyDokladyEdit(QWidget* parent = nullptr);
    ~TfmJizdyDokladyEdit() override;

protected:
    QString captionOf(Trips::EditMode mode) const override;
    bool confirm() override;
    void FormShow() override;
    Fields fields() const override;
    QList<QWidget*> singleRecordControls() const override;
    void fillDates(const Trips::BookRecord& record) override;

private:
    void translate();
    void resetForNewDocument();

    std::unique_ptr<Ui::TfmJizdyDokladyEdit> m_ui;
};

// The program's one trip document editor, made at its first use and kept for the run.
TfmJizdyDokladyEdit& DocumentEditor();
