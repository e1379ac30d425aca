#include "app/TfmNastaveni.h"

#include <QKeySequence>
#include <QShortcut>
#include <QShowEvent>
#include <QSignalBlocker>

#include "app/SettingsAppearancePage.h"
#include "app/SettingsConnectionPage.h"
#include "app/SettingsDirectoriesPage.h"
#include "app/SettingsGeneralPage.h"
#include "app/SettingsLocalizationPage.h"
#include "app/SettingsOtherPage.h"
#include "app/SettingsRefuellingPage.h"
#include "app/SettingsVehiclesPage.h"
#include "app/VisualStyle.h"
#include "core/AppContext.h"
#include "core/Errors.h"
#include "core/Ini.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "core/WebAddresses.h"
#include "gui/FileOpening.h"
#include "gui/IconTable.h"
#include "gui/MainWindowApi.h"
#include "gui/MessageBoxes.h"
#include "gui/Platform.h"
#include "gui/ProgramWindow.h"
#include "gui/SystemMessages.h"
#include "gui/WindowOpening.h"
#include "gui/WindowPlacement.h"
#include "refuelling/RefuellingCommands.h"
#include "store/DatabaseCreation.h"
#include "ui_TfmNastaveni.h"

TfmNastaveni::TfmNastaveni(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TfmNastaveni>()), m_general(nullptr), m_vehicles(nullptr),
      m_refuelling(nullptr), m_localization(nullptr), m_other(nullptr), m_directories(nullptr),
      m_connection(nullptr), m_appearance(nullptr)
{
    m_ui->setupUi(this);
    setModal(true);
    // The connection is set here too: the window opens while the database cannot be read, and
    // keeps the stored choices of the lists it could not read.
    WindowOpening::opensWithoutItsData(this);

    Ui::TfmNastaveni& ui = *m_ui;
    m_general = new SettingsGeneralPage(ui, this);
    m_vehicles = new SettingsVehiclesPage(ui, this);
    m_refuelling = new SettingsRefuellingPage(ui, this);
    m_localization = new SettingsLocalizationPage(ui, this);
    m_other = new SettingsOtherPage(ui, this);
    m_directories = new SettingsDirectoriesPage(ui, this);
    m_connection = new SettingsConnectionPage(ui, this);
    m_appearance = new SettingsAppearancePage(ui, this);
    m_pages = {m_general, m_refuelling,  m_vehicles,   m_localization,
               m_other,   m_directories, m_connection, m_appearance};

    // The units chosen on the localisation page are named on the general and vehicles pages, and
    // the average shows in the consumption unit in force.
    connect(m_localization, &SettingsLocalizationPage::unitsShown, this, [this](const QString& distanceUnit) {
        m_general->showConsumptionUnit();
        m_vehicles->showDistanceUnit(distanceUnit);
    });
    connect(m_localization, &SettingsLocalizationPage::consumptionUnitChanged, this,
            [this] { m_general->showAverage(Settings::PrumSpotrebaHodnota.read()); });

    m_ui->btStorno->setIcon(AppIcon(12));
    m_ui->btOk->setIcon(AppIcon(13));
    m_ui->btNapoveda->setIcon(AppIcon(54));

    connect(m_ui->lbNastaveni, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row < 0)
            return;
        m_ui->PageControl1->setCurrentIndex(row);
        m_appearance->fillStyles();
    });
    connect(m_ui->btOk, &QPushButton::clicked, this, &TfmNastaveni::btOkClick);
    connect(m_ui->btPouzit, &QPushButton::clicked, this, &TfmNastaveni::btPouzitClick);
    connect(m_ui->btStorno, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->btNapoveda, &QPushButton::clicked, this, &TfmNastaveni::btNapovedaClick);
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, &TfmNastaveni::btNapovedaClick);
}

TfmNastaveni::~TfmNastaveni() = default;

void TfmNastaveni::setPage(int page)
{
    m_ui->PageControl1->setCurrentIndex(page);
}

int TfmNastaveni::page() const
{
    return m_ui->PageControl1->currentIndex();
}

QString TfmNastaveni::chosenCharset() const
{
    return m_localization->chosenCharset();
}

// --- showing ------------------------------------------------------------------------------------

void TfmNastaveni::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TfmNastaveni::FormShow()
{
    PrelozNastaveni();
    const Ini& ini = settings();
    for (SettingsPage* page : std::as_const(m_pages))
        page->load(ini);
    for (SettingsPage* page : std::as_const(m_pages))
        page->keepAsShown();
    // The texts of the hidden pages are in now, but the inner layouts of a hidden page keep the
    // sizes they had before: renewed, every page counts towards the window's least size, so the
    // window has one width, that of its widest page, whichever page is shown.
    RenewLayouts(this);
}

