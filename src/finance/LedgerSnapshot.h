#pragma once

#include <functional>
#include <utility>

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include "finance/LedgerKind.h"
#include "finance/LedgerTree.h"
#include "finance/Money.h"
#include "output/ExportFiles.h"

// What a ledger window shows on its active page, taken once when a print or an export starts.
// Every print and export of the ledgers is made from a snapshot alone, so a file can be checked
// from a snapshot built by hand, without a window.
namespace Finance
{

enum class LedgerPage { List, Tree };

// A row of the list page, or an entry of a category on the tree page.
struct SnapshotRow {
    // Invalid for a row without a date: the tree's exports leave such an entry out, its print
    // shows an empty line.
    QDate date;
    QString dateText; // the date as the page shows it (the short date), empty without one
    QString description;
    Cents amount = 0;
    QString amountText; // the amount as the page shows it (FormatAmount), without currency
    QString category;   // empty for a row without a category
};

// A row of the tree page as the snapshot keeps it, in the tree's own date and amount texts.
SnapshotRow SnapshotEntry(const LedgerRow& row, const QString& category, const QLocale& locale = QLocale());

// A category of the tree page with its rows, as the whole tree expanded shows them.
struct SnapshotCategory {
    QString name;
    Cents sum = 0;
    qint64 count = 0;
    QList<SnapshotRow> entries; // in the tree's order; none for a category without rows
};

// The filter dialog's fields, as the prints and exports of a filtered list describe them.
struct SnapshotFilter {
    bool byDate = false; // cbDatum
    QDate from;          // dtpDatumOd
    QDate to;            // dtpDatumDo
    QString text;        // the text field as typed, untrimmed
    QString comparison;  // the comparison combo's text
    QString amount;      // the amount field as typed, untrimmed
    QString category;    // the category the filter was applied with ("All_Vse" for all)
};

struct LedgerSnapshot {
    const LedgerKind* kind = &ExpenditureKind();
    LedgerPage page = LedgerPage::List;
    // Filtrovano: the list page shows the filter's result. Only the list page is ever filtered.
    bool filtered = false;
    SnapshotFilter filter;
    // The active page's selectors as they read.
    QString yearText;
    QString monthText;
    QString categoryText;
    // The list page's column captions (three, or four with the category column); the rows'
    // fields follow them.
    QStringList columns;
    QList<SnapshotRow> rows; // the list page's rows in the list's order
    QList<SnapshotCategory> tree;
    QString totalText; // the active page's total label: the sum and the currency
    QString vehicle;   // the main window's vehicle text, brackets and all
    QString currency;  // CurrencySymbol
    QDateTime now;
    // [obecne] BarevneRadky: alternate rows shaded.
    bool shadeRows = false;
    // [sloupce] ZobrazitKategorii: the HTML list has a category cell.
    bool categoryCell = false;

    bool isList() const { return page == LedgerPage::List; }
    bool isFilteredList() const { return isList() && filtered; }
    // The tree's nodes: its categories and all their entries.
    qsizetype treeNodeCount() const;
};

// "ExpendituresFor V" ("IncomesFor V"): the HTML title.
QString LedgerTitle(const LedgerSnapshot& snapshot);
// The title, followed by " / FilteredList" on a filtered list: the heading of the report and
// of the HTML page.
QString LedgerHeading(const LedgerSnapshot& snapshot);

// The lines that describe a filtered list:
// "Period: <from> - <to>" ("Period: Undefined" without the date range);
QString FilterPeriodText(const SnapshotFilter& filter);
// "Text: <text>; " when the text, trimmed, is not empty, then "Price <op> <amount>; " when the
// amount, trimmed, is not empty; empty with neither.
QString FilterCriteriaText(const SnapshotFilter& filter);

// "dlgExpExpCtg: <category>": the filter's category as a filtered list describes it.
QString FilterCategoryText(const LedgerSnapshot& snapshot);

// "<name> / <sum> <currency>": a tree category's heading in the Excel and Word files.
QString TreeCategoryHeading(const SnapshotCategory& category, const QString& currency);

// "ExportingData(<percent>%)", at most 100 %: the progress text while a file export fills.
QString ExportProgressText(qint64 percent);

// Told before each row or node of the Excel and Word files: the progress text, and the share done
// (0 to 1) that it names.
using ExportProgress = std::function<void(const QString& text, double share)>;
// Tells `progress`, when there is one, ExportProgressText(percent) and its share.
void TellExportProgress(const ExportProgress& progress, qint64 percent);

// The categories of the tree page whose rows the tree has not read yet, and what a print or an
// export reads for them on its own connection: the window shows them afterwards.
struct UnreadTreeRows {
    int vehicleId = 0;
    LedgerPeriod period; // the tree page's period
    int sortColumn = -1; // the tree's sort, which the rows take
    bool sortReverse = false;
    QList<std::pair<qsizetype, int>> categories; // each one's place in the snapshot's tree, its id
    bool read = false;
    QHash<int, QList<LedgerRow>> rows; // what was read, by category id, in the tree's sort
};
// Reads the rows of those categories (one read, none without any); throws DatabaseError.
void ReadTreeRows(Database& db, const LedgerKind& kind, UnreadTreeRows& unread);
// Gives each of those categories of the snapshot the rows read for it.
void FillTreeEntries(LedgerSnapshot& snapshot, const UnreadTreeRows& unread);

// The labels of the selectors, as the prints and exports of an unfiltered page show them:
// "Year", "Month" and the ledger's category caption, each with its first letter in upper case.
QString YearLabel();
QString MonthLabel();
QString CategoryLabel(const LedgerKind& kind);

// The amount column's caption: "ColAmount (<currency>)".
QString AmountCaption(const QString& currency);

// The export file's name: "ExpendituresFor V (dd-MM-yyyy hh-mm-ss).<extension>", the vehicle's
// brackets as parentheses when asked (PDF).
ExportName LedgerExportName(const LedgerSnapshot& snapshot, const QString& extension,
                            bool bracketsAsParentheses = false);

} // namespace Finance
