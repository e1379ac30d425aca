// Every window and dialog of the ledgers shows its texts whole, in English and in Czech, as it
// opens and at its minimum size: opened the way the program opens them, over a database whose
// rows carry the widest values a user meets (long Czech category names, amounts in millions,
// dates at the end of the year), so that lists and combo boxes hold those values.

#include <functional>
#include <memory>

#include <QFontMetrics>
#include <QLocale>
#include <QStyle>
#include <QTreeView>
#include <QtTest>

#include "FinanceFixtures.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "WindowFit.h"
#include "WindowTestWorld.h"
#include "core/Commands.h"
#include "finance/ExpenditureChoice.h"
#include "finance/FinanceCommands.h"
#include "finance/LedgerTreeModel.h"
#include "finance/TfmImportPrijmu.h"
#include "finance/TfmImportVydaju.h"
#include "finance/TfmKategorie.h"
#include "finance/TfmNaEuro.h"
#include "finance/TfmPrijmy.h"
#include "finance/TfmPrijmyEdit.h"
#include "finance/TfmVydaje.h"
#include "finance/TfmVydajeEdit.h"
#include "gui/ListLook.h"
#include "gui/ProgramWindow.h"
#include "store/Connection.h"

using namespace Finance;

namespace
{

// What the fixture wrote: a row of each ledger to edit, one of them in a series.
struct FitRows {
    // Id of an expenditure written in series 7, so its editor opens on an entry of a series.
    int expenditure = 0;
    int income = 0;
};

// A function-local static, so initTestCase can fill it once and the capture-less case lambdas can
// read it later.
FitRows& fitRows()
{
    static FitRows rows;
    return rows;
}

// What is checked of a ledger window: its list page, its tree page with every category
// expanded (so that the rows below them are there), or its filter dialog.
enum class LedgerPart { List, Tree, Filter };

// A ledger window shown by its command (show), checked as `part` says while it is open.
void checkLedger(ScriptedDialogs& dialogs, const WindowCheck& check, void (*show)(), LedgerPart part)
{
    // The answer is armed before show(), so it runs on the ledger window that show() opens; it
    // checks the window, or for Filter the filter dialog, and then rejects it.
    dialogs.answer([&dialogs, check, part](QDialog* dialog) {
        auto* window = qobject_cast<TfmVydaje*>(dialog);
        if (part == LedgerPart::Filter) {
            // For Filter the check is armed for the next dialog shown, the one btFiltrClick opens,
            // and the ledger window itself goes unchecked.
            CheckWhenShown(dialogs, check);
            window->btFiltrClick();
            // Both return paths cast to int so the lambda has a single return type.
            return int(QDialog::Rejected);
        }
        if (part == LedgerPart::Tree) {
            // The tree page is brought up and every category expanded before the check, so the
            // rows below the categories are there to be measured.
            window->PageControl1->setCurrentWidget(window->TabSheet2);
            window->pmRozbalitVseClick();
        }
        check(window);
        return int(QDialog::Rejected);
    });
    show();
}

// Built once on first use; each case pairs a name with a function that arms a check and then opens
// its window the way the program does, so the check runs as the window shows.
const QList<FitWindow>& windowCases()
{
    static const QList<FitWindow> cases{
        {"expenditures",
         [](ScriptedDialogs& dialogs, const WindowCheck& check) {
             checkLedger(dialogs, check, ShowExpenditures, LedgerPart::List);
         }},
        {"expenditures tree",
         [](ScriptedDialogs& dialogs, const WindowCheck& check) {
             checkLedger(dialogs, check, ShowExpenditures, LedgerPart::Tree);
         }},
        {"expenditures choose mode",
         [](ScriptedDialogs& dialogs, const WindowCheck& check) {
             // Cases with no ledger part arm the check through CheckWhenShown and then call the
             // function that shows the window.
             CheckWhenShown(dialogs, check);
             ChooseExpenditures(false);
         }},
        {"incomes",
         [](ScriptedDialogs& dialogs, const WindowCheck& check) {
             checkLedger(dialogs, check, ShowIncomes, LedgerPart::List);
         }},
        {"incomes tree",
         [](ScriptedDialogs& dialogs, const WindowCheck& check) {
             checkLedger(dialogs, check, ShowIncomes, LedgerPart::Tree);
         }},
        {"expenditure filter",
         [](ScriptedDialogs& dialogs, const WindowCheck& check) {
             checkLedger(dialogs, check, ShowExpenditures, LedgerPart::Filter);
         }},
        {"income filter",
         [](ScriptedDialogs& dialogs, const WindowCheck& check) {
             checkLedger(dialogs, check, ShowIncomes, LedgerPart::Filter);
         }},
        {"new expenditure",
         [](ScriptedDialogs& dialogs, const WindowCheck& check) {
             CheckWhenShown(dialogs, check);
             NewExpenditure({});
         }},
        {"expenditure of a series",
         [](ScriptedDialogs& dialogs, const WindowCheck& check) {
             CheckWhenShown(dialogs, check);
             // The ids written in initTestCase make these editors open on rows with the widest
             // values.
             EditLedgerEntry(Finance::ExpenditureKind(), fitRows().expenditure);
         }},
        {"income",
         [](ScriptedDialogs& dialogs, const WindowCheck& check) {
             CheckWhenShown(dialogs, check);
             EditLedgerEntry(Finance::IncomeKind(), fitRows().income);
         }},
        {"series question",
         [](ScriptedDialogs& dialogs, const WindowCheck& check) {
             CheckWhenShown(dialogs, check);
             // Both questions are opened by their message keys exactly as given.
             AskSeriesScope(QStringLiteral("dlgEERecurrentEditAllQuestion"));
         }},
        {"series deletion question",
         [](ScriptedDialogs& dialogs, const WindowCheck& check) {
             CheckWhenShown(dialogs, check);
             AskSeriesScope(QStringLiteral("dlgExpRecurrentDelAllQuestion"));
         }},
        {"expenditure categories",
         [](ScriptedDialogs& dialogs, const WindowCheck& check) {
             CheckWhenShown(dialogs, check);
             ShowCategories(Ledger::Expenditures);
         }},
        {"income categories",
         [](ScriptedDialogs& dialogs, const WindowCheck& check) {
             CheckWhenShown(dialogs, check);
             ShowCategories(Ledger::Incomes);
         }},
        {"expenditure import",
         [](ScriptedDialogs& dialogs, const WindowCheck& check) {
             CheckWhenShown(dialogs, check);
             ShowLedgerImport(ExpenditureKind());
         }},
        {"income import",
         [](ScriptedDialogs& dialogs, const WindowCheck& check) {
             CheckWhenShown(dialogs, check);
             ShowLedgerImport(IncomeKind());
         }},
        {"currency conversion",
         [](ScriptedDialogs& dialogs, const WindowCheck& check) {
             CheckWhenShown(dialogs, check);
             mmPrepocetMenyClick();
         }},
    };
    return cases;
}

// The summaries of the category tree ("<  3 items / 1 234 567,89 Kč  >") share the description
// column with the rows' texts, so the cut-text check cannot judge them: each must show whole.
QStringList summariesCut(QWidget* window)
{
    QStringList problems;
    // Every tree view in the window is looked at, but only visible ones driven by a
    // LedgerTreeModel are measured.
    for (const QTreeView* view : window->findChildren<QTreeView*>()) {
        const auto* model = qobject_cast<const LedgerTreeModel*>(view->model());
        if (!model || !view->isVisibleTo(window))
            continue;
        // Text is measured with the font the list cells use, not the view's own font.
        const QFontMetrics metrics(ListCellFont(view));
        // A cell needs the text's advance plus the focus frame margin and one pixel on each side;
        // e.g. a 180 px text with a margin of 3 needs 180 + 2*4 = 188 px, so a 185 px column is
        // reported.
        const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        const int has = view->columnWidth(TreeDescription);
        // Only top-level rows are read, since rowCount and index are called without a parent.
        for (int row = 0; row < model->rowCount(); ++row) {
            const QString text = model->index(row, TreeDescription).data().toString();
            const int needs = metrics.horizontalAdvance(text) + 2 * margin;
            // The message gives the view's name, the trimmed text, then the needed and available
            // widths; the width itself is measured on the untrimmed text.
            if (needs > has)
                problems << QStringLiteral("%1: \"%2\" needs %3 px, has %4")
                                .arg(view->objectName(), text.trimmed())
                                .arg(needs)
                                .arg(has);
        }
    }
    // An empty list means every summary fits.
    return problems;
}

} // namespace

