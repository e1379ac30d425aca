#include "app/TfmNastaveni.h"

#include <cmath>
#include <tuple>

#include <QColorDialog>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QNetworkProxyFactory>
#include <QPixmap>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSpinBox>

#include "app/VisualStyle.h"
#include "core/AppContext.h"
#include "core/Commands.h"
#include "core/CryptAid.h"
#include "core/DisplayUnits.h"
#include "core/Errors.h"
#include "core/FileNames.h"
#include "core/Ini.h"
#include "core/ProxyText.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "core/WebAddresses.h"
#include "finance/FinanceCommands.h"
#include "gui/IconTable.h"
#include "gui/InputDialogs.h"
#include "gui/MainWindowApi.h"
#include "gui/MessageBoxes.h"
#include "gui/Platform.h"
#include "gui/ProgramWindow.h"
#include "gui/StoredColor.h"
#include "gui/SystemMessages.h"
#include "gui/WindowOpening.h"
#include "gui/WindowPlacement.h"
#include "refuelling/RefuellingCommands.h"
#include "store/CodeLists.h"
#include "store/Database.h"
#include "store/MainWindowData.h"
#include "ui_TfmNastaveni.h"

namespace
{

const QString kNotesSection = QStringLiteral("PosledniTextyTankovani");
const char* const kStoredColour = "storedColour";

// The connection character sets the engine knows, in the order the list offers them.
const QStringList& charsetNames()
{
    static const QStringList names = {
        QStringLiteral("UTF8"),      QStringLiteral("ISO8859_1"), QStringLiteral("ISO8859_2"),
        QStringLiteral("ISO8859_3"), QStringLiteral("ISO8859_4"), QStringLiteral("ISO8859_5"),
        QStringLiteral("ISO8859_6"), QStringLiteral("ISO8859_7"), QStringLiteral("ISO8859_8"),
        QStringLiteral("ISO8859_9"), QStringLiteral("WIN1250"),   QStringLiteral("WIN1251"),
        QStringLiteral("WIN1252"),   QStringLiteral("WIN1253"),   QStringLiteral("WIN1254"),
        QStringLiteral("WIN1255"),   QStringLiteral("WIN1256"),   QStringLiteral("WIN1257"),
        QStringLiteral("WIN1258"),   QStringLiteral("BIG_5"),     QStringLiteral("KOI8R"),
        QStringLiteral("KOI8U"),     QStringLiteral("CYRL"),      QStringLiteral("KSC_5601"),
        QStringLiteral("NEXT"),      QStringLiteral("SJIS_0208"), QStringLiteral("EUCJ_0208"),
        QStringLiteral("GB_2312")};
    return names;
}

// Numbers in the average-consumption label: the system's decimal separator, no grouping.
QString labelNumber(double value, char format, int precision)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, format, precision);
}

qint32 defaultColourOf(const QString& swatch)
{
    if (swatch == QLatin1String("Panel3"))
        return 0x00A5FF;
    if (swatch == QLatin1String("Panel1"))
        return 0xF0F0F0;
    return 0x0045FF; // Panel2, Panel4
}

void setChecked(QCheckBox* box, bool on)
{
    box->setChecked(on); // its reaction runs when the state changes, as a click's would
}

} // namespace

TfmNastaveni::TfmNastaveni(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TfmNastaveni>())
{
    ui->setupUi(this);
    setModal(true);
    // The connection is set here too: the window opens while the database cannot be read, and
    // keeps the stored choices of the lists it could not read.
    WindowOpening::opensWithoutItsData(this);

    // The average consumption has an up-down control only: the label shows the number.
    if (auto* text = ui->udPrumSpotreba->findChild<QLineEdit*>())
        text->hide();
    ui->cboJednotkaSpotreby->addItems(
        {QStringLiteral("l/100 km"), QStringLiteral("MPG (UK)"), QStringLiteral("MPG (US)")});
    ui->cboDelka->addItems({QStringLiteral("km"), QStringLiteral("mi")});
    ui->cboObjem->addItems({QStringLiteral("l"), QStringLiteral("gal")});
    ui->cboMena->addItems(
        {QStringLiteral("Kč"), QStringLiteral("Sk"), QStringLiteral("€"), QStringLiteral("$")});
    for (QComboBox* unit : {ui->cboDelka, ui->cboObjem, ui->cboMena})
        unit->lineEdit()->setMaxLength(3);
    ui->cboDesMistaCenaL->addItems(
        {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    ui->cboKodovani->addItems(charsetNames());
    ui->cboPouzivatBody->addItems({QString(), QString()});

    ui->btStorno->setIcon(AppIcon(12));
    ui->btOk->setIcon(AppIcon(13));
    ui->btSmazatPosledniTextyTankovani->setIcon(AppIcon(12));
    ui->btNapoveda->setIcon(AppIcon(54));
    // The folder choices have no caption of their own: a folder picture says what they do.
    for (QPushButton* browse : {ui->BitBtn1, ui->BitBtn2, ui->BitBtn3})
        browse->setIcon(AppIcon(62));

    connect(ui->lbNastaveni, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row < 0)
            return;
        ui->PageControl1->setCurrentIndex(row);
        fillStyles();
    });
    connect(ui->btOk, &QPushButton::clicked, this, &TfmNastaveni::btOkClick);
    connect(ui->btPouzit, &QPushButton::clicked, this, &TfmNastaveni::btPouzitClick);
    connect(ui->btStorno, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->btNapoveda, &QPushButton::clicked, this, &TfmNastaveni::btNapovedaClick);
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, &TfmNastaveni::btNapovedaClick);

    // General
    connect(ui->cbPrumSpotreba, &QCheckBox::toggled, this, [this](bool on) {
        ui->udPrumSpotreba->setEnabled(on);
        ui->cbTolerance->setEnabled(on);
    });
    connect(ui->cbTolerance, &QCheckBox::toggled, this, &TfmNastaveni::toleranceToggled);
    connect(ui->udPrumSpotreba, &QSpinBox::valueChanged, this, &TfmNastaveni::averageStepped);
    connect(ui->cbBarevneRadky, &QCheckBox::toggled, ui->Panel1, &QWidget::setEnabled);
    connect(ui->btVychoziHlavni, &QPushButton::clicked, this, &TfmNastaveni::defaultsGeneral);

    // Vehicles
    connect(ui->cboVozidlo, &DropDownCombo::aboutToDropDown, this, [this] {
        itemindex = ui->cboVozidlo->currentIndex();
        readVehicles();
        ui->cboVozidlo->setCurrentIndex(itemindex);
    });
    connect(ui->cboVozidlo, &DropDownCombo::closedUp, this, [this] {
        if (ui->cboVozidlo->currentIndex() < 0)
            ui->cboVozidlo->setCurrentIndex(itemindex);
    });
    connect(ui->btVychoziAuta, &QPushButton::clicked, this, &TfmNastaveni::defaultsVehicles);

    // Refueling
    connect(ui->cboPosledniTextyTankovani, &DropDownCombo::aboutToDropDown, this, &TfmNastaveni::readNotes);
    connect(ui->btSmazatPosledniTextyTankovani, &QPushButton::clicked, this, &TfmNastaveni::deleteNotes);

    // Localization
    connect(ui->btKatVydaju, &QPushButton::clicked, this, [] { Commands::run(Commands::mmKatVydaju); });
    connect(ui->btKatPrijmu, &QPushButton::clicked, this, [] { Commands::run(Commands::mmKatPrijmu); });
    connect(ui->btNazvyPump, &QPushButton::clicked, this, [] { Commands::run(Commands::mmPumpy); });
    connect(ui->btVernBody, &QPushButton::clicked, this, [] { Commands::run(Commands::mmVernostniBody); });
    connect(ui->cboJednotkaSpotreby, &QComboBox::currentIndexChanged, this,
            &TfmNastaveni::cboJednotkaSpotrebyChange);
    connect(ui->cbMenaZeSystemu, &QCheckBox::toggled, this, &TfmNastaveni::currencyFromSystemToggled);
    connect(ui->cboMena, &QComboBox::editTextChanged, this, &TfmNastaveni::priceDecimalsByCurrency);
    connect(ui->FileListBox1, &QListWidget::currentItemChanged, this, &TfmNastaveni::languageFileChosen);

    // Other
    connect(ui->btVychoziOstatni, &QPushButton::clicked, this, &TfmNastaveni::defaultsOther);

    // Directories
    connect(ui->BitBtn1, &QPushButton::clicked, this, [this] { chooseFolder(0); });
    connect(ui->BitBtn2, &QPushButton::clicked, this, [this] { chooseFolder(1); });
    connect(ui->BitBtn3, &QPushButton::clicked, this, [this] { chooseFolder(2); });
    connect(ui->btVychoziAdresare, &QPushButton::clicked, this, &TfmNastaveni::defaultsDirectories);

    // Connection
    connect(ui->cbProxy, &QCheckBox::toggled, this, &TfmNastaveni::proxyToggled);
    connect(ui->btProxyZIE, &QPushButton::clicked, this, &TfmNastaveni::detectProxy);

    // Appearance
    connect(ui->ListBox1, &QListWidget::currentItemChanged, this, &TfmNastaveni::styleChosen);
    connect(ui->btVychoziVzhled, &QPushButton::clicked, this, &TfmNastaveni::defaultsAppearance);

    for (QFrame* swatch : {ui->Panel1, ui->Panel2, ui->Panel3, ui->Panel4}) {
        swatch->installEventFilter(this);
        swatch->setCursor(Qt::PointingHandCursor);
        setSwatch(swatch, defaultColourOf(swatch->objectName()));
    }
    for (QLabel* link : {ui->lblWeb, ui->lblMail}) {
        link->installEventFilter(this);
        link->setCursor(Qt::PointingHandCursor);
    }
    for (QWidget* field : limitedFields()) {
        if (auto* number = qobject_cast<QSpinBox*>(field))
            connect(number, &QSpinBox::valueChanged, this, [this, number] { m_asShown.remove(number); });
        else if (auto* text = qobject_cast<QLineEdit*>(field))
            connect(text, &QLineEdit::textChanged, this, [this, text] { m_asShown.remove(text); });
    }
}

