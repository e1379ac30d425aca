/*
 * A refuelling import dialog built on CsvImportDialog. The constructor passes the form's widgets
 * and maps the grid's field names to ImportField numbers. importFields depends on the Objem
 * setting. Each showing sets the texts and refills the fuel and payment lists, and makeRules
 * builds the import rules from the current vehicle and the chosen fuel and payment ids.
 */
#include "refuelling/TfmImportCSV.h"

#include <QComboBox>

#include "core/Settings.h"
#include "core/TextAid.h"
#include "gui/Acting.h"
#include "gui/MainWindowApi.h"
#include "gui/Platform.h"
#include "gui/ProgramWindow.h"
#include "refuelling/RefuellingImport.h"
#include "store/CodeLists.h"
#include "ui_TfmImportCSV.h"

using Refuelling::ImportField;

namespace
{

// The names of a code list with their ids as item data; the first one selected.
void fillCodeList(QComboBox* combo, CodeList list)
{
    // Each item keeps its code list id as item data. The current index becomes -1 when the list is
    // empty.
    combo->clear();
    Database& db = Database::main();
    for (const QString& name : ReadCodeListNames(db, list))
        combo->addItem(name, FindCodeListId(db, list, name));
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
}

// When nothing is selected, the first item is chosen. On an empty combo the item data is invalid
// and toInt gives 0.
int chosenId(QComboBox* combo)
{
    if (combo->currentIndex() < 0 && combo->count() > 0)
        combo->setCurrentIndex(0);
    return combo->currentData().toInt();
}

} // namespace

TfmImportCSV::TfmImportCSV(QWidget* parent)
    : CsvImportDialog(parent), m_ui(std::make_unique<Ui::TfmImportCSV>())
{
    m_ui->setupUi(this);
    // The widgets are given in the order the engine expects, followed by the grid's field names
    // with their ImportField numbers.
    setUpImport({m_ui->ledSouborCSV, m_ui->BitBtn1, m_ui->cbBez1Radku, m_ui->cboOddelovac, m_ui->SG1,
                 m_ui->btTest, m_ui->btImport, m_ui->btStorno, m_ui->btNapoveda},
                {{"Datum1", int(ImportField::Date)},
                 {"Tachometr1", int(ImportField::Odometer)},
                 {"Cena1", int(ImportField::TotalPrice)},
                 {"CenaZaL1", int(ImportField::PricePerUnit)},
                 {"Litry1", int(ImportField::Volume)},
                 {"Poznamka1", int(ImportField::Note)}});
}

TfmImportCSV::~TfmImportCSV() = default;

void TfmImportCSV::prepareShowing()
{
    setWindowTitle(Preloz("Dialogs", "dlgICSVCaption"));
    m_ui->lblSouborCSV->setText(Preloz("Dialogs", "dlgICSVCSVFile"));
    m_ui->gbNastaveni->setTitle(Preloz("Dialogs", "dlgICSVImportSettings"));
    m_ui->cbBez1Radku->setText(Preloz("Dialogs", "dlgICSVSkipFirstLine"));
    m_ui->lblOddelovac->setText(Preloz("Dialogs", "dlgICSVSeparator"));
    m_ui->lblNahled->setText(Preloz("Dialogs", "dlgICSVResultPreview"));
    m_ui->lblPrirazeni->setText(Preloz("Dialogs", "dlgICSVCorrectAssignmentInfo"));
    m_ui->lblTypPHM->setText(Preloz("Dialogs", "dlgICSVFuelType"));
    m_ui->lblPlatba->setText(Preloz("Dialogs", "dlgICSVPaymentType"));
    m_ui->btNapoveda->setText(Preloz("Buttons", "Help"));
    m_ui->btTest->setText(Preloz("Buttons", "CheckIt"));
    m_ui->btStorno->setText(Preloz("Buttons", "Cancel"));
    m_ui->btImport->setText(Preloz("Buttons", "StartImport"));
    fillCodeLists();
}

void TfmImportCSV::fillCodeLists()
{
    // The transaction provides the error message. The fill itself uses Database::main() rather
    // than the db argument it is given.
    Acting::InTransaction(QStringLiteral("CantObtainData"), [&](Database&) {
        fillCodeList(m_ui->cboPlatba, CodeList::PaymentTypes);
        fillCodeList(m_ui->cboTypPHM, CodeList::FuelNames);
    });
}

QList<CsvField> TfmImportCSV::importFields() const
{
    return Refuelling::ImportFields(Settings::Objem.read());
}

std::unique_ptr<CsvImportRules> TfmImportCSV::makeRules()
{
    // The vehicle and its status are read when the rules are made, not when the window opened.
    return std::make_unique<Refuelling::RefuellingCsvRules>(
        Refuelling::ImportOptions::current(CurrentVehicleId(), CurrentVehicleStatus()),
        chosenId(m_ui->cboTypPHM), chosenId(m_ui->cboPlatba));
}

void mmImportCSVClick()
{
    // The main list is reloaded only when the import ends with an accepted dialog.
    if (ShowProgramWindow<TfmImportCSV>() != QDialog::Accepted)
        return;
    ReloadMainList(MainListMode::Normal);
}
