#pragma once

#include <QDateTime>
#include <QString>

class DocxDocument;

// The page header and footer of every Word export: the header holds the moment of the export
// (short date, long time), the footer the program's name and version, then its home page; Arial
// 8, bold, right-aligned (the address not bold). The cursor is left in the body.
void TypeExportHeaderAndFooter(DocxDocument& document, const QDateTime& createdOn, const QString& homePage);
