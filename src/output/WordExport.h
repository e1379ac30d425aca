#pragma once

#include <QDateTime>
#include <QString>

class DocxDocument;

// How every Word export starts its document: the title of its properties is the document's
// heading; the page header holds the moment of the export (short date, long time), the footer the
// program's name and version, then its home page; Arial 8, bold, right-aligned (the address not
// bold). The cursor is left in the body.
void BeginWordExport(DocxDocument& document, const QString& heading, const QDateTime& createdOn,
                     const QString& homePage);
