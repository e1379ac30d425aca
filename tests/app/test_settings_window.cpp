// The program settings window, driven through its controls on a real database and settings file.

#include <memory>

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleFactory>
#include <QtTest>

#include "KeyInput.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "UnwritableSettings.h"
#include "WindowTestWorld.h"
#include "app/AppCommands.h"
#include "app/SettingsChecks.h"
#include "app/TfmNastaveni.h"
#include "core/AppContext.h"
#include "core/Commands.h"
#include "core/CryptAid.h"
#include "core/DisplayUnits.h"
#include "core/Ini.h"
#include "core/MainListMode.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "core/WebAddresses.h"
#include "finance/LedgerTreeModel.h"
#include "gui/CommandRules.h"
#include "gui/MessageBoxes.h"
#include "gui/ProgramWindow.h"
#include "refuelling/MainList.h"
#include "refuelling/RefuellingCommands.h"
#include "refuelling/RefuellingDefaults.h"
#include "store/Backup.h"
#include "store/CodeLists.h"
#include "store/Connection.h"
#include "store/Database.h"
#include "store/DatabaseCreation.h"
#include "store/LocalDatabase.h"

// Registers MainListMode with the meta-type system so that it can serve as a QTest data column and
// be fetched with QFETCH.
Q_DECLARE_METATYPE(MainListMode)

namespace
{

// What the program reads from the settings file, by "section/key": every key of the general
// sections as its readers read it, and what the readers that interpret a key make of it.
QMap<QString, QString> readersView()
{
    using namespace Settings;
    // The program's own settings object, not a fresh read of the file, so it shows what the
    // readers see.
    const Ini& ini = settings();
    QMap<QString, QString> view;
    // Keys are stored as lowercase "section/key", such as "obecne/pocetzaloh", so that a key
    // written in a different case still matches.
    const auto put = [&view](const auto& key, const QString& value) {
        view.insert((key.sectionName() + QLatin1Char('/') + key.keyName()).toLower(), value);
    };
    // Each flag is read through its own reader and recorded as "true" or "false".
    for (const SettingKey<bool>* key : {&Mrizka,
                                        &BarevneRadky,
                                        &PamatovatSloupce,
                                        &PrumSpotreba,
                                        &PlatnaSpotreba,
                                        &PotvrzovatSmazani,
                                        &ZalohaDB,
                                        &OverovatNadrz,
                                        &AktualizacePriStartu,
                                        &Informator,
                                        &StandardDoRezervy,
                                        &StandardDoPlne,
                                        &NaposledyPouziteVozidlo,
                                        &SPZvSeznamuVozidel,
                                        &UpozornitPriStartu,
                                        &MesiceZeSystemu,
                                        &DnyZeSystemu,
                                        &KnihaJizdRokTucne,
                                        &KnihaJizdMesicTucne,
                                        &OdlisitOpakovaneVydaje,
                                        &Proxy,
                                        &CaptionInfo})
        put(*key, key->read(ini) ? QStringLiteral("true") : QStringLiteral("false"));
    // Integer keys are recorded as plain decimal numbers.
    for (const SettingKey<int>* key :
         {&BarvaRadku, &VelikostPisma, &PocetZaloh, &StandardniPlatba, &StandardniPHM, &StandardniPumpa,
          &PouzivatBody, &UdrzbaMesice, &UdrzbaKm, &DesMistaCenaL, &JednotkaSpotreby, &KnihaJizdBarvaRoku,
          &KnihaJizdBarvaMesice, &OpakVydajeBarva, &ProcOdchylka, &ProxyPort})
        put(*key, QString::number(key->read(ini)));
    // Seventeen significant digits tell any two doubles apart, so even a rounding change in the
    // average shows.
    put(PrumSpotrebaHodnota, QString::number(PrumSpotrebaHodnota.read(ini), 'g', 17));
    for (const SettingKey<QString>* key : {&Jazyk, &Delka, &Objem, &ZvoleneVozidlo, &ProxyServer, &ProxyUser,
                                           &ProxyPwd, &RemDBLocation, &RemDBUser, &RemDBPwd, &Styl})
        put(*key, key->read(ini));
    // The currency is taken as the symbol readers use, so an absent key and a key holding that
    // same symbol read alike.
    put(Mena, CurrencySymbol(ini));
    // The charset falls back to the language's own when the key is absent.
    put(Kodovani, Kodovani.read(ini, LanguageCharset()));
    // The folders are taken through their readers, which supply the defaults under the data
    // folder.
    put(AdresarExport, ExportFolder());
    put(AdresarDatabaze, LocalDatabaseFolder());
    put(AdresarZalohy, BackupFolder());
    const std::optional<QColor> recurring = Finance::ReadTreeLook().seriesColor;
    // These two entries are keyed by sentences rather than "section/key", so they are compared
    // before and after but never match a written key.
    view.insert(QStringLiteral("main list shows measured consumption only"),
                Refuelling::ReadRowRules(MainListMode::Normal).validOnly ? QStringLiteral("true")
                                                                         : QStringLiteral("false"));
    // "none" when no colour is set for recurring rows.
    view.insert(QStringLiteral("ledger tree colour of recurring rows"),
                recurring ? recurring->name() : QStringLiteral("none"));
    return view;
}

} // namespace

// Opens the settings window on a test database and a settings file in the world's data folder,
// then checks the controls, the file contents and the calls that reached the main window.
class TestSettingsWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void emptyFileSavedWithReadDefaults();
    void okChangesNothingReadersSee_data();
    void okChangesNothingReadersSee();
    void valuesBeyondTheFieldsLimitsKeptUnlessEdited_data();
    void valuesBeyondTheFieldsLimitsKeptUnlessEdited();
    void defaultsButtons_data();
    void defaultsButtons();
    void unitTakesEffectAtOnceAndStaysAfterCancel();
    void unitLabelsFollowTheUnits_data();
    void unitLabelsFollowTheUnits();
    void averageInMilesPerGallonIsStoredInLitres();
    void storedAverageOfZeroOrLessShowsAndSavesZero();
    void toleranceAddsAndShowsAgain();
    void averageNumberIsOneFieldWithItsArrows();
    void currencyDecidesPriceDecimals_data();
    void currencyDecidesPriceDecimals();
    void passwordsStoredEncipheredAndReadBack();
    void badProxyPortWritesNothing_data();
    void badProxyPortWritesNothing();
    void folderThatIsAFileWritesNothing_data();
    void folderThatIsAFileWritesNothing();
    void missingExportFolderIsCreatedAndFoldersEndInSlash();
    void databaseFolderPickerOffersBackupFolder();
    void codeListsAndVehiclesFromTheDatabase();
    void languageFileHeaderAndCharset();
    void styleSavedOnlyWithoutPageChoiceBetween();
    void rememberedNotesDeleted();
    void settingsFileThatCannotBeWritten_data();
    void settingsFileThatCannotBeWritten();
    void colourSwatches();
    void proxyDetectedFromTheSystem();
    void codeListButtonsRunRegisteredCommands();
    void enterSavesAndEscapeCancels();
    void unreadableCodeListsKeepTheirIds();
    void opensWhenTheDatabaseCannotBeRead();
    void helpOpensTheSettingsPage_data();
    void helpOpensTheSettingsPage();
    void commandAppliesCharsetAndRefreshesMainWindow();
    void localisationCommandOpensItsPage();
    void menuOpensOnOtherWhileSuspiciousRefuellingsShow_data();
    void menuOpensOnOtherWhileSuspiciousRefuellingsShow();
    void oneWindowKeepsItsPage();

    void refuellingDefaultsReadAndFound();
    void foldersCheckedExportFirst_data();
    void foldersCheckedExportFirst();
    void proxyPortAsTyped_data();
    void proxyPortAsTyped();

private:
    // A missing control aborts the whole run through qFatal rather than failing one test, since
    // every later step would use it.
    template <typename T> T* child(const char* name)
    {
        T* widget = m_window->findChild<T*>(QLatin1String(name));
        if (!widget)
            qFatal("no control %s", name);
        return widget;
    }
    void click(const char* name) { child<QPushButton>(name)->click(); }
    // Reloads settings and opens a new window on `page`; General unless stated otherwise.
    void open(int page = TfmNastaveni::General);
    // Chooses the page that holds `control` in the page list, as the user does before using it.
    QWidget* onItsPage(QWidget* control);
    // Empty when the file does not exist.
    QByteArray fileBytes() const;
    // Read from the file on disk each time, not from the program's loaded settings.
    QString stored(const QString& section, const QString& key) const;
    bool hasKey(const QString& section, const QString& key) const;

    // Destroyed in reverse order by cleanup: window, then database, then world.
    std::unique_ptr<WindowTestWorld> m_world;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TfmNastaveni> m_window;
};

// Each test starts from a fresh world and database, with no registered commands and display units
// at index 0, so no test sees another's state.
void TestSettingsWindow::init()
{
    m_world = std::make_unique<WindowTestWorld>();
    m_db = std::make_unique<TestDatabase>();
    Commands::clearForTesting();
    // Several tests switch the consumption unit; index 0 is the one their expected texts assume.
    SetDisplayUnits(0);
}

void TestSettingsWindow::cleanup()
{
    // A window opened through a command stays alive after it closes; it is deleted here so the
    // next test gets a new one.
    delete ExistingProgramWindow<TfmNastaveni>(); // the menu's window, kept for the run
    m_window.reset();
    m_db.reset();
    m_world.reset();
    // Reset again, since some tests change the units in force through the window.
    SetDisplayUnits(0);
    // Set by proxyDetectedFromTheSystem; cleared so other tests do not pick it up.
    qunsetenv("http_proxy");
}

void TestSettingsWindow::open(int page)
{
    // Values written before open() reach the window only through this reload.
    m_world->env.settings().reload();
    // Replacing m_window destroys the window an earlier open() made.
    m_window = std::make_unique<TfmNastaveni>();
    // The page is chosen before the window is shown.
    m_window->setPage(page);
    m_window->show();
}

QWidget* TestSettingsWindow::onItsPage(QWidget* control)
{
    // Stack index and page-list row are the same number, so each page whose widget holds the
    // control has its row chosen.
    auto* pages = child<QStackedWidget>("PageControl1");
    for (int page = 0; page < pages->count(); ++page)
        if (pages->widget(page)->isAncestorOf(control))
            child<QListWidget>("lbNastaveni")->setCurrentRow(page);
    return control;
}

