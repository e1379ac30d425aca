#include "gui/DateFields.h"

#include <optional>

#include <QApplication>
#include <QClipboard>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QTimeEdit>
#include <QTimer>
#include <QValidator>
#include <QWindow>

#include "core/DateFormat.h"
#include "core/DateTyping.h"
#include "core/TextAid.h"
#include "gui/MessageBoxes.h"

void UseProgramDateFormats(QWidget* window)
{
    for (QDateTimeEdit* field : window->findChildren<QDateTimeEdit*>()) {
        if (qobject_cast<QDateEdit*>(field))
            field->setDisplayFormat(DateFormat::ShortDateFormat());
        else if (qobject_cast<QTimeEdit*>(field))
            field->setDisplayFormat(DateFormat::LongTimeFormat());
        else
            field->setDisplayFormat(DateFormat::ShortDateFormat() + QLatin1Char(' ') +
                                    DateFormat::LongTimeFormat());
    }
}

void ShowBlank(QDateTimeEdit* field, bool blank)
{
    if (!blank) {
        field->setSpecialValueText(QString());
        return;
    }
    // The special text stands in for the field's minimum: a blank, shown while the field holds it.
    const QSignalBlocker quiet(field);
    field->setSpecialValueText(QStringLiteral(" "));
    field->setDateTime(field->minimumDateTime());
}

namespace
{

bool hasDate(const QDateTimeEdit* field)
{
    return field->displayedSections() & QDateTimeEdit::DateSections_Mask;
}

bool hasTime(const QDateTimeEdit* field)
{
    return field->displayedSections() & QDateTimeEdit::TimeSections_Mask;
}

QLineEdit* editOf(const QDateTimeEdit* field)
{
    return field->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
}

bool showsBlank(const QDateTimeEdit* field)
{
    return !field->specialValueText().isEmpty() && field->dateTime() == field->minimumDateTime();
}

// Whether the field takes the value as it is: Qt would move one outside its range to the nearest
// date it takes, which is not the one typed.
bool takes(const QDateTimeEdit* field, const QDateTime& value)
{
    if (!hasTime(field))
        return value.date() >= field->minimumDate() && value.date() <= field->maximumDate();
    if (!hasDate(field))
        return value.time() >= field->minimumTime() && value.time() <= field->maximumTime();
    return value >= field->minimumDateTime() && value <= field->maximumDateTime();
}

void setValue(QDateTimeEdit* field, const QDateTime& value)
{
    if (!hasTime(field))
        field->setDate(value.date());
    else if (!hasDate(field))
        field->setTime(value.time());
    else
        field->setDateTime(value);
}

// What the field takes, with an example written the way it reads it.
void warnNotTaken(QDateTimeEdit* field, const QString& typed)
{
    const QDateTime example(QDate(QDate::currentDate().year(), 12, 31), QTime(14, 30, 0));
    const QString key =
        hasDate(field) ? QStringLiteral("DateFieldNotADate") : QStringLiteral("TimeFieldNotATime");
    const QString written = field->locale().toString(example, field->displayFormat());
    const QPointer<QDateTimeEdit> shown(field);
    // After the event that showed it has been answered, so that no box opens inside a key's or a
    // click's delivery.
    QTimer::singleShot(0, field, [shown, key, typed, written] {
        if (!shown || !shown->isVisible())
            return;
        ShowWarning(FillPlaceholders(Preloz("Dialogs", key), {typed, written}));
        if (shown && shown->isVisible())
            shown->setFocus();
    });
}

// Typing into the program's date and time fields (DateTyping): the one field behaviour of every
// such field, seen before the field and its window get the keys. Only the field that has the
// keyboard can be typed into, so one typing is under way at a time.
class Typing : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (auto* field = qobject_cast<QDateTimeEdit*>(watched))
                return key(field, static_cast<QKeyEvent*>(event));
            return false;
        case QEvent::ShortcutOverride:
            return shortcut(watched, static_cast<QKeyEvent*>(event));
        case QEvent::FocusOut:
            return focusOut(watched, static_cast<QFocusEvent*>(event));
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            // A click anywhere in the field's window (a button, a menu, the field itself) acts on
            // what was typed: it is taken before the click, or refused in its place.
            return m_field && inFieldsWindow(watched) && !finish();
        case QEvent::Hide:
            if (m_field && (watched == m_field || watched == m_field->window()))
                drop();
            return false;
        default:
            return false;
        }
    }

