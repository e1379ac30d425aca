#pragma once

#include <QString>

// The documents shipped with the program, each written whole into `folder` (ending in "/") under
// the name the program opens it by. A failure throws FileError.
namespace Documents
{

void writeAccidentRecord(const QString& folder);
void writeFirstAid(const QString& folder);
void writeVehicleLoanForms(const QString& folder);
void writeLicenceGroups(const QString& folder);
// "Alkoholmetr-english.xlsx" and "Alkoholmetr-czech.xlsx".
void writeAlcoholmeters(const QString& folder);

} // namespace Documents
