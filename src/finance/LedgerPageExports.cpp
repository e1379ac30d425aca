/*
 * Builds a ledger window's export menu and runs its print, PDF, Excel, Word, CSV and HTML exports
 * from the page that is on top. Each export first checks that the page has content, then takes a
 * PageCopy through copyPage while still on the GUI thread. The remaining work runs as long work.
 * In that work, readRestOfTree completes the tree's unread categories before the writer or the
 * report layout uses the snapshot. A scope guard then calls showTreeRead, so that however the work
 * ended, the tree expands the categories that were read.
 */
#include "finance/LedgerPageExports.h"

#include <utility>

#include <QIODevice>
#include <QMenu>
#include <QScopeGuard>
#include <QWidget>

#include "core/Clock.h"
#include "core/LongOperation.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "finance/LedgerExcelExport.h"
#include "finance/LedgerFileExports.h"
#include "finance/LedgerListModel.h"
#include "finance/LedgerListPage.h"
#include "finance/LedgerReport.h"
#include "finance/LedgerState.h"
#include "finance/LedgerTreeModel.h"
#include "finance/LedgerTreePage.h"
#include "finance/LedgerWordExport.h"
#include "gui/Acting.h"
#include "gui/DesktopPrograms.h"
#include "gui/ExportWriting.h"
#include "gui/FileOpening.h"
#include "gui/IconTable.h"
#include "gui/LongWork.h"
#include "gui/MainWindowApi.h"
#include "gui/ReportPrinting.h"
#include "gui/ReportTemplateSlot.h"
#include "output/ReportRenderer.h"
#include "output/XlsxWriter.h"
#include "store/Database.h"

namespace Finance
{

namespace
{

// The share of a PDF's progress that its layout takes; the painting of its pages takes the rest.
constexpr double kPdfLayoutShare = 0.9;

// The same for the Excel and Word files, which name their progress in its text.
ExportProgress textProgress()
{
    // Each call moves the current long operation's progress to `share` and shows `text` as its
    // caption.
    return [](const QString& text, double share) { LongOperation::Part().at(share, text); };
}

} // namespace

// The kind, the list page and the tree page are held by reference, so they must outlive this
// object.
LedgerPageExports::LedgerPageExports(QWidget* owner, const LedgerKind& kind, const LedgerListPage& list,
                                     LedgerTreePage& tree, std::function<bool()> treeActive)
    : m_owner(owner), m_kind(kind), m_list(list), m_tree(tree), m_treeActive(std::move(treeActive))
{
}

QMenu* LedgerPageExports::addMenu()
{
    // Parenting the menu to the owner lets Qt delete it, and with it the actions, when the owner
    // goes.
    m_menu = new QMenu(m_owner);
    m_menu->setObjectName(QStringLiteral("PopupMenu1"));
    // In the order of LedgerExport.
    const struct {
        const char* name;
        const char* caption;
        int image;
        void (LedgerPageExports::*click)();
    } items[] = {{"Excel1", "Excel", 25, &LedgerPageExports::excel},
                 {"Word1", "Word", 27, &LedgerPageExports::word},
                 {"CSV1", "CSV", 26, &LedgerPageExports::csv},
                 {"HTML1", "HTML", 29, &LedgerPageExports::html},
                 {"PDF1", "PDF", 56, &LedgerPageExports::pdf}};
    // The loop is bounded by m_items (five slots) and walks the five entries above, so `i` is also
    // the LedgerExport value that item() looks up.
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        QAction* action = m_menu->addAction(AppIcon(items[i].image), QLatin1String(items[i].caption));
        action->setObjectName(QLatin1String(items[i].name));
        // The menu is the connection's context, so the connection ends when the menu is destroyed.
        // The lambda calls the member pointer captured for this item.
        QObject::connect(action, &QAction::triggered, m_menu,
                         [this, click = items[i].click] { (this->*click)(); });
        m_items[i] = action;
    }
    // The callback re-evaluates which items are enabled whenever FollowDesktopPrograms reports on
    // these two program ids.
    FollowDesktopPrograms(m_menu, {QStringLiteral("Excel.Application"), QStringLiteral("Word.Application")},
                          [this] { updateMenu(); });
    return m_menu;
}

