/*
 * Builds the pieces that the print and the file exports share for a book page: the two-line
 * description of a filter's controls, the count of records among the rows, the title and heading,
 * the columns a file writes and the export file's name. DescribeFilter passes each condition, in
 * the dialog's order, to addCriterion, which takes its label from the "Dialogs" section.
 * ExportColumns keeps the user's shown columns and their order only on the documents' list page,
 * and gives every index from 0 to ColumnCount - 1 for every other page.
 */
#include "trips/BookExport.h"

#include "core/Clock.h"
#include "core/FilterPeriod.h"
#include "core/TextAid.h"
#include "trips/TripColumns.h"

namespace Trips
{

namespace
{

// Appends "<label> <text>; " for a condition that is set.
void addCriterion(QString& criteria, bool set, const char* labelKey, const QString& text)
{
    // An unset condition appends nothing, so criteria stays empty without conditions; every entry,
    // the last included, ends with its own "; ".
    if (set)
        criteria += Preloz(QStringLiteral("Dialogs"), QString::fromLatin1(labelKey)) + QLatin1Char(' ') +
                    text + QStringLiteral("; ");
}

// A text of blanks only counts as unset, so "   " in a place field adds no criterion.
bool notBlank(const QString& text)
{
    return !text.trimmed().isEmpty();
}

} // namespace

FilterDescription DescribeFilter(const FilterControls& controls)
{
    const BookFilter& c = controls.filter;
    FilterDescription d;
    d.period = FilterPeriodText(c.byDate, c.from, c.to);
    addCriterion(d.criteria, notBlank(c.odkud), "dlgRBEFrom", c.odkud);
    addCriterion(d.criteria, notBlank(c.pres), "dlgRBEOver", c.pres);
    addCriterion(d.criteria, notBlank(c.kam), "dlgRBETo", c.kam);
    addCriterion(d.criteria, notBlank(c.ucel), "dlgRBEPurpose", c.ucel);
    // Category 0 stands for all, so only a value of 1 or above adds a criterion, and it shows the
    // category's dialog text rather than the number.
    addCriterion(d.criteria, c.category > 0, "dlgRBETripCtg", controls.categoryText);
    addCriterion(d.criteria, notBlank(c.poznamka), "dlgRBENote", c.poznamka);
    // Driver and customer are tested with isEmpty and not trimmed, so a name that is only blanks
    // still counts as set.
    addCriterion(d.criteria, !controls.ridic.isEmpty(), "dlgRBEDriver", controls.ridic);
    addCriterion(d.criteria, !controls.zakaznik.isEmpty(), "dlgRBECustomer", controls.zakaznik);
    return d;
}

int BookExportPage::recordCount() const
{
    int count = 0;
    // Year and month rows of a tree are skipped; for example a year row, a month row and three
    // trips give 3.
    for (const TJizda& row : rows)
        count += row.isTrip() ? 1 : 0;
    return count;
}

QString BookTitle(const BookExportPage& page)
{
    const QString dialogs = QStringLiteral("Dialogs");
    if (page.allVehicles)
        return Preloz(dialogs, QStringLiteral("TripsAllVehicles"));
    return Preloz(dialogs, QStringLiteral("TripsFor")) + QLatin1Char(' ') + page.vehicle;
}

QString BookHeading(const BookExportPage& page)
{
    return page.pageFiltered ? BookTitle(page) + QStringLiteral(" / ") + Preloz("Other", "FilteredList")
                             : BookTitle(page);
}

bool WrittenAsShown(const BookExportPage& page)
{
    return page.kind == RecordKind::Document && page.page == BookPage::List;
}

QList<int> ExportColumns(const BookExportPage& page)
{
    if (WrittenAsShown(page))
        return page.shownColumns;
    QList<int> all;
    for (int column = 0; column < ColumnCount; ++column)
        all << column;
    return all;
}

ExportName BookExportName(const BookExportPage& page, const QString& extension, bool bracketsAsParentheses)
{
    ExportName name;
    const QString dialogs = QStringLiteral("Dialogs");
    if (page.allVehicles) {
        name.title = Preloz(dialogs, QStringLiteral("TripsAllVehicles"));
    } else {
        name.title = Preloz(dialogs, QStringLiteral("TripsFor"));
        name.vehicle = page.vehicle;
    }
    name.bracketsAsParentheses = bracketsAsParentheses;
    // The stamp is taken from Now() when the name is built, not when the file is written.
    name.stamp = Now();
    name.extension = extension;
    return name;
}

} // namespace Trips