QByteArray TestSettingsWindow::fileBytes() const
{
    QFile file(m_world->env.dataFolder() + QStringLiteral("vozlog.ini"));
    // An unopened file reads as empty, which the tests starting from an empty file rely on.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString TestSettingsWindow::stored(const QString& section, const QString& key) const
{
    // A read-only Ini on the same path gives the value now on disk.
    return Ini(m_world->env.dataFolder() + QStringLiteral("vozlog.ini"), Ini::Access::ReadOnly)
        .ReadString(section, key);
}

bool TestSettingsWindow::hasKey(const QString& section, const QString& key) const
{
    // Tells a key that is absent from one stored with an empty value.
    return Ini(m_world->env.dataFolder() + QStringLiteral("vozlog.ini"), Ini::Access::ReadOnly)
        .ValueExists(section, key);
}

void TestSettingsWindow::emptyFileSavedWithReadDefaults()
{
    // The world starts with no settings file at all.
    QVERIFY(fileBytes().isEmpty());
    open();
    // What the window shows for keys that are missing, read with the readers' defaults.
    QCOMPARE(child<QSpinBox>("ledPocetZaloh")->value(), 0);
    QVERIFY(child<QCheckBox>("cbPlatnaSpotreba")->isChecked());
    QVERIFY(child<QCheckBox>("cbMenaZeSystemu")->isChecked());
    // OK closes the window as accepted.
    click("btOk");
    QCOMPARE(m_window->result(), int(QDialog::Accepted));
    QVERIFY(!m_window->isVisible());

    // Each expected entry must match a whole line of the file.
    const QStringList lines = QString::fromUtf8(fileBytes()).split(QLatin1Char('\n'));
    // Numbers are compared as the file stores them; colours are kept as stored integers.
    for (const char* line : {"PocetZaloh=0",
                             "PlatnaSpotreba=1",
                             "OverovatNadrz=1",
                             "PotvrzovatSmazani=1",
                             "PamatovatSloupce=1",
                             "BarvaRadku=-16777212",
                             "NaposledyPouziteVozidlo=0",
                             "UdrzbaMesice=1",
                             "UdrzbaKm=500",
                             "UpozornitPriStartu=1",
                             "ProcOdchylka=30",
                             "Delka=km",
                             "Objem=l",
                             "DesMistaCenaL=2",
                             "JednotkaSpotreby=0",
                             "VelikostPisma=8",
                             "KnihaJizdBarvaRoku=17919",
                             "KnihaJizdBarvaMesice=42495",
                             "StandardniPlatba=1",
                             "StandardniPHM=1",
                             "StandardniPumpa=1",
                             "ProxyPort=0",
                             "ProxyPwd=",
                             "RemDBPwd=",
                             "Proxy=0"})
        QVERIFY2(lines.contains(QLatin1String(line)), line);
    QVERIFY(!hasKey("lokalizace", "Mena"));
    QVERIFY(!hasKey("lokalizace", "Kodovani")); // the charset equals the language's
    QVERIFY(!hasKey("vzhled", "styl"));
    // Stored as a float, so it is read as one rather than compared as text.
    QCOMPARE(Ini(m_world->env.dataFolder() + "vozlog.ini").ReadFloat("obecne", "PrumSpotrebaHodnota", 0),
             8.0);
    // Folder values end in a slash.
    QCOMPARE(stored("adresare", "databaze"), m_world->env.dataFolder());
    // The export folder defaults to "export/" under the data folder.
    QCOMPARE(stored("adresare", "export"), m_world->env.dataFolder() + "export/");
    // The one warning concerns the export folder, which OK found missing and created.
    QVERIFY(m_world->dialogs.shown.size() == 1 &&
            m_world->dialogs.shown.first().className == "TfmWarn"); // export folder
}

void TestSettingsWindow::okChangesNothingReadersSee_data()
{
    QTest::addColumn<int>("page");
    // names[page] assumes the pages run 0 to 7, in this order, from General to Appearance.
    const char* const names[] = {"General", "Vehicles",    "Refueling",  "Localization",
                                 "Other",   "Directories", "Connection", "Appearance"};
    for (int page = TfmNastaveni::General; page <= TfmNastaveni::Appearance; ++page)
        QTest::newRow(names[page]) << page;
}

// OK on a file without the general sections writes every key; each value written is the one every
// reader took while the key was missing, so nothing the program does changes.
void TestSettingsWindow::okChangesNothingReadersSee()
{
    // Each row opens the window on a different page, since OK on any page must save the same.
    QFETCH(int, page);
    // Starts with no file, so every value readers take is a default.
    QVERIFY(fileBytes().isEmpty());
    // Read before the window opens, from defaults alone.
    const QMap<QString, QString> before = readersView();
    open(page);
    // The window opened on the requested page.
    QCOMPARE(m_window->page(), page);
    click("btOk");
    QCOMPARE(m_window->result(), int(QDialog::Accepted));

    // Re-read after OK, now from the written file.
    const QMap<QString, QString> after = readersView();
    // Any key readers saw before must read the same afterwards; a key missing from `after` reads
    // as empty and fails.
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        QVERIFY2(after.value(it.key()) == it.value(),
                 qPrintable(it.key() + ": " + it.value() + " became " + after.value(it.key())));
    // Every key written is one of those compared.
    int written = 0;
    // The eight general sections OK writes, in the names the file uses.
    for (const char* section :
         {"obecne", "cerpani", "vozidla", "lokalizace", "ostatni", "adresare", "pripojeni", "vzhled"}) {
        // ReadSection lists the key names present in a section of the program's settings.
        for (const QString& key : settings().ReadSection(QLatin1String(section))) {
            const QString name = (QLatin1String(section) + QLatin1Char('/') + key).toLower();
            // A key written but unknown to readersView fails here; any key OK starts writing must
            // be added there and to the count below.
            QVERIFY2(after.contains(name), qPrintable(name));
            ++written;
        }
    }
    // All but those written only while chosen (ZvoleneVozidlo, styl) and those deleted while they
    // equal what readers take (Mena, Kodovani). Jazyk is chosen: the language in force shows as
    // chosen.
    QCOMPARE(written, 51);
}

void TestSettingsWindow::valuesBeyondTheFieldsLimitsKeptUnlessEdited_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("key"); // section/key
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown"); // what the field can show of it
    QTest::addColumn<bool>("secret");   // stored enciphered

    // `value` is what the file holds; `shown` is what the field can show of it.
    const struct {
        const char* name;
        const char* field;
        const char* key;
        const char* value;
        const char* shown;
        bool secret;
    } rows[] = {
        {"server password", "ledRemDBPwd", "pripojeni/RemDBPwd", "longer-password", "longer-p", true},
        {"proxy password", "ledProxyPwd", "pripojeni/ProxyPwd", "proxy-password", "proxy-password", true},
        {"proxy port", "ledProxyPort", "pripojeni/ProxyPort", "123456", "12345", false},
        {"currency", "cboMena", "lokalizace/Mena", "Euro", "Eur", false},
        {"distance unit", "cboDelka", "lokalizace/Delka", "miles", "mil", false},
        {"volume unit", "cboObjem", "lokalizace/Objem", "litre", "lit", false},
        {"font size", "ledVelPisma", "obecne/VelikostPisma", "20", "15", false},
        {"backups kept", "ledPocetZaloh", "obecne/PocetZaloh", "100", "50", false},
        // These fields wrap round.
        {"months ahead", "edMesiceU", "vozidla/UdrzbaMesice", "0", "12", false},
        {"distance ahead", "edKMU", "vozidla/UdrzbaKm", "5000", "1", false},
        {"deviation", "edProcOdchylka", "ostatni/ProcOdchylka", "150", "1", false},
    };
    // Each row becomes one data row named after its first member.
    for (const auto& row : rows)
        QTest::newRow(row.name) << QString::fromLatin1(row.field) << QString::fromLatin1(row.key)
                                << QString::fromLatin1(row.value) << QString::fromLatin1(row.shown)
                                << row.secret;
}

// A stored value longer or larger than its field takes is written back as it was when the user
// left the field alone (a cut server password would fail the next login); what the user edits is
// written as the field shows it.
void TestSettingsWindow::valuesBeyondTheFieldsLimitsKeptUnlessEdited()
{
    // The control named here may be a combo box, a spin box or a line edit.
    QFETCH(QString, field);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, shown);
    QFETCH(bool, secret);
    // "pripojeni/RemDBPwd" splits into section "pripojeni" and key "RemDBPwd".
    const QString section = key.section(QLatin1Char('/'), 0, 0);
    key = key.section(QLatin1Char('/'), 1);
    // Secret values are stored enciphered, since the window deciphers them when it reads them.
    const QString storedForm = secret ? Encrypt(value) : value;
    // Written through the world's settings before open() reloads them.
    m_world->env.settings().WriteString(section, key, storedForm);
    // Turns the proxy on; the proxy fields are disabled while it is off, as
    // proxyDetectedFromTheSystem shows, and could not be edited.
    m_world->env.settings().WriteBool(QStringLiteral("pripojeni"), QStringLiteral("Proxy"), true);
    // Reads the text the user sees, whichever kind of control the field is.
    const auto fieldText = [this, &field] {
        QWidget* widget = m_window->findChild<QWidget*>(field);
        if (auto* combo = qobject_cast<QComboBox*>(widget))
            return combo->currentText();
        if (auto* number = qobject_cast<QSpinBox*>(widget))
            return number->text();
        return qobject_cast<QLineEdit*>(widget)->text();
    };
    // Deciphers secret keys, so stored and shown values compare as plain text.
    const auto readBack = [&] {
        QString plain = stored(section, key);
        if (secret)
            Decrypt(stored(section, key), &plain);
        return plain;
    };

    open();
    // The field shows only part of the stored value, such as "longer-p" for "longer-password".
    QCOMPARE(fieldText(), shown);
    click("btOk");
    QCOMPARE(m_window->result(), int(QDialog::Accepted));
    // Left alone, the value is written back exactly as it was stored, cipher included.
    QCOMPARE(stored(section, key), storedForm);
    // The remote database connection must get the whole password back.
    if (field == QLatin1String("ledRemDBPwd"))
        QCOMPARE(RemoteConnectionParams().password, value);

    // The user takes the last character away and types it again: an edit, saved as shown.
    open();
    // A second window, on the file the first OK wrote.
    QWidget* widget = m_window->findChild<QWidget*>(field);
    // One step down and one up return the spin box to its value and count as an edit; for the font
    // size 15 → 14 → 15.
    if (auto* number = qobject_cast<QSpinBox*>(widget)) {
        number->stepDown();
        number->stepUp();
    } else {
        auto* combo = qobject_cast<QComboBox*>(widget);
        // An editable combo box is typed into through its line edit.
        QLineEdit* text = combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(widget);
        // Shows the field's page, since keys are typed as the user would type them.
        onItsPage(text);
        // Removes the last character and types it again, so "longer-p" goes to "longer-" and back
        // to "longer-p".
        KeyClick(text, Qt::Key_Backspace);
        KeyClicks(text, shown.right(1));
    }
    // The same text as before the edit.
    QCOMPARE(fieldText(), shown);
    click("btOk");
    QCOMPARE(m_window->result(), int(QDialog::Accepted));
    // Now saved as shown, such as "15" rather than "20" for the font size, or the eight-character
    // password.
    QCOMPARE(readBack(), shown);
}

