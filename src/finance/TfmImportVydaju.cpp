/*
 * Implements the CSV import window for either ledger on top of CsvImportDialog. The constructor
 * chooses the per-kind look (object names, size and texts) and passes the widgets and the mapping
 * from column names to ImportField values to setUpImport. The base then calls back through
 * prepareShowing, importFields, makeRules and mayImport. fillCategories stores each category's id
 * as item data, and makeRules reads that id from the current item, so the rows land in the chosen
 * category. ShowLedgerImport opens the kind's program window and reports OK.
 */
#include "finance/TfmImportVydaju.h"

#include "core/Clock.h"
#include "core/TextAid.h"
#include "finance/Categories.h"
#include "finance/LedgerImport.h"
#include "finance/TfmImportPrijmu.h"
#include "gui/Acting.h"
#include "gui/FieldAids.h"
#include "gui/MainWindowApi.h"
#include "gui/MessageBoxes.h"
#include "gui/ProgramWindow.h"
#include "ui_TfmImportVydaju.h"

using namespace Finance;

namespace
{

// What tells the two windows apart besides the ledger's own names.
struct WindowLook {
    const char* objectName;
    const char* categoryCombo;
    LangKey caption;
    LangKey categoryLabel;
    QSize size;
};

// Both looks are built once, on the first call. Any kind that is not expenditures gets the incomes
// look.
const WindowLook& lookOf(const LedgerKind& kind)
{
    static const WindowLook expenditures{"fmImportVydaju",
                                         "cboTypVydaje",
                                         {"Dialogs", "dlgICSVCaptionExpenditures"},
                                         {"Dialogs", "dlgICSVExpenditureType"},
                                         QSize(587, 406)};
    static const WindowLook incomes{"fmImportPrijmu",
                                    "cboTypPrijmu",
                                    {"Dialogs", "dlgICSVCaptionIncomes"},
                                    {"Dialogs", "dlgICSVIncomeType"},
                                    QSize(611, 428)};
    return kind.isExpenditures() ? expenditures : incomes;
}

} // namespace

TfmImportVydaju::TfmImportVydaju(QWidget* parent, const LedgerKind& kind)
    : CsvImportDialog(parent), m_ui(std::make_unique<Ui::TfmImportVydaju>()), m_kind(kind)
{
    m_ui->setupUi(this);
    const WindowLook& look = lookOf(kind);
    setObjectName(QLatin1String(look.objectName));
    m_ui->cboTypVydaje->setObjectName(QLatin1String(look.categoryCombo));
    resize(look.size);
    // Each name is tied to its ImportField as an int, since the engine does not know the ledger's
    // enum.
    setUpImport({m_ui->ledSouborCSV, m_ui->BitBtn1, m_ui->cbBez1Radku, m_ui->cboOddelovac, m_ui->SG1,
                 m_ui->btTest, m_ui->btImport, m_ui->btStorno, m_ui->btNapoveda},
                {{"Datum1", int(ImportField::Date)},
                 {"Popis1", int(ImportField::Description)},
                 {"Cena1", int(ImportField::Amount)}});
}

TfmImportVydaju::~TfmImportVydaju() = default;

QComboBox* TfmImportVydaju::categoryCombo() const
{
    return m_ui->cboTypVydaje;
}

void TfmImportVydaju::prepareShowing()
{
    // The texts are set again at every showing, together with the category list.
    setWindowTitle(Preloz(lookOf(m_kind).caption));
    m_ui->lblSouborCSV->setText(Preloz("Dialogs", "dlgICSVCSVFile"));
    m_ui->Label1->setText(Preloz("Dialogs", "dlgICSVImportSettings"));
    m_ui->cbBez1Radku->setText(Preloz("Dialogs", "dlgICSVSkipFirstLine"));
    m_ui->Label2->setText(Preloz("Dialogs", "dlgICSVSeparator"));
    m_ui->Label3->setText(Preloz("Dialogs", "dlgICSVResultPreview"));
    m_ui->Label6->setText(Preloz("Dialogs", "dlgICSVLedgerAssignmentInfo"));
    m_ui->Label4->setText(Preloz(lookOf(m_kind).categoryLabel));
    m_ui->btNapoveda->setText(Preloz("Buttons", "Help"));
    m_ui->btTest->setText(Preloz("Buttons", "CheckIt"));
    m_ui->btStorno->setText(Preloz("Buttons", "Cancel"));
    m_ui->btImport->setText(Preloz("Buttons", "StartImport"));
    // The categories are reread at every showing, so changes made in the categories window appear
    // in the list.
    fillCategories();
}

void TfmImportVydaju::fillCategories()
{
    QComboBox* combo = m_ui->cboTypVydaje;
    combo->clear();
    Acting::Run(QStringLiteral("CantObtainData"), [&] {
        // In the database's order; the id goes with the name, since names may repeat.
        for (const Category& category : ReadCategories(Database::main(), m_kind))
            combo->addItem(category.name, category.id);
    });
    // An empty combo gets index -1, and mayImport refuses it.
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
    FitComboToItems(combo);
}

QList<CsvField> TfmImportVydaju::importFields() const
{
    return LedgerImportFields();
}

std::unique_ptr<CsvImportRules> TfmImportVydaju::makeRules()
{
    // The rules receive the current vehicle, the id that fillCategories stored as the current
    // item's data, and today's date.
    return std::make_unique<LedgerCsvRules>(m_kind, CurrentVehicleId(),
                                            m_ui->cboTypVydaje->currentData().toInt(), Today());
}

bool TfmImportVydaju::mayImport()
{
    // Every row goes into the chosen category; without one there is nothing to import into.
    if (m_ui->cboTypVydaje->count() == 0) {
        ShowWarning(FillPlaceholders(Preloz(m_kind.noCategoryKey), {Preloz("Buttons", "ManageCtg")}));
        return false;
    }
    // When the combo has items but none is current, the first item is taken, so makeRules reads
    // the id of a real category.
    if (m_ui->cboTypVydaje->currentIndex() < 0)
        m_ui->cboTypVydaje->setCurrentIndex(0);
    return true;
}

bool ShowLedgerImport(const LedgerKind& kind)
{
    // Each kind has its own program window type, and so its own instance. A failed backup also
    // yields Accepted through resultAfterFailedBackup.
    const int result =
        kind.isExpenditures() ? ShowProgramWindow<TfmImportVydaju>() : ShowProgramWindow<TfmImportPrijmu>();
    return result == QDialog::Accepted;
}
