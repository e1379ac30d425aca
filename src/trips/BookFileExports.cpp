/*
 * Writes the CSV and HTML files of a book page and runs them as exports into a file written whole.
 * Both writers walk page.rows once and report each row to LongOperation::Part(), year and month
 * rows included, so the progress covers the whole list. The CSV skips the group rows, and the HTML
 * draws them as coloured rows across the table. Cell texts go through cellOf, which takes the
 * shown cell text on the documents' list page and BookFieldText on every other page. BookHtmlLook
 * is read once before the long work, so the HTML writer itself reads neither settings nor the
 * clock.
 */
#include "trips/BookFileExports.h"

#include <QFileInfo>
#include <QIODevice>
#include <QStringList>
#include <QUrl>

#include "core/Clock.h"
#include "core/DateFormat.h"
#include "core/LongOperation.h"
#include "core/MonthCaption.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "core/WebAddresses.h"
#include "core/WholeFileSave.h"
#include "gui/ExportWriting.h"
#include "gui/LongWork.h"
#include "gui/MessageBoxes.h"
#include "gui/Platform.h"
#include "gui/StoredColor.h"
#include "output/CsvWriter.h"
#include "output/ExportFiles.h"
#include "output/HtmlWriter.h"
#include "output/TextExport.h"
#include "refuelling/RefuellingTrips.h"
#include "trips/TripBookModels.h"

