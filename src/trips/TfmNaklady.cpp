#include "trips/TfmNaklady.h"

#include <algorithm>
#include <exception>
#include <numeric>

#include <QIODevice>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>

#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/DisplayUnits.h"
#include "core/FieldText.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "core/WebAddresses.h"
#include "gui/ExportWriting.h"
#include "gui/FieldAids.h"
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

TfmNaklady::TfmNaklady(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::TfmNaklady>())
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("fmNaklady"));
    setModal(true);
    Ui::TfmNaklady* u = m_ui.get();
    for (QComboBox* place : {u->cboOdkud, u->cboPres, u->cboKam})
        place->lineEdit()->setMaxLength(50);
    m_fields = numberFields();
    for (const NumberField& field : m_fields) {
        connect(field.edit, &QLineEdit::textChanged, this, [field] {
            KeepDigitsOnly(field.edit, field.decimal);
            SetBold(field.caption, false);
        });
        // A longer opener's value raised the field's limit; each edit lowers it back as far as
        // the text allows, never cutting what is shown.
        connect(field.edit, &QLineEdit::textEdited, this,
                [field] { field.edit->setMaxLength(std::max(field.limit, int(field.edit->text().size()))); });
    }
    connect(u->btVypocitat, &QPushButton::clicked, this, &TfmNaklady::btVypocitatClick);
    connect(u->btUlozit, &QPushButton::clicked, this, &TfmNaklady::btUlozitClick);
    connect(u->btZavrit, &QPushButton::clicked, this, &QDialog::accept);

    AddRouteButtonMenu(u->btVyletInfo, RouteMenuKind::Trips, u->cboOdkud, u->cboPres, u->cboKam);
    // A number field takes digits, a decimal field also one decimal separator of the locale
    // while it holds none, as long as the typed text stays within the field's limit (a longer
    // opener's value is shown whole, but typing never makes a text longer than the limit).
    for (const NumberField& field : m_fields)
        FilterTyping(field.edit, [field](const QLineEdit* edit, const QString& typed) {
            return edit->text().size() - edit->selectedText().size() < field.limit &&
                   AcceptsNumberKey(edit->text(), typed, field.decimal);
        });
    PreviewEnterEsc(
        this, [this] { btVypocitatClick(); }, [this] { m_ui->btZavrit->click(); },
        AnswerKeyPress(this, Qt::Key_F1,
                       [] { platform().openUrl(QUrl(WebAddresses::HomePage(appContext().WebLanguage))); }));
}

TfmNaklady::~TfmNaklady() = default;

QList<TfmNaklady::NumberField> TfmNaklady::numberFields() const
{
    // In the order of TripCostField.
    Ui::TfmNaklady* u = m_ui.get();
    // The limits are those the window is designed with.
    QList<NumberField> fields{
        {u->ledVzdalenost, u->lblVzdalenost, true, 0}, {u->ledJizdy, u->lblJizdy, false, 0},
        {u->ledCestujici, u->lblCestujici, false, 0},  {u->ledDalsiNaklady, u->lblDalsiNaklady, true, 0},
        {u->ledSpotreba, u->lblSpotreba, true, 0},     {u->ledCenaL, u->lblCenaL, true, 0}};
    for (NumberField& field : fields)
        field.limit = field.edit->maxLength();
    return fields;
}

const TfmNaklady::NumberField* TfmNaklady::numberField(const QObject* watched) const
{
    for (const NumberField& field : m_fields)
        if (field.edit == watched)
            return &field;
    return nullptr;
}

QLineEdit* TfmNaklady::editOf(TripCostField field) const
{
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
    const QString text = locale.toString(value, 'f', 2);
    f.edit->setMaxLength(std::max(f.limit, int(text.size())));
    f.edit->setText(text);
}