void TfmNastaveni::PrelozNastaveni()
{
    setWindowTitle(Preloz("Settings", "Caption"));
    {
        const QSignalBlocker blocker(m_ui->lbNastaveni);
        m_ui->lbNastaveni->clear();
        m_ui->lbNastaveni->addItems({Preloz("Settings", "General"), Preloz("Settings", "Vehicles"),
                                     Preloz("Settings", "Refueling"), Preloz("Settings", "Localization"),
                                     Preloz("Settings", "Other"), Preloz("Settings", "Directories"),
                                     Preloz("Settings", "Connection"), Preloz("Settings", "Appearance")});
        m_ui->lbNastaveni->setCurrentRow(page());
    }
    for (SettingsPage* page : std::as_const(m_pages))
        page->translate();
    m_ui->btOk->setText(Preloz("Buttons", "OK"));
    m_ui->btStorno->setText(Preloz("Buttons", "Cancel"));
    m_ui->btNapoveda->setText(Preloz("Buttons", "Help"));
    m_ui->btPouzit->setText(Preloz("Buttons", "Apply"));
}

void TfmNastaveni::btNapovedaClick()
{
    OpenAddress(QUrl(WebAddresses::HelpTopicPage(WebLanguage(), QStringLiteral("nastaveni-programu"))));
}

// --- saving -------------------------------------------------------------------------------------

void TfmNastaveni::btOkClick()
{
    // Closes only when everything was saved: a failed save keeps the user's input.
    if (apply())
        accept();
}

void TfmNastaveni::btPouzitClick()
{
    apply();
}

bool TfmNastaveni::apply()
{
    // Every check first: nothing is created or written unless all of them pass.
    if (!checkPages() || !m_directories->createExportFolder() || !writeSettings())
        return false;
    SetLanguageCharset(m_localization->languageCharset());
    SetDataFolder(m_directories->databaseFolder());

    MainWindowApi* window = mainWindow();
    if (window && m_vehicles->chosenVehicleIndex() >= 0)
        window->setCurrentVehicleIndex(m_vehicles->chosenVehicleIndex());
    PrelozNastaveni();
    if (window) {
        window->NactiVozidlaExecute();
        ReloadMainList(MainListMode::Normal);
    }
    return true;
}

bool TfmNastaveni::checkPages()
{
    // The folders first, then what the save reads from the database, then the connection's values.
    for (SettingsPage* page :
         {static_cast<SettingsPage*>(m_directories), static_cast<SettingsPage*>(m_refuelling),
          static_cast<SettingsPage*>(m_connection)}) {
        if (const std::optional<SettingsProblem> problem = page->check()) {
            showProblem(*problem);
            return false;
        }
    }
    return true;
}

void TfmNastaveni::showProblem(const SettingsProblem& problem)
{
    switch (problem.box) {
    case SettingsProblem::Box::Error:
        ShowError(problem.text);
        break;
    case SettingsProblem::Box::SystemError:
        ShowSystemError(problem.text);
        break;
    case SettingsProblem::Box::InvalidValue:
        ShowStandardError(QStringLiteral("CantSaveData"),
                          VozlogError(QStringLiteral("EConvertError"), problem.text));
        break;
    case SettingsProblem::Box::Told:
        break;
    }
}

bool TfmNastaveni::writeSettings()
{
    Ini& ini = settings();
    SettingsBatch batch(ini);
    for (SettingsPage* page : std::as_const(m_pages))
        page->collect(batch);
    if (batch.commit())
        return true;
    ShowSettingsNotSaved(ini);
    return false;
}

// --- closing ------------------------------------------------------------------------------------

void TfmNastaveni::done(int result)
{
    // Undoes a style preview that was not saved.
    ApplyStoredVisualStyle();
    QDialog::done(result);
}

// --- the menu command ---------------------------------------------------------------------------

void ShowSettingsWindow()
{
    const VehicleLogAccess* log = CurrentVehicleLog();
    ShowSettingsPage(log && log->mode() == MainListMode::SuspiciousCheck ? TfmNastaveni::Other
                                                                         : TfmNastaveni::General);
}

void ShowSettingsPage(int page)
{
    MainWindowApi* window = mainWindow();
    TfmNastaveni& settingsWindow = ProgramWindow<TfmNastaveni>();
    settingsWindow.setPage(page);
    execModal(&settingsWindow);

    // Whatever closed the window: the charset chosen in it is used from now on.
    const QString charset = settingsWindow.chosenCharset().trimmed();
    if (!charset.isEmpty() && DatabaseCharsetInForce().trimmed() != charset) {
        ShowInfo(Preloz("Dialogs", "CharsetDBReconnect"));
        SetDatabaseCharsetInForce(charset);
        if (window)
            window->reconnectDatabase();
    }
    if (!window)
        return;
    window->NastavJazykExecute();
    window->restoreListColumns();
    ReloadMainList(MainListMode::Normal);
    window->bringToFront();
}
