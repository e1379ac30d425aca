/*
 * Implements the modal trip cost calculator. The constructor sets up the place combos and binds
 * each of the six number fields to a number rule and a typing limit taken from its designed
 * maximum length. Enter runs Calculate, Esc clicks Close and F1 opens the home page.
 * mmNakladyNaCestuClick is the way in: it computes the current vehicle's quick consumption, seeds
 * the consumption and the price per litre through SetInitialValue, then calls FormShow and runs
 * the window modally. Calculate passes the typed texts to CalculateTripCosts, writes back the
 * blanks it filled, and then either marks the failed field or lists the result lines, which Save
 * writes to a text file.
 */
#include "trips/TfmNaklady.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include <QIODevice>
#include <QLocale>
#include <QMenu>

#include "core/Clock.h"
#include "core/DisplayUnits.h"
#include "core/FieldText.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "core/WebAddresses.h"
#include "gui/Acting.h"
#include "gui/ExportWriting.h"
#include "gui/FieldAids.h"
#include "gui/FileOpening.h"
#include "gui/IconTable.h"
#include "gui/MainWindowApi.h"
#include "gui/MessageBoxes.h"
#include "gui/Platform.h"
#include "gui/ProgramWindow.h"
#include "gui/WindowKeys.h"
#include "gui/WindowPlacement.h"
#include "output/ExportFiles.h"
#include "output/TextExport.h"
#include "trips/BookRecords.h"
#include "trips/BookWindowParts.h"
#include "trips/RouteMenu.h"
#include "trips/TripEditBase.h"
#include "ui_TfmNaklady.h"

namespace Trips
{

namespace
{
constexpr int kPlaceCharacters = 18;

// A number field takes as many whole digits as it is designed to show, a decimal field two
// decimals too.
NumberRule ruleOf(bool decimal, int limit)
{
    // A whole field with a limit of 4 takes up to 9999. A decimal field's rule is given the limit
    // plus two, with two decimals.
    return decimal ? NumberRule::decimal(limit + 2, 2) : NumberRule::whole(std::pow(10.0, limit) - 1);
}
} // namespace

TfmNaklady::TfmNaklady(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::TfmNaklady>())
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("fmNaklady"));
    setModal(true);
    for (QComboBox* place : {m_ui->cboOdkud, m_ui->cboPres, m_ui->cboKam}) {
        // The typed place is held to 50 characters in each of the three place combos.
        place->lineEdit()->setMaxLength(50);
        // Room for a town's name at least, and for the longest place offered.
        place->setMinimumContentsLength(kPlaceCharacters);
        FitComboToItems(place);
    }
    // m_fields must be filled before the loops below and before editOf and captionOf, which index
    // it by TripCostField.
    m_fields = numberFields();
    // Other texts than the fields' numbers, pasted ones too, are refused with a warning.
    for (const NumberField& field : m_fields) {
        HoldNumber(field.edit, ruleOf(field.decimal, field.limit));
        // Any change to a field's text clears the bold that a failed calculation put on its
        // caption.
        connect(field.edit, &QLineEdit::textChanged, this, [field] { SetBold(field.caption, false); });
    }
    connect(m_ui->btVypocitat, &QPushButton::clicked, this, &TfmNaklady::btVypocitatClick);
    connect(m_ui->btUlozit, &QPushButton::clicked, this, &TfmNaklady::btUlozitClick);
    connect(m_ui->btZavrit, &QPushButton::clicked, this, &QDialog::accept);

    AddRouteButtonMenu(m_ui->btVyletInfo, RouteMenuKind::Trips, m_ui->cboOdkud, m_ui->cboPres, m_ui->cboKam);
    // Typing never makes a number longer than its field's limit (a longer opener's value is
    // shown whole); which keys a number takes, HoldNumber decides.
    for (const NumberField& field : m_fields)
        FilterTyping(field.edit, [limit = field.limit](const QLineEdit* edit, const QString&) {
            // The text left after the selection is replaced must stay under the limit. With a
            // limit of 5, 4 characters and 2 selected leave 2, so the key is taken; a full field
            // with nothing selected gives 5, which is refused.
            return edit->text().size() - edit->selectedText().size() < limit;
        });
    PreviewEnterEsc(
        this, [this] { btVypocitatClick(); }, [this] { m_ui->btZavrit->click(); },
        AnswerKeyPress(this, Qt::Key_F1, [] { OpenAddress(QUrl(WebAddresses::HomePage(WebLanguage()))); }));
}

