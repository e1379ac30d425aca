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
#include "core/FieldText.h"
#include "core/FileNames.h"
#include "core/Ini.h"
#include "core/ProxyText.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "core/WebAddresses.h"
#include "finance/FinanceCommands.h"
#include "gui/Acting.h"
#include "gui/FileOpening.h"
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
#include "store/DatabaseCreation.h"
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

TfmNastaveni::TfmNastaveni(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::TfmNastaveni>())
{
    m_ui->setupUi(this);
    setModal(true);
    // The connection is set here too: the window opens while the database cannot be read, and
    // keeps the stored choices of the lists it could not read.
    WindowOpening::opensWithoutItsData(this);

    // The average consumption has an up-down control only: the label beside its arrows shows the
    // number in the frame of a field.
    if (auto* text = m_ui->udPrumSpotreba->findChild<QLineEdit*>())
        text->hide();
    m_ui->cboJednotkaSpotreby->addItems(
        {QStringLiteral("l/100 km"), QStringLiteral("MPG (UK)"), QStringLiteral("MPG (US)")});
    m_ui->cboDelka->addItems({QStringLiteral("km"), QStringLiteral("mi")});
    m_ui->cboObjem->addItems({QStringLiteral("l"), QStringLiteral("gal")});
    m_ui->cboMena->addItems(
        {QStringLiteral("Kč"), QStringLiteral("Sk"), QStringLiteral("€"), QStringLiteral("$")});
    for (QComboBox* unit : {m_ui->cboDelka, m_ui->cboObjem, m_ui->cboMena})
        unit->lineEdit()->setMaxLength(3);
    m_ui->cboDesMistaCenaL->addItems(
        {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    m_ui->cboKodovani->addItems(charsetNames());
    m_ui->cboPouzivatBody->addItems({QString(), QString()});

    m_ui->btStorno->setIcon(AppIcon(12));
    m_ui->btOk->setIcon(AppIcon(13));
    m_ui->btSmazatPosledniTextyTankovani->setIcon(AppIcon(9));
    m_ui->btNapoveda->setIcon(AppIcon(54));
    // The folder choices have no caption of their own: a folder picture says what they do.
    for (QPushButton* browse : {m_ui->BitBtn1, m_ui->BitBtn2, m_ui->BitBtn3})
        browse->setIcon(AppIcon(62));

    connect(m_ui->lbNastaveni, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row < 0)
            return;
        m_ui->PageControl1->setCurrentIndex(row);
        fillStyles();
    });
    connect(m_ui->btOk, &QPushButton::clicked, this, &TfmNastaveni::btOkClick);
    connect(m_ui->btPouzit, &QPushButton::clicked, this, &TfmNastaveni::btPouzitClick);
    connect(m_ui->btStorno, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->btNapoveda, &QPushButton::clicked, this, &TfmNastaveni::btNapovedaClick);
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, &TfmNastaveni::btNapovedaClick);

    // General
    connect(m_ui->cbPrumSpotreba, &QCheckBox::toggled, this, &TfmNastaveni::enableAverage);
    connect(m_ui->cbTolerance, &QCheckBox::toggled, this, &TfmNastaveni::toleranceToggled);
    connect(m_ui->udPrumSpotreba, &QSpinBox::valueChanged, this, &TfmNastaveni::averageStepped);
    connect(m_ui->cbBarevneRadky, &QCheckBox::toggled, m_ui->Panel1, &QWidget::setEnabled);
    connect(m_ui->btVychoziHlavni, &QPushButton::clicked, this, &TfmNastaveni::defaultsGeneral);

    // Vehicles
    connect(m_ui->cboVozidlo, &DropDownCombo::aboutToDropDown, this, [this] {
        itemindex = m_ui->cboVozidlo->currentIndex();
        readVehicles();
        m_ui->cboVozidlo->setCurrentIndex(itemindex);
    });
    connect(m_ui->cboVozidlo, &DropDownCombo::closedUp, this, [this] {
        if (m_ui->cboVozidlo->currentIndex() < 0)
            m_ui->cboVozidlo->setCurrentIndex(itemindex);
    });
    connect(m_ui->btVychoziAuta, &QPushButton::clicked, this, &TfmNastaveni::defaultsVehicles);

    // Refueling
    connect(m_ui->cboPosledniTextyTankovani, &DropDownCombo::aboutToDropDown, this, &TfmNastaveni::readNotes);
    connect(m_ui->btSmazatPosledniTextyTankovani, &QPushButton::clicked, this, &TfmNastaveni::deleteNotes);

    // Localization
    connect(m_ui->btKatVydaju, &QPushButton::clicked, this, [] { Commands::run(Commands::mmKatVydaju); });
    connect(m_ui->btKatPrijmu, &QPushButton::clicked, this, [] { Commands::run(Commands::mmKatPrijmu); });
    connect(m_ui->btNazvyPump, &QPushButton::clicked, this, [] { Commands::run(Commands::mmPumpy); });
    connect(m_ui->btVernBody, &QPushButton::clicked, this, [] { Commands::run(Commands::mmVernostniBody); });
    connect(m_ui->cboJednotkaSpotreby, &QComboBox::currentIndexChanged, this,
            &TfmNastaveni::cboJednotkaSpotrebyChange);
    connect(m_ui->cbMenaZeSystemu, &QCheckBox::toggled, this, &TfmNastaveni::currencyFromSystemToggled);
    connect(m_ui->cboMena, &QComboBox::editTextChanged, this, &TfmNastaveni::priceDecimalsByCurrency);
    // The labels that name the units follow them as they change, either way, not only at showing.
    for (QComboBox* unit : {m_ui->cboDelka, m_ui->cboObjem})
        connect(unit, &QComboBox::currentTextChanged, this, &TfmNastaveni::unitLabels);
    connect(m_ui->FileListBox1, &QListWidget::currentItemChanged, this, &TfmNastaveni::languageFileChosen);

    // Other
    connect(m_ui->btVychoziOstatni, &QPushButton::clicked, this, &TfmNastaveni::defaultsOther);

    // Directories
    connect(m_ui->BitBtn1, &QPushButton::clicked, this, [this] { chooseFolder(0); });
    connect(m_ui->BitBtn2, &QPushButton::clicked, this, [this] { chooseFolder(1); });
    connect(m_ui->BitBtn3, &QPushButton::clicked, this, [this] { chooseFolder(2); });
    connect(m_ui->btVychoziAdresare, &QPushButton::clicked, this, &TfmNastaveni::defaultsDirectories);

    // Connection
    connect(m_ui->cbProxy, &QCheckBox::toggled, this, &TfmNastaveni::proxyToggled);
    connect(m_ui->btProxyZIE, &QPushButton::clicked, this, &TfmNastaveni::detectProxy);

    // Appearance
    connect(m_ui->ListBox1, &QListWidget::currentItemChanged, this, &TfmNastaveni::styleChosen);
    connect(m_ui->btVychoziVzhled, &QPushButton::clicked, this, &TfmNastaveni::defaultsAppearance);

    for (QFrame* swatch : {m_ui->Panel1, m_ui->Panel2, m_ui->Panel3, m_ui->Panel4}) {
        swatch->installEventFilter(this);
        swatch->setCursor(Qt::PointingHandCursor);
        setSwatch(swatch, defaultColourOf(swatch->objectName()));
    }
    for (QLabel* link : {m_ui->lblWeb, m_ui->lblMail}) {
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
    return {m_ui->ledVelPisma,
            m_ui->ledPocetZaloh,
            m_ui->edMesiceU,
            m_ui->edKMU,
            m_ui->edProcOdchylka,
            m_ui->ledProxyPort,
            m_ui->cboMena->lineEdit(),
            m_ui->cboDelka->lineEdit(),
            m_ui->cboObjem->lineEdit(),
            m_ui->ledProxyPwd,
            m_ui->ledRemDBPwd};
}