void TestSettingsWindow::defaultsButtons_data()
{
    QTest::addColumn<QString>("button");
    // Entries such as "obecne/PocetZaloh=0" are split into section, key and value below.
    QTest::addColumn<QStringList>("expected"); // section/key=value, DATA/ standing for the data folder

    // Each row clicks one page's defaults button and lists what it must store.
    QTest::newRow("general") << "btVychoziHlavni"
                             << QStringList{"obecne/PocetZaloh=0",
                                            "obecne/OverovatNadrz=0",
                                            "obecne/PamatovatSloupce=0",
                                            "obecne/BarvaRadku=15790320",
                                            "obecne/PotvrzovatSmazani=1",
                                            "obecne/VelikostPisma=8",
                                            "obecne/Mrizka=0",
                                            "obecne/Informator=1",
                                            "obecne/PrumSpotreba=0"};
    QTest::newRow("vehicles") << "btVychoziAuta"
                              << QStringList{"vozidla/NaposledyPouziteVozidlo=1", "vozidla/UdrzbaMesice=1",
                                             "vozidla/UdrzbaKm=500", "vozidla/UpozornitPriStartu=1"};
    QTest::newRow("other") << "btVychoziOstatni"
                           << QStringList{"ostatni/KnihaJizdBarvaRoku=17919",
                                          "ostatni/KnihaJizdBarvaMesice=42495",
                                          "ostatni/OpakVydajeBarva=17919", "ostatni/KnihaJizdRokTucne=1",
                                          "ostatni/OdlisitOpakovaneVydaje=0"};
    // The three folders go back to their places under the data folder.
    QTest::newRow("directories") << "btVychoziAdresare"
                                 << QStringList{"adresare/export=DATA/export/", "adresare/databaze=DATA/",
                                                "adresare/zalohy=DATA/backup/"};
}

void TestSettingsWindow::defaultsButtons()
{
    QFETCH(QString, button);
    QFETCH(QStringList, expected);
    // Stored values unlike every default, so each reset shows.
    Ini& ini = m_world->env.settings();
    {
        // The writes are grouped; commit() reports whether they reached the file.
        SettingsBatch batch(ini);
        // Flags set to the opposite of their defaults.
        for (const char* key : {"Mrizka", "PrumSpotreba", "ZalohaDB", "AktualizacePriStartu"})
            ini.WriteBool("obecne", key, true);
        for (const char* key : {"PamatovatSloupce", "PotvrzovatSmazani", "OverovatNadrz", "Informator"})
            ini.WriteBool("obecne", key, false);
        // Numbers unlike any default.
        ini.WriteInteger("obecne", "PocetZaloh", 33);
        ini.WriteInteger("obecne", "VelikostPisma", 12);
        ini.WriteInteger("obecne", "BarvaRadku", 0x112233);
        ini.WriteBool("vozidla", "NaposledyPouziteVozidlo", false);
        ini.WriteBool("vozidla", "UpozornitPriStartu", false);
        // Shown as 1 (the field wraps), the value the button sets: set by the button, it is saved.
        ini.WriteInteger("vozidla", "UdrzbaMesice", 13);
        // Unlike the default of 500.
        ini.WriteInteger("vozidla", "UdrzbaKm", 1500);
        for (const char* key : {"KnihaJizdBarvaRoku", "KnihaJizdBarvaMesice", "OpakVydajeBarva"})
            ini.WriteInteger("ostatni", key, 0x101010);
        ini.WriteBool("ostatni", "KnihaJizdRokTucne", false);
        ini.WriteBool("ostatni", "OdlisitOpakovaneVydaje", true);
        // All three folders point elsewhere, so the directories button's reset can be seen.
        for (const char* key : {"export", "databaze", "zalohy"})
            ini.WriteString("adresare", key, m_world->env.dataFolder() + "elsewhere/");
        // Checked inside the scope, before the batch ends.
        QVERIFY(batch.commit());
    }
    // Both folders exist, so the folder check on OK passes whichever set is in force.
    QDir(m_world->env.dataFolder()).mkdir(QStringLiteral("elsewhere"));
    QDir(m_world->env.dataFolder()).mkdir(QStringLiteral("export"));
    open();
    // The defaults button first, then OK to save.
    click(button.toLatin1().constData());
    click("btOk");
    for (const QString& entry : expected) {
        const QString section = entry.section(QLatin1Char('/'), 0, 0);
        const QString key = entry.section(QLatin1Char('/'), 1).section(QLatin1Char('='), 0, 0);
        QString value = entry.section(QLatin1Char('='), 1);
        // "DATA/" stands for the data folder, as in the data rows.
        value.replace(QStringLiteral("DATA/"), m_world->env.dataFolder());
        QCOMPARE(stored(section, key), value);
    }
}

void TestSettingsWindow::unitTakesEffectAtOnceAndStaysAfterCancel()
{
    // Starts from unit 0 (litres and kilometres).
    QVERIFY(Settings::JednotkaSpotreby.write(0));
    const QByteArray before = fileBytes();
    open();
    // Choosing unit 1 sets the distance and volume units at once.
    child<QComboBox>("cboJednotkaSpotreby")->setCurrentIndex(1);
    QCOMPARE(child<QComboBox>("cboDelka")->currentText(), QStringLiteral("mi"));
    QCOMPARE(child<QComboBox>("cboObjem")->currentText(), QStringLiteral("gal"));
    // The unit is in force for the whole program before any save: 6.5 is formatted as 43.46.
    QCOMPARE(FormatConsumption(6.5), QStringLiteral("43.46"));
    // The average label follows the new unit as well.
    QCOMPARE(child<QLabel>("lblPrumSpotreba")->text(), FormatConsumption(8.0));
    click("btStorno");
    QCOMPARE(m_window->result(), int(QDialog::Rejected));
    // After Cancel the unit chosen stays in force.
    QCOMPARE(CurrentDisplayUnits().index, 1);
    QCOMPARE(FormatConsumption(6.5), QStringLiteral("43.46"));
    // Cancel writes nothing: the file is unchanged byte for byte.
    QCOMPARE(fileBytes(), before);
}

void TestSettingsWindow::unitLabelsFollowTheUnits_data()
{
    // Index of the consumption unit stored before opening; 0 stores "l" and "km", anything else
    // "gal" and "mi".
    QTest::addColumn<int>("stored");
    // The unit index chosen in the window.
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QString>("typedVolume"); // typed over the volume unit afterwards, if any
    QTest::addColumn<QString>("volume");
    QTest::addColumn<QString>("distance");
    // Units 1 and 2 both show "gal" and "mi".
    QTest::newRow("litres to UK gallons") << 0 << 1 << QString() << "gal"
                                          << "mi";
    QTest::newRow("gallons back to litres") << 1 << 0 << QString() << "l"
                                            << "km";
    QTest::newRow("UK to US gallons") << 1 << 2 << QString() << "gal"
                                      << "mi";
    // Chosen and stored both 0, then "ltr" typed over the volume unit.
    QTest::newRow("typed volume unit") << 0 << 0 << "ltr"
                                       << "ltr"
                                       << "km";
}

// The price-decimals label names the volume unit, the distance label the distance unit and the
// average its consumption unit, as soon as they change, whichever way.
void TestSettingsWindow::unitLabelsFollowTheUnits()
{
    // A row chooses the unit first, then optionally types a volume unit.
    QFETCH(int, stored);
    QFETCH(int, chosen);
    QFETCH(QString, typedVolume);
    QFETCH(QString, volume);
    QFETCH(QString, distance);
    // The stored volume and distance units match the stored consumption unit.
    QVERIFY(Settings::JednotkaSpotreby.write(stored));
    QVERIFY(Settings::Objem.write(stored == 0 ? QStringLiteral("l") : QStringLiteral("gal")));
    QVERIFY(Settings::Delka.write(stored == 0 ? QStringLiteral("km") : QStringLiteral("mi")));
    // Opened on the localisation page, where these controls are.
    open(TfmNastaveni::Localization);
    // The consumption unit combo box, whose text the average label repeats in brackets.
    auto* units = child<QComboBox>("cboJednotkaSpotreby");
    units->setCurrentIndex(chosen);
    // Typing into the editable volume combo is enough to change the label.
    if (!typedVolume.isEmpty())
        child<QComboBox>("cboObjem")->setEditText(typedVolume);
    // Translated "Price", a slash, the volume unit, " - " and translated "DecimalPlaces".
    QCOMPARE(child<QLabel>("Label13")->text(), Preloz("Other", "Price") + QLatin1Char('/') + volume +
                                                   QStringLiteral(" - ") +
                                                   Preloz("Settings", "DecimalPlaces"));
    // The distance unit with a colon.
    QCOMPARE(child<QLabel>("Label6")->text(), distance + QLatin1Char(':'));
    // The consumption unit in brackets.
    QCOMPARE(child<QLabel>("Label3")->text(), QLatin1Char('(') + units->currentText() + QLatin1Char(')'));
}

void TestSettingsWindow::averageInMilesPerGallonIsStoredInLitres()
{
    // The average is stored in litres per 100 km.
    QVERIFY(Settings::PrumSpotrebaHodnota.write(6.5));
    QVERIFY(Settings::JednotkaSpotreby.write(1));
    // Unit 1 shows the stored 6.5 as 43.46.
    open();
    // Shown converted into the display unit.
    QCOMPARE(child<QLabel>("lblPrumSpotreba")->text(), QStringLiteral("43.46"));
    click("btOk");
    // Saved back in litres; compared within 0.001 rather than exactly, since it passes through the
    // converted display.
    QVERIFY(qAbs(Settings::PrumSpotrebaHodnota.read() - 6.5) < 0.001);
}