private:
    bool key(QDateTimeEdit* field, QKeyEvent* event)
    {
        if (field->isReadOnly())
            return false;
        if (m_field && m_field != field)
            finish();
        const int k = event->key();
        if (isModifier(k))
            return false; // Shift for a colon, Ctrl before its letter: nothing by itself
        const Qt::KeyboardModifiers modifiers =
            event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        if ((k == Qt::Key_Tab || k == Qt::Key_Backtab) && modifiers == Qt::NoModifier) {
            // Tab goes to the next field, as in every other field; the sections are reached by
            // typing, the separators and the arrows.
            if (finish())
                moveFocus(field, k == Qt::Key_Backtab || event->modifiers().testFlag(Qt::ShiftModifier));
            return true;
        }
        if (event->matches(QKeySequence::Paste)) {
            for (const QChar c : QGuiApplication::clipboard()->text().trimmed())
                if (!type(field, c))
                    break;
            return true;
        }
        if (modifiers == Qt::NoModifier) {
            if (k == Qt::Key_Escape) {
                drop();
                return false;
            }
            if (k == Qt::Key_Backspace || k == Qt::Key_Delete) {
                begin(field);
                m_typing->erase();
                show();
                return true;
            }
            const QString text = event->text();
            if (!text.isEmpty() && text.at(0).isPrint()) {
                type(field, text.at(0));
                return true;
            }
        }
        // Any other key (Return, the arrows, the calendar's key) acts on the value typed so far.
        return m_field && !finish();
    }

    static bool isModifier(int key)
    {
        return (key >= Qt::Key_Shift && key <= Qt::Key_ScrollLock) || key == Qt::Key_Super_L ||
               key == Qt::Key_Super_R || key == Qt::Key_Hyper_L || key == Qt::Key_Hyper_R ||
               key == Qt::Key_AltGr || key == Qt::Key_Mode_switch || key == Qt::Key_unknown || key == 0;
    }

    // A shortcut (Alt with a button's letter, Ctrl+S) acts on what was typed as a click does.
    bool shortcut(QObject* watched, QKeyEvent* event)
    {
        if (!m_field || watched != m_field || isModifier(event->key()))
            return false;
        const bool withModifier =
            event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        const bool functionKey = event->key() >= Qt::Key_F1 && event->key() <= Qt::Key_F35;
        if (!withModifier && !functionKey)
            return false;
        if (finish())
            return false;
        event->accept(); // the refused typing keeps the key from its shortcut
        return true;
    }

    bool focusOut(QObject* watched, QFocusEvent* event)
    {
        if (!m_field || watched != m_field)
            return false;
        // The window lost the keyboard for a moment (a box, another program): the typing goes
        // on when it comes back, and the field keeps showing it.
        if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
            return true;
        finish();
        return false;
    }

    bool inFieldsWindow(QObject* watched) const
    {
        QWidget* window = m_field->window();
        if (watched->isWindowType())
            return watched == window->windowHandle();
        return watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == window;
    }

    void begin(QDateTimeEdit* field)
    {
        if (m_typing && m_field == field)
            return;
        m_field = field;
        const QLocale locale = field->locale();
        m_typing.emplace(field->displayFormat(), locale.amText(), locale.pmText());
        const QLineEdit* edit = editOf(field);
        if (showsBlank(field) || !edit) {
            m_typing->begin(QDateTime(), 0, 0);
            return;
        }
        const bool selected = edit->hasSelectedText();
        m_typing->begin(field->dateTime(), selected ? edit->selectionStart() : edit->cursorPosition(),
                        selected ? int(edit->selectedText().size()) : 0);
    }

    // False when the key was refused.
    bool type(QDateTimeEdit* field, QChar typed)
    {
        begin(field);
        switch (m_typing->type(typed)) {
        case DateTyping::Outcome::Taken:
            show();
            // A whole date typed to its end is the field's value at once; one that is no date
            // waits for the key or click that would take it, and is refused then.
            if (m_typing->complete()) {
                if (const std::optional<QDateTime> typed = m_typing->value(); typed && takes(field, *typed))
                    finish();
            }
            return true;
        case DateTyping::Outcome::Refused:
            warnNotTaken(field, m_typing->refusedText());
            return false;
        case DateTyping::Outcome::Nothing:
            return true;
        }
        return true;
    }

    void show()
    {
        QLineEdit* edit = editOf(m_field);
        if (!edit)
            return;
        // The field must not read a half-typed text as its value, nor correct it ("6" as "06").
        const QSignalBlocker quiet(edit);
        const QValidator* validator = edit->validator();
        edit->setValidator(nullptr);
        edit->setText(m_typing->text());
        edit->setValidator(validator);
        const int start = m_typing->sectionStart();
        if (m_typing->sectionSelected())
            edit->setSelection(start, m_typing->sectionLength());
        else
            edit->setCursorPosition(start + m_typing->sectionLength());
    }

    // What was typed becomes the field's value, or is refused with the field's warning and the
    // field shows its value again. True unless refused.
    bool finish()
    {
        if (!m_field || !m_typing) {
            drop();
            return true;
        }
        QDateTimeEdit* field = m_field;
        const std::optional<QDateTime> typed = m_typing->value();
        const QString text = m_typing->text();
        drop(); // the field shows its value again, changing nothing
        if (typed && takes(field, *typed)) {
            const int section = field->currentSectionIndex();
            setValue(field, *typed);
            field->setCurrentSectionIndex(section);
            return true;
        }
        warnNotTaken(field, text);
        return false;
    }

    void drop()
    {
        QDateTimeEdit* field = m_field;
        const int section = m_typing ? m_typing->section() : -1;
        m_typing.reset();
        m_field = nullptr;
        if (!field || section < 0)
            return;
        field->setDateTime(field->dateTime());
        // The arrows step the section the typing ended in, where the cursor stands.
        field->setCurrentSectionIndex(section);
    }

    static void moveFocus(QDateTimeEdit* field, bool backward)
    {
        QWidget* parent = field->parentWidget();
        if (!parent)
            return;
        // The parent moves the keyboard along the window's tab order from the field, as a Tab
        // it gets itself would.
        QKeyEvent tab(QEvent::KeyPress, backward ? Qt::Key_Backtab : Qt::Key_Tab,
                      backward ? Qt::ShiftModifier : Qt::NoModifier);
        QCoreApplication::sendEvent(parent, &tab);
    }

    QPointer<QDateTimeEdit> m_field;
    std::optional<DateTyping> m_typing;
};

// Installed with the application object, so that every date field of every window, made now or
// later, types the same way.
void installTyping()
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        qApp->installEventFilter(new Typing(qApp));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installTyping)