template <typename T>
T TfmNastaveni::savedValue(const QObject* field, const SettingKey<T>& key, const T& shown) const
{
    return m_asShown.contains(field) ? key.read(settings()) : shown;
}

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
    return m_ui->cboKodovani->currentText();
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
    setChecked(m_ui->cbMrizka, Settings::Mrizka.read(ini));
    setChecked(m_ui->cbBarevneRadky, Settings::BarevneRadky.read(ini));
    setSwatch(m_ui->Panel1, Settings::BarvaRadku.read(ini));
    setChecked(m_ui->cbPamatovatSloupce, Settings::PamatovatSloupce.read(ini));
    setChecked(m_ui->cbPrumSpotreba, Settings::PrumSpotreba.read(ini));
    showAverage(Settings::PrumSpotrebaHodnota.read(ini));
    setChecked(m_ui->cbTolerance, m_ui->lblPrumSpotreba->text().endsWith(QLatin1Char('9')));
    setChecked(m_ui->cbPlatnaSpotreba, Settings::PlatnaSpotreba.read(ini));
    setChecked(m_ui->cbPotvrzovatSmazani, Settings::PotvrzovatSmazani.read(ini));
    m_ui->ledVelPisma->setValue(Settings::VelikostPisma.read(ini));
    setChecked(m_ui->cbZalohaDB, Settings::ZalohaDB.read(ini));
    m_ui->ledPocetZaloh->setValue(Settings::PocetZaloh.read(ini));
    setChecked(m_ui->cbOverovatNadrz, Settings::OverovatNadrz.read(ini));
    setChecked(m_ui->cbAktualizacePriStartu, Settings::AktualizacePriStartu.read(ini));
    setChecked(m_ui->cbInformator, Settings::Informator.read(ini));
    m_ui->Panel1->setEnabled(m_ui->cbBarevneRadky->isChecked());
    enableAverage(m_ui->cbPrumSpotreba->isChecked());

    // Refueling. Code lists that cannot be read leave their combos empty and their stored ids
    // as they are; every other control still shows its stored value, so nothing unread is saved.
    setChecked(m_ui->cbStandardDoRezervy, Settings::StandardDoRezervy.read(ini));
    setChecked(m_ui->cbStandardDoPlne, Settings::StandardDoPlne.read(ini));
    m_codeListsRead = readCodeLists();
    m_ui->cboPouzivatBody->setCurrentIndex(qBound(0, Settings::PouzivatBody.read(ini), 1));
    readNotes();

    // Vehicles
    readVehicles();
    if (const MainWindowApi* window = mainWindow())
        m_ui->cboVozidlo->setCurrentIndex(window->currentVehicleIndex());
    setChecked(m_ui->cbNaposledyPouziteVozidlo, Settings::NaposledyPouziteVozidlo.read(ini));
    setChecked(m_ui->cbSPZvSeznamuVozidel, Settings::SPZvSeznamuVozidel.read(ini));
    m_ui->edMesiceU->setValue(Settings::UdrzbaMesice.read(ini));
    m_ui->edKMU->setValue(Settings::UdrzbaKm.read(ini));
    setChecked(m_ui->cbUpozornitPriStartu, Settings::UpozornitPriStartu.read(ini));

    // Localization
    const QString currency = Settings::Mena.read(ini);
    if (currency.isEmpty()) {
        setChecked(m_ui->cbMenaZeSystemu, true);
    } else {
        setChecked(m_ui->cbMenaZeSystemu, false);
        m_ui->cboMena->setEditText(currency);
    }
    setChecked(m_ui->cbMesiceZeSystemu, Settings::MesiceZeSystemu.read(ini));
    setChecked(m_ui->cbDnyZeSystemu, Settings::DnyZeSystemu.read(ini));
    const int decimals = Settings::DesMistaCenaL.read(ini);
    m_ui->cboDesMistaCenaL->setCurrentIndex(decimals >= 0 && decimals <= 3 ? decimals : 2);
    const int unit = Settings::JednotkaSpotreby.read(ini);
    {
        const QSignalBlocker blocker(m_ui->cboJednotkaSpotreby);
        m_ui->cboJednotkaSpotreby->setCurrentIndex(unit >= 0 && unit <= 2 ? unit : 0);
    }
    cboJednotkaSpotrebyChange();
    m_ui->cboDelka->setEditText(Settings::Delka.read(ini));
    m_ui->cboObjem->setEditText(Settings::Objem.read(ini));
    unitLabels();
    fillLanguageFiles();
    m_ui->cboKodovani->setEditText(DatabaseCharsetInForce());
    for (const auto& [button, command] : {std::pair{m_ui->btKatVydaju, Commands::mmKatVydaju},
                                          std::pair{m_ui->btKatPrijmu, Commands::mmKatPrijmu},
                                          std::pair{m_ui->btNazvyPump, Commands::mmPumpy},
                                          std::pair{m_ui->btVernBody, Commands::mmVernostniBody}})
        button->setEnabled(Commands::enabled(command));

    // Other
    setSwatch(m_ui->Panel2, Settings::KnihaJizdBarvaRoku.read(ini));
    setSwatch(m_ui->Panel3, Settings::KnihaJizdBarvaMesice.read(ini));
    setChecked(m_ui->cbKJRokTucne, Settings::KnihaJizdRokTucne.read(ini));
    setChecked(m_ui->cbKJMesicTucne, Settings::KnihaJizdMesicTucne.read(ini));
    setChecked(m_ui->cbOdlisitOpakVydaje, Settings::OdlisitOpakovaneVydaje.read(ini));
    setSwatch(m_ui->Panel4, Settings::OpakVydajeBarva.read(ini));
    m_ui->edProcOdchylka->setValue(Settings::ProcOdchylka.read(ini));

    // Directories
    m_ui->ledExportCesta->setText(Settings::ExportFolder());
    m_ui->ledDBCesta->setText(Settings::AdresarDatabaze.read(ini, ctx.DataFolder));
    m_ui->ledBkpCesta->setText(
        Settings::AdresarZalohy.read(ini, Settings::DefaultBackupFolder(ctx.DataFolder)));

    // Connection: a stored password that cannot be deciphered shows as empty.
    setChecked(m_ui->cbProxy, Settings::Proxy.read(ini));
    m_ui->ledProxy->setText(Settings::ProxyServer.read(ini));
    m_ui->ledProxyPort->setText(QString::number(Settings::ProxyPort.read(ini)));
    m_ui->ledProxyUser->setText(Settings::ProxyUser.read(ini));
    QString password;
    Decrypt(Settings::ProxyPwd.read(ini), &password);
    m_ui->ledProxyPwd->setText(password);
    proxyToggled(m_ui->cbProxy->isChecked());
    m_ui->ledRemDBLocation->setText(Settings::RemDBLocation.read(ini));
    m_ui->ledRemDBUser->setText(Settings::RemDBUser.read(ini));
    password.clear();
    Decrypt(Settings::RemDBPwd.read(ini), &password);
    m_ui->ledRemDBPwd->setText(password);
    setChecked(m_ui->cbCaptionInfo, Settings::CaptionInfo.read(ini));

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
    } lists[] = {{m_ui->cboStandardniPlatba, CodeList::PaymentTypes, Settings::StandardniPlatba},
                 {m_ui->cboStandardniPHM, CodeList::FuelNames, Settings::StandardniPHM},
                 {m_ui->cboStandardniPumpa, CodeList::PetrolStations, Settings::StandardniPumpa}};
    return Acting::InTransaction(QStringLiteral("CantObtainData"), [&](Database& db) {
        for (const auto& l : lists) {
            l.combo->clear();
            l.combo->addItems(ReadCodeListNames(db, l.list));
        }
        for (const auto& l : lists) {
            const QString name = ReadCodeListName(db, l.list, l.key.read(ini));
            l.combo->setCurrentIndex(name.isEmpty() ? -1 : l.combo->findText(name, Qt::MatchExactly));
        }
    });
}