TfmNaklady::~TfmNaklady() = default;

QList<TfmNaklady::NumberField> TfmNaklady::numberFields() const
{
    // In the order of TripCostField.
    // The limits are the lengths the window is designed with.
    QList<NumberField> fields{{m_ui->ledVzdalenost, m_ui->lblVzdalenost, true, 0},
                              {m_ui->ledJizdy, m_ui->lblJizdy, false, 0},
                              {m_ui->ledCestujici, m_ui->lblCestujici, false, 0},
                              {m_ui->ledDalsiNaklady, m_ui->lblDalsiNaklady, true, 0},
                              {m_ui->ledSpotreba, m_ui->lblSpotreba, true, 0},
                              {m_ui->ledCenaL, m_ui->lblCenaL, true, 0}};
    // Each limit is the field's maxLength as set in the form, so it is read after setupUi.
    for (NumberField& field : fields)
        field.limit = field.edit->maxLength();
    return fields;
}

QLineEdit* TfmNaklady::editOf(TripCostField field) const
{
    // The enum value is the list index, so the order of numberFields must match TripCostField.
    return m_fields.at(int(field)).edit;
}

QLabel* TfmNaklady::captionOf(TripCostField field) const
{
    return m_fields.at(int(field)).caption;
}

void TfmNaklady::SetInitialValue(TripCostField field, double value)
{
    const NumberField& f = m_fields.at(int(field));
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // The value gets two decimals and no grouping, with the locale's decimal sign: 1234.5 becomes
    // "1234.50" or "1234,50".
    const QString text = locale.toString(value, 'f', 2);
    // Wide enough for the longest the field takes, and for a longer opener's value.
    FitFieldToDigits(f.edit,
                     int(std::max(LargestNumberText(ruleOf(f.decimal, f.limit)).size(), text.size())));
    f.edit->setText(text);
}

void TfmNaklady::FormShow()
{
    m_ui->btVyletInfo->setIcon(AppIcon(5));
    m_ui->btVypocitat->setIcon(AppIcon(37));
    m_ui->btUlozit->setIcon(AppIcon(11));
    // Only distance, rides and passengers start empty at each showing; other costs, consumption
    // and price keep their text, so the seeded values survive.
    for (QLineEdit* edit : {m_ui->ledVzdalenost, m_ui->ledJizdy, m_ui->ledCestujici})
        edit->clear();
    m_ui->lbSouhrn->clear();
    // Bold left on a caption by an earlier failed calculation is cleared.
    for (const NumberField& field : m_fields)
        SetBold(field.caption, false);

    setWindowTitle(TripCostText("dlgTCCaption"));
    const std::pair<QLabel*, const char*> captions[] = {{m_ui->lblVzdalenost, "dlgTCDistance"},
                                                        {m_ui->lblJizdy, "dlgTCRides"},
                                                        {m_ui->lblCestujici, "dlgTCPassengers"},
                                                        {m_ui->lblDalsiNaklady, "dlgTCOtherCosts"},
                                                        {m_ui->Label1, "dlgTCSummary"},
                                                        {m_ui->StaticText1, "dlgTCInitialData"},
                                                        {m_ui->lblSpotreba, "dlgTCAverConsumption"},
                                                        {m_ui->Label7, "dlgRBEFrom"},
                                                        {m_ui->Label9, "dlgRBEOver"},
                                                        {m_ui->Label8, "dlgRBETo"}};
    for (const auto& [label, key] : captions)
        label->setText(TripCostText(key));
    // The price caption is the price word, a slash, and the volume unit read from the settings.
    m_ui->lblCenaL->setText(Preloz("Other", "Price") + QLatin1Char('/') + Settings::Objem.read());
    m_ui->btVyletInfo->setText(TripCostText("dlgRBEWebTripInfo"));
    m_ui->btVypocitat->setText(Preloz("Buttons", "Calculate"));
    m_ui->btUlozit->setText(Preloz("Buttons", "Save"));
    m_ui->btZavrit->setText(Preloz("Buttons", "Close"));

    // The places of every vehicle's trips; a failed read leaves the lists empty.
    PlaceLists places;
    Acting::InTransaction(QStringLiteral("CantObtainData"),
                          [&](Database& db) { places = ReadPlaceLists(db, RecordKind::Trip); });
    OfferPlaceList(m_ui->cboOdkud, places.from);
    OfferPlaceList(m_ui->cboPres, places.over);
    OfferPlaceList(m_ui->cboKam, places.to);
    m_ui->ledVzdalenost->setFocus();
}

