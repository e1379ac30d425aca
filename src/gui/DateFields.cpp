#include "gui/DateFields.h"

#include <QDateEdit>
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