void TfmNastaveni::readVehicles()
{
    QList<VehicleListEntry> vehicles;
    if (!Acting::InTransaction(QStringLiteral("CantObtainData"),
                               [&](Database& db) { vehicles = ReadVehicleList(db); }))
        return;
    // The same query and order as the main window's cboAuto, so an index means the same vehicle
    // in both.
    const bool withPlate = Settings::SPZvSeznamuVozidel.read();
    m_ui->cboVozidlo->clear();
    for (const VehicleListEntry& vehicle : vehicles)
        m_ui->cboVozidlo->addItem(vehicle.text(withPlate), vehicle.id);
}

void TfmNastaveni::readNotes()
{
    m_ui->cboPosledniTextyTankovani->clear();
    m_ui->cboPosledniTextyTankovani->addItems(settings().ReadSection(kNotesSection));
}

void TfmNastaveni::fillLanguageFiles()
{
    const QSignalBlocker blocker(m_ui->FileListBox1);
    m_ui->FileListBox1->clear();
    m_ui->FileListBox1->addItems(LanguageFiles());
    m_ui->FileListBox1->setCurrentRow(-1);
}

void TfmNastaveni::fillStyles()
{
    const QSignalBlocker blocker(m_ui->ListBox1);
    m_ui->ListBox1->clear();
    for (const QString& name : VisualStyleNames()) {
        auto* item = new QListWidgetItem(VisualStyleCaption(name), m_ui->ListBox1);
        item->setData(Qt::UserRole, name); // stored by this name, whatever the language shows
    }
    m_ui->ListBox1->setCurrentRow(-1);
}