TfmNastaveni::~TfmNastaveni() = default;

QList<QWidget*> TfmNastaveni::limitedFields() const
{
    return {ui->ledVelPisma,          ui->ledPocetZaloh, ui->edMesiceU,           ui->edKMU,
            ui->edProcOdchylka,       ui->ledProxyPort,  ui->cboMena->lineEdit(), ui->cboDelka->lineEdit(),
            ui->cboObjem->lineEdit(), ui->ledProxyPwd,   ui->ledRemDBPwd};
}

template <typename T>
T TfmNastaveni::savedValue(const QObject* field, const SettingKey<T>& key, const T& shown) const
{
    return m_asShown.contains(field) ? key.read(settings()) : shown;
}

void TfmNastaveni::setPage(int page)
{
    ui->PageControl1->setCurrentIndex(page);
}

int TfmNastaveni::page() const
{
    return ui->PageControl1->currentIndex();
}

QString TfmNastaveni::chosenCharset() const
{
    return ui->cboKodovani->currentText();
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
    const AppContext& ctx = appContext();
    const Ini& ini = settings();
    PrelozNastaveni();

    // General
    setChecked(ui->cbMrizka, Settings::Mrizka.read(ini));
    setChecked(ui->cbBarevneRadky, Settings::BarevneRadky.read(ini));
    setSwatch(ui->Panel1, Settings::BarvaRadku.read(ini));
    setChecked(ui->cbPamatovatSloupce, Settings::PamatovatSloupce.read(ini));
    setChecked(ui->cbPrumSpotreba, Settings::PrumSpotreba.read(ini));
    showAverage(Settings::PrumSpotrebaHodnota.read(ini));
    setChecked(ui->cbTolerance, ui->lblPrumSpotreba->text().endsWith(QLatin1Char('9')));
    setChecked(ui->cbPlatnaSpotreba, Settings::PlatnaSpotreba.read(ini));
    setChecked(ui->cbPotvrzovatSmazani, Settings::PotvrzovatSmazani.read(ini));
    ui->ledVelPisma->setValue(Settings::VelikostPisma.read(ini));
    setChecked(ui->cbZalohaDB, Settings::ZalohaDB.read(ini));
    ui->ledPocetZaloh->setValue(Settings::PocetZaloh.read(ini));
    setChecked(ui->cbOverovatNadrz, Settings::OverovatNadrz.read(ini));
    setChecked(ui->cbAktualizacePriStartu, Settings::AktualizacePriStartu.read(ini));
    setChecked(ui->cbInformator, Settings::Informator.read(ini));
    ui->Panel1->setEnabled(ui->cbBarevneRadky->isChecked());
    ui->udPrumSpotreba->setEnabled(ui->cbPrumSpotreba->isChecked());
    ui->cbTolerance->setEnabled(ui->cbPrumSpotreba->isChecked());

    // Refueling. Code lists that cannot be read leave their combos empty and their stored ids
    // as they are; every other control still shows its stored value, so nothing unread is saved.
    setChecked(ui->cbStandardDoRezervy, Settings::StandardDoRezervy.read(ini));
    setChecked(ui->cbStandardDoPlne, Settings::StandardDoPlne.read(ini));
    m_codeListsRead = readCodeLists();
    ui->cboPouzivatBody->setCurrentIndex(qBound(0, Settings::PouzivatBody.read(ini), 1));
    readNotes();

    // Vehicles
    readVehicles();
    if (const MainWindowApi* window = mainWindow())
        ui->cboVozidlo->setCurrentIndex(window->currentVehicleIndex());
    setChecked(ui->cbNaposledyPouziteVozidlo, Settings::NaposledyPouziteVozidlo.read(ini));
    setChecked(ui->cbSPZvSeznamuVozidel, Settings::SPZvSeznamuVozidel.read(ini));
    ui->edMesiceU->setValue(Settings::UdrzbaMesice.read(ini));
    ui->edKMU->setValue(Settings::UdrzbaKm.read(ini));
    setChecked(ui->cbUpozornitPriStartu, Settings::UpozornitPriStartu.read(ini));

    // Localization
    const QString currency = Settings::Mena.read(ini);
    if (currency.isEmpty()) {
        setChecked(ui->cbMenaZeSystemu, true);
    } else {
        setChecked(ui->cbMenaZeSystemu, false);
        ui->cboMena->setEditText(currency);
    }
    setChecked(ui->cbMesiceZeSystemu, Settings::MesiceZeSystemu.read(ini));
    setChecked(ui->cbDnyZeSystemu, Settings::DnyZeSystemu.read(ini));
    const int decimals = Settings::DesMistaCenaL.read(ini);
    ui->cboDesMistaCenaL->setCurrentIndex(decimals >= 0 && decimals <= 3 ? decimals : 2);
    const int unit = Settings::JednotkaSpotreby.read(ini);
    {
        const QSignalBlocker blocker(ui->cboJednotkaSpotreby);
        ui->cboJednotkaSpotreby->setCurrentIndex(unit >= 0 && unit <= 2 ? unit : 0);
    }
    cboJednotkaSpotrebyChange();
    ui->cboDelka->setEditText(Settings::Delka.read(ini));
    ui->cboObjem->setEditText(Settings::Objem.read(ini));
    unitLabels();
    fillLanguageFiles();
    ui->cboKodovani->setEditText(ctx.DatabaseCharset);
    for (const auto& [button, command] :
         {std::pair{ui->btKatVydaju, Commands::mmKatVydaju},
          std::pair{ui->btKatPrijmu, Commands::mmKatPrijmu}, std::pair{ui->btNazvyPump, Commands::mmPumpy},
          std::pair{ui->btVernBody, Commands::mmVernostniBody}})
        button->setEnabled(Commands::enabled(command));

    // Other
    setSwatch(ui->Panel2, Settings::KnihaJizdBarvaRoku.read(ini));
    setSwatch(ui->Panel3, Settings::KnihaJizdBarvaMesice.read(ini));
    setChecked(ui->cbKJRokTucne, Settings::KnihaJizdRokTucne.read(ini));
    setChecked(ui->cbKJMesicTucne, Settings::KnihaJizdMesicTucne.read(ini));
    setChecked(ui->cbOdlisitOpakVydaje, Settings::OdlisitOpakovaneVydaje.read(ini));
    setSwatch(ui->Panel4, Settings::OpakVydajeBarva.read(ini));
    ui->edProcOdchylka->setValue(Settings::ProcOdchylka.read(ini));

    // Directories
    ui->ledExportCesta->setText(Settings::ExportFolder());
    ui->ledDBCesta->setText(Settings::AdresarDatabaze.read(ini, ctx.DataFolder));
    ui->ledBkpCesta->setText(
        Settings::AdresarZalohy.read(ini, Settings::DefaultBackupFolder(ctx.DataFolder)));

    // Connection: a stored password that cannot be deciphered shows as empty.
    setChecked(ui->cbProxy, Settings::Proxy.read(ini));
    ui->ledProxy->setText(Settings::ProxyServer.read(ini));
    ui->ledProxyPort->setText(QString::number(Settings::ProxyPort.read(ini)));
    ui->ledProxyUser->setText(Settings::ProxyUser.read(ini));
    QString password;
    Decrypt(Settings::ProxyPwd.read(ini), &password);
    ui->ledProxyPwd->setText(password);
    proxyToggled(ui->cbProxy->isChecked());
    ui->ledRemDBLocation->setText(Settings::RemDBLocation.read(ini));
    ui->ledRemDBUser->setText(Settings::RemDBUser.read(ini));
    password.clear();
    Decrypt(Settings::RemDBPwd.read(ini), &password);
    ui->ledRemDBPwd->setText(password);
    setChecked(ui->cbCaptionInfo, Settings::CaptionInfo.read(ini));

    fillStyles();
    const QList<QWidget*> limited = limitedFields();
    m_asShown = QSet<const QObject*>(limited.cbegin(), limited.cend());
    fitWidestPage();
}

