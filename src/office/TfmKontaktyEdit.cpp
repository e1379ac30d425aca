/*
 * Loads a contact into the edit dialog's controls and gathers them back into a Contacts::Contact,
 * through the hooks OfficeEditDialog overrides. translate sets the captions, and fillLists fills
 * the company and position choices. readRecord loads one stored contact, while check and save both
 * build the contact through typed(). The buttons beside the two combos clear a choice, run the
 * positions' code list, or add a company through the company dialog and then refill the company
 * choices.
 */
#include "office/TfmKontaktyEdit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "gui/IconTable.h"
#include "gui/ProgramWindow.h"
#include "office/ChoiceList.h"
#include "office/Contacts.h"
#include "office/OfficeCommands.h"
#include "office/TfmFirmyEdit.h"
#include "store/CodeLists.h"
#include "ui_TfmKontaktyEdit.h"

TfmKontaktyEdit::TfmKontaktyEdit(QWidget* parent)
    : OfficeEditDialog(parent), m_ui(std::make_unique<Ui::TfmKontaktyEdit>())
{
    m_ui->setupUi(this);
    connect(m_ui->BitBtn1, &QPushButton::clicked, this, &TfmKontaktyEdit::BitBtn1Click);
    connect(m_ui->BitBtn2, &QPushButton::clicked, this, &TfmKontaktyEdit::BitBtn2Click);
    connect(m_ui->BitBtn3, &QPushButton::clicked, this, &TfmKontaktyEdit::BitBtn3Click);
    connect(m_ui->BitBtn4, &QPushButton::clicked, this, &TfmKontaktyEdit::BitBtn4Click);
    setFixedSize(428, 523);
    setUpControls(m_ui->lblAkce, m_ui->btOK, m_ui->btStorno, m_ui->moPoznamka, m_ui->edPridanDne);
}

TfmKontaktyEdit::~TfmKontaktyEdit() = default;

void TfmKontaktyEdit::translate()
{
    // Label and key pairs, so every caption is set by the one loop below; a new label needs only
    // one more pair here.
    const struct {
        QLabel* label;
        const char* key;
    } captions[] = {{m_ui->lblTitul, "dlgContEditTitle"},
                    {m_ui->lblJmeno, "dlgContEditName"},
                    {m_ui->lblPrijmeni, "dlgContEditSurname"},
                    {m_ui->Label1, "dlgContEditCompany"},
                    {m_ui->Label4, "dlgContEditPosition"},
                    {m_ui->lblTelefonDomu, "dlgContEditPhoneHome"},
                    {m_ui->lblTelefonPrace, "dlgContEditPhoneWork"},
                    {m_ui->lblMobil, "dlgContEditPhoneMobile"},
                    {m_ui->lblFax, "dlgContEditFax"},
                    {m_ui->lblEmailDomu, "dlgContEditEmailHome"},
                    {m_ui->lblEmailPrace, "dlgContEditEmailWork"},
                    {m_ui->lblWeb, "dlgContEditWeb"},
                    {m_ui->lblUlice, "dlgContEditStreet"},
                    {m_ui->lblMesto, "dlgContEditCity"},
                    {m_ui->lblStat, "dlgContEditCountry"},
                    {m_ui->lblPSC, "dlgContEditZIPCode"},
                    {m_ui->Label3, "dlgContEditNote"},
                    {m_ui->lblPridanDne, "dlgOfcLastSaved"}};
    for (const auto& caption : captions)
        caption.label->setText(Preloz("Dialogs", QLatin1String(caption.key)));
    // Both clearing buttons share one icon; their tooltips tell them apart.
    m_ui->BitBtn3->setIcon(AppIcon(12));
    m_ui->BitBtn4->setIcon(AppIcon(12));
    m_ui->BitBtn3->setToolTip(Preloz("Hints", "ClearCompany"));
    m_ui->BitBtn4->setToolTip(Preloz("Hints", "ClearPosition"));
}

void TfmKontaktyEdit::fillLists()
{
    FillChoiceList(m_ui->cboFirma, CompanyChoices());
    FillChoiceList(m_ui->cboPozice, PositionChoices());
}