void TfmNastaveni::PrelozNastaveni()
{
    setWindowTitle(Preloz("Settings", "Caption"));
    for (QPushButton* browse : {m_ui->BitBtn1, m_ui->BitBtn2, m_ui->BitBtn3})
        browse->setToolTip(Preloz("Buttons", "Browse"));
    {
        const QSignalBlocker blocker(m_ui->lbNastaveni);
        m_ui->lbNastaveni->clear();
        m_ui->lbNastaveni->addItems({Preloz("Settings", "General"), Preloz("Settings", "Vehicles"),
                                     Preloz("Settings", "Refueling"), Preloz("Settings", "Localization"),
                                     Preloz("Settings", "Other"), Preloz("Settings", "Directories"),
                                     Preloz("Settings", "Connection"), Preloz("Settings", "Appearance")});
        m_ui->lbNastaveni->setCurrentRow(page());
    }
    m_ui->StaticText1->setText(Preloz("Settings", "MainTable"));
    m_ui->cbPamatovatSloupce->setText(Preloz("Settings", "RememberColWidth"));
    m_ui->cbPrumSpotreba->setText(Preloz("Settings", "DifferRecs"));
    m_ui->cbTolerance->setText(Preloz("Settings", "Tolerance"));
    m_ui->cbPlatnaSpotreba->setText(Preloz("Settings", "ShowValidConsumptionOnly"));
    m_ui->StaticText2->setText(Preloz("Settings", "AllTables"));
    m_ui->cbMrizka->setText(Preloz("Settings", "DisplayGrid"));
    m_ui->cbBarevneRadky->setText(Preloz("Settings", "DifferRows"));
    for (QLabel* label : {m_ui->Label2, m_ui->Label19, m_ui->Label20})
        label->setText(Preloz("Settings", "RMBDefaultColour"));
    m_ui->cbPotvrzovatSmazani->setText(Preloz("Settings", "DelConfirmationRequire"));
    m_ui->lblVelPisma->setText(Preloz("Settings", "FontSize"));
    m_ui->StaticText5->setText(Preloz("Settings", "Backup"));
    m_ui->cbZalohaDB->setText(Preloz("Settings", "BackupDBStartup"));
    m_ui->lblPocetZaloh->setText(Preloz("Settings", "MaxBackups"));
    m_ui->cbOverovatNadrz->setText(Preloz("Settings", "CheckWrongRefuelings"));
    m_ui->cbAktualizacePriStartu->setText(Preloz("Settings", "CheckUpdatesStartup"));
    m_ui->cbInformator->setText(Preloz("Settings", "ShowNewsAtStartup"));
    m_ui->StaticText6->setText(Preloz("Settings", "PredefinedValues"));
    m_ui->Label10->setText(Preloz("Settings", "FuelType"));
    m_ui->Label11->setText(Preloz("Settings", "PaymentType"));
    m_ui->Label14->setText(Preloz("Settings", "PetrolStation"));
    m_ui->cbStandardDoRezervy->setText(Preloz("Settings", "RefueledReserve"));
    m_ui->cbStandardDoPlne->setText(Preloz("Settings", "RefueledFull"));
    m_ui->StaticText7->setText(Preloz("Settings", "Other"));
    m_ui->Label12->setText(Preloz("Settings", "LastNotes"));
    m_ui->Label16->setText(Preloz("Settings", "LastNotesTip"));
    m_ui->Label15->setText(Preloz("Settings", "FidelityPoints"));
    m_ui->StaticText3->setText(Preloz("Settings", "VehicleSelection"));
    m_ui->Label1->setText(Preloz("Settings", "CurrSetVehicle"));
    m_ui->cbNaposledyPouziteVozidlo->setText(Preloz("Settings", "SetLastVehicleStartup"));
    m_ui->cbSPZvSeznamuVozidel->setText(Preloz("Settings", "LicencePlateInVehiclesList"));
    m_ui->StaticText4->setText(Preloz("Settings", "MaintInspFAKit"));
    m_ui->Label4->setText(Preloz("Settings", "AlertUpcomingEvents"));
    m_ui->Label5->setText(Preloz("Settings", "Months"));
    m_ui->Label6->setText(Preloz("Settings", "Distance"));
    m_ui->GroupBox1->setTitle(Preloz("Settings", "Language"));
    m_ui->Label7->setText(Preloz("Settings", "Charset"));
    m_ui->cbUpozornitPriStartu->setText(Preloz("Settings", "AlertMeStartup"));
    m_ui->Label23->setText(Preloz("Settings", "ConsumptionUnit"));
    m_ui->Label17->setText(Preloz("Settings", "DistanceUnit"));
    m_ui->Label18->setText(Preloz("Settings", "VolumeUnit"));
    m_ui->Label26->setText(Preloz("Settings", "Currency"));
    m_ui->cbMesiceZeSystemu->setText(Preloz("Settings", "MonthsFromSystem"));
    m_ui->cbDnyZeSystemu->setText(Preloz("Settings", "DaysFromSystem"));
    m_ui->lblExportCesta->setText(Preloz("Settings", "ExportDir"));
    m_ui->lblDBCesta->setText(Preloz("Settings", "DBDir"));
    m_ui->lblBkpCesta->setText(Preloz("Settings", "BkpDir"));
    m_ui->cbProxy->setText(Preloz("Settings", "UseProxy"));
    m_ui->lblProxy->setText(Preloz("Settings", "Proxy"));
    m_ui->lblProxyUser->setText(Preloz("Settings", "UserName"));
    m_ui->lblProxyPwd->setText(Preloz("Settings", "Pwd"));
    m_ui->lblProxyPort->setText(Preloz("Settings", "Port"));
    m_ui->StaticText9->setText(Preloz("Settings", "RemDB"));
    m_ui->lblRemDBLocation->setText(Preloz("Settings", "RemDBLocation"));
    m_ui->lblRemDBUser->setText(Preloz("Settings", "RemDBUsername"));
    m_ui->lblRemDBPwd->setText(Preloz("Settings", "RemDBPwd"));
    m_ui->cbCaptionInfo->setText(Preloz("Settings", "ShowInfoInCaption"));
    m_ui->lblNazev->setText(Preloz("Settings", "Name"));
    m_ui->lblAutor->setText(Preloz("Settings", "Author"));
    m_ui->lblDatum->setText(Preloz("Settings", "Date"));
    m_ui->lblVerze->setText(Preloz("Settings", "Version"));
    m_ui->StaticText10->setText(Preloz("Settings", "RideBookTree"));
    m_ui->Label21->setText(Preloz("Settings", "FontColourYear"));
    m_ui->Label22->setText(Preloz("Settings", "FontColourMonth"));
    m_ui->cbKJRokTucne->setText(Preloz("Settings", "Bold"));
    m_ui->cbKJMesicTucne->setText(Preloz("Settings", "Bold"));
    m_ui->cbOdlisitOpakVydaje->setText(Preloz("Settings", "DifferRecurExpenditures"));
    m_ui->Label25->setText(Preloz("Settings", "ColourInTreeview"));
    m_ui->Label24->setText(Preloz("Settings", "PercDevSuspRefuelings"));
    m_ui->lbVyberteVZhled->setText(Preloz("Settings", "ChooseAppearance"));
    m_ui->cbMenaZeSystemu->setText(Preloz("Other", "FromSystem"));
    m_ui->cboPouzivatBody->setItemText(0, Preloz("Other", "DontCompute"));
    m_ui->cboPouzivatBody->setItemText(1, Preloz("Other", "Compute"));
    m_ui->btSmazatPosledniTextyTankovani->setToolTip(Preloz("Hints", "DelRecord"));
    m_ui->btOk->setText(Preloz("Buttons", "OK"));
    m_ui->btStorno->setText(Preloz("Buttons", "Cancel"));
    m_ui->btNapoveda->setText(Preloz("Buttons", "Help"));
    m_ui->btPouzit->setText(Preloz("Buttons", "Apply"));
    for (QPushButton* button : {m_ui->btVychoziHlavni, m_ui->btVychoziAuta, m_ui->btVychoziOstatni,
                                m_ui->btVychoziAdresare, m_ui->btVychoziVzhled})
        button->setText(Preloz("Buttons", "Defaults"));
    m_ui->btKatVydaju->setText(Preloz("Buttons", "ExpenditureCatMan"));
    m_ui->btKatPrijmu->setText(Preloz("Buttons", "IncomeCatMan"));
    m_ui->btNazvyPump->setText(Preloz("Buttons", "PetrolStationsMan"));
    m_ui->btVernBody->setText(Preloz("Buttons", "FidelityPtsMan"));
    m_ui->btProxyZIE->setText(Preloz("Buttons", "Detect"));
}