void TfmNastaveni::fitWidestPage()
{
    // The texts of the hidden pages are in now, but the inner layouts of a hidden page keep the
    // sizes they had before: renewed, every page counts towards the window's least size, so the
    // window has one width, that of its widest page, whichever page is shown.
    RenewLayouts(this);
}

bool TfmNastaveni::readCodeLists()
{
    const Ini& ini = settings();
    const struct {
        QComboBox* combo;
        CodeList list;
        const SettingKey<int>& key;
    } lists[] = {{ui->cboStandardniPlatba, CodeList::PaymentTypes, Settings::StandardniPlatba},
                 {ui->cboStandardniPHM, CodeList::FuelNames, Settings::StandardniPHM},
                 {ui->cboStandardniPumpa, CodeList::PetrolStations, Settings::StandardniPumpa}};
    try {
        Database& db = Database::main();
        Transaction transaction(db);
        for (const auto& l : lists) {
            l.combo->clear();
            l.combo->addItems(ReadCodeListNames(db, l.list));
        }
        for (const auto& l : lists) {
            const QString name = ReadCodeListName(db, l.list, l.key.read(ini));
            l.combo->setCurrentIndex(name.isEmpty() ? -1 : l.combo->findText(name, Qt::MatchExactly));
        }
        transaction.commit();
    } catch (const DatabaseError& e) {
        ShowStandardError("CantObtainData", e);
        return false;
    }
    return true;
}

void TfmNastaveni::readVehicles()
{
    QList<VehicleListEntry> vehicles;
    try {
        Database& db = Database::main();
        Transaction transaction(db);
        vehicles = ReadVehicleList(db);
        transaction.commit();
    } catch (const DatabaseError& e) {
        ShowStandardError("CantObtainData", e);
        return;
    }
    // The same query and order as the main window's cboAuto, so an index means the same vehicle
    // in both.
    const bool withPlate = Settings::SPZvSeznamuVozidel.read();
    ui->cboVozidlo->clear();
    for (const VehicleListEntry& vehicle : vehicles)
        ui->cboVozidlo->addItem(vehicle.text(withPlate), vehicle.id);
}

