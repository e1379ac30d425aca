#pragma once

#include <QMarginsF>
#include <QString>

#include "output/DocxWriter.h"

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

// The font of every document: Liberation Sans holds the Czech letters and the per mille sign.
inline const QString Font = QStringLiteral("Liberation Sans");

// A Word document with its title and page margins (millimetres), typing in the documents' font.
inline DocxDocument wordDocument(const QString& title, const QMarginsF& margins, double points)
{
    DocxDocument d;
    d.setTitle(title);
    d.setMargins(margins);
    d.setFont(Font);
    d.setSize(points);
    return d;
}

} // namespace Documents