void TfmNastaveni::unitLabels()
{
    m_ui->Label3->setText(QLatin1Char('(') + ConsumptionUnitLabel() + QLatin1Char(')'));
    m_ui->Label13->setText(Preloz("Other", "Price") + QLatin1Char('/') + m_ui->cboObjem->currentText() +
                           QStringLiteral(" - ") + Preloz("Settings", "DecimalPlaces"));
    m_ui->Label6->setText(m_ui->cboDelka->currentText() + QLatin1Char(':'));
}

// --- page reactions -----------------------------------------------------------------------------

void TfmNastaveni::cboJednotkaSpotrebyChange()
{
    const int unit = m_ui->cboJednotkaSpotreby->currentIndex();
    if (unit >= 0 && unit <= 2) {
        SetDisplayUnits(unit); // for the whole program, at once
        m_ui->cboDelka->setCurrentIndex(unit == 0 ? 0 : 1);
        m_ui->cboObjem->setCurrentIndex(unit == 0 ? 0 : 1);
        unitLabels();
    }
    showAverage(Settings::PrumSpotrebaHodnota.read());
}

void TfmNastaveni::showAverage(double litresPer100km)
{
    // No average (0 or less) shows as 0.00, which reads back as a number and saves as 0.
    const QString text = litresPer100km > 0 ? FormatConsumption(litresPer100km) : labelNumber(0, 'f', 2);
    m_ui->lblPrumSpotreba->setText(text);
    bool ok = false;
    const double shown = Ini::parseFloat(text, &ok);
    const QSignalBlocker blocker(m_ui->udPrumSpotreba);
    // Whole tenths; the small addition keeps 8.3 (8.29999…) from becoming 82.
    m_ui->udPrumSpotreba->setValue(ok ? static_cast<int>(std::floor(shown * 10 + 1e-9)) : 0);
}

void TfmNastaveni::enableAverage(bool on)
{
    m_ui->lblPrumSpotreba->setEnabled(on);
    m_ui->udPrumSpotreba->setEnabled(on);
    m_ui->cbTolerance->setEnabled(on);
}

void TfmNastaveni::toleranceToggled(bool on)
{
    bool ok = false;
    const double shown = Ini::parseFloat(m_ui->lblPrumSpotreba->text(), &ok);
    if (!ok)
        return;
    m_ui->lblPrumSpotreba->setText(on ? labelNumber(shown + 0.09, 'g', 15)
                                      : labelNumber(shown - 0.09, 'f', 2));
}

void TfmNastaveni::averageStepped(int position)
{
    setChecked(m_ui->cbTolerance, false);
    m_ui->lblPrumSpotreba->setText(labelNumber(position / 10.0, 'f', 2));
}