void TfmNastaveni::readNotes()
{
    ui->cboPosledniTextyTankovani->clear();
    ui->cboPosledniTextyTankovani->addItems(settings().ReadSection(kNotesSection));
}

void TfmNastaveni::fillLanguageFiles()
{
    const QSignalBlocker blocker(ui->FileListBox1);
    ui->FileListBox1->clear();
    ui->FileListBox1->addItems(LanguageFiles());
    ui->FileListBox1->setCurrentRow(-1);
}

void TfmNastaveni::fillStyles()
{
    const QSignalBlocker blocker(ui->ListBox1);
    ui->ListBox1->clear();
    for (const QString& name : VisualStyleNames()) {
        auto* item = new QListWidgetItem(VisualStyleCaption(name), ui->ListBox1);
        item->setData(Qt::UserRole, name); // stored by this name, whatever the language shows
    }
    ui->ListBox1->setCurrentRow(-1);
}

void TfmNastaveni::PrelozNastaveni()
{
    setWindowTitle(Preloz("Settings", "Caption"));
    for (QPushButton* browse : {ui->BitBtn1, ui->BitBtn2, ui->BitBtn3})
        browse->setToolTip(Preloz("Buttons", "Browse"));
    {
        const QSignalBlocker blocker(ui->lbNastaveni);
        ui->lbNastaveni->clear();
        ui->lbNastaveni->addItems({Preloz("Settings", "General"), Preloz("Settings", "Vehicles"),
                                   Preloz("Settings", "Refueling"), Preloz("Settings", "Localization"),
                                   Preloz("Settings", "Other"), Preloz("Settings", "Directories"),
                                   Preloz("Settings", "Connection"), Preloz("Settings", "Appearance")});
        ui->lbNastaveni->setCurrentRow(page());
    }
    ui->StaticText1->setText(Preloz("Settings", "MainTable"));
    ui->cbPamatovatSloupce->setText(Preloz("Settings", "RememberColWidth"));
    ui->cbPrumSpotreba->setText(Preloz("Settings", "DifferRecs"));
    ui->cbTolerance->setText(Preloz("Settings", "Tolerance"));
    ui->cbPlatnaSpotreba->setText(Preloz("Settings", "ShowValidConsumptionOnly"));
    ui->StaticText2->setText(Preloz("Settings", "AllTables"));
    ui->cbMrizka->setText(Preloz("Settings", "DisplayGrid"));
    ui->cbBarevneRadky->setText(Preloz("Settings", "DifferRows"));
    for (QLabel* label : {ui->Label2, ui->Label19, ui->Label20})
        label->setText(Preloz("Settings", "RMBDefaultColour"));
    ui->cbPotvrzovatSmazani->setText(Preloz("Settings", "DelConfirmationRequire"));
    ui->lblVelPisma->setText(Preloz("Settings", "FontSize"));
    ui->StaticText5->setText(Preloz("Settings", "Backup"));
    ui->cbZalohaDB->setText(Preloz("Settings", "BackupDBStartup"));
    ui->lblPocetZaloh->setText(Preloz("Settings", "MaxBackups"));
    ui->cbOverovatNadrz->setText(Preloz("Settings", "CheckWrongRefuelings"));
    ui->cbAktualizacePriStartu->setText(Preloz("Settings", "CheckUpdatesStartup"));
    ui->cbInformator->setText(Preloz("Settings", "ShowNewsAtStartup"));
    ui->StaticText6->setText(Preloz("Settings", "PredefinedValues"));
    ui->Label10->setText(Preloz("Settings", "FuelType"));
    ui->Label11->setText(Preloz("Settings", "PaymentType"));
    ui->Label14->setText(Preloz("Settings", "PetrolStation"));
    ui->cbStandardDoRezervy->setText(Preloz("Settings", "RefueledReserve"));
    ui->cbStandardDoPlne->setText(Preloz("Settings", "RefueledFull"));
    ui->StaticText7->setText(Preloz("Settings", "Other"));
    ui->Label12->setText(Preloz("Settings", "LastNotes"));
    ui->Label16->setText(Preloz("Settings", "LastNotesTip"));
    ui->Label15->setText(Preloz("Settings", "FidelityPoints"));
    ui->StaticText3->setText(Preloz("Settings", "VehicleSelection"));
    ui->Label1->setText(Preloz("Settings", "CurrSetVehicle"));
    ui->cbNaposledyPouziteVozidlo->setText(Preloz("Settings", "SetLastVehicleStartup"));
    ui->cbSPZvSeznamuVozidel->setText(Preloz("Settings", "LicencePlateInVehiclesList"));
    ui->StaticText4->setText(Preloz("Settings", "MaintInspFAKit"));
    ui->Label4->setText(Preloz("Settings", "AlertUpcomingEvents"));
    ui->Label5->setText(Preloz("Settings", "Months"));
    ui->Label6->setText(Preloz("Settings", "Distance"));
    ui->GroupBox1->setTitle(Preloz("Settings", "Language"));
    ui->Label7->setText(Preloz("Settings", "Charset"));
    ui->cbUpozornitPriStartu->setText(Preloz("Settings", "AlertMeStartup"));
    ui->Label23->setText(Preloz("Settings", "ConsumptionUnit"));
    ui->Label17->setText(Preloz("Settings", "DistanceUnit"));
    ui->Label18->setText(Preloz("Settings", "VolumeUnit"));
    ui->Label26->setText(Preloz("Settings", "Currency"));
    ui->cbMesiceZeSystemu->setText(Preloz("Settings", "MonthsFromSystem"));
    ui->cbDnyZeSystemu->setText(Preloz("Settings", "DaysFromSystem"));
    ui->lblExportCesta->setText(Preloz("Settings", "ExportDir"));
    ui->lblDBCesta->setText(Preloz("Settings", "DBDir"));
    ui->lblBkpCesta->setText(Preloz("Settings", "BkpDir"));
    ui->cbProxy->setText(Preloz("Settings", "UseProxy"));
    ui->lblProxy->setText(Preloz("Settings", "Proxy"));
    ui->lblProxyUser->setText(Preloz("Settings", "UserName"));
    ui->lblProxyPwd->setText(Preloz("Settings", "Pwd"));
    ui->lblProxyPort->setText(Preloz("Settings", "Port"));
    ui->StaticText9->setText(Preloz("Settings", "RemDB"));
    ui->lblRemDBLocation->setText(Preloz("Settings", "RemDBLocation"));
    ui->lblRemDBUser->setText(Preloz("Settings", "RemDBUsername"));
    ui->lblRemDBPwd->setText(Preloz("Settings", "RemDBPwd"));
    ui->cbCaptionInfo->setText(Preloz("Settings", "ShowInfoInCaption"));
    ui->lblNazev->setText(Preloz("Settings", "Name"));
    ui->lblAutor->setText(Preloz("Settings", "Author"));
    ui->lblDatum->setText(Preloz("Settings", "Date"));
    ui->lblVerze->setText(Preloz("Settings", "Version"));
    ui->StaticText10->setText(Preloz("Settings", "RideBookTree"));
    ui->Label21->setText(Preloz("Settings", "FontColourYear"));
    ui->Label22->setText(Preloz("Settings", "FontColourMonth"));
    ui->cbKJRokTucne->setText(Preloz("Settings", "Bold"));
    ui->cbKJMesicTucne->setText(Preloz("Settings", "Bold"));
    ui->cbOdlisitOpakVydaje->setText(Preloz("Settings", "DifferRecurExpenditures"));
    ui->Label25->setText(Preloz("Settings", "ColourInTreeview"));
    ui->Label24->setText(Preloz("Settings", "PercDevSuspRefuelings"));
    ui->lbVyberteVZhled->setText(Preloz("Settings", "ChooseAppearance"));
    ui->cbMenaZeSystemu->setText(Preloz("Other", "FromSystem"));
    ui->cboPouzivatBody->setItemText(0, Preloz("Other", "DontCompute"));
    ui->cboPouzivatBody->setItemText(1, Preloz("Other", "Compute"));
    ui->btSmazatPosledniTextyTankovani->setToolTip(Preloz("Hints", "DelRecord"));
    ui->btOk->setText(Preloz("Buttons", "OK"));
    ui->btStorno->setText(Preloz("Buttons", "Cancel"));
    ui->btNapoveda->setText(Preloz("Buttons", "Help"));
    ui->btPouzit->setText(Preloz("Buttons", "Apply"));
    for (QPushButton* button : {ui->btVychoziHlavni, ui->btVychoziAuta, ui->btVychoziOstatni,
                                ui->btVychoziAdresare, ui->btVychoziVzhled})
        button->setText(Preloz("Buttons", "Defaults"));
    ui->btKatVydaju->setText(Preloz("Buttons", "ExpenditureCatMan"));
    ui->btKatPrijmu->setText(Preloz("Buttons", "IncomeCatMan"));
    ui->btNazvyPump->setText(Preloz("Buttons", "PetrolStationsMan"));
    ui->btVernBody->setText(Preloz("Buttons", "FidelityPtsMan"));
    ui->btProxyZIE->setText(Preloz("Buttons", "Detect"));
}