class TestFinanceWindowsFit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void textsWhole_data();
    void textsWhole();

private:
    std::unique_ptr<WindowTestWorld> m_world;
};

void TestFinanceWindowsFit::initTestCase()
{
    // The world and database are built once for every row of textsWhole; only windows are dropped
    // between rows.
    m_world = std::make_unique<WindowTestWorld>();
    // The clock is set to 28 December just before midnight, the same end-of-year date the first
    // rows below carry.
    setNow(QDateTime(QDate(2026, 12, 28), QTime(23, 58)));
    // The currency setting is written before any window opens.
    m_world->env.settings().WriteString(QStringLiteral("lokalizace"), QStringLiteral("Mena"),
                                        QStringLiteral("Kč"));
    InstallNewDatabase(m_world->env.dataFolder() + QStringLiteral("vozlog.fdb"));
    ScriptedDialogs dialogs;
    // Connecting must succeed and show no dialog; the texts of any dialogs shown are joined into
    // the failure message.
    QVERIFY2(PripojDBExecute(), qPrintable(dialogs.texts().join(QLatin1Char('\n'))));
    QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.texts().join(QLatin1Char('\n'))));
    // A long vehicle name, since ledger window captions end with the vehicle's name.
    const int vehicle = ChooseNewVehicle(*m_world, QStringLiteral("Škoda Octavia Combi [1AB 2345]"));
    const LedgerKind& expenditures = ExpenditureKind();
    const LedgerKind& incomes = IncomeKind();
    // Long Czech category names in both ledgers, which the combo boxes and tree rows must hold.
    const int vignette = AddCategory(expenditures, QStringLiteral("Dálniční známka"));
    const int insurance = AddCategory(expenditures, QStringLiteral("Pojištění odpovědnosti"));
    const int damages = AddCategory(incomes, QStringLiteral("Náhrada škody od pojišťovny"));
    const QString description =
        QStringLiteral("Roční dálniční známka pro osobní automobil, zakoupená v Českých Budějovicích");
    // Two expenditures in series 7 make this one an entry of a series; amounts in the millions,
    // and a negative one below, widen the amount column.
    fitRows().expenditure = AddEntry(expenditures, vehicle, QDate(2026, 12, 28), QStringLiteral("1234567.89"),
                                     insurance, description, 7);
    AddEntry(expenditures, vehicle, QDate(2026, 1, 28), QStringLiteral("1234567.89"), insurance, description,
             7);
    AddEntry(expenditures, vehicle, QDate(2025, 10, 30), QStringLiteral("15678.00"), vignette, description);
    AddEntry(expenditures, vehicle, QDate(2026, 11, 30), QStringLiteral("-888888.88"), vignette, description);
    fitRows().income =
        AddEntry(incomes, vehicle, QDate(2026, 12, 28), QStringLiteral("1234567.89"), damages, description);
    // A second income in the same category, with a larger amount.
    AddEntry(incomes, vehicle, QDate(2026, 8, 30), QStringLiteral("7654321.98"), damages, description);
    // Written after the rows and before any case, so every window opens with this setting on.
    m_world->env.settings().WriteBool(QStringLiteral("sloupce"), QStringLiteral("ZobrazitKategorii"), true);
}

