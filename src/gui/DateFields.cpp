#include "gui/DateFields.h"

#include <QDateEdit>
#include <QSignalBlocker>
#include <QTimeEdit>

#include "core/DateFormat.h"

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
