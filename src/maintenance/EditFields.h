#pragma once

#include <QSpinBox>

class QLineEdit;

namespace Maintenance
{

// The inspection's months: any number up to 999 may be typed, while the arrows step only
// between 0 and 240.
class MonthSpinBox : public QSpinBox
{
    Q_OBJECT

public:
    static constexpr int kArrowMaximum = 240;

    explicit MonthSpinBox(QWidget* parent = nullptr);
    void stepBy(int steps) override;
    QLineEdit* edit() const { return lineEdit(); }

protected:
    StepEnabled stepEnabled() const override;
};

} // namespace Maintenance
