#include "refuelling/TfmImportCSV.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QUrl>

#include "core/AppContext.h"
#include "core/CommandNames.h"
#include "core/Commands.h"
#include "core/Helpers.h"
#include "core/IconTable.h"
#include "core/MainWindowApi.h"
#include "core/MessageBoxes.h"
#include "core/Platform.h"
#include "core/ProgramWindow.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "core/TfmNevybranoVozidlo.h"
#include "core/WebAddresses.h"
#include "output/CsvImportModel.h"
#include "output/CsvReader.h"
#include "refuelling/RefuellingImport.h"
#include "store/CodeListNames.h"
#include "ui_TfmImportCSV.h"

using Refuelling::ImportField;

namespace
{

constexpr int kGridColumnWidth = 70;
constexpr int kBrowseImage = 39;
constexpr int kImportImage = 44;
constexpr int kCancelImage = 12;
constexpr int kHelpImage = 54;

// Keeps the busy notice painted while the engine reads, checks and stores.
CsvProgress keepNoticePainted()
{
    return [](qint64, qint64) { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
}

// The names of a code list with their ids as item data; the first one selected.
void fillCodeList(QComboBox* combo, CodeList list)
{
    combo->clear();
    Database& db = Database::main();
    for (const QString& name : ReadCodeListNames(db, list))
        combo->addItem(name, FindCodeListId(db, list, name));
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
}

int chosenId(QComboBox* combo)
{
    if (combo->currentIndex() < 0 && combo->count() > 0)
        combo->setCurrentIndex(0);
    return combo->currentData().toInt();
}

} // namespace

TfmImportCSV::TfmImportCSV(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TfmImportCSV>()), m_model(new CsvImportModel(this)),
      m_popup(new QMenu(this))
{
    m_ui->setupUi(this);
    m_ui->cboOddelovac->setCurrentIndex(1); // ","
    m_ui->cboOddelovac->lineEdit()->setMaxLength(3);
    m_ui->SG1->setModel(m_model);
    m_ui->SG1->horizontalHeader()->setDefaultSectionSize(kGridColumnWidth);

    m_popup->setObjectName(QStringLiteral("PopupMenu1"));
    m_unusedItem = m_popup->addAction(QString());
    m_unusedItem->setObjectName(QStringLiteral("Neprevzit1"));
    connect(m_unusedItem, &QAction::triggered, this, [this] { assignSelectedColumn(-1); });
    const struct {
        const char* name;
        ImportField field;
    } items[] = {{"Datum1", ImportField::Date},      {"Tachometr1", ImportField::Odometer},
                 {"Cena1", ImportField::TotalPrice}, {"CenaZaL1", ImportField::PricePerUnit},
                 {"Litry1", ImportField::Volume},    {"Poznamka1", ImportField::Note}};
    for (const auto& item : items) {
        QAction* action = m_popup->addAction(QString());
        action->setObjectName(QString::fromLatin1(item.name));
        action->setData(int(item.field));
        const int id = int(item.field);
        connect(action, &QAction::triggered, this, [this, id] { assignSelectedColumn(id); });
        m_fieldItems << action;
    }
    connect(m_ui->SG1, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        PopupMenu1Popup();
        m_popup->popup(m_ui->SG1->viewport()->mapToGlobal(pos));
    });

    connect(m_ui->BitBtn1, &QPushButton::clicked, this, &TfmImportCSV::BitBtn1Click);
    connect(m_ui->cboOddelovac, &QComboBox::editTextChanged, this, &TfmImportCSV::cboOddelovacChange);
    connect(m_ui->cbBez1Radku, &QCheckBox::clicked, this, &TfmImportCSV::cbBez1RadkuClick);
    connect(m_ui->btTest, &QPushButton::clicked, this, &TfmImportCSV::btTestClick);
    connect(m_ui->btImport, &QPushButton::clicked, this, &TfmImportCSV::btImportClick);
    connect(m_ui->btStorno, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->btNapoveda, &QPushButton::clicked, this, &TfmImportCSV::btNapovedaClick);
    PreviewKeys(this, this);
}

TfmImportCSV::~TfmImportCSV() = default;

void TfmImportCSV::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    m_ui->BitBtn1->setIcon(AppIcon(kBrowseImage));
    m_ui->btImport->setIcon(AppIcon(kImportImage));
    m_ui->btStorno->setIcon(AppIcon(kCancelImage));
    m_ui->btNapoveda->setIcon(AppIcon(kHelpImage));
    m_fileName.clear();
    m_ui->ledSouborCSV->clear();
    translateCaptions();
    fillCodeLists();
    m_model->clear();
    m_model->setFields(Refuelling::ImportFields(Settings::Objem.read()));
    CenterOnScreen(this);
}

void TfmImportCSV::translateCaptions()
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
}

void TfmImportCSV::fillCodeLists()
{
    try {
        Transaction tx(Database::main());
        fillCodeList(m_ui->cboPlatba, CodeList::PaymentTypes);
        fillCodeList(m_ui->cboTypPHM, CodeList::FuelNames);
        tx.commit();
    } catch (const std::exception& e) {
        ShowStandardError(QStringLiteral("CantObtainData"), e);
    }
}

void TfmImportCSV::BitBtn1Click()
{
    const QString filter = Preloz("Dialogs", "dlgICSVCSVFiles") + QStringLiteral(" (*.csv);;") +
                           Preloz("Dialogs", "dlgICSVTextFiles") + QStringLiteral(" (*.txt);;") +
                           Preloz("Dialogs", "dlgICSVAllFiles") + QStringLiteral(" (*)");
    const QString path =
        platform().getOpenFileName(this, Preloz("Dialogs", "dlgICSVChooseCSVFile"), m_fileName, filter);
    if (path.isEmpty())
        return;
    m_fileName = path;
    LoadPreview();
}