void TfmNastaveni::unitLabels()
{
    ui->Label3->setText(QLatin1Char('(') + appContext().ConsumptionUnitLabel + QLatin1Char(')'));
    ui->Label13->setText(Preloz("Other", "Price") + QLatin1Char('/') + ui->cboObjem->currentText() +
                         QStringLiteral(" - ") + Preloz("Settings", "DecimalPlaces"));
    ui->Label6->setText(ui->cboDelka->currentText() + QLatin1Char(':'));
}

// --- page reactions -----------------------------------------------------------------------------

void TfmNastaveni::cboJednotkaSpotrebyChange()
{
    const int unit = ui->cboJednotkaSpotreby->currentIndex();
    if (unit >= 0 && unit <= 2) {
        SetDisplayUnits(unit); // for the whole program, at once
        ui->cboDelka->setCurrentIndex(unit == 0 ? 0 : 1);
        ui->cboObjem->setCurrentIndex(unit == 0 ? 0 : 1);
    }
    showAverage(Settings::PrumSpotrebaHodnota.read());
}

void TfmNastaveni::showAverage(double litresPer100km)
{
    // No average (0 or less) shows as 0.00, which reads back as a number and saves as 0.
    const QString text = litresPer100km > 0 ? FormatConsumption(litresPer100km) : labelNumber(0, 'f', 2);
    ui->lblPrumSpotreba->setText(text);
    bool ok = false;
    const double shown = Ini::parseFloat(text, &ok);
    const QSignalBlocker blocker(ui->udPrumSpotreba);
    // Whole tenths; the small addition keeps 8.3 (8.29999…) from becoming 82.
    ui->udPrumSpotreba->setValue(ok ? static_cast<int>(std::floor(shown * 10 + 1e-9)) : 0);
}

void TfmNastaveni::toleranceToggled(bool on)
{
    bool ok = false;
    const double shown = Ini::parseFloat(ui->lblPrumSpotreba->text(), &ok);
    if (!ok)
        return;
    ui->lblPrumSpotreba->setText(on ? labelNumber(shown + 0.09, 'g', 15) : labelNumber(shown - 0.09, 'f', 2));
}

void TfmNastaveni::averageStepped(int position)
{
    setChecked(ui->cbTolerance, false);
    ui->lblPrumSpotreba->setText(labelNumber(position / 10.0, 'f', 2));
}

void TfmNastaveni::currencyFromSystemToggled(bool on)
{
    ui->cboMena->setEnabled(!on);
    if (on)
        ui->cboMena->setEditText(Settings::SystemCurrencySymbol());
    priceDecimalsByCurrency();
}

void TfmNastaveni::priceDecimalsByCurrency()
{
    ui->cboDesMistaCenaL->setCurrentIndex(ui->cboMena->currentText().trimmed() == QStringLiteral("€") ? 3
                                                                                                      : 2);
}

void TfmNastaveni::languageFileChosen()
{
    const QListWidgetItem* item = ui->FileListBox1->currentItem();
    if (!item)
        return;
    const QString path = LanguageFolder() + item->text();
    const Ini language(path, Ini::Access::ReadOnly);
    const QString translation = QStringLiteral("Translation");
    const QString author = QStringLiteral("Author");
    const QString none = QStringLiteral("-");
    ui->lblNazev->setText(Preloz("Settings", "Name") + QLatin1Char(' ') +
                          language.ReadString(translation, QStringLiteral("Description"), none));
    ui->lblAutor->setText(Preloz("Settings", "Author") + QLatin1Char(' ') +
                          language.ReadString(author, QStringLiteral("Name"), none));
    ui->lblWeb->setText(language.ReadString(author, QStringLiteral("Web")));
    ui->lblMail->setText(language.ReadString(author, QStringLiteral("Email")));
    ui->lblDatum->setText(Preloz("Settings", "Date") + QLatin1Char(' ') +
                          language.ReadString(translation, QStringLiteral("Date"), none));
    ui->lblVerze->setText(Preloz("Settings", "ProgVersion") + QLatin1Char(' ') +
                          language.ReadString(translation, QStringLiteral("ProgVersion"), none));
    // The flag beside the file, under the same name.
    const QString base = LanguageFolder() + QFileInfo(item->text()).completeBaseName();
    QPixmap flag(base + QStringLiteral(".png"));
    if (flag.isNull())
        flag.load(base + QStringLiteral(".bmp"));
    ui->Image1->setPixmap(flag);
    ui->cboKodovani->setEditText(
        language.ReadString(translation, QStringLiteral("Charset"), QStringLiteral("UTF8")));
}

