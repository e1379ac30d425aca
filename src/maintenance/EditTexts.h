#pragma once

#include <QString>
#include <QtGlobal>

namespace Maintenance
{

// Texts of section "Dialogs" and "Buttons".
QString DialogText(const char* key);
QString ButtonText(const char* key);
// Texts of section "Other" (column captions, tyre kinds).
QString OtherText(const char* key);
// The refusal of a number beyond its column, naming the largest allowed value.
QString TooLargeText(qint64 maximum);

} // namespace Maintenance
