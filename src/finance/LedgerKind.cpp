/*
 * Builds the two LedgerKind descriptions once and hands them out by reference. Kind() keeps each
 * one in a function-local static, so the first call builds both and every later call returns the
 * same objects. References kept elsewhere, such as LedgerCsvRules::m_kind, therefore stay valid
 * for the rest of the program. Expenditures turn on the features only they have; incomes leave
 * those at their defaults and set their own habits.
 */
#include "finance/LedgerKind.h"

namespace Finance
{

namespace
{

LedgerKind makeExpenditures()
{
    // Starts from the struct's defaults, so only the fields that differ need setting.
    LedgerKind k;
    k.ledger = Ledger::Expenditures;
    k.table = QStringLiteral("vydaje");
    k.categoryTable = QStringLiteral("typy_vydaju");
    k.generator = QStringLiteral("gid_vydaje");
    k.categoryGenerator = QStringLiteral("gid_typy_vydaju");
    k.seriesGenerator = QStringLiteral("goid_vydaje");
    k.seriesColumn = QStringLiteral("oid");
    k.treeLayoutSection = QStringLiteral("SloupceVydajeStrom");
    k.modeWord = QStringLiteral("vydaje");
    k.windowKeys = QStringLiteral("dlgExp");
    k.editorKeys = QStringLiteral("dlgEE");
    k.filterKeys = QStringLiteral("dlgFE");
    k.titleKey = LangKey{"Dialogs", "ExpendituresFor"};
    k.categoryUsedKey = LangKey{"Dialogs", "dlgCATCantDelUsedCategoryE"};
    k.deleteQuestionKey = LangKey{"Dialogs", "dlgExpRepairConnQuestion"};
    k.categoryCaptionKey = LangKey{"Dialogs", "dlgExpExpCtg"};
    k.editorCategoryKey = LangKey{"Dialogs", "dlgEEExpCtg"};
    k.filterCategoryKey = LangKey{"Dialogs", "dlgFEExpenditureCategory"};
    k.newTitleKey = LangKey{"Dialogs", "dlgExpNewExpenditure"};
    k.editTitleKey = LangKey{"Dialogs", "dlgExpEditExpenditure"};
    k.noCategoryKey = LangKey{"Dialogs", "dlgExpNoCategory"};
    // The brace order follows Names: window, list, categoryCombo, treeCategoryCombo, filter,
    // filterCategoryCombo, filterCategoryIndex, editor.
    k.names = {QStringLiteral("TfmVydaje"),      QStringLiteral("lvVydaje"),
               QStringLiteral("cboVydaje"),      QStringLiteral("cboVydajeStrom"),
               QStringLiteral("TfmFiltrVydaje"), QStringLiteral("cboTypVydaje"),
               QStringLiteral("lbTypVydaje"),    QStringLiteral("fmVydajeEdit")};
    k.hasChooseMode = true;
    k.hasDocument = true;
    k.hasSeries = true;
    k.hasLifetime = true;
    k.hasPoints = true;
    k.hasRepairLinks = true;
    k.showsIncomesAndBalance = true;
    k.marksSeriesRows = true;
    k.repairsDocumentColumns = true;
    k.editorBusyNotice = true;
    k.treeAllCategoriesByName = true;
    // 250 equals the default but is set here explicitly.
    k.filterLabelWidth = 250;
    // The notice is longer than 250 pixels in every language; on one line it would be cut off.
    k.filterLabelWordWrap = true;
    return k;
}

LedgerKind makeIncomes()
{
    // seriesGenerator and seriesColumn stay empty, which marks incomes as having no series.
    LedgerKind k;
    k.ledger = Ledger::Incomes;
    k.table = QStringLiteral("prijmy");
    k.categoryTable = QStringLiteral("typy_prijmu");
    k.generator = QStringLiteral("gid_prijmy");
    // Income categories have always been numbered from the expenditure categories' generator;
    // gid_typy_prijmu still stands at the default row, so it would hand out ids already taken.
    k.categoryGenerator = QStringLiteral("gid_typy_vydaju");
    k.treeLayoutSection = QStringLiteral("SloupcePrijmyStrom");
    k.modeWord = QStringLiteral("prijmy");
    k.windowKeys = QStringLiteral("dlgInc");
    k.editorKeys = QStringLiteral("dlgIE");
    k.filterKeys = QStringLiteral("dlgFI");
    k.titleKey = LangKey{"Dialogs", "IncomesFor"};
    k.categoryUsedKey = LangKey{"Dialogs", "dlgCATCantDelUsedCategoryI"};
    k.deleteQuestionKey = LangKey{"Dialogs", "DeleteRecordQuestion"};
    k.categoryCaptionKey = LangKey{"Dialogs", "dlgIncIncCtg"};
    k.editorCategoryKey = LangKey{"Dialogs", "dlgIEIncCtg"};
    k.filterCategoryKey = LangKey{"Dialogs", "dlgFIIncomeCategory"};
    k.newTitleKey = LangKey{"Dialogs", "dlgIncNewIncome"};
    k.editTitleKey = LangKey{"Dialogs", "dlgIncEditIncome"};
    k.noCategoryKey = LangKey{"Dialogs", "dlgIncNoCategory"};
    k.names = {QStringLiteral("TfmPrijmy"),      QStringLiteral("lvPrijmy"),
               QStringLiteral("cboPrijmy"),      QStringLiteral("cboPrijmyStrom"),
               QStringLiteral("TfmFiltrPrijmy"), QStringLiteral("cboTypPrijmy"),
               QStringLiteral("lbTypPrijmy"),    QStringLiteral("fmPrijmyEdit")};
    // With no category and no year, the incomes' tree keeps the table order instead of sorting by
    // name.
    k.treeAllCategoriesByName = false;
    k.filterLabelWidth = 212;
    k.filterLabelWordWrap = true;
    k.exportsWhenEitherPageHasContent = true;
    k.wordNeedsListRows = true;
    k.wordFooterSecure = true;
    return k;
}

} // namespace

const LedgerKind& Kind(Ledger ledger)
{
    // Both statics are built on the first call, and since C++11 that initialization runs only
    // once, even when several threads call at the same time.
    static const LedgerKind expenditures = makeExpenditures();
    static const LedgerKind incomes = makeIncomes();
    // Any value other than Expenditures returns the incomes.
    return ledger == Ledger::Expenditures ? expenditures : incomes;
}

} // namespace Finance