bool TfmKontaktyEdit::readRecord(int id)
{
    // An id with no stored contact returns false before any control is touched, so the fields keep
    // what they held.
    const std::optional<Contacts::Contact> contact = Contacts::Read(Database::main(), id);
    if (!contact)
        return false;
    m_ui->ledTitul->setText(contact->title);
    m_ui->ledJmeno->setText(contact->firstName);
    m_ui->ledPrijmeni->setText(contact->surname);
    // The combos are matched by the stored id, not by text, so renaming a company or position does
    // not break the choice.
    ChooseId(m_ui->cboFirma, contact->company);
    ChooseId(m_ui->cboPozice, contact->position);
    m_ui->ledTelefonDomu->setText(contact->phoneHome);
    m_ui->ledTelefonPrace->setText(contact->phoneWork);
    m_ui->ledMobil->setText(contact->mobile);
    m_ui->ledFax->setText(contact->fax);
    m_ui->ledEmailDomu->setText(contact->emailHome);
    m_ui->ledEmailPrace->setText(contact->emailWork);
    m_ui->ledWeb->setText(contact->web);
    m_ui->ledUlice->setText(contact->street);
    m_ui->ledMesto->setText(contact->city);
    m_ui->ledStat->setText(contact->country);
    m_ui->ledPSC->setText(contact->zipCode);
    m_ui->moPoznamka->setPlainText(contact->note);
    // The saved stamp is shown read-only as text; typed() never reads it back, so it is not
    // written by save.
    m_ui->edPridanDne->setText(stampText(contact->savedAt));
    return true;
}

// Leaves the id at its default: check does not need it, and save sets it from its argument.
Contacts::Contact TfmKontaktyEdit::typed() const
{
    Contacts::Contact contact;
    contact.title = m_ui->ledTitul->text();
    contact.firstName = m_ui->ledJmeno->text();
    contact.surname = m_ui->ledPrijmeni->text();
    contact.company = ChosenId(m_ui->cboFirma);
    contact.position = ChosenId(m_ui->cboPozice);
    contact.phoneHome = m_ui->ledTelefonDomu->text();
    contact.phoneWork = m_ui->ledTelefonPrace->text();
    contact.mobile = m_ui->ledMobil->text();
    contact.fax = m_ui->ledFax->text();
    contact.emailHome = m_ui->ledEmailDomu->text();
    contact.emailWork = m_ui->ledEmailPrace->text();
    contact.web = m_ui->ledWeb->text();
    contact.street = m_ui->ledUlice->text();
    contact.city = m_ui->ledMesto->text();
    contact.country = m_ui->ledStat->text();
    contact.zipCode = m_ui->ledPSC->text();
    contact.note = m_ui->moPoznamka->toPlainText();
    return contact;
}

std::optional<LangKey> TfmKontaktyEdit::check() const
{
    // Validates exactly what save would store; the result is the key of the first refusal, or none
    // when the contact passes.
    return Contacts::Check(typed());
}

void TfmKontaktyEdit::save(int id) const
{
    Contacts::Contact contact = typed();
    // typed() does not know the record's id, so the caller's id is set here before saving.
    contact.id = id;
    Contacts::Save(Database::main(), contact);
}

void TfmKontaktyEdit::BitBtn1Click()
{
    // Passes the filling function as well as the combo, so the position choices can be refilled
    // after the code list is closed.
    runCodeList(Commands::mmPozice, m_ui->cboPozice, PositionChoices);
}

void TfmKontaktyEdit::BitBtn2Click()
{
    TfmFirmyEdit& company = ProgramWindow<TfmFirmyEdit>();
    company.setWindowTitle(Preloz("Dialogs", "dlgCompEditNewCompany"));
    // The action word is passed as it stands, so the company dialog opens for a new record.
    company.setAction(QStringLiteral("pridat"));
    // A cancelled company dialog leaves the company choices as they were.
    if (execModal(&company) != QDialog::Accepted)
        return;
    // The company chosen before stays chosen; the new one is not chosen by itself.
    refill(m_ui->cboFirma, CompanyChoices);
}

void TfmKontaktyEdit::BitBtn3Click()
{
    // Id 0 is the "none" choice, which clears the company without touching the list.
    ChooseId(m_ui->cboFirma, 0);
}

void TfmKontaktyEdit::BitBtn4Click()
{
    ChooseId(m_ui->cboPozice, 0);
}
