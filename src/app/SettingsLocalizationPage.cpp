/*
 * Runs the Localization page: the language file, the connection character set, units of
 * consumption, distance and volume, the currency, the decimal places of the price per volume unit,
 * month and day names, and the buttons that open code-list managers. Choosing a consumption unit
 * sets the program's display units at once, moves the distance and volume boxes to match and emits
 * consumptionUnitChanged; label updates emit unitsShown with the distance text. Choosing a
 * language file shows its details and flag and puts its charset in the charset box. collect
 * compares that box with the chosen language's charset to decide whether Kodovani is written or
 * deleted. The web and mail labels open their text on a mouse release.
 */
#include "app/SettingsLocalizationPage.h"

#include <algorithm>
#include <optional>
#include <utility>

#include <QFileInfo>
#include <QLineEdit>
#include <QPixmap>
#include <QSignalBlocker>

#include "core/Commands.h"
#include "core/DisplayUnits.h"
#include "core/Ini.h"
#include "core/TextAid.h"
#include "finance/FinanceCommands.h"
#include "gui/ChosenRow.h"
#include "gui/Platform.h"
#include "refuelling/RefuellingCommands.h"
#include "store/DatabaseCreation.h"
#include "ui_TfmNastaveni.h"

namespace
{

// The connection character sets the engine knows, in the order the list offers them.
const QStringList& charsetNames()
{
    // Built once, on the first call; the list's order is the charset box's item order, with UTF8
    // first.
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

// The code-list managers the page opens, by their commands.
QList<std::pair<QPushButton*, QString>> codeListButtons(Ui::TfmNastaveni& ui)
{
    // Each pair is a button and the command it runs; the constructor connects them and load
    // enables each button as its command allows.
    return {{ui.btKatVydaju, Commands::mmKatVydaju},
            {ui.btKatPrijmu, Commands::mmKatPrijmu},
            {ui.btNazvyPump, Commands::mmPumpy},
            {ui.btVernBody, Commands::mmVernostniBody}};
}

} // namespace

SettingsLocalizationPage::SettingsLocalizationPage(Ui::TfmNastaveni& ui, QWidget* window)
    : SettingsPage(ui, window)
{
    // Item order matters: the index 0 to 2 is what JednotkaSpotreby stores and what
    // consumptionUnitChosen reads, and in the distance and volume boxes index 0 is km and l, index
    // 1 mi and gal.
    m_ui.cboJednotkaSpotreby->addItems(
        {QStringLiteral("l/100 km"), QStringLiteral("MPG (UK)"), QStringLiteral("MPG (US)")});
    m_ui.cboDelka->addItems({QStringLiteral("km"), QStringLiteral("mi")});
    m_ui.cboObjem->addItems({QStringLiteral("l"), QStringLiteral("gal")});
    m_ui.cboMena->addItems(
        {QStringLiteral("Kč"), QStringLiteral("Sk"), QStringLiteral("€"), QStringLiteral("$")});
    // Each takes three characters; a box sized by its short items ("Kč", "l") cut "CZK" or "EUR".
    // Room for four wide letters holds any three with the cursor.
    for (QComboBox* unit : {m_ui.cboDelka, m_ui.cboObjem, m_ui.cboMena}) {
        // The three unit boxes are editable: the text is limited to three characters, so a typed
        // currency such as "CZK" fits, and the room set below keeps it from being cut.
        unit->lineEdit()->setMaxLength(3);
        unit->setMinimumContentsLength(4);
    }
    // Four items, 0 to 3, so the chosen index is itself the number of decimals that collect
    // stores.
    m_ui.cboDesMistaCenaL->addItems(
        {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    m_ui.cboKodovani->addItems(charsetNames());

    for (const auto& [button, command] : codeListButtons(m_ui))
        connect(button, &QPushButton::clicked, this, [command = command] { Commands::run(command); });
    connect(m_ui.cboJednotkaSpotreby, &QComboBox::currentIndexChanged, this,
            &SettingsLocalizationPage::consumptionUnitChosen);
    connect(m_ui.cbMenaZeSystemu, &QCheckBox::toggled, this,
            &SettingsLocalizationPage::currencyFromSystemToggled);
    // Any change of the currency text resets the price decimals: € gives 3, anything else 2. load
    // sets the currency before the stored decimals, so the stored number wins there.
    connect(m_ui.cboMena, &QComboBox::editTextChanged, this,
            &SettingsLocalizationPage::priceDecimalsByCurrency);
    // The labels that name the units follow them as they change, either way, not only at showing.
    for (QComboBox* unit : {m_ui.cboDelka, m_ui.cboObjem})
        connect(unit, &QComboBox::currentTextChanged, this, &SettingsLocalizationPage::unitLabels);
    connect(m_ui.FileListBox1, &QListWidget::currentItemChanged, this,
            &SettingsLocalizationPage::languageFileChosen);
    // The language file that shows as current is the one saved.
    KeepCurrentRowChosen(m_ui.FileListBox1);
    for (QLabel* link : {m_ui.lblWeb, m_ui.lblMail}) {
        // The page filters the two link labels' events itself; eventFilter opens them on release.
        link->installEventFilter(this);
        link->setCursor(Qt::PointingHandCursor);
    }
    setLimitedFields({m_ui.cboMena->lineEdit(), m_ui.cboDelka->lineEdit(), m_ui.cboObjem->lineEdit()});
}

void SettingsLocalizationPage::translate()
{
    m_ui.GroupBox1->setTitle(Preloz("Settings", "Language"));
    m_ui.Label7->setText(Preloz("Settings", "Charset"));
    m_ui.Label23->setText(Preloz("Settings", "ConsumptionUnit"));
    m_ui.Label17->setText(Preloz("Settings", "DistanceUnit"));
    m_ui.Label18->setText(Preloz("Settings", "VolumeUnit"));
    m_ui.Label26->setText(Preloz("Settings", "Currency"));
    m_ui.cbMesiceZeSystemu->setText(Preloz("Settings", "MonthsFromSystem"));
    m_ui.cbDnyZeSystemu->setText(Preloz("Settings", "DaysFromSystem"));
    // showLanguageFile rebuilds its captions with Preloz, so it is rerun here to show them in the
    // new language.
    showLanguageFile();
    m_ui.cbMenaZeSystemu->setText(Preloz("Other", "FromSystem"));
    m_ui.btKatVydaju->setText(Preloz("Buttons", "ExpenditureCatMan"));
    m_ui.btKatPrijmu->setText(Preloz("Buttons", "IncomeCatMan"));
    m_ui.btNazvyPump->setText(Preloz("Buttons", "PetrolStationsMan"));
    m_ui.btVernBody->setText(Preloz("Buttons", "FidelityPtsMan"));
}

void SettingsLocalizationPage::load(const Ini& ini)
{
    const QString currency = Settings::Mena.read(ini);
    // An empty stored currency means the system's; ticking the box runs currencyFromSystemToggled
    // when the state changes, which shows the system symbol and greys the box.
    if (currency.isEmpty()) {
        m_ui.cbMenaZeSystemu->setChecked(true);
    } else {
        m_ui.cbMenaZeSystemu->setChecked(false);
        m_ui.cboMena->setEditText(currency);
    }
    m_ui.cbMesiceZeSystemu->setChecked(Settings::MesiceZeSystemu.read(ini));
    m_ui.cbDnyZeSystemu->setChecked(Settings::DnyZeSystemu.read(ini));
    const int decimals = Settings::DesMistaCenaL.read(ini);
    // Out-of-range stored values fall back: decimals to 2, consumption unit to 0, the first item
    // (l/100 km).
    m_ui.cboDesMistaCenaL->setCurrentIndex(decimals >= 0 && decimals <= 3 ? decimals : 2);
    const int unit = Settings::JednotkaSpotreby.read(ini);
    {
        // Blocked so that setting the index does not run consumptionUnitChosen; it is called once
        // just below, which also covers an index that did not change.
        const QSignalBlocker blocker(m_ui.cboJednotkaSpotreby);
        m_ui.cboJednotkaSpotreby->setCurrentIndex(unit >= 0 && unit <= 2 ? unit : 0);
    }
    consumptionUnitChosen();
    // Set after consumptionUnitChosen, so the stored distance and volume texts replace the items
    // it picks for the unit.
    m_ui.cboDelka->setEditText(Settings::Delka.read(ini));
    m_ui.cboObjem->setEditText(Settings::Objem.read(ini));
    unitLabels();
    fillLanguageFiles();
    // fillLanguageFiles runs with the list's signals blocked, so listing never touches this box;
    // it shows the charset in force instead.
    m_ui.cboKodovani->setEditText(DatabaseCharsetInForce());
    for (const auto& [button, command] : codeListButtons(m_ui))
        button->setEnabled(Commands::enabled(command));
}

void SettingsLocalizationPage::collect(SettingsBatch& batch)
{
    using namespace Settings;
    // The charset of the chosen language decides whether Kodovani is kept; without a chosen file
    // the language in force stays.
    m_languageCharset = LanguageCharset();
    // Read from the chosen file itself, with the same UTF8 default as languageFileChosen, so both
    // sides of the comparison below agree.
    if (const QListWidgetItem* item = chosenLanguageFile())
        m_languageCharset =
            Ini(LanguageFolder() + item->text(), Ini::Access::ReadOnly)
                .ReadString(QStringLiteral("Translation"), QStringLiteral("Charset"), QStringLiteral("UTF8"));

    // Empty units fall back to the first item (km, l); an empty currency ticks the system box,
    // whose toggle handler fills in the system symbol.
    if (m_ui.cboDelka->currentText().trimmed().isEmpty())
        m_ui.cboDelka->setCurrentIndex(0);
    if (m_ui.cboObjem->currentText().trimmed().isEmpty())
        m_ui.cboObjem->setCurrentIndex(0);
    if (m_ui.cboMena->currentText().trimmed().isEmpty())
        m_ui.cbMenaZeSystemu->setChecked(true);
    // Relabelled after the fallbacks, so unitsShown carries the distance text that is about to be
    // saved.
    unitLabels();

    Ini& ini = batch.ini();
    // With the system currency the key is removed from the Ini instead of storing an empty text,
    // so a later load finds no currency and ticks the box again.
    if (m_ui.cbMenaZeSystemu->isChecked())
        ini.DeleteKey(Mena.sectionName(), Mena.keyName());
    else
        batch.set(Mena, savedValue(m_ui.cboMena->lineEdit(), Mena, m_ui.cboMena->currentText()));
    batch.set(MesiceZeSystemu, m_ui.cbMesiceZeSystemu->isChecked())
        .set(DnyZeSystemu, m_ui.cbDnyZeSystemu->isChecked())
        .set(DesMistaCenaL, m_ui.cboDesMistaCenaL->currentIndex())
        .set(JednotkaSpotreby, m_ui.cboJednotkaSpotreby->currentIndex())
        .set(Delka, savedValue(m_ui.cboDelka->lineEdit(), Delka, m_ui.cboDelka->currentText()))
        .set(Objem, savedValue(m_ui.cboObjem->lineEdit(), Objem, m_ui.cboObjem->currentText()));
    // Jazyk holds the file name without its extension, e.g. English.lng saves as English; with no
    // chosen file the key is left as it was.
    if (const QListWidgetItem* item = chosenLanguageFile())
        batch.set(Jazyk, QFileInfo(item->text()).completeBaseName());
    // An empty charset is no choice: readers then take the language's, as they do for an equal one.
    const QString charset = m_ui.cboKodovani->currentText().trimmed();
    // Both sides are compared trimmed: " WIN1250 " against a language's WIN1250 counts as equal
    // and deletes the key; otherwise the box's untrimmed text is saved.
    if (charset.isEmpty() || charset == m_languageCharset.trimmed())
        ini.DeleteKey(Kodovani.sectionName(), Kodovani.keyName());
    else
        batch.set(Kodovani, m_ui.cboKodovani->currentText());
}

QString SettingsLocalizationPage::chosenCharset() const
{
    return m_ui.cboKodovani->currentText();
}

const QListWidgetItem* SettingsLocalizationPage::chosenLanguageFile() const
{
    const QListWidgetItem* item = m_ui.FileListBox1->currentItem();
    // A current row that is not selected counts as no choice, as after setCurrentRow(-1) when no
    // file matched the language in use.
    return item && item->isSelected() ? item : nullptr;
}

void SettingsLocalizationPage::unitLabels()
{
    // E.g. with volume "gal" the label reads the translated price caption, "/gal - " and the
    // translated decimal-places caption.
    m_ui.Label13->setText(Preloz("Other", "Price") + QLatin1Char('/') + m_ui.cboObjem->currentText() +
                          QStringLiteral(" - ") + Preloz("Settings", "DecimalPlaces"));
    // Emitted on every relabel, including during load and collect, with the distance box's current
    // text.
    emit unitsShown(m_ui.cboDelka->currentText());
}

void SettingsLocalizationPage::consumptionUnitChosen()
{
    const int unit = m_ui.cboJednotkaSpotreby->currentIndex();
    // An index of -1, an empty box, skips the unit changes but consumptionUnitChanged is still
    // emitted.
    if (unit >= 0 && unit <= 2) {
        SetDisplayUnits(unit); // for the whole program, at once
        // Index 0 is litres per 100 km with km and l; both MPG units select mi and gal.
        m_ui.cboDelka->setCurrentIndex(unit == 0 ? 0 : 1);
        m_ui.cboObjem->setCurrentIndex(unit == 0 ? 0 : 1);
        // Called even though an index change emits currentTextChanged, which runs unitLabels,
        // because an index already equal emits nothing.
        unitLabels();
    }
    emit consumptionUnitChanged();
}

void SettingsLocalizationPage::currencyFromSystemToggled(bool on)
{
    m_ui.cboMena->setEnabled(!on);
    // Unticking leaves the system symbol in the box, now editable. The explicit call below covers
    // a symbol equal to the text already there, which emits no editTextChanged.
    if (on)
        m_ui.cboMena->setEditText(Settings::SystemCurrencySymbol());
    priceDecimalsByCurrency();
}

void SettingsLocalizationPage::priceDecimalsByCurrency()
{
    // Whitespace is ignored, so " € " also gives 3 decimals.
    m_ui.cboDesMistaCenaL->setCurrentIndex(m_ui.cboMena->currentText().trimmed() == QStringLiteral("€") ? 3
                                                                                                        : 2);
}

void SettingsLocalizationPage::fillLanguageFiles()
{
    // Blocked so filling the list and setting its row do not run languageFileChosen, which would
    // replace the charset box.
    const QSignalBlocker blocker(m_ui.FileListBox1);
    m_ui.FileListBox1->clear();
    const QStringList files = LanguageFiles();
    m_ui.FileListBox1->addItems(files);
    // The language the program speaks shows as chosen, with its details; the connection's
    // character set stays as it is until the user chooses a language.
    const QString inUse = CurrentLanguage();
    const auto spoken = std::find_if(files.cbegin(), files.cend(), [&inUse](const QString& file) {
        // Matched by base name, ignoring case: a CurrentLanguage of "english" finds "English.lng".
        return QFileInfo(file).completeBaseName().compare(inUse, Qt::CaseInsensitive) == 0;
    });
    // No match gives row -1: no current item, so showLanguageFile shows captions without details
    // and no flag.
    m_ui.FileListBox1->setCurrentRow(spoken == files.cend() ? -1 : int(spoken - files.cbegin()));
    showLanguageFile();
}

void SettingsLocalizationPage::languageFileChosen()
{
    const QListWidgetItem* item = m_ui.FileListBox1->currentItem();
    // Clearing the list leaves no current item, and then nothing is shown or changed.
    if (!item)
        return;
    showLanguageFile();
    const Ini language(LanguageFolder() + item->text(), Ini::Access::ReadOnly);
    // A file naming no charset gives UTF8, the same default collect compares with.
    m_ui.cboKodovani->setEditText(language.ReadString(QStringLiteral("Translation"),
                                                      QStringLiteral("Charset"), QStringLiteral("UTF8")));
}

void SettingsLocalizationPage::showLanguageFile()
{
    const QListWidgetItem* item = chosenLanguageFile();
    std::optional<Ini> language;
    // The Ini is built only for a chosen file; its absence drives every fallback below.
    if (item)
        language.emplace(LanguageFolder() + item->text(), Ini::Access::ReadOnly);
    // Each detail after its caption; "-" for one the file does not give, nothing without a file.
    const auto detail = [&language](const char* caption, const char* section, const char* key) {
        QString text = Preloz("Settings", caption);
        if (language)
            text += QLatin1Char(' ') +
                    language->ReadString(QLatin1String(section), QLatin1String(key), QStringLiteral("-"));
        return text;
    };
    m_ui.lblNazev->setText(detail("Name", "Translation", "Description"));
    m_ui.lblAutor->setText(detail("Author", "Author", "Name"));
    m_ui.lblDatum->setText(detail("Date", "Translation", "Date"));
    // Without a file the caption is Version alone; with one it is ProgVersion followed by the
    // file's value.
    m_ui.lblVerze->setText(detail(language ? "ProgVersion" : "Version", "Translation", "ProgVersion"));
    m_ui.lblWeb->setText(language ? language->ReadString(QStringLiteral("Author"), QStringLiteral("Web"))
                                  : QString());
    m_ui.lblMail->setText(language ? language->ReadString(QStringLiteral("Author"), QStringLiteral("Email"))
                                   : QString());
    // The flag beside the file, under the same name.
    QPixmap flag;
    if (item) {
        const QString base = LanguageFolder() + QFileInfo(item->text()).completeBaseName();
        // PNG is tried first, BMP second; with neither file, or no item, the empty pixmap clears
        // the image.
        if (!flag.load(base + QStringLiteral(".png")))
            flag.load(base + QStringLiteral(".bmp"));
    }
    m_ui.Image1->setPixmap(flag);
}

bool SettingsLocalizationPage::eventFilter(QObject* watched, QEvent* event)
{
    // A release on a link label with text opens it, the mail label with mailto: before its
    // address. The event is still passed to SettingsPage::eventFilter, so it is not consumed here.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == m_ui.lblWeb && !m_ui.lblWeb->text().isEmpty())
            OpenStoredUrl(m_ui.lblWeb->text());
        else if (watched == m_ui.lblMail && !m_ui.lblMail->text().isEmpty())
            OpenStoredUrl(QStringLiteral("mailto:") + m_ui.lblMail->text());
    }
    return SettingsPage::eventFilter(watched, event);
}