void TestSettingsWindow::storedAverageOfZeroOrLessShowsAndSavesZero()
{
    // A negative stored average.
    QVERIFY(Settings::PrumSpotrebaHodnota.write(-3.0));
    open();
    // Shown as 0.00.
    QCOMPARE(child<QLabel>("lblPrumSpotreba")->text(), QStringLiteral("0.00"));
    // The up-down also shows 0.
    QCOMPARE(child<QSpinBox>("udPrumSpotreba")->value(), 0);
    // Tolerance off.
    QVERIFY(!child<QCheckBox>("cbTolerance")->isChecked());
    click("btOk");
    // 0.0 is written, not the stored −3.0.
    QCOMPARE(Settings::PrumSpotrebaHodnota.read(), 0.0);
}

void TestSettingsWindow::toleranceAddsAndShowsAgain()
{
    // The average is in use, so its controls are enabled.
    QVERIFY(Settings::PrumSpotreba.write(true));
    // Stored as 8.0.
    QVERIFY(Settings::PrumSpotrebaHodnota.write(8.0));
    open();
    auto* tolerance = child<QCheckBox>("cbTolerance");
    auto* label = child<QLabel>("lblPrumSpotreba");
    // The label shows 8.00.
    QCOMPARE(label->text(), QStringLiteral("8.00"));
    // The up-down counts tenths: 8.0 shows as 80.
    QCOMPARE(child<QSpinBox>("udPrumSpotreba")->value(), 80);
    QVERIFY(!tolerance->isChecked());
    tolerance->setChecked(true);
    // The tolerance adds 0.09 to the shown average: 8.00 becomes 8.09.
    QCOMPARE(label->text(), QStringLiteral("8.09"));
    tolerance->setChecked(false);
    // Unticking shows the average without it again.
    QCOMPARE(label->text(), QStringLiteral("8.00"));
    tolerance->setChecked(true);
    // Saved ticked, so 8.09 is stored.
    click("btOk");
    // The stored value includes the tolerance.
    QCOMPARE(Settings::PrumSpotrebaHodnota.read(), 8.09);

    open();
    // Reopened on 8.09, the window shows the tolerance ticked again.
    QVERIFY(child<QCheckBox>("cbTolerance")->isChecked());
    QCOMPARE(child<QLabel>("lblPrumSpotreba")->text(), QStringLiteral("8.09"));
    // A step of the up-down takes the tolerance off and shows its own position.
    child<QSpinBox>("udPrumSpotreba")->stepUp();
    QVERIFY(!child<QCheckBox>("cbTolerance")->isChecked());
    // The up-down goes from 80 to 81 tenths, so 8.10 is shown.
    QCOMPARE(child<QLabel>("lblPrumSpotreba")->text(), QStringLiteral("8.10"));
}

void TestSettingsWindow::averageNumberIsOneFieldWithItsArrows()
{
    // The number stands in a field's frame right against its arrows, and is greyed out with them
    // while the average is not used.
    QVERIFY(Settings::PrumSpotreba.write(false));
    // The average is stored but not in use.
    QVERIFY(Settings::PrumSpotrebaHodnota.write(8.0));
    open();
    auto* label = child<QLabel>("lblPrumSpotreba");
    auto* arrows = child<QSpinBox>("udPrumSpotreba");
    // The label has its own frame, like a field.
    QVERIFY(label->frameWidth() > 0);
    // The whole number fits inside the frame.
    QVERIFY2(
        label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width(),
        qPrintable(QStringLiteral("'%1' in %2 px").arg(label->text()).arg(label->contentsRect().width())));
    // The label's right edge meets the arrows' left edge in window coordinates.
    QCOMPARE(label->mapTo(m_window.get(), QPoint(label->width(), 0)).x(),
             arrows->mapTo(m_window.get(), QPoint(0, 0)).x());
    // Both are disabled while the average is not in use.
    QVERIFY(!label->isEnabled());
    QVERIFY(!arrows->isEnabled());
    auto* used = child<QCheckBox>("cbPrumSpotreba");
    // Space ticks the check box, which enables both.
    KeyClick(used, Qt::Key_Space);
    QVERIFY(label->isEnabled());
    QVERIFY(arrows->isEnabled());
    // A second Space unticks it.
    KeyClick(used, Qt::Key_Space);
    // The label is disabled again.
    QVERIFY(!label->isEnabled());
}

void TestSettingsWindow::currencyDecidesPriceDecimals_data()
{
    QTest::addColumn<QString>("currency");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<bool>("keyKept");

    // The euro takes three decimals; blanks around it make no difference.
    QTest::newRow("euro") << QStringLiteral("€") << 3 << true;
    QTest::newRow("euro with blanks") << QStringLiteral(" € ") << 3 << true;
    // The crown takes two decimals and its key is kept.
    QTest::newRow("crown") << QStringLiteral("Kč") << 2 << true;
    // An empty currency deletes the key and falls back to the system currency, which takes two
    // decimals here.
    QTest::newRow("empty means the system's") << QString() << 2 << false;
}

void TestSettingsWindow::currencyDecidesPriceDecimals()
{
    QFETCH(QString, currency);
    QFETCH(int, decimals);
    QFETCH(bool, keyKept);
    // Starts from "$" and 0 decimals, so each row's change shows.
    QVERIFY(Settings::Mena.write(QStringLiteral("$")));
    // 0 differs from every row's expected count.
    QVERIFY(Settings::DesMistaCenaL.write(0));
    open();
    // The stored 0 is shown until the currency changes.
    QCOMPARE(child<QComboBox>("cboDesMistaCenaL")->currentIndex(), 0); // the stored value is shown
    // Typing the currency alone sets the decimals.
    child<QComboBox>("cboMena")->setEditText(currency);
    // The chosen row index equals the number of decimals.
    QCOMPARE(child<QComboBox>("cboDesMistaCenaL")->currentIndex(), decimals);
    click("btOk");
    // The decimals are always saved.
    QCOMPARE(stored("lokalizace", "DesMistaCenaL"), QString::number(decimals));
    // The currency key is kept only when it is not empty.
    QCOMPARE(hasKey("lokalizace", "Mena"), keyKept);
    if (keyKept) // values are read without their surrounding blanks
        QCOMPARE(stored("lokalizace", "Mena"), currency.trimmed());
    // Readers get the trimmed symbol, or the default locale's symbol once the key is gone.
    QCOMPARE(Settings::CurrencySymbol(), keyKept ? currency.trimmed() : QLocale().currencySymbol());
}

void TestSettingsWindow::passwordsStoredEncipheredAndReadBack()
{
    // Fills in the connection fields on a file with no passwords.
    open();
    child<QLineEdit>("ledRemDBLocation")->setText(QStringLiteral("server:/data/vozlog.fdb"));
    child<QLineEdit>("ledRemDBUser")->setText(QStringLiteral("driver"));
    child<QLineEdit>("ledRemDBPwd")->setText(QStringLiteral("secret"));
    // Blanks only in the proxy password.
    child<QLineEdit>("ledProxyPwd")->setText(QStringLiteral("   "));
    // The server password field hides what is typed.
    QCOMPARE(child<QLineEdit>("ledRemDBPwd")->echoMode(), QLineEdit::Password);
    click("btOk");

    // The server password as stored.
    const QString cipher = stored("pripojeni", "RemDBPwd");
    // Something is stored.
    QVERIFY(!cipher.isEmpty());
    // The plain password appears neither in the key nor anywhere in the file.
    QVERIFY(!cipher.contains(QStringLiteral("secret")));
    QVERIFY(!fileBytes().contains("secret"));
    // Blanks are stored as an empty value.
    QCOMPARE(stored("pripojeni", "ProxyPwd"), QString()); // blank: stored empty, not enciphered
    // The key is still written.
    QVERIFY(hasKey("pripojeni", "ProxyPwd"));
    // The connection deciphers the same stored text.
    QCOMPARE(RemoteConnectionParams().password, QStringLiteral("secret"));

    open();
    // Reopened, the window deciphers the stored password.
    QCOMPARE(child<QLineEdit>("ledRemDBPwd")->text(), QStringLiteral("secret"));
    // The blank proxy password comes back empty.
    QCOMPARE(child<QLineEdit>("ledProxyPwd")->text(), QString());
}

void TestSettingsWindow::badProxyPortWritesNothing_data()
{
    QTest::addColumn<QString>("port");
    // Each row is a proxy port that must be refused.
    QTest::newRow("no number") << QStringLiteral("abc");
    // 70000 is above the highest port, 65535.
    QTest::newRow("above the range") << QStringLiteral("70000");
    QTest::newRow("negative") << QStringLiteral("-1");
}

void TestSettingsWindow::badProxyPortWritesNothing()
{
    QFETCH(QString, port);
    // Stored values that the refused save must leave alone.
    QVERIFY(Settings::ProxyPort.write(8080));
    QVERIFY(Settings::Mena.write(QStringLiteral("Kč")));
    // The file as it was, compared byte for byte after each attempt.
    const QByteArray before = fileBytes();
    // A folder that does not exist, which a successful OK would create.
    const QString exportFolder = m_world->env.dataFolder() + QStringLiteral("newexport/");
    open();
    // Several edits are made at once; none of them may be saved while the port is refused.
    child<QLineEdit>("ledExportCesta")->setText(exportFolder);
    child<QComboBox>("cboMena")->setEditText(QStringLiteral("€"));
    child<QLineEdit>("ledRemDBPwd")->setText(QStringLiteral("secret"));
    child<QLineEdit>("ledProxyPort")->setText(port);
    // OK with a bad port.
    click("btOk");

    // Nothing written.
    QCOMPARE(fileBytes(), before);
    // The window stays open.
    QVERIFY(m_window->isVisible());
    QCOMPARE(child<QLineEdit>("ledProxyPort")->text(), port); // the user's input stays
    QVERIFY(!QFileInfo::exists(exportFolder));                // nothing is created either
    // Exactly one error message; the missing export folder is not reported, since it was not
    // created either.
    QCOMPARE(m_world->dialogs.shown.size(), 1);
    QCOMPARE(m_world->dialogs.shown.first().className, QStringLiteral("TfmError"));
    // The message starts with the "cannot save data" text.
    QVERIFY(m_world->dialogs.shown.first().text.startsWith(Preloz("Dialogs", "CantSaveData")));
    // The message names the port as typed.
    QVERIFY(m_world->dialogs.shown.first().text.contains(port));

    // Apply is refused in the same way.
    click("btPouzit");
    QCOMPARE(fileBytes(), before);
    // The main window did not reload its vehicles.
    QCOMPARE(m_world->main.vehicleReloads, 0);
}

