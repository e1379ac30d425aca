/*
 * Sets up FileFinderWindow for settings files: four columns with the size in bytes, one fixed
 * mask, and the base window's behaviour for everything else.
 */
#include "app/TfmHledatNastaveni.h"

namespace
{

FileFinderWindow::Setup settingsFinderSetup()
{
    using Column = FileFinderWindow::Column;
    return {QStringLiteral("lvSeznamNastaveni"),
            QStringLiteral("dlgSSF"),
            {{Column::Name, 120}, {Column::Date, 120}, {Column::SizeB, 70}, {Column::Path, 200}}};
}

} // namespace

TfmHledatNastaveni::TfmHledatNastaveni(QWidget* parent) : FileFinderWindow(settingsFinderSetup(), parent)
{
    setObjectName(QStringLiteral("fmHledatNastaveni"));
}

QStringList TfmHledatNastaveni::masks() const
{
    return {QStringLiteral("*vozlog*.ini")};
}