void TfmNastaveni::styleChosen()
{
    // A preview until the window closes, unless saved.
    if (const QListWidgetItem* item = ui->ListBox1->currentItem())
        ApplyVisualStyle(item->data(Qt::UserRole).toString());
}

void TfmNastaveni::proxyToggled(bool on)
{
    for (QLineEdit* field : {ui->ledProxy, ui->ledProxyPort, ui->ledProxyUser, ui->ledProxyPwd})
        field->setEnabled(on);
}

void TfmNastaveni::detectProxy()
{
    const QList<QNetworkProxy> proxies =
        QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(QUrl(WebAddresses::StartPage())));
    for (const QNetworkProxy& proxy : proxies) {
        if (proxy.type() != QNetworkProxy::HttpProxy || proxy.hostName().isEmpty())
            continue;
        const ProxyAddress address =
            ParseProxyText(proxy.hostName() + QLatin1Char(':') + QString::number(proxy.port()));
        setChecked(ui->cbProxy, true);
        ui->ledProxy->setText(address.host);
        m_asShown.remove(ui->ledProxyPort);
        ui->ledProxyPort->setText(QString::number(address.port));
        return;
    }
}

void TfmNastaveni::chooseFolder(int which)
{
    QLineEdit* const fields[] = {ui->ledExportCesta, ui->ledDBCesta, ui->ledBkpCesta};
    const QString titles[] = {Preloz("Settings", "ChooseExportDir"), Preloz("Settings", "ChooseDBDir"),
                              Preloz("Settings", "ChooseBkpDir")};
    tmp_adr = ui->ledDBCesta->text();
    QString folder;
    if (!SelectFolderDialog(titles[which], &folder))
        return;
    fields[which]->setText(folder);
    if (which != 1 || QDir::cleanPath(folder) == QDir::cleanPath(tmp_adr))
        return;
    if (ShowQuestion(Preloz("Settings", "ChangeDirsAutomatically")) == ResultYes)
        ui->ledBkpCesta->setText(WithTrailingSlash(QDir(folder).filePath(QStringLiteral("backup"))));
    ShowInfo(Preloz("Settings", "ApplySettingsRestartProg"));
}

void TfmNastaveni::deleteNotes()
{
    DropDownCombo* notes = ui->cboPosledniTextyTankovani;
    Ini& ini = settings();
    bool saved = true;
    if (platform().keyboardModifiers() == Qt::ShiftModifier) {
        SettingsBatch batch(ini);
        for (int i = 0; i < notes->count(); ++i)
            ini.DeleteKey(kNotesSection, notes->itemText(i));
        saved = batch.commit();
        if (saved)
            notes->clear();
    } else {
        const int index = notes->currentIndex();
        if (index < 0)
            return;
        saved = ini.DeleteKey(kNotesSection, notes->itemText(index));
        if (saved) {
            notes->removeItem(index);
            notes->setCurrentIndex(index - 1);
        }
    }
    if (!saved)
        ShowSettingsNotSaved(ini);
}

void TfmNastaveni::setSwatch(QFrame* swatch, qint32 stored)
{
    swatch->setProperty(kStoredColour, stored);
    QPalette palette = swatch->palette();
    palette.setColor(QPalette::Window, ColorFromStored(stored));
    swatch->setPalette(palette);
}

void TfmNastaveni::NastavitBarvu(QFrame* swatch)
{
    setSwatch(swatch, defaultColourOf(swatch->objectName()));
}

void TfmNastaveni::chooseColour(QFrame* swatch)
{
    QColorDialog dialog(ColorFromStored(swatch->property(kStoredColour).toInt()), this);
    if (execModal(&dialog) == QDialog::Accepted)
        setSwatch(swatch, ColorToStored(dialog.currentColor()));
}

bool TfmNastaveni::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return QDialog::eventFilter(watched, event);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (auto* swatch = qobject_cast<QFrame*>(watched); swatch && watched->objectName().startsWith(u"Panel")) {
        if (mouse->button() == Qt::LeftButton)
            chooseColour(swatch);
        else if (mouse->button() == Qt::RightButton)
            NastavitBarvu(swatch);
        return true;
    }
    if (watched == ui->lblWeb && !ui->lblWeb->text().isEmpty())
        OpenStoredUrl(ui->lblWeb->text());
    else if (watched == ui->lblMail && !ui->lblMail->text().isEmpty())
        OpenStoredUrl(QStringLiteral("mailto:") + ui->lblMail->text());
    return QDialog::eventFilter(watched, event);
}

void TfmNastaveni::btNapovedaClick()
{
    platform().openUrl(
        QUrl(WebAddresses::HelpTopicPage(appContext().WebLanguage, QStringLiteral("nastaveni-programu"))));
}

// --- return to defaults -------------------------------------------------------------------------

void TfmNastaveni::defaultsGeneral()
{
    setChecked(ui->cbMrizka, false);
    setChecked(ui->cbBarevneRadky, false);
    NastavitBarvu(ui->Panel1);
    setChecked(ui->cbPamatovatSloupce, false);
    setChecked(ui->cbPrumSpotreba, false);
    setChecked(ui->cbTolerance, false);
    setChecked(ui->cbPlatnaSpotreba, false);
    setChecked(ui->cbPotvrzovatSmazani, true);
    setByWindow(ui->ledVelPisma, 8);
    setChecked(ui->cbZalohaDB, false);
    setByWindow(ui->ledPocetZaloh, 0);
    setChecked(ui->cbOverovatNadrz, false);
    setChecked(ui->cbAktualizacePriStartu, false);
    setChecked(ui->cbInformator, true);
}

void TfmNastaveni::defaultsVehicles()
{
    setChecked(ui->cbNaposledyPouziteVozidlo, true);
    setByWindow(ui->edMesiceU, 1);
    setByWindow(ui->edKMU, 500);
    setChecked(ui->cbUpozornitPriStartu, true);
}

void TfmNastaveni::setByWindow(QSpinBox* field, int value)
{
    // A value set here is saved even when it equals what the field showed.
    m_asShown.remove(field);
    field->setValue(value);
}

void TfmNastaveni::defaultsOther()
{
    NastavitBarvu(ui->Panel2);
    NastavitBarvu(ui->Panel3);
    NastavitBarvu(ui->Panel4);
    setChecked(ui->cbKJRokTucne, true);
    setChecked(ui->cbKJMesicTucne, true);
    setChecked(ui->cbOdlisitOpakVydaje, false);
}

