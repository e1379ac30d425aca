#include "maintenance/EditFields.h"

#include <algorithm>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace Maintenance
{

void MakeDigitsOnly(QLineEdit* edit)
{
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit](const QString& text) {
        QString digits;
        int cursor = edit->cursorPosition();
        for (int i = 0; i < text.size(); ++i) {
            if (text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'))
                digits += text.at(i);
            else if (i < edit->cursorPosition())
                --cursor;
        }
        if (digits != text) {
            edit->setText(digits.left(edit->maxLength()));
            edit->setCursorPosition(std::min(cursor, int(edit->text().size())));
        }
    });
}

void LimitLength(QPlainTextEdit* edit, int maximum)
{
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, maximum] {
        const QString text = edit->toPlainText();
        if (text.size() <= maximum)
            return;
        edit->setPlainText(text.left(maximum));
        edit->moveCursor(QTextCursor::End);
    });
}

MonthSpinBox::MonthSpinBox(QWidget* parent) : QSpinBox(parent)
{
    setRange(0, 999);
    setValue(12);
}

void MonthSpinBox::stepBy(int steps)
{
    setValue(std::clamp(value() + steps, 0, kArrowMaximum));
}

QAbstractSpinBox::StepEnabled MonthSpinBox::stepEnabled() const
{
    StepEnabled enabled = StepNone;
    if (value() > 0)
        enabled |= StepDownEnabled;
    if (value() < kArrowMaximum)
        enabled |= StepUpEnabled;
    return enabled;
}

} // namespace Maintenance
