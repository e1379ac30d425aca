/*
 * Drives the repair and first-aid kit edit dialog: prepare fills the fields from the database, or
 * with today's date for a new record, and the popup menu on btZVydaju either links expenditures or
 * only copies one's data. m_links holds the state shared by every path: showLinks redraws the
 * connect item's text and icon, the copy item's enabled state and the slot labels from it, so each
 * change to m_links is followed by showLinks. prepare must run before showing, since it sets
 * m_category, which isRepair, showEvent and btOkClick read. btOkClick checks the fields and hands
 * the storing to the base class's saveAndClose.
 */
#include "maintenance/TfmOprLekEdit.h"

#include <QMenu>

#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "finance/ExpenditureChoice.h"
#include "gui/Acting.h"
#include "gui/ButtonMenu.h"
#include "gui/DateFields.h"
#include "gui/FieldAids.h"
#include "gui/IconTable.h"
#include "gui/MessageBoxes.h"
#include "maintenance/EditTexts.h"
#include "store/Database.h"
#include "ui_TfmOprLekEdit.h"

using namespace Maintenance;

namespace
{

// The translated caption with ": " appended; showPrice puts a sum after it, and a Disconnect puts
// "-" after it.
QString priceCaption()
{
    return Preloz(QStringLiteral("Other"), QStringLiteral("Price")) + QStringLiteral(": ");
}

} // namespace

TfmOprLekEdit::TfmOprLekEdit(QWidget* parent)
    : MaintenanceEditDialog(parent), m_ui(std::make_unique<Ui::TfmOprLekEdit>())
{
    m_ui->setupUi(this);
    UseProgramDateFormats(this);
    HoldLength(m_ui->moPopis, kRepairDescriptionLength);

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("PopupMenu1"));
    // Both actions start without text; showEvent and showLinks give them their texts, icons and
    // enabled state.
    m_connect = m_menu->addAction(QString());
    m_connect->setObjectName(QStringLiteral("PropojitSVydajem"));
    m_copy = m_menu->addAction(QString());
    m_copy->setObjectName(QStringLiteral("NacistZVydaje"));
    connect(m_connect, &QAction::triggered, this, &TfmOprLekEdit::PropojitSVydajemClick);
    connect(m_copy, &QAction::triggered, this, &TfmOprLekEdit::NacistZVydajeClick);
    // The menu opens just below the button.
    OpenMenuOnPress(m_ui->btZVydaju, m_menu, QPoint(0, 0));
    setUpButtons(m_ui->btOk, m_ui->btCancel);
    // Gives the menu items a text and state from the default links before any prepare runs.
    showLinks();
}

TfmOprLekEdit::~TfmOprLekEdit() = default;

bool TfmOprLekEdit::prepare(Category category, EditMode mode, qint64 id)
{
    m_category = category;
    // Reset on each prepare because the one dialog is reused for both categories and many records.
    m_storedChanged = false;
    begin(mode, id);
    const bool repair = isRepair();
    m_ui->btZVydaju->setVisible(repair);
    m_ui->lblCena->setVisible(repair);
    if (mode == EditMode::New) {
        m_ui->dtpDatum->setDate(Today());
        m_ui->moPopis->clear();
        // A first-aid item never uses links or the price, so only a repair clears them.
        if (repair) {
            m_links.clear();
            m_ui->lblCena->clear();
        }
        showLinks();
        return true;
    }
    // Acting::Run reports the named error and returns false when the read fails; prepare then
    // returns false so the caller does not show the dialog.
    if (!Acting::Run(QStringLiteral("CantObtainData"), [&] {
            if (repair) {
                const Repair stored = ReadRepair(Database::main(), id);
                // A stored record without a valid date opens on today.
                m_ui->dtpDatum->setDate(stored.datum.isValid() ? stored.datum : Today());
                m_ui->moPopis->setPlainText(stored.popis);
                m_links = stored.links;
                showPrice(stored.sum);
            } else {
                const FirstAidItem stored = ReadFirstAidItem(Database::main(), id);
                m_ui->dtpDatum->setDate(stored.datum.isValid() ? stored.datum : Today());
                m_ui->moPopis->setPlainText(stored.popis);
            }
        }))
        return false;
    showLinks();
    return true;
}

void TfmOprLekEdit::showEvent(QShowEvent* event)
{
    m_copy->setText(DialogText("dlgRFKUseExpenditureData"));
    m_ui->btZVydaju->setText(ButtonText("UseExpenditure"));
    m_ui->btZVydaju->setIcon(AppIcon(5));
    m_ui->lblPopis->setText(DialogText("dlgRFKDescription"));
    m_ui->lblDatum->setText(DialogText(isRepair() ? "dlgRFKDate" : "dlgRFKDateExpiration"));
    showLinks();
    showButtons();
    QDialog::showEvent(event);
}

