#pragma once

#include <QString>

#include "core/TextAid.h"

// The two money ledgers, expenditures and incomes, run on one core. Everything that tells them
// apart lives in their LedgerKind: the tables, generators and columns (the only identifiers the
// ledger SQL is built from), the settings section, the families of language keys, the features
// only expenditures have and the incomes' own habits.
namespace Finance
{

enum class Ledger { Expenditures, Incomes };

struct LedgerKind {
    Ledger ledger = Ledger::Expenditures;

    // Tables and generators.
    QString table;             // vydaje, prijmy
    QString categoryTable;     // typy_vydaju, typy_prijmu
    QString generator;         // gen_id of a new row
    QString categoryGenerator; // gen_id of a new category: gid_typy_vydaju for BOTH lists
    QString seriesGenerator;   // goid_vydaje; empty without series
    QString seriesColumn;      // oid; empty without series

    // Settings and texts.
    QString treeLayoutSection;  // SloupceVydajeStrom, SloupcePrijmyStrom
    QString modeWord;           // the categories editor's mode: "vydaje", "prijmy"
    QString windowKeys;         // prefix of the window's keys: "dlgExp", "dlgInc"
    QString editorKeys;         // prefix of the edit dialog's keys: "dlgEE", "dlgIE"
    QString filterKeys;         // prefix of the filter dialog's keys: "dlgFE", "dlgFI"
    LangKey titleKey;           // "ExpendituresFor", "IncomesFor"
    LangKey categoryUsedKey;    // refusal to delete a used category, %s = its name
    LangKey deleteQuestionKey;  // the confirmation of Delete
    LangKey categoryCaptionKey; // the window's category selectors: "dlgExpExpCtg", "dlgIncIncCtg"
    LangKey editorCategoryKey;  // the edit dialog's category: "dlgEEExpCtg", "dlgIEIncCtg"
    LangKey filterCategoryKey;  // the filter's category: "dlgFEExpenditureCategory", "dlgFIIncomeCategory"
    LangKey newTitleKey;        // the edit dialog's caption for a new row, also its mode
    LangKey editTitleKey;       // the same for a change
    LangKey noCategoryKey;      // New refused without a category, %s = the "ManageCtg" caption

    // The object names of the windows and of the controls named after the ledger.
    struct Names {
        QString window;              // TfmVydaje, TfmPrijmy
        QString list;                // lvVydaje, lvPrijmy
        QString categoryCombo;       // cboVydaje, cboPrijmy
        QString treeCategoryCombo;   // cboVydajeStrom, cboPrijmyStrom
        QString filter;              // TfmFiltrVydaje, TfmFiltrPrijmy
        QString filterCategoryCombo; // cboTypVydaje, cboTypPrijmy
        QString filterCategoryIndex; // lbTypVydaje, lbTypPrijmy
        QString editor;              // fmVydajeEdit, fmPrijmyEdit
    } names;

    // What only expenditures have.
    bool hasChooseMode = false;  // picking up to five rows for a repair
    bool hasDocument = false;    // dokument1 with its name and description
    bool hasSeries = false;      // recurring rows sharing a series number
    bool hasLifetime = false;    // zivotnost, zivotnost_jednotky
    bool hasPoints = false;      // fidelity points written to body
    bool hasRepairLinks = false; // opravy.vid … vid5 point at its rows
    bool showsIncomesAndBalance = false;
    bool marksSeriesRows = false; // icon and colour of recurring rows
    bool repairsDocumentColumns = false;
    bool editorBusyNotice = false; // the edit dialog saves as long work, with its progress

    // The incomes' own habits.
    bool treeAllCategoriesByName = true; // with no category and no year: sorted by name, else table order
    int filterLabelWidth = 250;
    bool filterLabelWordWrap = false;
    // The file exports (CSV, HTML, Excel) run when either page has content, not only the active
    // one; an empty active page then gives a file without rows.
    bool exportsWhenEitherPageHasContent = false;
    // The Word export runs only while the list page has rows, whichever page is shown.
    bool wordNeedsListRows = false;
    // The Word footer's home page has the encrypted web scheme (https), not http.
    bool wordFooterSecure = false;

    bool isExpenditures() const { return ledger == Ledger::Expenditures; }
};

const LedgerKind& Kind(Ledger ledger);
inline const LedgerKind& ExpenditureKind()
{
    return Kind(Ledger::Expenditures);
}
inline const LedgerKind& IncomeKind()
{
    return Kind(Ledger::Incomes);
}

} // namespace Finance