void TfmNastaveni::currencyFromSystemToggled(bool on)
{
    m_ui->cboMena->setEnabled(!on);
    if (on)
        m_ui->cboMena->setEditText(Settings::SystemCurrencySymbol());
    priceDecimalsByCurrency();
}

void TfmNastaveni::priceDecimalsByCurrency()
{
    m_ui->cboDesMistaCenaL->setCurrentIndex(
        m_ui->cboMena->currentText().trimmed() == QStringLiteral("€") ? 3 : 2);
}

void TfmNastaveni::languageFileChosen()
{
    const QListWidgetItem* item = m_ui->FileListBox1->currentItem();
    if (!item)
        return;
    const QString path = LanguageFolder() + item->text();
    const Ini language(path, Ini::Access::ReadOnly);
    const QString translation = QStringLiteral("Translation");
    const QString author = QStringLiteral("Author");
    const QString none = QStringLiteral("-");
    m_ui->lblNazev->setText(Preloz("Settings", "Name") + QLatin1Char(' ') +
                            language.ReadString(translation, QStringLiteral("Description"), none));
    m_ui->lblAutor->setText(Preloz("Settings", "Author") + QLatin1Char(' ') +
                            language.ReadString(author, QStringLiteral("Name"), none));
    m_ui->lblWeb->setText(language.ReadString(author, QStringLiteral("Web")));
    m_ui->lblMail->setText(language.ReadString(author, QStringLiteral("Email")));
    m_ui->lblDatum->setText(Preloz("Settings", "Date") + QLatin1Char(' ') +
                            language.ReadString(translation, QStringLiteral("Date"), none));
    m_ui->lblVerze->setText(Preloz("Settings", "ProgVersion") + QLatin1Char(' ') +
                            language.ReadString(translation, QStringLiteral("ProgVersion"), none));
    // The flag beside the file, under the same name.
    const QString base = LanguageFolder() + QFileInfo(item->text()).completeBaseName();
    QPixmap flag(base + QStringLiteral(".png"));
    if (flag.isNull())
        flag.load(base + QStringLiteral(".bmp"));
    m_ui->Image1->setPixmap(flag);
    m_ui->cboKodovani->setEditText(
        language.ReadString(translation, QStringLiteral("Charset"), QStringLiteral("UTF8")));
}

void TfmNastaveni::styleChosen()
{
    // A preview until the window closes, unless saved.
    if (const QListWidgetItem* item = m_ui->ListBox1->currentItem())
        ApplyVisualStyle(item->data(Qt::UserRole).toString());
}

void TfmNastaveni::proxyToggled(bool on)
{
    for (QLineEdit* field : {m_ui->ledProxy, m_ui->ledProxyPort, m_ui->ledProxyUser, m_ui->ledProxyPwd})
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
        setChecked(m_ui->cbProxy, true);
        m_ui->ledProxy->setText(address.host);
        m_asShown.remove(m_ui->ledProxyPort);
        m_ui->ledProxyPort->setText(QString::number(address.port));
        return;
    }
}

void TfmNastaveni::chooseFolder(int which)
{
    QLineEdit* const fields[] = {m_ui->ledExportCesta, m_ui->ledDBCesta, m_ui->ledBkpCesta};
    const QString titles[] = {Preloz("Settings", "ChooseExportDir"), Preloz("Settings", "ChooseDBDir"),
                              Preloz("Settings", "ChooseBkpDir")};
    tmp_adr = m_ui->ledDBCesta->text();
    QString folder;
    if (!SelectFolderDialog(titles[which], &folder))
        return;
    fields[which]->setText(folder);
    if (which != 1 || QDir::cleanPath(folder) == QDir::cleanPath(tmp_adr))
        return;
    if (ShowQuestion(Preloz("Settings", "ChangeDirsAutomatically")) == ResultYes)
        m_ui->ledBkpCesta->setText(WithTrailingSlash(QDir(folder).filePath(QStringLiteral("backup"))));
    ShowInfo(Preloz("Settings", "ApplySettingsRestartProg"));
}

void TfmNastaveni::deleteNotes()
{
    DropDownCombo* notes = m_ui->cboPosledniTextyTankovani;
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
    if (watched == m_ui->lblWeb && !m_ui->lblWeb->text().isEmpty())
        OpenStoredUrl(m_ui->lblWeb->text());
    else if (watched == m_ui->lblMail && !m_ui->lblMail->text().isEmpty())
        OpenStoredUrl(QStringLiteral("mailto:") + m_ui->lblMail->text());
    return QDialog::eventFilter(watched, event);
}

void TfmNastaveni::btNapovedaClick()
{
    OpenAddress(QUrl(WebAddresses::HelpTopicPage(WebLanguage(), QStringLiteral("nastaveni-programu"))));
}

// --- return to defaults -------------------------------------------------------------------------

void TfmNastaveni::defaultsGeneral()
{
    setChecked(m_ui->cbMrizka, false);
    setChecked(m_ui->cbBarevneRadky, false);
    NastavitBarvu(m_ui->Panel1);
    setChecked(m_ui->cbPamatovatSloupce, false);
    setChecked(m_ui->cbPrumSpotreba, false);
    setChecked(m_ui->cbTolerance, false);
    setChecked(m_ui->cbPlatnaSpotreba, false);
    setChecked(m_ui->cbPotvrzovatSmazani, true);
    setByWindow(m_ui->ledVelPisma, 8);
    setChecked(m_ui->cbZalohaDB, false);
    setByWindow(m_ui->ledPocetZaloh, 0);
    setChecked(m_ui->cbOverovatNadrz, false);
    setChecked(m_ui->cbAktualizacePriStartu, false);
    setChecked(m_ui->cbInformator, true);
}