void TfmImportCSV::cboOddelovacChange()
{
    if (!m_fileName.isEmpty() && !m_ui->cboOddelovac->currentText().trimmed().isEmpty())
        LoadPreview();
}

void TfmImportCSV::cbBez1RadkuClick()
{
    cboOddelovacChange();
}

void TfmImportCSV::LoadPreview()
{
    m_ui->ledSouborCSV->setText(m_fileName);
    try {
        CsvReadOptions options;
        options.separator = CsvSeparatorFromText(m_ui->cboOddelovac->currentText());
        options.skipFirstRow = m_ui->cbBez1Radku->isChecked();
        options.maxRows = 1;
        m_model->load(m_fileName, options);
    } catch (const VozlogError& e) {
        ShowError(CsvFailureText(CsvFailure::Preview, e));
    }
}

void TfmImportCSV::PopupMenu1Popup()
{
    m_unusedItem->setText(Preloz("Other", "Unused"));
    const QList<CsvField>& fields = m_model->fields();
    for (QAction* item : std::as_const(m_fieldItems)) {
        const int id = item->data().toInt();
        for (const CsvField& field : fields)
            if (field.id == id)
                item->setText(field.caption);
        // A field stands above one column at most.
        item->setEnabled(!IsColumnAssigned(*m_model, id));
    }
}

void TfmImportCSV::assignSelectedColumn(int fieldId)
{
    const QModelIndex current = m_ui->SG1->currentIndex();
    if (current.isValid())
        m_model->assign(current.column(), fieldId);
}

bool TfmImportCSV::readWholeFile()
{
    if (m_fileName.isEmpty()) {
        ShowError(Preloz("Dialogs", "dlgICSVDefineFile"));
        return false;
    }
    try {
        CsvReadOptions options;
        options.separator = CsvSeparatorFromText(m_ui->cboOddelovac->currentText());
        options.skipFirstRow = m_ui->cbBez1Radku->isChecked();
        MainBusyNotice busy(Preloz("Dialogs", "ReadingData"));
        options.progress = keepNoticePainted();
        m_model->load(m_fileName, options);
    } catch (const VozlogError& e) {
        ShowError(CsvFailureText(CsvFailure::ReadFile, e));
        return false;
    }
    return true;
}

std::unique_ptr<Refuelling::RefuellingCsvRules> TfmImportCSV::makeRules()
{
    const MainWindowApi* main = mainWindow();
    const int vehicleId = main ? main->currentVehicleId().toInt() : 0;
    return std::make_unique<Refuelling::RefuellingCsvRules>(
        Refuelling::ImportOptions::current(vehicleId), chosenId(m_ui->cboTypPHM), chosenId(m_ui->cboPlatba));
}

void TfmImportCSV::showProblems(const CsvProblems& problems)
{
    ShowError(CsvProblemsText(problems));
    for (const CsvProblem& problem : problems) {
        if (problem.row > 0) {
            // Row 0 of the grid holds the assignments, so data row n is grid row n.
            m_ui->SG1->setCurrentIndex(m_model->index(problem.row, 0));
            m_ui->SG1->setFocus();
            return;
        }
    }
}

void TfmImportCSV::btTestClick()
{
    if (!readWholeFile())
        return;
    CsvProblems problems;
    try {
        const auto rules = makeRules();
        MainBusyNotice busy(Preloz("Dialogs", "ReadingData"));
        problems = CheckAll(Database::main(), m_model->table(), *rules, keepNoticePainted());
    } catch (const DatabaseError& e) {
        ShowStandardError(QStringLiteral("CantObtainData"), e);
        return;
    }
    if (problems.isEmpty())
        ShowInfo(Preloz("Dialogs", "dlgICSVCheckOK"));
    else
        showProblems(problems);
}

void TfmImportCSV::btImportClick()
{
    if (!readWholeFile())
        return;
    CsvImportResult result;
    try {
        const auto rules = makeRules();
        MainBusyNotice busy(Preloz("Dialogs", "SavingData"));
        result = RunImport(Database::main(), m_model->table(), *rules, keepNoticePainted());
    } catch (const DatabaseError& e) {
        ShowStandardError(QStringLiteral("CantObtainData"), e);
        return;
    }
    switch (result.outcome) {
    case CsvImportResult::Outcome::Imported:
        accept();
        break;
    case CsvImportResult::Outcome::BackupFailed:
        // The backup told its failure itself.
        reject();
        break;
    case CsvImportResult::Outcome::Problems:
    case CsvImportResult::Outcome::Failed:
        showProblems(result.problems);
        break;
    }
}

void TfmImportCSV::btNapovedaClick()
{
    platform().openUrl(
        QUrl(WebAddresses::HelpTopicPage(appContext().WebLanguage, QStringLiteral("import-csv"))));
}

bool TfmImportCSV::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this) // a drop-down list or the pop-up menu keeps its own keys
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (AnswerEnterEsc(
                key, [this] { btImportClick(); }, [this] { reject(); }))
            return true;
        if (key->key() == Qt::Key_F1) {
            btNapovedaClick();
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonRelease && watched == m_ui->ledSouborCSV) {
        BitBtn1Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

namespace
{

void mmImportCSVClick()
{
    if (!RequireVehicle())
        return;
    if (ShowProgramWindow<TfmImportCSV>() != QDialog::Accepted)
        return;
    if (MainWindowApi* main = mainWindow())
        main->AktualizujSeznamVST(false, false);
}

} // namespace

void registerImportCommand()
{
    Commands::registerCommand(Commands::mmImportCSV, mmImportCSVClick, Commands::DatabaseConnected);
}