void TestFinanceWindowsFit::cleanup()
{
    // Each row opens its own windows; deleting those still alive lets the next row open them anew
    // over the same database.
    delete ExistingProgramWindow<TfmVydaje>();
    delete ExistingProgramWindow<TfmPrijmy>();
    delete ExistingProgramWindow<TfmVydajeEdit>();
    delete ExistingProgramWindow<TfmPrijmyEdit>();
    delete ExistingProgramWindow<TfmKategorie>();
    delete ExistingProgramWindow<TfmImportVydaju>();
    delete ExistingProgramWindow<TfmImportPrijmu>();
    delete ExistingProgramWindow<TfmNaEuro>();
}

void TestFinanceWindowsFit::cleanupTestCase()
{
    // Disconnected only once every row has run, before the world goes.
    OdpojDBExecute();
    m_world.reset();
}

void TestFinanceWindowsFit::textsWhole_data()
{
    // The rows come from the case list, so a case added to windowCases becomes a row here.
    AddWindowFitRows(windowCases());
}

void TestFinanceWindowsFit::textsWhole()
{
    // Each row is checked by the shared window-fit check, with summariesCut as the extra check for
    // tree summaries.
    VerifyWindowFitRow(m_world->env, windowCases(), summariesCut);
}

QTEST_MAIN(TestFinanceWindowsFit)
#include "test_finance_windows_fit.moc"
