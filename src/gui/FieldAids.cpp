#include "gui/FieldAids.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextCursor>
#include <QWidget>

#include "core/FieldText.h"
#include "gui/Platform.h"

namespace
{

// The rule of a field's typed characters; lives as the field's child.
class TypingFilter : public QObject
{
public:
    TypingFilter(QLineEdit* field, std::function<bool(const QLineEdit*, const QString&)> accepts)
        : QObject(field), m_field(field), m_accepts(std::move(accepts))
    {
        field->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_field || event->type() != QEvent::KeyPress)
            return false;
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        return !typed.isEmpty() && typed.at(0).isPrint() && !m_accepts(m_field, typed);
    }

private:
    QLineEdit* m_field;
    std::function<bool(const QLineEdit*, const QString&)> m_accepts;
};

} // namespace

void FilterTyping(QLineEdit* field,
                  const std::function<bool(const QLineEdit* field, const QString& typed)>& accepts)
{
    new TypingFilter(field, accepts);
}

bool IsShiftDown()
{
    return platform().keyboardModifiers().testFlag(Qt::ShiftModifier);
}

bool IsCtrlDown()
{
    return platform().keyboardModifiers().testFlag(Qt::ControlModifier);
}

void KeepDigitsOnly(QLineEdit* edit, bool allowDecimal)
{
    const QString text = edit->text();
    if (text.trimmed().isEmpty())
        return;
    if (IsWholeNumber(text))
        return;

    const QString separator = QLocale().decimalPoint();
    QString cleaned;
    int cursor = edit->cursorPosition();
    const int oldCursor = cursor;
    for (qsizetype i = 0; i < text.size();) {
        if (allowDecimal && !separator.isEmpty() && QStringView(text).mid(i).startsWith(separator)) {
            cleaned += separator;
            i += separator.size();
            continue;
        }
        const QChar c = text.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            cleaned += c;
        else if (i < oldCursor)
            --cursor;
        ++i;
    }
    if (cleaned == text)
        return;
    edit->setText(cleaned);
    edit->setCursorPosition(cursor);
}

QSize GetAverageCharSize(const QFont& font)
{
    const QFontMetrics metrics(font);
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return QSize(metrics.horizontalAdvance(letters) / 52, metrics.height());
}

void HoldDigitsOnly(QLineEdit* edit)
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

void HoldLength(QPlainTextEdit* edit, int maximum)
{
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, maximum] {
        const QString text = edit->toPlainText();
        if (text.size() <= maximum)
            return;
        const int position = std::min(edit->textCursor().position(), maximum);
        edit->setPlainText(text.left(maximum));
        QTextCursor cursor = edit->textCursor();
        cursor.setPosition(position);
        edit->setTextCursor(cursor);
    });
}

void FitComboToItems(QComboBox* combo)
{
    // Its size hint then follows its items, and a layout never gives it less than that hint.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    combo->setSizePolicy(QSizePolicy::Minimum, combo->sizePolicy().verticalPolicy());
}

void FitFieldToLongestEntry(QLineEdit* edit)
{
    // As the field works out its own size hint, with its longest entry in place of its usual
    // seventeen characters.
    const QFontMetrics metrics(edit->font());
    const QMargins text = edit->textMargins();
    const QMargins contents = edit->contentsMargins();
    const int width = metrics.horizontalAdvance(QString(edit->maxLength(), QLatin1Char('0'))) + 2 * 2 +
                      text.left() + text.right() + contents.left() + contents.right();
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth =
        edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    const QSize least =
        edit->style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(width, metrics.height()), edit);
    edit->setMinimumWidth(least.width());
}

void SetBold(QWidget* caption, bool bold)
{
    if (!caption) // a field without a caption
        return;
    QFont font = caption->font();
    if (font.bold() == bold)
        return;
    font.setBold(bold);
    caption->setFont(font);
}