void TfmNaklady::FormShow()
{
    Ui::TfmNaklady* u = m_ui.get();
    u->btVyletInfo->setIcon(AppIcon(5));
    u->btVypocitat->setIcon(AppIcon(37));
    u->btUlozit->setIcon(AppIcon(11));
    for (QLineEdit* edit : {u->ledVzdalenost, u->ledJizdy, u->ledCestujici})
        edit->clear();
    u->lbSouhrn->clear();
    for (const NumberField& field : m_fields)
        SetBold(field.caption, false);

    setWindowTitle(TripCostText("dlgTCCaption"));
    const std::pair<QLabel*, const char*> captions[] = {{u->lblVzdalenost, "dlgTCDistance"},
                                                        {u->lblJizdy, "dlgTCRides"},
                                                        {u->lblCestujici, "dlgTCPassengers"},
                                                        {u->lblDalsiNaklady, "dlgTCOtherCosts"},
                                                        {u->Label1, "dlgTCSummary"},
                                                        {u->StaticText1, "dlgTCInitialData"},
                                                        {u->lblSpotreba, "dlgTCAverConsumption"},
                                                        {u->Label7, "dlgRBEFrom"},
                                                        {u->Label9, "dlgRBEOver"},
                                                        {u->Label8, "dlgRBETo"}};
    for (const auto& [label, key] : captions)
        label->setText(TripCostText(key));
    u->lblCenaL->setText(Preloz("Other", "Price") + QLatin1Char('/') + Settings::Objem.read());
    u->btVyletInfo->setText(TripCostText("dlgRBEWebTripInfo"));
    u->btVypocitat->setText(Preloz("Buttons", "Calculate"));
    u->btUlozit->setText(Preloz("Buttons", "Save"));
    u->btZavrit->setText(Preloz("Buttons", "Close"));

    // The places of every vehicle's trips; a failed read leaves the lists empty.
    PlaceLists places;
    InTransaction("CantObtainData", [&](Database& db) { places = ReadPlaceLists(db, RecordKind::Trip); });
    OfferPlaceList(u->cboOdkud, places.from);
    OfferPlaceList(u->cboPres, places.over);
    OfferPlaceList(u->cboKam, places.to);
    u->ledVzdalenost->setFocus();
}

void TfmNaklady::btVypocitatClick()
{
    Ui::TfmNaklady* u = m_ui.get();
    const TripCostFields typed{
        u->ledVzdalenost->text(),   u->ledJizdy->text(),       u->ledCestujici->text(),
        u->ledDalsiNaklady->text(), u->ledSpotreba->text(),    u->ledCenaL->text(),
        u->cboOdkud->currentText(), u->cboPres->currentText(), u->cboKam->currentText()};
    const TripCostResult result = CalculateTripCosts(typed, CurrentTripCostUnits());
    // The blanks filled in show even when a later check fails, as they were filled before it.
    for (const auto& [edit, text] :
         {std::pair{u->ledJizdy, result.fields.rides}, std::pair{u->ledCestujici, result.fields.passengers},
          std::pair{u->ledDalsiNaklady, result.fields.otherCosts}})
        if (edit->text() != text)
            edit->setText(text);
    if (result.failedField) {
        ShowError(result.message);
        SetBold(captionOf(*result.failedField), true);
        editOf(*result.failedField)->setFocus();
        return;
    }
    u->lbSouhrn->clear();
    u->lbSouhrn->addItems(result.lines);
}

void TfmNaklady::btUlozitClick()
{
    QStringList lines;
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
    WriteExport(name, [&lines](QIODevice& device) { device.write(TextFileBytes(lines)); },
                {ExportOpens::Nothing, LangKey{"Dialogs", "dlgTCFileCreatedSaved"},
                 LangKey{"Dialogs", "CantCreateFile"}});
}

void mmNakladyNaCestuClick()
{
    MainWindowApi* main = mainWindow();
    if (!main || main->currentVehicleIndex() < 0)
        return;
    try {
        main->VypoctiRychlouSpotrebu(main->currentVehicleId());
    } catch (const std::exception& e) {
        ShowStandardError(QStringLiteral("CantObtainData"), e);
        return;
    }
    TfmNaklady& window = ProgramWindow<TfmNaklady>();
    // In the units of the settings, as the window's labels name them.
    window.SetInitialValue(TripCostField::Consumption,
                           ConvertConsumption(main->vehicleStatus().quickConsumption));
    const QList<double> prices = main->filteredPricesPerLitre();
    if (!prices.isEmpty())
        window.SetInitialValue(TripCostField::PricePerLitre,
                               ConvertPricePerVolume(std::accumulate(prices.begin(), prices.end(), 0.0) /
                                                     double(prices.size())));
    window.FormShow();
    CenterOnScreen(&window);
    execModal(&window);
}

} // namespace Trips
