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
    Ui::TfmKontaktyEdit* u = m_ui.get();
    const struct {
        QLabel* label;
        const char* key;
    } captions[] = {{u->lblTitul, "dlgContEditTitle"},
                    {u->lblJmeno, "dlgContEditName"},
                    {u->lblPrijmeni, "dlgContEditSurname"},
                    {u->Label1, "dlgContEditCompany"},
                    {u->Label4, "dlgContEditPosition"},
                    {u->lblTelefonDomu, "dlgContEditPhoneHome"},
                    {u->lblTelefonPrace, "dlgContEditPhoneWork"},
                    {u->lblMobil, "dlgContEditPhoneMobile"},
                    {u->lblFax, "dlgContEditFax"},
                    {u->lblEmailDomu, "dlgContEditEmailHome"},
                    {u->lblEmailPrace, "dlgContEditEmailWork"},
                    {u->lblWeb, "dlgContEditWeb"},
                    {u->lblUlice, "dlgContEditStreet"},
                    {u->lblMesto, "dlgContEditCity"},
                    {u->lblStat, "dlgContEditCountry"},
                    {u->lblPSC, "dlgContEditZIPCode"},
                    {u->Label3, "dlgContEditNote"}};
    for (const auto& caption : captions)
        caption.label->setText(Preloz("Dialogs", QLatin1String(caption.key)));
    u->BitBtn3->setIcon(AppIcon(12));
    u->BitBtn4->setIcon(AppIcon(12));
}

void TfmKontaktyEdit::fillLists()
{
    FillChoiceList(m_ui->cboFirma, CompanyChoices());
    FillChoiceList(m_ui->cboPozice, PositionChoices());
}

bool TfmKontaktyEdit::readRecord(int id)
{
    const std::optional<Contacts::Contact> contact = Contacts::Read(Database::main(), id);
    if (!contact)
        return false;
    Ui::TfmKontaktyEdit* u = m_ui.get();
    u->ledTitul->setText(contact->title);
    u->ledJmeno->setText(contact->firstName);
    u->ledPrijmeni->setText(contact->surname);
    ChooseId(u->cboFirma, contact->company);
    ChooseId(u->cboPozice, contact->position);
    u->ledTelefonDomu->setText(contact->phoneHome);
    u->ledTelefonPrace->setText(contact->phoneWork);
    u->ledMobil->setText(contact->mobile);
    u->ledFax->setText(contact->fax);
    u->ledEmailDomu->setText(contact->emailHome);
    u->ledEmailPrace->setText(contact->emailWork);
    u->ledWeb->setText(contact->web);
    u->ledUlice->setText(contact->street);
    u->ledMesto->setText(contact->city);
    u->ledStat->setText(contact->country);
    u->ledPSC->setText(contact->zipCode);
    u->moPoznamka->setPlainText(contact->note);
    u->edPridanDne->setText(stampText(contact->savedAt));
    return true;
}

Contacts::Contact TfmKontaktyEdit::typed() const
{
    const Ui::TfmKontaktyEdit* u = m_ui.get();
    Contacts::Contact contact;
    contact.title = u->ledTitul->text();
    contact.firstName = u->ledJmeno->text();
    contact.surname = u->ledPrijmeni->text();
    contact.company = ChosenId(u->cboFirma);
    contact.position = ChosenId(u->cboPozice);
    contact.phoneHome = u->ledTelefonDomu->text();
    contact.phoneWork = u->ledTelefonPrace->text();
    contact.mobile = u->ledMobil->text();
    contact.fax = u->ledFax->text();
    contact.emailHome = u->ledEmailDomu->text();
    contact.emailWork = u->ledEmailPrace->text();
    contact.web = u->ledWeb->text();
    contact.street = u->ledUlice->text();
    contact.city = u->ledMesto->text();
    contact.country = u->ledStat->text();
    contact.zipCode = u->ledPSC->text();
    contact.note = u->moPoznamka->toPlainText();
    return contact;
}

std::optional<LangKey> TfmKontaktyEdit::check() const
{
    return Contacts::Check(typed());
}

void TfmKontaktyEdit::save(int id) const
{
    Contacts::Contact contact = typed();
    contact.id = id;
    Contacts::Save(Database::main(), contact);
}

void TfmKontaktyEdit::BitBtn1Click()
{
    runCodeList(Commands::mmPozice, m_ui->cboPozice, PositionChoices);
}

void TfmKontaktyEdit::BitBtn2Click()
{
    TfmFirmyEdit& company = ProgramWindow<TfmFirmyEdit>();
    company.setWindowTitle(Preloz("Dialogs", "dlgCompEditNewCompany"));
    company.setAction(QStringLiteral("pridat"));
    if (execModal(&company) != QDialog::Accepted)
        return;
    // The company chosen before stays chosen; the new one is not chosen by itself.
    refill(m_ui->cboFirma, CompanyChoices);
}

void TfmKontaktyEdit::BitBtn3Click()
{
    ChooseId(m_ui->cboFirma, 0);
}

void TfmKontaktyEdit::BitBtn4Click()
{
    ChooseId(m_ui->cboPozice, 0);
}