void TfmNastaveni::defaultsDirectories()
{
    const QString data = appContext().DataFolder;
    ui->ledExportCesta->setText(Settings::DefaultExportFolder(data));
    ui->ledDBCesta->setText(data);
    ui->ledBkpCesta->setText(Settings::DefaultBackupFolder(data));
}

void TfmNastaveni::defaultsAppearance()
{
    ui->ListBox1->setCurrentRow(0); // its reaction applies the style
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
    AppContext& ctx = appContext();

    // Every check first: nothing is created or written unless all of them pass.
    bool exportMissing = false;
    if (!checkFolders(&exportMissing))
        return false;
    PendingValues values;
    if (!prepareValues(&values))
        return false;

    const QString exportFolder = ui->ledExportCesta->text();
    if (exportMissing) {
        ShowWarning(Preloz("Settings", "ExportDirDoesntExists"));
        if (!QDir().mkdir(exportFolder)) {
            ShowSystemError(DelphiFormat(Preloz("Settings", "CantCreateDir"), {exportFolder}));
            return false;
        }
    }

    // The charset of the chosen language decides whether Kodovani is kept; without a chosen file
    // the language in force stays.
    QString languageCharset = ctx.LanguageCharset;
    if (const QListWidgetItem* item = ui->FileListBox1->currentItem(); item && item->isSelected())
        languageCharset =
            Ini(LanguageFolder() + item->text(), Ini::Access::ReadOnly)
                .ReadString(QStringLiteral("Translation"), QStringLiteral("Charset"), QStringLiteral("UTF8"));

    for (QLineEdit* folder : {ui->ledExportCesta, ui->ledDBCesta, ui->ledBkpCesta})
        folder->setText(WithTrailingSlash(folder->text()));
    if (ui->cboDelka->currentText().trimmed().isEmpty())
        ui->cboDelka->setCurrentIndex(0);
    if (ui->cboObjem->currentText().trimmed().isEmpty())
        ui->cboObjem->setCurrentIndex(0);
    if (ui->cboMena->currentText().trimmed().isEmpty())
        setChecked(ui->cbMenaZeSystemu, true);
    ctx.ConsumptionUnitLabel = ui->cboJednotkaSpotreby->currentText();
    unitLabels();

    if (!writeValues(values, languageCharset))
        return false;
    ctx.LanguageCharset = languageCharset;
    ctx.DataFolder = ui->ledDBCesta->text();

    MainWindowApi* window = mainWindow();
    if (window && ui->cboVozidlo->currentIndex() >= 0)
        window->setCurrentVehicleIndex(ui->cboVozidlo->currentIndex());
    PrelozNastaveni();
    if (window) {
        window->NactiVozidlaExecute();
        window->AktualizujSeznamVST(false, false);
    }
    return true;
}

bool TfmNastaveni::checkFolders(bool* exportMissing)
{
    const QString exportFolder = ui->ledExportCesta->text();
    const QFileInfo exportInfo(exportFolder);
    *exportMissing = !exportInfo.exists();
    QString wrong;
    if (exportInfo.exists() && !exportInfo.isDir()) {
        wrong = exportFolder;
    } else if (*exportMissing) {
        // Only the folder itself is created, inside one that is there.
        const QFileInfo parent(QFileInfo(QDir::cleanPath(exportFolder)).absolutePath());
        if (exportFolder.trimmed().isEmpty() || !parent.isDir() || !parent.isWritable()) {
            ShowSystemError(DelphiFormat(Preloz("Settings", "CantCreateDir"), {exportFolder}));
            return false;
        }
    }
    for (const QLineEdit* field : {ui->ledDBCesta, ui->ledBkpCesta}) {
        const QFileInfo info(field->text());
        if (wrong.isEmpty() && info.exists() && !info.isDir())
            wrong = field->text();
    }
    if (wrong.isEmpty())
        return true;
    ShowError(DelphiFormat(Preloz("Settings", "NotAFolder"), {wrong}));
    return false;
}

bool TfmNastaveni::lookUpCodeListIds(PendingValues* values)
{
    if (!m_codeListsRead) {
        const Ini& ini = settings();
        values->paymentType = Settings::StandardniPlatba.read(ini);
        values->fuel = Settings::StandardniPHM.read(ini);
        values->station = Settings::StandardniPumpa.read(ini);
        return true;
    }
    try {
        Database& db = Database::main();
        Transaction transaction(db);
        values->paymentType =
            FindCodeListId(db, CodeList::PaymentTypes, ui->cboStandardniPlatba->currentText());
        values->fuel = FindCodeListId(db, CodeList::FuelNames, ui->cboStandardniPHM->currentText());
        values->station = FindCodeListId(db, CodeList::PetrolStations, ui->cboStandardniPumpa->currentText());
        transaction.commit();
    } catch (const DatabaseError& e) {
        ShowStandardError("CantObtainData", e);
        return false;
    }
    return true;
}

bool TfmNastaveni::prepareValues(PendingValues* values)
{
    if (!lookUpCodeListIds(values))
        return false;
    try {
        if (m_asShown.contains(ui->ledProxyPort)) {
            values->proxyPort = Settings::ProxyPort.read(settings());
        } else {
            const QString port = ui->ledProxyPort->text().trimmed();
            bool ok = true;
            values->proxyPort = port.isEmpty() ? 0 : port.toInt(&ok);
            if (!ok || values->proxyPort < 0 || values->proxyPort > 65535)
                throw VozlogError(
                    QStringLiteral("EConvertError"),
                    DelphiFormat(Preloz("Settings", "InvalidPort"), {ui->ledProxyPort->text()}));
        }
        // A password not edited keeps its stored form; an empty one is stored empty, never enciphered.
        for (const auto& [field, key, stored] :
             {std::tuple{ui->ledProxyPwd, &Settings::ProxyPwd, &values->proxyPassword},
              std::tuple{ui->ledRemDBPwd, &Settings::RemDBPwd, &values->remotePassword}}) {
            if (m_asShown.contains(field)) {
                *stored = key->read(settings());
                continue;
            }
            stored->clear();
            if (field->text().trimmed().isEmpty())
                continue;
            *stored = Encrypt(field->text());
            if (stored->isEmpty())
                throw VozlogError(QStringLiteral("ECipherError"), Preloz("Settings", "CantEncipher"));
        }
    } catch (const VozlogError& e) {
        ShowStandardError("CantSaveData", e);
        return false;
    }
    return true;
}