void TestSettingsWindow::folderThatIsAFileWritesNothing_data()
{
    QTest::addColumn<QString>("field");
    // Each row puts a file's path into a different folder field.
    QTest::newRow("export") << QStringLiteral("ledExportCesta");
    QTest::newRow("database") << QStringLiteral("ledDBCesta");
    QTest::newRow("backup") << QStringLiteral("ledBkpCesta");
}

void TestSettingsWindow::folderThatIsAFileWritesNothing()
{
    QFETCH(QString, field);
    // The export folder exists, so the file is the only folder problem.
    QDir(m_world->env.dataFolder()).mkdir(QStringLiteral("export"));
    // A file of one byte where a folder is expected.
    const QString file = m_world->env.dataFolder() + QStringLiteral("plain.txt");
    QFile plain(file);
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.write("x");
    plain.close();
    // The file as it was before OK.
    const QByteArray before = fileBytes();
    open();
    // The field takes the file's path.
    child<QLineEdit>(field.toLatin1().constData())->setText(file);
    click("btOk");
    // Nothing written.
    QCOMPARE(fileBytes(), before);
    // The window stays open.
    QVERIFY(m_window->isVisible());
    // Some message names the file.
    QVERIFY(m_world->dialogs.anyContains(file));
}

void TestSettingsWindow::missingExportFolderIsCreatedAndFoldersEndInSlash()
{
    // Neither path ends in a slash.
    const QString databaseFolder = m_world->env.dataFolder() + QStringLiteral("db");
    const QString exportFolder = m_world->env.dataFolder() + QStringLiteral("out");
    // The database folder exists; the export folder does not.
    QDir(m_world->env.dataFolder()).mkdir(QStringLiteral("db"));
    open();
    child<QLineEdit>("ledExportCesta")->setText(exportFolder);
    child<QLineEdit>("ledDBCesta")->setText(databaseFolder);
    // Apply saves like OK.
    click("btPouzit");
    QVERIFY(m_window->isVisible()); // Apply keeps the window open
    // The missing export folder was created.
    QVERIFY(QFileInfo(exportFolder).isDir());
    // First, the message that the export folder did not exist.
    QCOMPARE(m_world->dialogs.shown.first().text, Preloz("Settings", "ExportDirDoesntExists"));
    // A slash is added to each folder.
    QCOMPARE(stored("adresare", "export"), exportFolder + "/");
    QCOMPARE(stored("adresare", "databaze"), databaseFolder + "/");
    // The backup folder also ends in a slash.
    QVERIFY(stored("adresare", "zalohy").endsWith(QLatin1Char('/')));
    // The program's data folder follows the database folder at once.
    QCOMPARE(appContext().DataFolder, databaseFolder + "/");
    // The main window reloads its vehicles and its list once each.
    QCOMPARE(m_world->main.vehicleReloads, 1);
    QCOMPARE(m_world->main.listReloads, 1);

    // A folder two levels down is not created.
    child<QLineEdit>("ledExportCesta")->setText(m_world->env.dataFolder() + QStringLiteral("a/b"));
    // The file after Apply.
    const QByteArray before = fileBytes();
    // OK with a folder two levels down.
    click("btOk");
    QVERIFY(m_window->isVisible());
    // Nothing written.
    QCOMPARE(fileBytes(), before);
    // Not even the first level was created.
    QVERIFY(!QFileInfo::exists(m_world->env.dataFolder() + QStringLiteral("a")));
}

void TestSettingsWindow::databaseFolderPickerOffersBackupFolder()
{
    // A folder that does not exist yet.
    const QString chosen = m_world->env.dataFolder() + QStringLiteral("elsewhere");
    open();
    // Two answers queued, one for each use of the folder picker.
    m_world->desktop.folderAnswers << chosen << chosen;
    // Yes to the question that follows the choice.
    m_world->dialogs.answer(ResultYes);
    // The database folder's browse button.
    click("BitBtn2");
    // The database field takes the chosen folder.
    QCOMPARE(child<QLineEdit>("ledDBCesta")->text(), chosen);
    // After Yes, the backup folder moves to "backup/" under the chosen folder.
    QCOMPARE(child<QLineEdit>("ledBkpCesta")->text(), chosen + QStringLiteral("/backup/"));
    // Two messages: the question about changing the folders, then the one about restarting.
    QCOMPARE(m_world->dialogs.shown.size(), 2);
    QCOMPARE(m_world->dialogs.shown.at(0).text, Preloz("Settings", "ChangeDirsAutomatically"));
    QCOMPARE(m_world->dialogs.shown.at(1).text, Preloz("Settings", "ApplySettingsRestartProg"));
    // The same folder again asks nothing.
    click("BitBtn2");
    // Choosing the same folder again shows no more messages.
    QCOMPARE(m_world->dialogs.shown.size(), 2);
}

void TestSettingsWindow::codeListsAndVehiclesFromTheDatabase()
{
    // The main database set up by TestDatabase.
    Database& db = Database::main();
    // Keeps Skoda's new id, to compare with the saved vehicle.
    const QString skoda =
        Scalar(db, "INSERT INTO auta (id, nazev, spz) VALUES (gen_id(gid_auta, 1), ?, ?) RETURNING id",
               {QStringLiteral("Skoda"), QStringLiteral("1A1")})
            .toString();
    // Audi inserted second.
    Exec(db, "INSERT INTO auta (id, nazev, spz) VALUES (gen_id(gid_auta, 1), ?, ?)",
         {QStringLiteral("Audi"), QStringLiteral("2B2")});
    // A name with apostrophes, to check quoting.
    Exec(db, "INSERT INTO pumpy (id, nazev) VALUES (gen_id(gid_pumpy, 1), ?)", {QStringLiteral("O'Neil's")});
    // The fuel names already in the test database.
    const QStringList fuels = ReadCodeListNames(db, CodeList::FuelNames);
    // At least two are needed, so the second can be chosen.
    QVERIFY(fuels.size() >= 2);
    // The second fuel's id as the stored default.
    QVERIFY(Settings::StandardniPHM.write(FindCodeListId(db, CodeList::FuelNames, fuels.at(1))));
    // An id with no row.
    QVERIFY(Settings::StandardniPumpa.write(999)); // no such row
    // Vehicles are listed with their plates.
    QVERIFY(Settings::SPZvSeznamuVozidel.write(true));
    // The main window's chosen vehicle is the second in the list.
    m_world->main.vehicleIndex = 1;

    open();
    // The stored fuel's name is shown.
    QCOMPARE(child<QComboBox>("cboStandardniPHM")->currentText(), fuels.at(1));
    // No station is chosen for the missing id.
    QCOMPARE(child<QComboBox>("cboStandardniPumpa")->currentIndex(), -1);
    auto* vehicles = child<QComboBox>("cboVozidlo");
    // Both vehicles are listed.
    QCOMPARE(vehicles->count(), 2);
    // Audi comes first although it was inserted second.
    QCOMPARE(vehicles->itemText(0), QStringLiteral("Audi [2B2]"));
    // The main window's vehicle is chosen.
    QCOMPARE(vehicles->currentIndex(), 1);

    // The list is read again when it drops down; the chosen vehicle stays chosen.
    Exec(db, "INSERT INTO auta (id, nazev, spz) VALUES (gen_id(gid_auta, 1), ?, ?)",
         {QStringLiteral("Volvo"), QStringLiteral("3C3")});
    // Dropping the list down reads the vehicles again.
    vehicles->showPopup();
    vehicles->hidePopup();
    // The new vehicle is listed.
    QCOMPARE(vehicles->count(), 3);
    // The chosen vehicle stays chosen.
    QCOMPARE(vehicles->currentIndex(), 1);

    // A station chosen by its name.
    child<QComboBox>("cboStandardniPumpa")->setCurrentText(QStringLiteral("O'Neil's"));
    // OK saves the defaults.
    click("btOk");
    // The station is stored by its id.
    QCOMPARE(Settings::StandardniPumpa.read(),
             FindCodeListId(db, CodeList::PetrolStations, QStringLiteral("O'Neil's")));
    // The fuel id is kept.
    QCOMPARE(Settings::StandardniPHM.read(), FindCodeListId(db, CodeList::FuelNames, fuels.at(1)));
    // Index 1 is Skoda, whose id is saved as text.
    QCOMPARE(Settings::ZvoleneVozidlo.read(), skoda);
    // The main window's vehicle is unchanged.
    QCOMPARE(m_world->main.vehicleIndex, 1);
    // Each vehicle item carries its id as data.
    QCOMPARE(QString::number(vehicles->itemData(1).toInt()), skoda);
}

