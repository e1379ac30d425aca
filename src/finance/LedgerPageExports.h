#pragma once

#include <array>
#include <cstddef>
#include <functional>

#include <QString>

#include "finance/LedgerSnapshot.h"
#include "output/ExportFiles.h"

class QAction;
class QIODevice;
class QMenu;
class QWidget;

namespace Finance
{

class LedgerListPage;
class LedgerTreePage;

// The items of a ledger window's export menu, in the menu's order.
enum class LedgerExport { Excel, Word, Csv, Html, Pdf };

// The print, the PDF and the Excel, Word, CSV and HTML files of a ledger window's active page.
// Each takes a snapshot of the page first and runs as long work; on the tree page the work reads
// the rows of the categories the tree has not read, and afterwards, however the work ended, the
// tree shows them all expanded. A failure shows the operation's message.
class LedgerPageExports
{
public:
    // `treeActive` tells whether the tree page is on top.
    LedgerPageExports(QWidget* owner, const LedgerKind& kind, const LedgerListPage& list,
                      LedgerTreePage& tree, std::function<bool()> treeActive);

    // The export menu on the owner, each item running its export.
    QMenu* addMenu();
    QAction* item(LedgerExport item) const { return m_items.at(std::size_t(item)); }
    // Asked at every opening of the menu: a program associated meanwhile enables its item.
    void updateMenu();

    // A preview to print from, or the PDF file opened; nothing on an empty page.
    void print();
    void pdf();
    void word();
    void excel();
    void csv();
    void html();

private:
    // What a print or an export takes of the active page before its work: the list's rows in the
    // list's order, or the tree's categories with the rows of those it has read; the work reads
    // the others' rows.
    struct PageCopy {
        LedgerSnapshot snapshot;
        UnreadTreeRows unread;
    };
    PageCopy copyPage() const;
    // On the work's thread: the rows of the tree's categories not read yet, read into the copy
    // (nothing for the list). Throws DatabaseError, and Cancelled once they are read when stopped.
    static void readRestOfTree(PageCopy& page);
    // Afterwards, however the work ended: the tree shows every category expanded once the work has
    // read their rows.
    void showTreeRead(const PageCopy& page);
    // Runs `work` on the whole page as long work, its progress first showing `text`. False when
    // stopped; throws what the work threw.
    bool runOnPage(const QString& text, PageCopy& page,
                   const std::function<void(const LedgerSnapshot&)>& work);
    void runReport(bool pdf);
    // The active page holds rows or categories (for the file exports of incomes, either page).
    bool activePageHasContent() const;
    bool fileExportAllowed() const;
    // A file export of the active page: the file, named from the page, is begun in the export
    // folder and filled by `write` as long work; stopped, it is removed.
    using PageName = std::function<ExportName(const LedgerSnapshot&)>;
    using PageWriter = std::function<void(const LedgerSnapshot&, QIODevice&)>;
    void exportPage(const ExportOutcome& outcome, const PageName& name, const PageWriter& write);

    QWidget* m_owner;
    const LedgerKind& m_kind;
    const LedgerListPage& m_list;
    LedgerTreePage& m_tree;
    std::function<bool()> m_treeActive;
    QMenu* m_menu = nullptr;
    std::array<QAction*, 5> m_items{};
};

} // namespace Finance