void TfmNaklady::btVypocitatClick()
{
    const TripCostFields typed{
        m_ui->ledVzdalenost->text(),   m_ui->ledJizdy->text(),       m_ui->ledCestujici->text(),
        m_ui->ledDalsiNaklady->text(), m_ui->ledSpotreba->text(),    m_ui->ledCenaL->text(),
        m_ui->cboOdkud->currentText(), m_ui->cboPres->currentText(), m_ui->cboKam->currentText()};
    const TripCostResult result = CalculateTripCosts(typed, CurrentTripCostUnits());
    // The blanks filled in show even when a later check fails, as they were filled before it.
    for (const auto& [edit, text] : {std::pair{m_ui->ledJizdy, result.fields.rides},
                                     std::pair{m_ui->ledCestujici, result.fields.passengers},
                                     std::pair{m_ui->ledDalsiNaklady, result.fields.otherCosts}})
        if (edit->text() != text)
            edit->setText(text);
    // On a failed check the field's caption turns bold until its text changes, the field takes
    // focus, and the previous summary stays listed.
    if (result.failedField) {
        ShowError(result.message);
        SetBold(captionOf(*result.failedField), true);
        editOf(*result.failedField)->setFocus();
        return;
    }
    m_ui->lbSouhrn->clear();
    m_ui->lbSouhrn->addItems(result.lines);
}

void TfmNaklady::btUlozitClick()
{
    QStringList lines;
    // Save takes the lines as they are listed now; nothing is recalculated from the fields.
    for (int i = 0; i < m_ui->lbSouhrn->count(); ++i)
        lines << m_ui->lbSouhrn->item(i)->text();
    MainWindowApi* main = mainWindow();
    // The vehicle leads the name: "<vehicle> - <Trip costs> (<stamp>).txt".
    QString vehicle = main ? main->currentVehicleText() : QString();
    if (vehicle.isEmpty())
        vehicle = TripCostText("dlgTCUnknownVehicle");
    ExportName name;
    name.title = vehicle + QStringLiteral(" - ") + TripCostText("dlgTCTripCosts");
    name.stamp = Now();
    name.extension = QStringLiteral("txt");
    // The export writes the listed lines as one text file; ExportOpens::Nothing is passed with the
    // message keys for success and for failure.
    WriteExport(this, name, [&lines](QIODevice& device) { device.write(TextFileBytes(lines)); },
                {ExportOpens::Nothing, LangKey{"Dialogs", "dlgTCFileCreatedSaved"},
                 LangKey{"Dialogs", "CantCreateFile"}});
}

void mmNakladyNaCestuClick()
{
    VehicleLogAccess* log = CurrentVehicleLog();
    const int vehicle = CurrentVehicleId();
    // Nothing opens without a vehicle log or when the vehicle id is 0.
    if (!log || vehicle == 0)
        return;
    // The quick consumption is computed before the window is touched; if that fails, the window is
    // not shown.
    if (!Acting::Run(QStringLiteral("CantObtainData"), [&] { log->VypoctiRychlouSpotrebu(vehicle); }))
        return;
    TfmNaklady& window = ProgramWindow<TfmNaklady>();
    // In the units of the settings, as the window's labels name them.
    window.SetInitialValue(TripCostField::Consumption,
                           ConvertConsumption(log->vehicleStatus().quickConsumption));
    // The mean of the prices the main list shows, as it is shown: filtered or not.
    const QList<double> prices = log->shownPricesPerLitre();
    // Prices of 30 and 32 give a mean of 31, which is converted to the settings' volume unit. With
    // no prices, the price field keeps whatever it held.
    if (!prices.isEmpty())
        window.SetInitialValue(TripCostField::PricePerLitre,
                               ConvertPricePerVolume(std::accumulate(prices.begin(), prices.end(), 0.0) /
                                                     double(prices.size())));
    // FormShow runs after the seeding, because it clears only distance, rides and passengers; it
    // also fills the captions and the place lists before the modal run.
    window.FormShow();
    CenterOnScreen(&window);
    execModal(&window);
}

} // namespace Trips