void TestSettingsWindow::languageFileHeaderAndCharset()
{
    // The charset is stored and also in force for the connection.
    QVERIFY(Settings::Kodovani.write(QStringLiteral("WIN1250")));
    SetDatabaseCharsetInForce(QStringLiteral("WIN1250"));
    // The program speaks English.
    open();
    // The language the program speaks shows as chosen, with its details; the connection's
    // character set stays the one in force.
    QCOMPARE(child<QComboBox>("cboKodovani")->currentText(), QStringLiteral("WIN1250"));
    // The language file list.
    auto* files = child<QListWidget>("FileListBox1");
    QVERIFY(files->currentItem());
    // The language in force, English, is chosen.
    QCOMPARE(files->currentItem()->text(), QStringLiteral("english.lng"));
    QVERIFY(files->currentItem()->isSelected());
    // English's own language file.
    const Ini english(LanguageFilePath(QStringLiteral("english")), Ini::Access::ReadOnly);
    // The name label shows the language file's description.
    QCOMPARE(child<QLabel>("lblNazev")->text(),
             Preloz("Settings", "Name") + " " + english.ReadString("Translation", "Description"));
    // The version label shows the version the file names.
    QCOMPARE(child<QLabel>("lblVerze")->text(),
             Preloz("Settings", "ProgVersion") + " " + english.ReadString("Translation", "ProgVersion"));
    // A picture is shown.
    QVERIFY(!child<QLabel>("Image1")->pixmap().isNull());

    // Exactly one Czech file.
    const QList<QListWidgetItem*> czech = files->findItems(QStringLiteral("czech.lng"), Qt::MatchExactly);
    QCOMPARE(czech.size(), 1);
    // Choosing Czech shows its details.
    files->setCurrentItem(czech.first());
    // Czech's own language file.
    const Ini language(LanguageFilePath(QStringLiteral("czech")), Ini::Access::ReadOnly);
    // Its description.
    QCOMPARE(child<QLabel>("lblNazev")->text(),
             Preloz("Settings", "Name") + " " + language.ReadString("Translation", "Description"));
    // Its author's e-mail address.
    QCOMPARE(child<QLabel>("lblMail")->text(), language.ReadString("Author", "Email"));
    // Its picture.
    QVERIFY(!child<QLabel>("Image1")->pixmap().isNull());
    // The charset follows the chosen language.
    QCOMPARE(child<QComboBox>("cboKodovani")->currentText(), language.ReadString("Translation", "Charset"));

    // Clicking the address opens a mailto link to it.
    QTest::mouseClick(child<QLabel>("lblMail"), Qt::LeftButton);
    // A mailto URL for the author's address.
    QCOMPARE(m_world->desktop.openedUrls.value(0), QUrl("mailto:" + language.ReadString("Author", "Email")));

    // The charset equals the chosen language's: the key goes, so readers take the language's.
    click("btOk");
    // The language is saved as "czech".
    QCOMPARE(stored("lokalizace", "jazyk"), QStringLiteral("czech"));
    // The charset equals Czech's own, so its key is gone.
    QVERIFY(!hasKey("lokalizace", "Kodovani"));

    // Another charset is kept; an emptied one is no choice and goes like an equal one.
    open();
    // A charset unlike the language's.
    child<QComboBox>("cboKodovani")->setEditText(QStringLiteral("WIN1252"));
    // Apply saves it.
    click("btPouzit");
    // Kept, since it differs.
    QCOMPARE(stored("lokalizace", "Kodovani"), QStringLiteral("WIN1252"));
    // Apply translates the window again; the chosen language's details stay.
    QVERIFY(child<QLabel>("lblNazev")->text().startsWith(Preloz("Settings", "Name") + " "));
    // Emptying the charset field.
    child<QComboBox>("cboKodovani")->setEditText(QString());
    // Saved with OK.
    click("btOk");
    // An emptied charset is not stored.
    QVERIFY(!hasKey("lokalizace", "Kodovani"));
}

