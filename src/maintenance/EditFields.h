#pragma once

#include <QSpinBox>

class QLineEdit;
class QPlainTextEdit;

namespace Maintenance
{

// A number field that holds only the digits 0-9: other characters are dropped as they are typed
// or pasted ("12a3" becomes "123"), the cursor staying after the same digit.
void MakeDigitsOnly(QLineEdit* edit);
// A description that holds at most `maximum` characters, also when pasted.
void LimitLength(QPlainTextEdit* edit, int maximum);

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