void LedgerPageExports::updateMenu()
{
    // Excel and Word are enabled only while a classes-root key exists for their program id. The
    // three file exports below are always enabled.
    item(LedgerExport::Excel)->setEnabled(ClassesRootKeyExists(QStringLiteral("Excel.Application")));
    item(LedgerExport::Word)->setEnabled(ClassesRootKeyExists(QStringLiteral("Word.Application")));
    for (LedgerExport always : {LedgerExport::Csv, LedgerExport::Html, LedgerExport::Pdf})
        item(always)->setEnabled(true);
}

LedgerPageExports::PageCopy LedgerPageExports::copyPage() const
{
    PageCopy copy;
    LedgerSnapshot& s = copy.snapshot;
    s.kind = &m_kind;
    // The page on top is fixed here, so switching pages while the export runs does not change what
    // is exported.
    s.page = m_treeActive() ? LedgerPage::Tree : LedgerPage::List;
    (s.isList() ? m_list.selectors() : m_tree.selectors()).describe(s);
    const MainWindowApi* main = mainWindow();
    // Without a main window the vehicle text stays empty.
    s.vehicle = main ? main->currentVehicleText() : QString();
    s.currency = Settings::CurrencySymbol(settings());
    s.now = Now();
    s.shadeRows = Settings::BarevneRadky.read();
    s.categoryCell = ZobrazitKategorii.read();
    // For the tree, describe fills the categories and records in `unread` which categories still
    // need their rows. The filter fields below apply only to the list.
    if (!s.isList()) {
        copy.unread = m_tree.describe(s.tree);
        return copy;
    }
    const LedgerState& state = State(m_kind.ledger);
    s.filtered = state.filtered;
    if (s.filtered) {
        // The filter as the dialog held it when it was applied.
        const LedgerFilter& f = state.filter;
        // A category counts as part of the filter only when one was chosen; otherwise the
        // translated "all" text is printed in its place.
        s.filter = {f.useDates,
                    f.from,
                    f.to,
                    f.note,
                    f.comparison,
                    f.amount,
                    f.category.chosen() ? f.category.name : Preloz("Other", "All_Vse")};
    }
    m_list.describe(s);
    return copy;
}

bool LedgerPageExports::activePageHasContent() const
{
    // The active page is judged only by whether its model has any top-level rows; for the tree
    // these are its categories.
    return m_treeActive() ? m_tree.model().rowCount() > 0 : m_list.model().rowCount() > 0;
}

bool LedgerPageExports::fileExportAllowed() const
{
    // Kinds with this flag may export from an empty active page as long as the other page has
    // rows.
    if (m_kind.exportsWhenEitherPageHasContent)
        return m_list.model().rowCount() > 0 || m_tree.model().rowCount() > 0;
    return activePageHasContent();
}

void LedgerPageExports::readRestOfTree(PageCopy& page)
{
    if (page.snapshot.isList())
        return;
    // First the missing rows are read from the main database into `unread`, then they are merged
    // into the snapshot's categories.
    ReadTreeRows(Database::main(), *page.snapshot.kind, page.unread);
    FillTreeEntries(page.snapshot, page.unread);
    // This step comes after both reads, so a stop noticed here leaves the copy complete and
    // `unread.read` set for showTreeRead.
    LongOperation::step();
}

void LedgerPageExports::showTreeRead(const PageCopy& page)
{
    // Nothing is expanded for the list, or when the read never finished.
    if (!page.snapshot.isList() && page.unread.read)
        m_tree.expandTree(page.unread);
}

bool LedgerPageExports::runOnPage(const QString& text, PageCopy& page,
                                  const std::function<void(const LedgerSnapshot&)>& work)
{
    // The guard also fires when the long work throws or is stopped, so the tree reflects whatever
    // was read.
    const auto shown = qScopeGuard([&] { showTreeRead(page); });
    // The tree is completed inside the long work, so its database reads are covered by the same
    // progress and stop as `work`.
    return LongWork::run(m_owner, text, [&] {
        readRestOfTree(page);
        work(page.snapshot);
    });
}

void LedgerPageExports::print()
{
    runReport(false);
}

void LedgerPageExports::pdf()
{
    runReport(true);
}