void TfmNastaveni::defaultsVehicles()
{
    setChecked(m_ui->cbNaposledyPouziteVozidlo, true);
    setByWindow(m_ui->edMesiceU, 1);
    setByWindow(m_ui->edKMU, 500);
    setChecked(m_ui->cbUpozornitPriStartu, true);
}

void TfmNastaveni::setByWindow(QSpinBox* field, int value)
{
    // A value set here is saved even when it equals what the field showed.
    m_asShown.remove(field);
    field->setValue(value);
}

void TfmNastaveni::defaultsOther()
{
    NastavitBarvu(m_ui->Panel2);
    NastavitBarvu(m_ui->Panel3);
    NastavitBarvu(m_ui->Panel4);
    setChecked(m_ui->cbKJRokTucne, true);
    setChecked(m_ui->cbKJMesicTucne, true);
    setChecked(m_ui->cbOdlisitOpakVydaje, false);
}

void TfmNastaveni::defaultsDirectories()
{
    const QString data = appContext().DataFolder;
    m_ui->ledExportCesta->setText(Settings::DefaultExportFolder(data));
    m_ui->ledDBCesta->setText(data);
    m_ui->ledBkpCesta->setText(Settings::DefaultBackupFolder(data));
}

void TfmNastaveni::defaultsAppearance()
{
    m_ui->ListBox1->setCurrentRow(0); // its reaction applies the style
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
    bool exportMissing = false;
    if (!checkFolders(&exportMissing))
        return false;
    PendingValues values;
    if (!prepareValues(&values))
        return false;

    const QString exportFolder = m_ui->ledExportCesta->text();
    if (exportMissing) {
        ShowWarning(Preloz("Settings", "ExportDirDoesntExists"));
        if (!QDir().mkdir(exportFolder)) {
            ShowSystemError(DelphiFormat(Preloz("Settings", "CantCreateDir"), {exportFolder}));
            return false;
        }
    }

    // The charset of the chosen language decides whether Kodovani is kept; without a chosen file
    // the language in force stays.
    QString languageCharset = LanguageCharset();
    if (const QListWidgetItem* item = m_ui->FileListBox1->currentItem(); item && item->isSelected())
        languageCharset =
            Ini(LanguageFolder() + item->text(), Ini::Access::ReadOnly)
                .ReadString(QStringLiteral("Translation"), QStringLiteral("Charset"), QStringLiteral("UTF8"));

    for (QLineEdit* folder : {m_ui->ledExportCesta, m_ui->ledDBCesta, m_ui->ledBkpCesta})
        folder->setText(WithTrailingSlash(folder->text()));
    if (m_ui->cboDelka->currentText().trimmed().isEmpty())
        m_ui->cboDelka->setCurrentIndex(0);
    if (m_ui->cboObjem->currentText().trimmed().isEmpty())
        m_ui->cboObjem->setCurrentIndex(0);
    if (m_ui->cboMena->currentText().trimmed().isEmpty())
        setChecked(m_ui->cbMenaZeSystemu, true);
    unitLabels();

    if (!writeValues(values, languageCharset))
        return false;
    SetLanguageCharset(languageCharset);
    SetDataFolder(m_ui->ledDBCesta->text());

    MainWindowApi* window = mainWindow();
    if (window && m_ui->cboVozidlo->currentIndex() >= 0)
        window->setCurrentVehicleIndex(m_ui->cboVozidlo->currentIndex());
    PrelozNastaveni();
    if (window) {
        window->NactiVozidlaExecute();
        ReloadMainList(MainListMode::Normal);
    }
    return true;
}

