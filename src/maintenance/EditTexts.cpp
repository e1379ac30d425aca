/*
 * Looks up the texts of the maintenance dialogs by section and key, and builds the message for a
 * number that is too large, with the maximum formatted for the current locale.
 */
#include "maintenance/EditTexts.h"

#include <QLocale>

#include "core/TextAid.h"

namespace Maintenance
{

QString DialogText(const char* key)
{
    return Preloz(QStringLiteral("Dialogs"), QString::fromLatin1(key));
}

QString ButtonText(const char* key)
{
    return Preloz(QStringLiteral("Buttons"), QString::fromLatin1(key));
}

QString OtherText(const char* key)
{
    return Preloz(QStringLiteral("Other"), QString::fromLatin1(key));
}

QString TooLargeText(qint64 maximum)
{
    // The maximum goes through QLocale so that it shows the user's digit grouping.
    return FillPlaceholders(DialogText("dlgMntValueTooLarge"), {QLocale().toString(maximum)});
}

} // namespace Maintenance