bool TfmNastaveni::writeValues(const PendingValues& values, const QString& languageCharset)
{
    using namespace Settings;
    Ini& ini = settings();
    SettingsBatch batch(ini);

    bool ok = false;
    double average = Ini::parseFloat(ui->lblPrumSpotreba->text(), &ok);
    if (!ok)
        average = PrumSpotrebaHodnota.read(ini);
    else if (average <= 0)
        average = 0;
    else
        average = ConsumptionFromShown(average); // the file holds litres per 100 km

    batch.set(Mrizka, ui->cbMrizka->isChecked())
        .set(BarevneRadky, ui->cbBarevneRadky->isChecked())
        .set(BarvaRadku, ui->Panel1->property(kStoredColour).toInt())
        .set(PamatovatSloupce, ui->cbPamatovatSloupce->isChecked())
        .set(PotvrzovatSmazani, ui->cbPotvrzovatSmazani->isChecked())
        .set(PrumSpotreba, ui->cbPrumSpotreba->isChecked())
        .set(PrumSpotrebaHodnota, average)
        .set(PlatnaSpotreba, ui->cbPlatnaSpotreba->isChecked())
        .set(VelikostPisma, savedValue(ui->ledVelPisma, VelikostPisma, ui->ledVelPisma->value()))
        .set(ZalohaDB, ui->cbZalohaDB->isChecked())
        .set(PocetZaloh, savedValue(ui->ledPocetZaloh, PocetZaloh, ui->ledPocetZaloh->value()))
        .set(OverovatNadrz, ui->cbOverovatNadrz->isChecked())
        .set(AktualizacePriStartu, ui->cbAktualizacePriStartu->isChecked())
        .set(Informator, ui->cbInformator->isChecked());

    batch.set(StandardniPlatba, values.paymentType)
        .set(StandardniPHM, values.fuel)
        .set(StandardniPumpa, values.station)
        .set(PouzivatBody, ui->cboPouzivatBody->currentIndex())
        .set(StandardDoRezervy, ui->cbStandardDoRezervy->isChecked())
        .set(StandardDoPlne, ui->cbStandardDoPlne->isChecked());

    if (ui->cboVozidlo->currentIndex() >= 0)
        batch.set(ZvoleneVozidlo, QString::number(ui->cboVozidlo->currentData().toInt()));
    batch.set(NaposledyPouziteVozidlo, ui->cbNaposledyPouziteVozidlo->isChecked())
        .set(SPZvSeznamuVozidel, ui->cbSPZvSeznamuVozidel->isChecked())
        .set(UdrzbaMesice, savedValue(ui->edMesiceU, UdrzbaMesice, ui->edMesiceU->value()))
        .set(UdrzbaKm, savedValue(ui->edKMU, UdrzbaKm, ui->edKMU->value()))
        .set(UpozornitPriStartu, ui->cbUpozornitPriStartu->isChecked());

    if (ui->cbMenaZeSystemu->isChecked())
        ini.DeleteKey(Mena.sectionName(), Mena.keyName());
    else
        batch.set(Mena, savedValue(ui->cboMena->lineEdit(), Mena, ui->cboMena->currentText()));
    batch.set(MesiceZeSystemu, ui->cbMesiceZeSystemu->isChecked())
        .set(DnyZeSystemu, ui->cbDnyZeSystemu->isChecked())
        .set(DesMistaCenaL, ui->cboDesMistaCenaL->currentIndex())
        .set(JednotkaSpotreby, ui->cboJednotkaSpotreby->currentIndex())
        .set(Delka, savedValue(ui->cboDelka->lineEdit(), Delka, ui->cboDelka->currentText()))
        .set(Objem, savedValue(ui->cboObjem->lineEdit(), Objem, ui->cboObjem->currentText()));
    if (const QListWidgetItem* item = ui->FileListBox1->currentItem(); item && item->isSelected())
        batch.set(Jazyk, QFileInfo(item->text()).completeBaseName());
    // An empty charset is no choice: readers then take the language's, as they do for an equal one.
    const QString charset = ui->cboKodovani->currentText().trimmed();
    if (charset.isEmpty() || charset == languageCharset.trimmed())
        ini.DeleteKey(Kodovani.sectionName(), Kodovani.keyName());
    else
        batch.set(Kodovani, ui->cboKodovani->currentText());

    batch.set(KnihaJizdBarvaRoku, ui->Panel2->property(kStoredColour).toInt())
        .set(KnihaJizdBarvaMesice, ui->Panel3->property(kStoredColour).toInt())
        .set(KnihaJizdRokTucne, ui->cbKJRokTucne->isChecked())
        .set(KnihaJizdMesicTucne, ui->cbKJMesicTucne->isChecked())
        .set(OdlisitOpakovaneVydaje, ui->cbOdlisitOpakVydaje->isChecked())
        .set(OpakVydajeBarva, ui->Panel4->property(kStoredColour).toInt())
        .set(ProcOdchylka, savedValue(ui->edProcOdchylka, ProcOdchylka, ui->edProcOdchylka->value()));

    batch.set(AdresarExport, ui->ledExportCesta->text())
        .set(AdresarDatabaze, ui->ledDBCesta->text())
        .set(AdresarZalohy, ui->ledBkpCesta->text());

    batch.set(Proxy, ui->cbProxy->isChecked())
        .set(ProxyServer, ui->ledProxy->text())
        .set(ProxyPort, values.proxyPort)
        .set(ProxyUser, ui->ledProxyUser->text())
        .set(ProxyPwd, values.proxyPassword)
        .set(RemDBLocation, ui->ledRemDBLocation->text())
        .set(RemDBUser, ui->ledRemDBUser->text())
        .set(RemDBPwd, values.remotePassword)
        .set(CaptionInfo, ui->cbCaptionInfo->isChecked());

    if (const QListWidgetItem* item = ui->ListBox1->currentItem(); item && item->isSelected())
        batch.set(Styl, item->data(Qt::UserRole).toString());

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
    appContext().CurrencySymbol = Settings::CurrencySymbol(settings());
    QDialog::done(result);
}

// --- the menu command ---------------------------------------------------------------------------

void ShowSettingsWindow()
{
    ShowSettingsPage(appContext().ListMode == MainListMode::SuspiciousCheck ? TfmNastaveni::Other
                                                                            : TfmNastaveni::General);
}

void ShowSettingsPage(int page)
{
    MainWindowApi* window = mainWindow();
    TfmNastaveni& settingsWindow = ProgramWindow<TfmNastaveni>();
    settingsWindow.setPage(page);
    execModal(&settingsWindow);

    // Whatever closed the window: the charset chosen in it is used from now on.
    AppContext& ctx = appContext();
    const QString charset = settingsWindow.chosenCharset().trimmed();
    if (!charset.isEmpty() && ctx.DatabaseCharset.trimmed() != charset) {
        ShowInfo(Preloz("Dialogs", "CharsetDBReconnect"));
        ctx.DatabaseCharset = charset;
        if (window)
            window->reconnectDatabase();
    }
    if (!window)
        return;
    window->NastavJazykExecute();
    window->restoreListColumns();
    window->AktualizujSeznamVST(false, false);
    window->bringToFront();
}