bool TfmNastaveni::checkFolders(bool* exportMissing)
{
    const QString exportFolder = m_ui->ledExportCesta->text();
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
    for (const QLineEdit* field : {m_ui->ledDBCesta, m_ui->ledBkpCesta}) {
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
    return Acting::InTransaction(QStringLiteral("CantObtainData"), [&](Database& db) {
        values->paymentType =
            FindCodeListId(db, CodeList::PaymentTypes, m_ui->cboStandardniPlatba->currentText());
        values->fuel = FindCodeListId(db, CodeList::FuelNames, m_ui->cboStandardniPHM->currentText());
        values->station =
            FindCodeListId(db, CodeList::PetrolStations, m_ui->cboStandardniPumpa->currentText());
    });
}

bool TfmNastaveni::prepareValues(PendingValues* values)
{
    if (!lookUpCodeListIds(values))
        return false;
    return Acting::Run(QStringLiteral("CantSaveData"), [&] {
        if (m_asShown.contains(m_ui->ledProxyPort)) {
            values->proxyPort = Settings::ProxyPort.read(settings());
        } else {
            const QString port = m_ui->ledProxyPort->text().trimmed();
            const std::optional<int> read =
                port.isEmpty() ? std::optional<int>(0) : ReadTypedWholeNumber(port);
            if (!read || *read < 0 || *read > 65535)
                throw VozlogError(
                    QStringLiteral("EConvertError"),
                    DelphiFormat(Preloz("Settings", "InvalidPort"), {m_ui->ledProxyPort->text()}));
            values->proxyPort = *read;
        }
        for (const auto& [field, key, stored] :
             {std::tuple{m_ui->ledProxyPwd, &Settings::ProxyPwd, &values->proxyPassword},
              std::tuple{m_ui->ledRemDBPwd, &Settings::RemDBPwd, &values->remotePassword}})
            *stored = PasswordToStore(field->text(), !m_asShown.contains(field), key->read(settings()));
    });
}

bool TfmNastaveni::writeValues(const PendingValues& values, const QString& languageCharset)
{
    using namespace Settings;
    Ini& ini = settings();
    SettingsBatch batch(ini);

    bool ok = false;
    double average = Ini::parseFloat(m_ui->lblPrumSpotreba->text(), &ok);
    if (!ok)
        average = PrumSpotrebaHodnota.read(ini);
    else if (average <= 0)
        average = 0;
    else
        average = ConsumptionFromShown(average); // the file holds litres per 100 km

    batch.set(Mrizka, m_ui->cbMrizka->isChecked())
        .set(BarevneRadky, m_ui->cbBarevneRadky->isChecked())
        .set(BarvaRadku, m_ui->Panel1->property(kStoredColour).toInt())
        .set(PamatovatSloupce, m_ui->cbPamatovatSloupce->isChecked())
        .set(PotvrzovatSmazani, m_ui->cbPotvrzovatSmazani->isChecked())
        .set(PrumSpotreba, m_ui->cbPrumSpotreba->isChecked())
        .set(PrumSpotrebaHodnota, average)
        .set(PlatnaSpotreba, m_ui->cbPlatnaSpotreba->isChecked())
        .set(VelikostPisma, savedValue(m_ui->ledVelPisma, VelikostPisma, m_ui->ledVelPisma->value()))
        .set(ZalohaDB, m_ui->cbZalohaDB->isChecked())
        .set(PocetZaloh, savedValue(m_ui->ledPocetZaloh, PocetZaloh, m_ui->ledPocetZaloh->value()))
        .set(OverovatNadrz, m_ui->cbOverovatNadrz->isChecked())
        .set(AktualizacePriStartu, m_ui->cbAktualizacePriStartu->isChecked())
        .set(Informator, m_ui->cbInformator->isChecked());

    batch.set(StandardniPlatba, values.paymentType)
        .set(StandardniPHM, values.fuel)
        .set(StandardniPumpa, values.station)
        .set(PouzivatBody, m_ui->cboPouzivatBody->currentIndex())
        .set(StandardDoRezervy, m_ui->cbStandardDoRezervy->isChecked())
        .set(StandardDoPlne, m_ui->cbStandardDoPlne->isChecked());

    if (m_ui->cboVozidlo->currentIndex() >= 0)
        batch.set(ZvoleneVozidlo, QString::number(m_ui->cboVozidlo->currentData().toInt()));
    batch.set(NaposledyPouziteVozidlo, m_ui->cbNaposledyPouziteVozidlo->isChecked())
        .set(SPZvSeznamuVozidel, m_ui->cbSPZvSeznamuVozidel->isChecked())
        .set(UdrzbaMesice, savedValue(m_ui->edMesiceU, UdrzbaMesice, m_ui->edMesiceU->value()))
        .set(UdrzbaKm, savedValue(m_ui->edKMU, UdrzbaKm, m_ui->edKMU->value()))
        .set(UpozornitPriStartu, m_ui->cbUpozornitPriStartu->isChecked());

    if (m_ui->cbMenaZeSystemu->isChecked())
        ini.DeleteKey(Mena.sectionName(), Mena.keyName());
    else
        batch.set(Mena, savedValue(m_ui->cboMena->lineEdit(), Mena, m_ui->cboMena->currentText()));
    batch.set(MesiceZeSystemu, m_ui->cbMesiceZeSystemu->isChecked())
        .set(DnyZeSystemu, m_ui->cbDnyZeSystemu->isChecked())
        .set(DesMistaCenaL, m_ui->cboDesMistaCenaL->currentIndex())
        .set(JednotkaSpotreby, m_ui->cboJednotkaSpotreby->currentIndex())
        .set(Delka, savedValue(m_ui->cboDelka->lineEdit(), Delka, m_ui->cboDelka->currentText()))
        .set(Objem, savedValue(m_ui->cboObjem->lineEdit(), Objem, m_ui->cboObjem->currentText()));
    if (const QListWidgetItem* item = m_ui->FileListBox1->currentItem(); item && item->isSelected())
        batch.set(Jazyk, QFileInfo(item->text()).completeBaseName());
    // An empty charset is no choice: readers then take the language's, as they do for an equal one.
    const QString charset = m_ui->cboKodovani->currentText().trimmed();
    if (charset.isEmpty() || charset == languageCharset.trimmed())
        ini.DeleteKey(Kodovani.sectionName(), Kodovani.keyName());
    else
        batch.set(Kodovani, m_ui->cboKodovani->currentText());

    batch.set(KnihaJizdBarvaRoku, m_ui->Panel2->property(kStoredColour).toInt())
        .set(KnihaJizdBarvaMesice, m_ui->Panel3->property(kStoredColour).toInt())
        .set(KnihaJizdRokTucne, m_ui->cbKJRokTucne->isChecked())
        .set(KnihaJizdMesicTucne, m_ui->cbKJMesicTucne->isChecked())
        .set(OdlisitOpakovaneVydaje, m_ui->cbOdlisitOpakVydaje->isChecked())
        .set(OpakVydajeBarva, m_ui->Panel4->property(kStoredColour).toInt())
        .set(ProcOdchylka, savedValue(m_ui->edProcOdchylka, ProcOdchylka, m_ui->edProcOdchylka->value()));

    batch.set(AdresarExport, m_ui->ledExportCesta->text())
        .set(AdresarDatabaze, m_ui->ledDBCesta->text())
        .set(AdresarZalohy, m_ui->ledBkpCesta->text());

    batch.set(Proxy, m_ui->cbProxy->isChecked())
        .set(ProxyServer, m_ui->ledProxy->text())
        .set(ProxyPort, values.proxyPort)
        .set(ProxyUser, m_ui->ledProxyUser->text())
        .set(ProxyPwd, values.proxyPassword)
        .set(RemDBLocation, m_ui->ledRemDBLocation->text())
        .set(RemDBUser, m_ui->ledRemDBUser->text())
        .set(RemDBPwd, values.remotePassword)
        .set(CaptionInfo, m_ui->cbCaptionInfo->isChecked());

    if (const QListWidgetItem* item = m_ui->ListBox1->currentItem(); item && item->isSelected())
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
