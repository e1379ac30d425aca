#include "gui/FieldAids.h"

#include <algorithm>

#include <QComboBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextCursor>
#include <QTimer>
#include <QValidator>
#include <QWidget>

#include "core/FieldText.h"
#include "core/TextAid.h"
#include "gui/MessageBoxes.h"
#include "gui/Platform.h"

namespace
{

// The rule of a field's typed characters; lives as the field's child.
class TypingFilter : public QObject
{
public:
    // With `altTypesDigitsOnly`, a key held with Alt (or Meta) goes in only as a digit and is
    // dropped otherwise without being put to the rule: it is a mnemonic or a shortcut, not typing.
    TypingFilter(QLineEdit* field, std::function<bool(const QLineEdit*, const QString&)> accepts,
                 bool altTypesDigitsOnly = false)
        : QObject(field), m_field(field), m_accepts(std::move(accepts)),
          m_altTypesDigitsOnly(altTypesDigitsOnly)
    {
        field->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_field || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString typed = key->text();
        if (typed.isEmpty() || !typed.at(0).isPrint())
            return false; // Backspace, Tab, arrows
        // A shortcut with Ctrl (Ctrl+V, Ctrl+Shift+Z) types nothing, whatever text its key event
        // carries: a line edit never inserts the text of a key held with Ctrl alone.
        const Qt::KeyboardModifiers held =
            key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        if (held == Qt::ControlModifier)
            return false;
        if (held != Qt::NoModifier && m_altTypesDigitsOnly)
            return !std::all_of(typed.begin(), typed.end(),
                                [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
        return !m_accepts(m_field, typed);
    }

private:
    QLineEdit* m_field;
    std::function<bool(const QLineEdit*, const QString&)> m_accepts;
    bool m_altTypesDigitsOnly;
};

// Refuses the texts a number rule does not take. Qt asks it about every edit the user makes and
// undoes a refused one; it also asks about texts the program sets, which it shows as they are.
// So the warning waits until the event loop runs again and is shown only when the field no
// longer holds the refused text: the user's edit was undone.
class NumberValidator : public QValidator
{
public:
    NumberValidator(QLineEdit* field, const NumberRule& rule)
        : QValidator(field), m_field(field), m_rule(rule)
    {
    }

    State validate(QString& input, int&) const override
    {
        if (FitsNumberRule(input, m_rule))
            return Acceptable;
        if (!m_warningDue) {
            m_warningDue = true;
            QTimer::singleShot(0, m_field, [this, refused = input] { warn(refused); });
        }
        return Invalid;
    }

private:
    void warn(const QString& refused) const
    {
        m_warningDue = false;
        if (m_field->text() == refused)
            return;
        constexpr int kShown = 40; // a long paste is named by its beginning
        const QString named = refused.size() > kShown ? refused.left(kShown) + QChar(0x2026) : refused;
        const QString separator = QLocale().decimalPoint();
        // The part of the rule the text breaks: a third decimal is not a second separator.
        if (CheckNumberRule(refused, m_rule) == NumberFit::TooManyDecimals)
            ShowWarning(FillPlaceholders(Preloz("Dialogs", "NumberFieldDecimals"), {named, m_rule.decimals}));
        else if (m_rule.decimals > 0)
            ShowWarning(FillPlaceholders(Preloz("Dialogs", "NumberFieldDecimal"),
                                         {named, LargestNumberText(m_rule), separator}));
        else
            ShowWarning(
                FillPlaceholders(Preloz("Dialogs", "NumberFieldWhole"), {named, LargestNumberText(m_rule)}));
        m_field->setFocus();
    }

    QLineEdit* m_field;
    NumberRule m_rule;
    mutable bool m_warningDue = false;
};

} // namespace

void HoldNumber(QLineEdit* field, const NumberRule& rule)
{
    field->setMaxLength(32767); // Qt's own limit: no number is cut
    field->setValidator(new NumberValidator(field, rule));
    // The keys people write numbers with go to the field, whose validator takes the text they
    // give or refuses it with a warning; the others are dropped here without a word.
    new TypingFilter(
        field, [](const QLineEdit*, const QString& typed) { return IsNumberKey(typed); }, true);
    FitFieldToDigits(field, int(LargestNumberText(rule).size()));
}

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

QSize GetAverageCharSize(const QFont& font)
{
    const QFontMetrics metrics(font);
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return QSize(metrics.horizontalAdvance(letters) / 52, metrics.height());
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

void FitFieldToDigits(QLineEdit* edit, int characters)
{
    // The digits, the text margins Qt keeps inside a line edit (2 pixels each side), the field's
    // own margins and the frame the style draws around it.
    const QFontMetrics metrics(edit->font());
    const QMargins margins = edit->textMargins() + edit->contentsMargins();
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth =
        edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    const QSize text(metrics.horizontalAdvance(QString(std::max(characters, 1), QLatin1Char('0'))) + 4 +
                         margins.left() + margins.right(),
                     metrics.height());
    const QSize needed = edit->style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, edit);
    edit->setMinimumWidth(needed.width());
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