void LedgerPageExports::runReport(bool pdf)
{
    // An empty page shows nothing and writes nothing.
    if (!activePageHasContent())
        return;
    QString path;
    bool written = false;
    // The message key depends on whether this is a PDF or a print. When Acting::Run reports a
    // failure, nothing is opened afterwards.
    if (!Acting::Run(pdf ? QStringLiteral("CantExportPDF") : QStringLiteral("CantPrintRecords"), [&] {
            // The template is chosen before the page is copied, so the copy reflects the page as
            // it is once the choice is made.
            const ReportDefinition& definition = LedgerTemplateSlot(m_kind).choose(m_owner);
            PageCopy page = copyPage();
            ReportDocument document;
            const bool done = runOnPage(
                Preloz("Dialogs", pdf ? "ExportingData" : "Printing"), page, [&](const LedgerSnapshot& s) {
                    // A print gives the whole progress to layout. A PDF gives layout 0.9 of it and
                    // leaves 0.1 for writePdf to paint the pages.
                    document = LayoutLedgerReport(definition, s,
                                                  LongOperation::rowSteps(0, pdf ? kPdfLayoutShare : 1));
                    if (!pdf)
                        return;
                    // The PDF's name comes from the snapshot, so it reflects the page's selectors
                    // or filter as they were when copied.
                    path = ExportFilePath(LedgerExportName(s, QStringLiteral("pdf"), true));
                    ReportRenderer::writePdf(document, path, LedgerHeading(s));
                });
            // A stopped run shows no preview and opens no file.
            if (!done)
                return;
            if (!pdf) {
                // The preview opens after the long work has finished, on the owner.
                ReportRenderer::preview(document, m_owner);
                return;
            }
            // This is set only after the PDF was written without a stop or an exception, so it
            // alone decides whether the file is opened.
            written = true;
        }))
        return;
    // A stop or the preview opens no file.
    if (written)
        OpenExportedFile(path);
}

void LedgerPageExports::exportPage(const ExportOutcome& outcome, const PageName& name,
                                   const PageWriter& write)
{
    // The copy and its file name are taken before WriteExport starts, so the name reflects the
    // page's state at that moment.
    PageCopy page = copyPage();
    const auto shown = qScopeGuard([&] { showTreeRead(page); });
    WriteExport(
        m_owner, name(page.snapshot),
        [&](QIODevice& device) {
            // Reading the rest of the tree inside the device callback makes it part of the
            // export's long work, before `write` fills the file.
            readRestOfTree(page);
            write(page.snapshot, device);
        },
        outcome, QString(), LongWork::Attach::Database);
}

void LedgerPageExports::word()
{
    // Kinds with wordNeedsListRows need list rows for Word whichever page is on top; other kinds
    // need content on the active page.
    if (m_kind.wordNeedsListRows ? m_list.model().rowCount() == 0 : !activePageHasContent())
        return;
    exportPage(LedgerWordOutcome(), LedgerWordName, [](const LedgerSnapshot& s, QIODevice& device) {
        LedgerDocument(s, textProgress()).write(device);
    });
}

void LedgerPageExports::excel()
{
    if (!fileExportAllowed())
        return;
    exportPage(LedgerExcelOutcome(), LedgerExcelName, [](const LedgerSnapshot& s, QIODevice& device) {
        LedgerWorkbook(s, textProgress())->write(device);
    });
}

void LedgerPageExports::csv()
{
    if (!fileExportAllowed())
        return;
    // A successful CSV reports that it was saved and opens its folder.
    exportPage(
        {ExportOpens::Folder, LangKey{"Dialogs", "CSVCreatedSaved"}, LangKey{"Dialogs", "CantCreateCSVFile"}},
        [](const LedgerSnapshot& s) { return LedgerExportName(s, QStringLiteral("csv")); },
        [](const LedgerSnapshot& s, QIODevice& device) {
            WriteLedgerCsv(s, device, LongOperation::rowSteps());
        });
}

void LedgerPageExports::html()
{
    if (!fileExportAllowed())
        return;
    // Unlike the CSV, the HTML outcome carries no success message and opens the file itself;
    // failure still has its own message.
    exportPage(
        {ExportOpens::File, std::nullopt, LangKey{"Dialogs", "CantCreateHTMFile"}},
        [](const LedgerSnapshot& s) { return LedgerExportName(s, QStringLiteral("htm")); },
        [](const LedgerSnapshot& s, QIODevice& device) {
            WriteLedgerHtml(s, device, LongOperation::rowSteps());
        });
}

} // namespace Finance
