/*
 * Builds a ledger's Word document from a LedgerSnapshot. LedgerDocument starts the export with the
 * header and footer, types the heading lines, then the list rows or the tree nodes, and then the
 * bold total. Each body line goes through setLine, so font, size and color are set again every
 * time, and bold is switched on and off around headings and amounts. TellExportProgress is given a
 * percentage per list row and per tree node.
 */
#include "finance/LedgerWordExport.h"

#include "core/TextAid.h"
#include "core/WebAddresses.h"
#include "output/WordExport.h"

namespace Finance
{

namespace
{

constexpr int kTextBlack = 0;
constexpr int kTextGrey = 8421504; // #808080

// Every body line sets its font first.
void setLine(DocxDocument& document, int color)
{
    document.setFont(QStringLiteral("Arial"));
    document.setSize(10);
    document.setColor(color);
}

void typeLine(DocxDocument& document, int color, bool bold, const QString& text)
{
    setLine(document, color);
    document.setBold(bold);
    document.typeText(text);
    document.typeParagraph();
}

void typeHeading(DocxDocument& d, const LedgerSnapshot& s)
{
    // A filtered list is headed by its filter's period, criteria and category. Any other page is
    // headed by the year, month and category its selectors show.
    if (s.isFilteredList()) {
        typeLine(d, kTextBlack, true, LedgerHeading(s));
        typeLine(d, kTextBlack, false, FilterPeriodText(s.filter));
        typeLine(d, kTextGrey, false, FilterCriteriaText(s.filter));
        typeLine(d, kTextGrey, false, FilterCategoryText(s));
    } else {
        typeLine(d, kTextBlack, true, LedgerTitle(s));
        typeLine(d, kTextBlack, false, YearLabel() + QStringLiteral(": ") + s.yearText);
        typeLine(d, kTextBlack, false, MonthLabel() + QStringLiteral(": ") + s.monthText);
        typeLine(d, kTextGrey, false,
                 Preloz(s.kind->categoryCaptionKey) + QStringLiteral(": ") + s.categoryText);
    }
    // An empty paragraph separates the heading lines from the rows.
    d.typeParagraph();
}

// "date  description  " then the amount and currency in bold; the paragraph stays open.
void typeRow(DocxDocument& d, const SnapshotRow& row, const QString& currency)
{
    setLine(d, kTextBlack);
    d.typeText(row.dateText + QStringLiteral("  ") + row.description + QStringLiteral("  "));
    d.setBold(true);
    d.typeText(row.amountText + QLatin1Char(' ') + currency);
    // Bold is switched off after the amount, so text typed after it on the same line, such as the
    // category in parentheses, is plain.
    d.setBold(false);
}

void typeListRows(DocxDocument& d, const LedgerSnapshot& s, const WordProgress& progress)
{
    const qint64 count = s.rows.size();
    for (qint64 i = 0; i < count; ++i) {
        const SnapshotRow& row = s.rows.at(i);
        // The share counts the row being typed: row 3 of 8 gives 4 * 100 / 8 = 50 %, and the last
        // row gives 100 %. count is at least 1 inside the loop.
        TellExportProgress(progress, (i + 1) * 100 / count);
        // A row without a date becomes an empty paragraph.
        if (row.dateText.isEmpty()) {
            d.typeParagraph();
            continue;
        }
        typeRow(d, row, s.currency);
        if (s.categoryCell)
            d.typeText(QStringLiteral("  (") + row.category + QLatin1Char(')'));
        d.typeParagraph();
    }
}

void typeTreeRows(DocxDocument& d, const LedgerSnapshot& s, const WordProgress& progress)
{
    const qint64 nodes = s.treeNodeCount();
    // The notice counts the nodes as the tree walks them: a category with rows is shown with its
    // first row, and a node without a date (a category without rows, a row without one) takes
    // no step, so the count can pass 100 % and stays there.
    qint64 k = 1;
    const auto typeEntry = [&](const SnapshotRow& row) {
        if (row.date.isValid()) {
            typeRow(d, row, s.currency);
            d.typeParagraph();
            ++k;
        }
    };
    for (const SnapshotCategory& c : s.tree) {
        // The notice is given even for a category that is then skipped; a skipped category has no
        // heading and does not advance k.
        TellExportProgress(progress, k * 100 / nodes);
        if (c.entries.isEmpty())
            continue;
        // An empty paragraph comes before each category heading.
        d.typeParagraph();
        setLine(d, kTextBlack);
        d.setBold(true);
        d.typeText(TreeCategoryHeading(c, s.currency));
        d.setBold(false);
        d.typeParagraph();
        ++k;
        // The first row follows its heading with no notice of its own, because the heading's step
        // already advanced k.
        typeEntry(c.entries.first());
        for (qsizetype e = 1; e < c.entries.size(); ++e) {
            TellExportProgress(progress, k * 100 / nodes);
            typeEntry(c.entries.at(e));
        }
    }
}

} // namespace

DocxDocument LedgerDocument(const LedgerSnapshot& snapshot, const WordProgress& progress)
{
    DocxDocument document;
    const QString& language = WebLanguage();
    // The footer link is HomePage or PlainHomePage, depending on the ledger kind's
    // wordFooterSecure.
    BeginWordExport(document, LedgerHeading(snapshot), snapshot.now,
                    snapshot.kind->wordFooterSecure ? WebAddresses::HomePage(language)
                                                    : WebAddresses::PlainHomePage(language));
    typeHeading(document, snapshot);
    if (snapshot.isList())
        typeListRows(document, snapshot, progress);
    else
        typeTreeRows(document, snapshot, progress);
    // The total follows an empty paragraph, and its paragraph is left open at the end of the
    // document.
    document.typeParagraph();
    setLine(document, kTextBlack);
    document.setBold(true);
    document.typeText(Preloz("Other", "Total") + QStringLiteral(": ") + snapshot.totalText);
    document.setBold(false);
    return document;
}

ExportName LedgerWordName(const LedgerSnapshot& snapshot)
{
    return LedgerExportName(snapshot, QStringLiteral("docx"));
}

ExportOutcome LedgerWordOutcome()
{
    // A written file is opened; no other action is set, and a failure reports the Dialogs key
    // CantCreateDOCFile.
    return {ExportOpens::File, std::nullopt, LangKey{"Dialogs", "CantCreateDOCFile"}};
}

} // namespace Finance