void TestSettingsWindow::styleSavedOnlyWithoutPageChoiceBetween()
{
    // Qt's own "Windows" style is in force, so the preview of another one shows.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    // Opened while Windows is in force.
    open();
    // The style list on the appearance page.
    auto* styles = child<QListWidget>("ListBox1");
    // The first row is "Windows".
    QCOMPARE(styles->item(0)->text(), QStringLiteral("Windows"));
    // No row is current on opening.
    QVERIFY(styles->currentItem() == nullptr);
    // Choosing Fusion previews it at once.
    styles->setCurrentItem(styles->findItems(QStringLiteral("Fusion"), Qt::MatchFixedString).value(0));
    // The style in force is now fusion.
    QCOMPARE(QApplication::style()->name(), QStringLiteral("fusion"));
    // Choosing a page from the list.
    child<QListWidget>("lbNastaveni")->setCurrentRow(TfmNastaveni::Appearance);
    // The appearance page is shown.
    QCOMPARE(child<QStackedWidget>("PageControl1")->currentIndex(), int(TfmNastaveni::Appearance));
    // The list was refilled, so nothing stays chosen.
    QVERIFY(styles->currentItem() == nullptr); // the page choice refilled the list
    // OK with no style chosen.
    click("btOk");
    // No style written.
    QVERIFY(!hasKey("vzhled", "styl"));

    open();
    // A new window, so the list is fetched again.
    styles = child<QListWidget>("ListBox1");
    // Fusion chosen, with no page choice in between.
    styles->setCurrentItem(styles->findItems(QStringLiteral("Fusion"), Qt::MatchFixedString).value(0));
    // Saved with OK.
    click("btOk");
    // Stored under the name the list shows.
    QCOMPARE(stored("vzhled", "styl"), QStringLiteral("Fusion"));

    open();
    // The appearance defaults button.
    click("btVychoziVzhled");
    // The first row is chosen.
    QCOMPARE(child<QListWidget>("ListBox1")->currentRow(), 0);
    // Saved with OK.
    click("btOk");
    // The first row's style, "Windows", is stored.
    QCOMPARE(stored("vzhled", "styl"), QStringLiteral("Windows"));
    // Fusion is set again after the test.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}

void TestSettingsWindow::rememberedNotesDeleted()
{
    // The world's settings object, the one the window writes through.
    Ini& ini = m_world->env.settings();
    // Listed and deleted as typed, whatever the settings file has to escape in them.
    for (const char* note : {" first", "a=b", "[third] "})
        QVERIFY(ini.WriteExactString("PosledniTextyTankovani", note, note));
    // The window lists the remembered refuelling notes.
    open();
    // The notes combo box.
    auto* notes = child<QComboBox>("cboPosledniTextyTankovani");
    // All three listed.
    QCOMPARE(notes->count(), 3);
    // The third as written, brackets and trailing blank included.
    QCOMPARE(notes->itemText(2), QStringLiteral("[third] "));
    // "a=b" chosen.
    notes->setCurrentIndex(1);
    // The delete button removes it.
    click("btSmazatPosledniTextyTankovani");
    // The two others remain in the program's settings.
    QCOMPARE(ini.ReadSection("PosledniTextyTankovani"), (QStringList{" first", "[third] "}));
    // Written to the file at once, before any OK.
    QCOMPARE(stored("PosledniTextyTankovani", "[third] "), QStringLiteral("[third] ")); // written at once
    // The first note is chosen next.
    QCOMPARE(notes->currentText(), QStringLiteral(" first"));

    // Shift held while clicking deletes every note.
    setModifiers(Qt::ShiftModifier);
    click("btSmazatPosledniTextyTankovani");
    // Released again.
    setModifiers(Qt::NoModifier);
    // The section is empty in the file.
    QVERIFY(Ini(m_world->env.dataFolder() + "vozlog.ini").ReadSection("PosledniTextyTankovani").isEmpty());
    // The list is empty.
    QCOMPARE(notes->count(), 0);
}

void TestSettingsWindow::settingsFileThatCannotBeWritten_data()
{
    QTest::addColumn<QString>("button");
    // OK saves the whole window.
    QTest::newRow("OK") << QStringLiteral("btOk");
    // Deleting a note writes to the file at once.
    QTest::newRow("remembered note deleted") << QStringLiteral("btSmazatPosledniTextyTankovani");
}

// The user is told which file could not be written and why; the window stays with the input.
void TestSettingsWindow::settingsFileThatCannotBeWritten()
{
    // Each row tries a different write.
    QFETCH(QString, button);
    // One note, so the delete button has something to delete.
    QVERIFY(m_world->env.settings().WriteString("PosledniTextyTankovani", "note", "note"));
    // Opened on the writable file.
    open();
    // An edit that must survive the failed write.
    child<QSpinBox>("ledPocetZaloh")->setValue(7);
    // Makes the settings file unwritable for as long as this object lives.
    UnwritableSettings unwritable(settings());
    // Must be in effect before the click.
    QVERIFY(unwritable.ready());
    // The button under test.
    click(qPrintable(button));

    // The window stays open.
    QVERIFY(m_window->isVisible());
    // With the user's input.
    QCOMPARE(child<QSpinBox>("ledPocetZaloh")->value(), 7);
    // The note is still listed.
    QCOMPARE(child<QComboBox>("cboPosledniTextyTankovani")->count(), 1);
    // (OK first warns that the export folder does not exist, and makes it.)
    const ShownDialog& error = m_world->dialogs.shown.last();
    // The last dialog is an error.
    QCOMPARE(error.className, QStringLiteral("TfmError"));
    // It starts with "cannot save data".
    QVERIFY2(error.text.startsWith(Preloz("Dialogs", "CantSaveData")), qPrintable(error.text));
    // It names the settings file.
    QVERIFY2(error.text.contains(settings().fileName()), qPrintable(error.text));
    // The settings object recorded why.
    QVERIFY(!settings().lastError().isEmpty());
    // The message includes that reason.
    QVERIFY2(error.text.contains(settings().lastError()), qPrintable(error.text));
    // Nothing was saved.
    QCOMPARE(Settings::PocetZaloh.read(), 0);
}

void TestSettingsWindow::colourSwatches()
{
    open();
    // The year colour swatch.
    auto* year = child<QFrame>("Panel2");
    // The colour dialog answers with a colour.
    m_world->dialogs.answer([](QDialog* dialog) {
        auto* colours = qobject_cast<QColorDialog*>(dialog);
        colours->setCurrentColor(QColor(0x12, 0x34, 0x56));
        return int(QDialog::Accepted);
    });
    // A left click opens the colour dialog.
    QTest::mouseClick(year, Qt::LeftButton);
    // The swatch shows the chosen colour.
    QCOMPARE(year->palette().color(QPalette::Window), QColor(0x12, 0x34, 0x56));
    // Apply saves it.
    click("btPouzit");
    // Stored with red in the low byte: QColor(0x12, 0x34, 0x56) becomes 0x563412, 5649426.
    QCOMPARE(stored("ostatni", "KnihaJizdBarvaRoku"), QString::number(0x563412));

    // The next colour dialog is cancelled.
    m_world->dialogs.answer(QDialog::Rejected);
    QTest::mouseClick(year, Qt::LeftButton);
    // Cancelling leaves the colour.
    QCOMPARE(year->palette().color(QPalette::Window), QColor(0x12, 0x34, 0x56));

    // A right click restores the default.
    QTest::mouseClick(year, Qt::RightButton);
    // The default is 0xFF4500.
    QCOMPARE(year->palette().color(QPalette::Window), QColor(0xFF, 0x45, 0x00));
    click("btOk");
    // Stored as 0x0045FF, 17919, the same number an empty file is saved with.
    QCOMPARE(stored("ostatni", "KnihaJizdBarvaRoku"), QString::number(0x0045FF));
}

void TestSettingsWindow::proxyDetectedFromTheSystem()
{
    // The system proxy in the environment.
    qputenv("http_proxy", "http://proxy.local:3128");
    // The proxy is off in the stored settings.
    open();
    // Not ticked on opening.
    QVERIFY(!child<QCheckBox>("cbProxy")->isChecked());
    // The server field is disabled while the proxy is off.
    QVERIFY(!child<QLineEdit>("ledProxy")->isEnabled());
    // Takes the proxy from the system.
    click("btProxyZIE");
    // It is ticked.
    QVERIFY(child<QCheckBox>("cbProxy")->isChecked());
    // The field is enabled.
    QVERIFY(child<QLineEdit>("ledProxy")->isEnabled());
    // Only the host name goes into the server field.
    QCOMPARE(child<QLineEdit>("ledProxy")->text(), QStringLiteral("proxy.local"));
    // The port is split off into its own field.
    QCOMPARE(child<QLineEdit>("ledProxyPort")->text(), QStringLiteral("3128"));
    // Saved with OK.
    click("btOk");
    // The server as stored.
    QCOMPARE(Settings::ProxyServer.read(), QStringLiteral("proxy.local"));
    // The port as a number.
    QCOMPARE(Settings::ProxyPort.read(), 3128);
    // The proxy is on.
    QCOMPARE(Settings::Proxy.read(), true);
}

void TestSettingsWindow::codeListButtonsRunRegisteredCommands()
{
    // Counts runs of the registered command.
    int stations = 0;
    // Only the petrol-stations command is registered.
    Commands::registerCommand(Commands::mmPumpy, [&stations] { ++stations; });
    // The window enables buttons by what is registered.
    open();
    // Its button is enabled.
    QVERIFY(child<QPushButton>("btNazvyPump")->isEnabled());
    // The unregistered buttons are disabled but still visible.
    for (const char* name : {"btKatVydaju", "btKatPrijmu", "btVernBody"}) {
        QVERIFY2(!child<QPushButton>(name)->isEnabled(), name);
        QVERIFY2(!child<QPushButton>(name)->isHidden(), name);
    }
    // The click runs the command once.
    click("btNazvyPump");
    QCOMPARE(stations, 1);
}

void TestSettingsWindow::enterSavesAndEscapeCancels()
{
    open();
    // An edit that must not be saved.
    child<QSpinBox>("edProcOdchylka")->setValue(45);
    // Escape closes the window.
    KeyClick(m_window.get(), Qt::Key_Escape);
    // As cancelled.
    QCOMPARE(m_window->result(), int(QDialog::Rejected));
    // Nothing written.
    QVERIFY(!hasKey("ostatni", "ProcOdchylka"));

    // The proxy is on, so its user field is enabled.
    m_world->env.settings().WriteBool(QStringLiteral("pripojeni"), QStringLiteral("Proxy"), true);
    open();
    // The same edit.
    child<QSpinBox>("edProcOdchylka")->setValue(45);
    // Return in a line edit on its own page presses OK.
    KeyClick(onItsPage(child<QLineEdit>("ledProxyUser")), Qt::Key_Return);
    // The window is accepted.
    QCOMPARE(m_window->result(), int(QDialog::Accepted));
    // The edit was saved.
    QCOMPARE(stored("ostatni", "ProcOdchylka"), QStringLiteral("45"));
}

void TestSettingsWindow::unreadableCodeListsKeepTheirIds()
{
    // The database is replaced by one with no tables at all.
    m_db.reset();
    m_db = std::make_unique<TestDatabase>(TestDatabase::Fill::Nothing); // no tables at all
    // A stored fuel id that cannot be looked up.
    QVERIFY(Settings::StandardniPHM.write(7));
    // A value that needs no database.
    QVERIFY(Settings::ProcOdchylka.write(40));
    // Opening reports the failed read.
    open();
    QVERIFY(!m_world->dialogs.shown.isEmpty());
    // With the "cannot obtain data" message.
    QVERIFY(m_world->dialogs.shown.first().text.startsWith(Preloz("Dialogs", "CantObtainData")));
    // The fuel list stays empty.
    QCOMPARE(child<QComboBox>("cboStandardniPHM")->count(), 0);
    // The other settings are shown all the same.
    QCOMPARE(child<QSpinBox>("edProcOdchylka")->value(), 40); // the rest is shown all the same
    // An edit to save.
    child<QSpinBox>("edProcOdchylka")->setValue(41);
    // OK saves.
    click("btOk");
    // Accepted.
    QCOMPARE(m_window->result(), int(QDialog::Accepted));
    // The fuel id is kept as stored, although it could not be shown.
    QCOMPARE(stored("cerpani", "StandardniPHM"), QStringLiteral("7"));
    // The edit is saved.
    QCOMPARE(stored("ostatni", "ProcOdchylka"), QStringLiteral("41"));
}

void TestSettingsWindow::opensWhenTheDatabaseCannotBeRead()
{
    // Unlike the windows that show data, this one opens on what it could read: the connection
    // itself is set here.
    m_db.reset();
    // A database with no tables.
    m_db = std::make_unique<TestDatabase>(TestDatabase::Fill::Nothing);
    // Registered as the menu would register it, enabled while connected.
    Commands::registerCommand(Commands::mmNastaveni, ShowSettingsWindow, Commands::DatabaseConnected);
    // The command runs.
    QVERIFY(Commands::run(Commands::mmNastaveni));
    // First, the message about the failed read.
    QVERIFY(m_world->dialogs.shown.first().text.startsWith(Preloz("Dialogs", "CantObtainData")));
    // Then the settings window.
    QCOMPARE(m_world->dialogs.shown.last().className, QStringLiteral("TfmNastaveni"));
}

void TestSettingsWindow::helpOpensTheSettingsPage_data()
{
    QTest::addColumn<QString>("webLanguage");
    QTest::addColumn<QString>("url");
    // Czech opens the settings page of the Czech help.
    QTest::newRow("czech") << "cz" << WebAddresses::Host + "/vozlog-napoveda/nastaveni-programu/";
    // English opens the English home page.
    QTest::newRow("english") << "en" << WebAddresses::HomePage("en");
}

void TestSettingsWindow::helpOpensTheSettingsPage()
{
    QFETCH(QString, webLanguage);
    QFETCH(QString, url);
    // Sets the language of the web pages.
    SetWebLanguage(webLanguage);
    open();
    // F1 opens the help.
    KeyClick(m_window.get(), Qt::Key_F1);
    // So does the help button.
    click("btNapoveda");
    // Each opens the same address.
    QCOMPARE(m_world->desktop.openedUrls, (QList<QUrl>{QUrl(url), QUrl(url)}));
}

void TestSettingsWindow::commandAppliesCharsetAndRefreshesMainWindow()
{
    // The stored charset.
    QVERIFY(Settings::Kodovani.write(QStringLiteral("WIN1250")));
    // In force.
    SetDatabaseCharsetInForce(QStringLiteral("WIN1250"));
    // The file before the run.
    const QByteArray before = fileBytes();
    // Registered as the menu would register it.
    Commands::registerCommand(Commands::mmNastaveni, ShowSettingsWindow, Commands::DatabaseConnected);
    int page = -1;
    // The answer callback records the page, chooses Czech, whose charset is UTF8, and cancels.
    m_world->dialogs.answer([&page](QDialog* dialog) {
        auto* window = qobject_cast<TfmNastaveni*>(dialog);
        page = window->page();
        auto* files = window->findChild<QListWidget*>("FileListBox1");
        // Another language than the one in force (English), whose charset is UTF8.
        files->setCurrentItem(files->findItems(QStringLiteral("czech.lng"), Qt::MatchExactly).value(0));
        return int(QDialog::Rejected);
    });
    // The command runs the window.
    QVERIFY(Commands::run(Commands::mmNastaveni));
    // The menu opens the General page.
    QCOMPARE(page, int(TfmNastaveni::General));
    // Two dialogs: the window, then a message.
    QCOMPARE(m_world->dialogs.shown.size(), 2);
    // The message says the database reconnects for the new charset.
    QCOMPARE(m_world->dialogs.shown.at(1).text, Preloz("Dialogs", "CharsetDBReconnect"));
    // Czech's charset is in force after Cancel.
    QCOMPARE(DatabaseCharsetInForce(), QStringLiteral("UTF8"));
    // The main window reconnected once.
    QCOMPARE(m_world->main.reconnects, 1);
    // Cancel leaves the file unchanged.
    QCOMPARE(fileBytes(), before); // Cancel: the file keeps the old Kodovani
    // The main window is refreshed after the window closes: caption, columns, list, and raised.
    QCOMPARE(m_world->main.captionRefreshes, 1);
    QCOMPARE(m_world->main.columnRestores, 1);
    QCOMPARE(m_world->main.listReloads, 1);
    QCOMPARE(m_world->main.raises, 1);

    // The charset unchanged: no reconnect.
    m_world->dialogs.answer(int(QDialog::Rejected));
    // Run again with the language unchanged.
    QVERIFY(Commands::run(Commands::mmNastaveni));
    // No second reconnect.
    QCOMPARE(m_world->main.reconnects, 1);
    // The main window is raised again.
    QCOMPARE(m_world->main.raises, 2);

    // With the database disconnected.
    m_world->main.connected = false;
    // The command is disabled.
    QVERIFY(!Commands::enabled(Commands::mmNastaveni));
}

// Another subsystem opens the window on its localisation page by the command's name; the main
// window is refreshed after it as after the menu item.
void TestSettingsWindow::localisationCommandOpensItsPage()
{
    // Registers the program's commands, this one among them.
    AppCommands::registerCommands();
    int page = -1;
    // Records the page the window opened on, then cancels.
    m_world->dialogs.answer([&page](QDialog* dialog) {
        page = qobject_cast<TfmNastaveni*>(dialog)->page();
        return int(QDialog::Rejected);
    });
    // Run by the command's name.
    QVERIFY(Commands::run(Commands::SettingsLocalization));
    // On the localisation page.
    QCOMPARE(page, int(TfmNastaveni::Localization));
    // The main window is refreshed as after the menu item.
    QCOMPARE(m_world->main.listReloads, 1);
    QCOMPARE(m_world->main.raises, 1);

    // With the database disconnected.
    m_world->main.connected = false;
    // The command is disabled.
    QVERIFY(!Commands::enabled(Commands::SettingsLocalization));
}

void TestSettingsWindow::menuOpensOnOtherWhileSuspiciousRefuellingsShow_data()
{
    QTest::addColumn<MainListMode>("mode"); // of the main list
    QTest::addColumn<int>("page");
    // Only the suspicious-refuellings list opens the Other page; the rest open General.
    QTest::newRow("normal list") << MainListMode::Normal << int(TfmNastaveni::General);
    QTest::newRow("tank-volume check") << MainListMode::TankVolumeCheck << int(TfmNastaveni::General);
    QTest::newRow("suspicious refuellings") << MainListMode::SuspiciousCheck << int(TfmNastaveni::Other);
    QTest::newRow("filtered list") << MainListMode::Filtered << int(TfmNastaveni::General);
}

void TestSettingsWindow::menuOpensOnOtherWhileSuspiciousRefuellingsShow()
{
    QFETCH(MainListMode, mode);
    QFETCH(int, page);
    // The main list's mode before the menu runs.
    m_world->main.listMode = mode;
    // Registered as the menu would register it.
    Commands::registerCommand(Commands::mmNastaveni, ShowSettingsWindow, Commands::DatabaseConnected);
    int shownPage = -1;
    int listRow = -1;
    // Records the page and the page-list row the window shows, then cancels.
    m_world->dialogs.answer([&](QDialog* dialog) {
        shownPage = qobject_cast<TfmNastaveni*>(dialog)->page();
        listRow = dialog->findChild<QListWidget*>(QStringLiteral("lbNastaveni"))->currentRow();
        return int(QDialog::Rejected);
    });
    // The menu item runs.
    QVERIFY(Commands::run(Commands::mmNastaveni));
    // The window opened on the expected page.
    QCOMPARE(shownPage, page);
    // The page list's row agrees with it.
    QCOMPARE(listRow, page);
}

// The program has one settings window; the page a caller or the user chose stays (also through
// Apply, which translates the page list again) until another is chosen.
void TestSettingsWindow::oneWindowKeepsItsPage()
{
    // Registers the program's commands.
    AppCommands::registerCommands();
    TfmNastaveni* window = nullptr;
    int pageAfterApply = -1;
    int rowAfterApply = -1;
    // The first run chooses the Connection page, presses Apply, and records the page and row after
    // it.
    m_world->dialogs.answer([&](QDialog* dialog) {
        window = qobject_cast<TfmNastaveni*>(dialog);
        auto* pages = dialog->findChild<QListWidget*>(QStringLiteral("lbNastaveni"));
        pages->setCurrentRow(TfmNastaveni::Connection);
        dialog->findChild<QPushButton*>(QStringLiteral("btPouzit"))->click();
        pageAfterApply = window->page();
        rowAfterApply = pages->currentRow();
        return int(QDialog::Rejected);
    });
    // Run by the localisation command.
    QVERIFY(Commands::run(Commands::SettingsLocalization));
    // The chosen page stays through Apply.
    QCOMPARE(pageAfterApply, int(TfmNastaveni::Connection));
    // So does the page list's row.
    QCOMPARE(rowAfterApply, int(TfmNastaveni::Connection));
    // The callback ran.
    QVERIFY(window != nullptr);
    // The window still exists after closing.
    QVERIFY(ExistingProgramWindow<TfmNastaveni>() == window); // still there after closing
    // Still on the chosen page.
    QCOMPARE(window->page(), int(TfmNastaveni::Connection));

    // The menu item shows the same window, on the page it chooses.
    TfmNastaveni* again = nullptr;
    // The page the second run opens on.
    int page = -1;
    // Records the window and its page, then cancels.
    m_world->dialogs.answer([&](QDialog* dialog) {
        again = qobject_cast<TfmNastaveni*>(dialog);
        page = again->page();
        return int(QDialog::Rejected);
    });
    // The menu item runs.
    QVERIFY(Commands::run(Commands::mmNastaveni));
    // The same window is shown again.
    QVERIFY(again == window);
    // On the menu's page, General.
    QCOMPARE(page, int(TfmNastaveni::General));
}

// What the window offers and saves as refuelling defaults, read on the database itself.
void TestSettingsWindow::refuellingDefaultsReadAndFound()
{
    // The main database.
    Database& db = Database::main();
    // A station named with apostrophes.
    Exec(db, "INSERT INTO pumpy (id, nazev) VALUES (gen_id(gid_pumpy, 1), ?)", {QStringLiteral("O'Neil's")});
    // The fuel names in the database.
    const QStringList fuels = ReadCodeListNames(db, CodeList::FuelNames);
    // The payment types.
    const QStringList payments = ReadCodeListNames(db, CodeList::PaymentTypes);
    // At least two fuels and one payment type.
    QVERIFY(fuels.size() >= 2 && !payments.isEmpty());
    // The second fuel's id.
    const int fuel = FindCodeListId(db, CodeList::FuelNames, fuels.at(1));
    // The new station's id.
    const int station = FindCodeListId(db, CodeList::PetrolStations, QStringLiteral("O'Neil's"));

    // A stored default whose row is gone is offered as no choice.
    const RefuellingDefaultChoices choices = ReadRefuellingDefaultChoices(db, {999, fuel, station});
    // Every payment type is offered.
    QCOMPARE(choices.payment.names, payments);
    // None chosen.
    QCOMPARE(choices.payment.chosen, QString());
    // Every fuel.
    QCOMPARE(choices.fuel.names, fuels);
    // The second chosen.
    QCOMPARE(choices.fuel.chosen, fuels.at(1));
    // The station is offered.
    QVERIFY(choices.station.names.contains(QStringLiteral("O'Neil's")));
    // And chosen.
    QCOMPARE(choices.station.chosen, QStringLiteral("O'Neil's"));

    // Looks the ids up by name; the payment name is empty.
    const RefuellingDefaults found =
        FindRefuellingDefaults(db, QString(), fuels.at(1), QStringLiteral("O'Neil's"));
    // An empty name gives id 0.
    QCOMPARE(found.payment, 0);
    // The fuel's id.
    QCOMPARE(found.fuel, fuel);
    // The station's id.
    QCOMPARE(found.station, station);
}

void TestSettingsWindow::foldersCheckedExportFirst_data()
{
    // Paths below the data folder: "dir" is a folder, "file" a file, "new" and "a/b" are missing.
    QTest::addColumn<QString>("exportFolder");
    // Each folder column names a path under the data folder; an empty one stays empty.
    QTest::addColumn<QString>("databaseFolder");
    // The backup folder.
    QTest::addColumn<QString>("backupFolder");
    // The expected SettingsFolders::Problem.
    QTest::addColumn<int>("problem");
    // The folder it concerns, checked only when there is a problem.
    QTest::addColumn<int>("folder");
    // Whether the export folder is missing.
    QTest::addColumn<bool>("exportMissing");
    using P = SettingsFolders::Problem;
    using F = SettingsFolders::Folder;
    // Every folder exists.
    QTest::newRow("all there") << "dir"
                               << "dir"
                               << "dir" << int(P::None) << int(F::Export) << false;
    // Only the export folder is missing, and it can be made.
    QTest::newRow("export to be made") << "new"
                                       << "dir"
                                       << "new" << int(P::None) << int(F::Export) << true;
    // Two levels down cannot be made.
    QTest::newRow("export two levels down") << "a/b"
                                            << "dir"
                                            << "dir" << int(P::CannotCreate) << int(F::Export) << true;
    // An empty path cannot be made either.
    QTest::newRow("no export folder") << ""
                                      << "dir"
                                      << "dir" << int(P::CannotCreate) << int(F::Export) << true;
    // The export folder is told first, whatever the others are.
    QTest::newRow("export a file") << "file"
                                   << "file"
                                   << "file" << int(P::NotAFolder) << int(F::Export) << false;
    // The export failure is reported, not the database file.
    QTest::newRow("export not made, database a file")
        << "a/b"
        << "file"
        << "dir" << int(P::CannotCreate) << int(F::Export) << true;
    // The database file is reported; the export folder is only noted as missing.
    QTest::newRow("database a file") << "new"
                                     << "file"
                                     << "file" << int(P::NotAFolder) << int(F::Database) << true;
    // Only the backup folder is wrong.
    QTest::newRow("backup a file") << "dir"
                                   << "dir"
                                   << "file" << int(P::NotAFolder) << int(F::Backup) << false;
}

void TestSettingsWindow::foldersCheckedExportFirst()
{
    QFETCH(QString, exportFolder);
    QFETCH(QString, databaseFolder);
    QFETCH(QString, backupFolder);
    QFETCH(int, problem);
    QFETCH(int, folder);
    QFETCH(bool, exportMissing);
    // The data folder, ending in a slash.
    const QString data = m_world->env.dataFolder();
    // The existing folder "dir".
    QVERIFY(QDir(data).mkpath(QStringLiteral("dir")));
    // An empty file "file".
    QFile file(data + QStringLiteral("file"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // An empty name stays empty instead of becoming the data folder itself.
    const auto path = [&data](const QString& name) { return name.isEmpty() ? name : data + name; };

    // Checks the three paths without saving anything.
    const SettingsFolders checked =
        CheckSettingsFolders(path(exportFolder), path(databaseFolder), path(backupFolder));
    // The problem.
    QCOMPARE(int(checked.problem), problem);
    // Whether the export folder is missing.
    QCOMPARE(checked.exportMissing, exportMissing);
    if (checked.problem != SettingsFolders::Problem::None) {
        // The folder it concerns.
        QCOMPARE(int(checked.folder), folder);
        // paths[folder] assumes the Folder values are 0, 1 and 2 for export, database and backup.
        const QString paths[] = {path(exportFolder), path(databaseFolder), path(backupFolder)};
        // The problem names that folder's path.
        QCOMPARE(checked.path, paths[folder]);
    }
    // Checking made nothing, not even "new".
    QVERIFY(!QFileInfo::exists(data + QStringLiteral("new"))); // a check creates nothing
}

void TestSettingsWindow::proxyPortAsTyped_data()
{
    QTest::addColumn<QString>("typed");
    // The port read from the text, or −1 when it is refused.
    QTest::addColumn<int>("port"); // -1: refused
    // Empty or blank text is read as 0.
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("blanks only") << "  " << 0;
    // Blanks around a number are ignored.
    QTest::newRow("with blanks") << " 8080 " << 8080;
    // 65535 is the highest port.
    QTest::newRow("highest") << "65535" << 65535;
    // Anything above it is refused.
    QTest::newRow("above") << "65536" << -1;
    QTest::newRow("negative") << "-1" << -1;
    // So are fractions.
    QTest::newRow("fraction") << "80.5" << -1;
    // And any letters.
    QTest::newRow("letters") << "80a" << -1;
}

void TestSettingsWindow::proxyPortAsTyped()
{
    QFETCH(QString, typed);
    QFETCH(int, port);
    // value_or turns a refusal into −1 for the comparison.
    QCOMPARE(ReadProxyPort(typed).value_or(-1), port);
}

// Runs the test class as the program's main().
QTEST_MAIN(TestSettingsWindow)
#include "test_settings_window.moc"