void TfmOprLekEdit::showLinks()
{
    const bool linked = m_links.linked();
    m_connect->setText(DialogText(linked ? "dlgMntDisconnExpenditure" : "dlgMntConnExpenditure"));
    m_connect->setIcon(AppIcon(linked ? 38 : 59));
    m_copy->setEnabled(!linked);
    // One label per link slot, as many as kRepairLinks; an empty slot clears its label rather than
    // keeping an old id.
    QLabel* const labels[kRepairLinks] = {m_ui->lblVID, m_ui->lblVID2, m_ui->lblVID3, m_ui->lblVID4,
                                          m_ui->lblVID5};
    for (int i = 0; i < kRepairLinks; ++i) {
        const std::optional<int>& id = m_links.ids[size_t(i)];
        labels[i]->setText(id ? QString::number(*id) : QString());
    }
    // The price beside the date may have grown with the links.
    fitToTexts();
}

QString TfmOprLekEdit::amountText(Finance::Cents sum) const
{
    return Finance::FormatAmount(sum) + QLatin1Char(' ') + Settings::CurrencySymbol(settings());
}

void TfmOprLekEdit::showPrice(Finance::Cents sum)
{
    m_ui->lblCena->setText(priceCaption() + amountText(sum));
}

void TfmOprLekEdit::takeChoice(bool copy)
{
    // The expenditures window is modal: no transaction of this dialog runs meanwhile.
    const std::optional<Finance::ChosenEntries> chosen = ChooseExpenditures(!copy);
    // No choice handed back: the fields and links stay as they were.
    if (!chosen)
        return;
    // In copy mode the chosen ids are not stored, so the repair stays unlinked and only the fields
    // take the data.
    if (!copy)
        m_links.setChosen(chosen->ids);
    // The expenditures window writes the bare sum; only the loading of a stored repair names it.
    m_ui->lblCena->setText(amountText(chosen->sum));
    // Date and description are taken only when exactly one expenditure was chosen; the date only
    // if valid, the description only if the field holds nothing but blanks.
    if (chosen->ids.size() == 1) {
        if (chosen->date.isValid())
            m_ui->dtpDatum->setDate(chosen->date);
        if (m_ui->moPopis->toPlainText().trimmed().isEmpty())
            m_ui->moPopis->setPlainText(chosen->description);
    }
}

void TfmOprLekEdit::PropojitSVydajemClick()
{
    if (!m_links.linked()) {
        // Connect always links, also after the data of an expenditure was copied.
        m_links.copyMode = false;
        takeChoice(false);
        showLinks();
        return;
    }
    // A stored repair loses its links at once: Cancel does not bring them back, and the repair
    // can be deleted afterwards.
    if (mode() == EditMode::Edit) {
        // trySave returns false when the disconnect fails; the links and the price then stay as
        // shown.
        if (!trySave([this] { DisconnectRepair(Database::main(), m_id); }))
            return;
        m_storedChanged = true;
    }
    // A new repair has stored nothing yet, so clearing the links in memory is enough.
    m_links.clear();
    m_ui->lblCena->setText(priceCaption() + QLatin1Char('-'));
    showLinks();
}

void TfmOprLekEdit::NacistZVydajeClick()
{
    if (m_links.linked())
        return;
    // copyMode stays true even when the expenditures window hands back nothing.
    m_links.copyMode = true;
    takeChoice(true);
    showLinks();
}

void TfmOprLekEdit::btOkClick()
{
    const QDate datum = m_ui->dtpDatum->date();
    const QString popis = m_ui->moPopis->toPlainText();
    if (!isRepair()) {
        // An expiry date that ExpiryAccepted rejects against today shows the error and keeps the
        // dialog open for correction.
        if (!ExpiryAccepted(datum, Today())) {
            ShowError(DialogText("dlgRFKFutureDate"));
            return;
        }
        // saveAndClose supplies the vehicle id; the lambda reads datum and popis by reference
        // while it runs.
        saveAndClose([&](int vehicleId) {
            return SaveFirstAidItem(Database::main(), mode(), m_id, vehicleId, FirstAidItem{datum, popis});
        });
        return;
    }
    // m_links goes along whole, so SaveRepair receives copyMode together with the ids.
    saveAndClose([&](int vehicleId) {
        return SaveRepair(Database::main(), mode(), m_id, vehicleId, datum, popis, m_links);
    });
}