namespace Trips
{

namespace
{

// The documents' list page writes what its cells show; the other pages use the files' own field
// texts, such as dates without times.
QString cellOf(const BookExportPage& page, const TJizda& row, int column)
{
    return WrittenAsShown(page) ? CellText(row, column, page.kind) : BookFieldText(row, column, page.kind);
}

QStringList captionsOf(const BookExportPage& page, const QList<int>& columns)
{
    QStringList captions;
    for (int column : columns)
        captions << ColumnCaption(column, page.kind);
    return captions;
}

// An invalid time, such as a missing arrival, gives an empty cell rather than a formatted date.
QString dateOnly(const QDateTime& time)
{
    return time.isValid() ? DateFormat::FormatShortDate(time.date()) : QString();
}

void writeHeading(const BookExportPage& page, HtmlWriter& html)
{
    // An unfiltered page puts the double break right after the heading; a filtered one moves it
    // after the criteria line, so the table starts after the same gap.
    if (!page.pageFiltered) {
        html.line(0, {Markup("<h1>"), BookHeading(page), Markup("</h1><br /><br />")});
        return;
    }
    html.line(0, {Markup("<h1>"), BookHeading(page), Markup("</h1><br />")});
    html.line(0, {page.filter.period, Markup("<br />")});
    html.line(0, {page.filter.criteria, Markup("<br /><br />")});
}

Markup tableStart(const BookExportPage& page)
{
    // Trip tables take the full page width; document tables are fixed at 1500 pixels, the tree's
    // with column rules only and the list's with padded cells and no rules attribute.
    if (page.kind == RecordKind::Trip)
        return Markup(R"(<table width="100%" border="1" frames="void" rules="cols" )"
                      R"(style="border-collapse: collapse; border-color: gray">)");
    if (page.page == BookPage::Tree)
        return Markup(R"(<table width="1500" border="1" frames="void" rules="cols" )"
                      R"(style="border-collapse: collapse; border-color: gray">)");
    return Markup(R"(<table width="1500" border="1" cellpadding="3" cellspacing="0" )"
                  R"(style="border-collapse: collapse; border-color: gray">)");
}

void writeHeaderRow(const QStringList& captions, HtmlWriter& html)
{
    html.beginLine(2);
    html.add({Markup("<tr>")});
    for (const QString& caption : captions)
        html.add({Markup("<th>"), caption, Markup("</th>")});
    html.add({Markup("</tr>")});
    html.endLine();
}

// A year's or month's row across the whole table, in its colour.
void writeGroupRow(const TJizda& row, const BookHtmlLook& look, HtmlWriter& html)
{
    // A year row shows its number and a month row its caption, both in one cell spanning fourteen
    // columns.
    const bool year = row.kind == TJizda::Kind::Year;
    const QString text = year ? QString::number(row.Rok) : MonthCaption(row.Mesic);
    html.line(2, {Markup(R"(<tr style="background-color: )"), year ? look.yearColor : look.monthColor,
                  Markup(R"(; color: white"><td colspan="14">)"), text, Markup("</td></tr>")});
}

// The table's rows. Records are counted from 0 anew after each year or month row, and an odd
// count is shaded where shading applies.
void writeRows(const BookExportPage& page, const QList<int>& columns, const BookHtmlLook& look,
               HtmlWriter& html)
{
    // Documents are always shaded; trips are shaded only when the BarevneRadky setting read into
    // look is on.
    const bool shade = page.kind == RecordKind::Document || look.shadeTrips;
    int count = 0;
    qsizetype done = 0;
    for (const TJizda& row : page.rows) {
        // Progress counts group rows too, so it reaches the end together with the list; this call
        // is where a Cancel stops the writing.
        LongOperation::Part().atRow(done++, page.rows.size());
        if (!row.isTrip()) {
            writeGroupRow(row, look, html);
            // Resetting after a group row leaves the first record of each year or month unshaded:
            // records 0, 1 and 2 after a month row come out plain, shaded, plain.
            count = 0;
            continue;
        }
        html.beginLine(2);
        // The first cell is opened with the row, and "</td><td>" goes only between cells, so n
        // columns give exactly n cells.
        html.add({shade && count % 2 == 1 ? Markup(R"(<tr style="background-color: #f5f5f5"><td>)")
                                          : Markup("<tr><td>")});
        for (qsizetype i = 0; i < columns.size(); ++i) {
            if (i > 0)
                html.add({Markup("</td><td>")});
            const QString value = cellOf(page, row, columns.at(i));
            html.add({value});
        }
        html.add({Markup("</td></tr>")});
        html.endLine();
        ++count;
    }
}

} // namespace

// Reads the three settings and the clock once, so one export keeps one look and one footer time.
BookHtmlLook BookHtmlLook::current()
{
    BookHtmlLook look;
    look.shadeTrips = Settings::BarevneRadky.read();
    look.yearColor = ColorToHtml(Settings::KnihaJizdBarvaRoku.read());
    look.monthColor = ColorToHtml(Settings::KnihaJizdBarvaMesice.read());
    look.now = Now();
    return look;
}

QString BookFieldText(const TJizda& row, int column, RecordKind kind)
{
    // Year and month rows have no fields and give empty text for every column.
    if (!row.isTrip())
        return {};
    if (kind == RecordKind::Trip && column == ColDepDate)
        return dateOnly(row.Odjezd);
    if (kind == RecordKind::Trip && column == ColArrDate)
        return dateOnly(row.Prijezd);
    // A document's arrival-date column holds its evidence number, written by QString::number
    // without grouping, so 12345 stays "12345".
    if (kind == RecordKind::Document && column == ColArrDate)
        return QString::number(row.Doklad);
    return CellText(row, column, kind);
}

void WriteBookCsv(const BookExportPage& page, QIODevice& device)
{
    // On the documents' list page ";" goes only between fields; every other page ends each field,
    // the last one too, with ";".
    CsvWriter csv(device, WrittenAsShown(page) ? CsvWriter::LastSeparator::Omitted
                                               : CsvWriter::LastSeparator::Written);
    const QList<int> columns = ExportColumns(page);
    // The caption row is written before any progress is reported.
    csv.writeRow(captionsOf(page, columns));
    QStringList fields;
    qsizetype done = 0;
    for (const TJizda& row : page.rows) {
        LongOperation::Part().atRow(done++, page.rows.size());
        // Group rows advance the progress but give no CSV line.
        if (!row.isTrip())
            continue;
        fields.clear();
        for (int column : columns)
            fields << cellOf(page, row, column);
        csv.writeRow(fields);
    }
    csv.flush();
}

void WriteBookHtml(const BookExportPage& page, const BookHtmlLook& look, QIODevice& device)
{
    const QString title = BookTitle(page);
    const QList<int> columns = ExportColumns(page);
    HtmlWriter html(device);
    html.writeHead(title);
    writeHeading(page, html);
    html.line(1, {tableStart(page)});
    writeHeaderRow(captionsOf(page, columns), html);
    writeRows(page, columns, look, html);
    html.line(1, {Markup("</table><br /><br />")});
    // The item count is recordCount, so year and month rows are not counted.
    html.line(1, {Preloz(QStringLiteral("Other"), QStringLiteral("Items")), ": ", Markup("<strong>"),
                  QString::number(page.recordCount()), Markup("</strong>")});
    html.line(1, {Markup("<br /><br />")});
    html.line(0, {Markup(R"(<hr><font size="-1" face="Arial">)"), CreatedWithText(look.now),
                  Markup(" <strong>"), ProgramNameAndVersion(), Markup("</strong><br />")});
    // The trip book links the home page over plain http and shows the address; the documents
    // link it over https and show the site's host.
    const QString language = WebLanguage();
    if (page.kind == RecordKind::Trip) {
        const QString address = WebAddresses::PlainHomePage(language);
        html.writeClosing(Markup("</font>"), address, address);
    } else {
        html.writeClosing(Markup("</font>"), WebAddresses::HomePage(language),
                          QUrl(WebAddresses::Host).host());
    }
    html.flush();
}

QString ExportBookCsv(QWidget* owner, const BookExportPage& page)
{
    // The CSV name keeps the vehicle's brackets; on success "CSVCreatedSaved" is shown and the
    // folder is opened.
    return WriteExport(owner, BookExportName(page, QStringLiteral("csv"), false),
                       [&](QIODevice& device) { WriteBookCsv(page, device); },
                       {ExportOpens::Folder, LangKey{"Dialogs", "CSVCreatedSaved"},
                        LangKey{"Dialogs", "CantCreateCSVFile"}});
}

QString ExportBookHtml(QWidget* owner, const BookExportPage& page)
{
    // The look is taken before the long work, so the footer names the moment the command started
    // and the colours set then.
    const BookHtmlLook look = BookHtmlLook::current();
    return WriteExport(owner, BookExportName(page, QStringLiteral("htm"), false),
                       [&](QIODevice& device) { WriteBookHtml(page, look, device); },
                       {ExportOpens::File, std::nullopt, LangKey{"Dialogs", "CantCreateHTMFile"}});
}

} // namespace Trips
