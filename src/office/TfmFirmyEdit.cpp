#include "office/TfmFirmyEdit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "gui/IconTable.h"
#include "office/ChoiceList.h"
#include "office/Contacts.h"
#include "office/OfficeCommands.h"
#include "store/CodeLists.h"
#include "ui_TfmFirmyEdit.h"

TfmFirmyEdit::TfmFirmyEdit(QWidget* parent)
    : OfficeEditDialog(parent), m_ui(std::make_unique<Ui::TfmFirmyEdit>())
{
    m_ui->setupUi(this);
    connect(m_ui->BitBtn1, &QPushButton::clicked, this, &TfmFirmyEdit::BitBtn1Click);
    connect(m_ui->BitBtn2, &QPushButton::clicked, this, &TfmFirmyEdit::BitBtn2Click);
    setFixedSize(428, 403);
    setUpControls(m_ui->lblAkce, m_ui->btOK, m_ui->btStorno, m_ui->moPoznamka, m_ui->edPridanaDne);
}

TfmFirmyEdit::~TfmFirmyEdit() = default;

void TfmFirmyEdit::translate()
{
    Ui::TfmFirmyEdit* u = m_ui.get();
    const struct {
        QLabel* label;
        const char* key;
    } captions[] = {{u->lblNazev, "dlgCompEditName"},    {u->Label1, "dlgCompEditCategory"},
                    {u->lblTelefon, "dlgCompEditPhone"}, {u->lblFax, "dlgCompEditFax"},
                    {u->lblEmail, "dlgCompEditEmail"},   {u->lblWeb, "dlgCompEditWeb"},
                    {u->lblUlice, "dlgCompEditStreet"},  {u->lblMesto, "dlgCompEditCity"},
                    {u->lblStat, "dlgCompEditCountry"},  {u->lblPSC, "dlgCompEditZIPCode"},
                    {u->Label3, "dlgCompEditNote"}};
    for (const auto& caption : captions)
        caption.label->setText(Preloz("Dialogs", QLatin1String(caption.key)));
    u->BitBtn2->setIcon(AppIcon(12));
}

void TfmFirmyEdit::fillLists()
{
    FillChoiceList(m_ui->cboKategorie, CategoryChoices());
}

bool TfmFirmyEdit::readRecord(int id)
{
    const std::optional<Companies::Company> company = Companies::Read(Database::main(), id);
    if (!company)
        return false;
    Ui::TfmFirmyEdit* u = m_ui.get();
    u->ledNazev->setText(company->name);
    ChooseId(u->cboKategorie, company->category);
    u->ledTelefon->setText(company->phone);
    u->ledFax->setText(company->fax);
    u->ledEmail->setText(company->email);
    u->ledWeb->setText(company->web);
    u->ledUlice->setText(company->street);
    u->ledMesto->setText(company->city);
    u->ledStat->setText(company->country);
    u->ledPSC->setText(company->zipCode);
    u->moPoznamka->setPlainText(company->note);
    u->edPridanaDne->setText(stampText(company->savedAt));
    return true;
}

Companies::Company TfmFirmyEdit::typed() const
{
    const Ui::TfmFirmyEdit* u = m_ui.get();
    Companies::Company company;
    company.name = u->ledNazev->text();
    company.category = ChosenId(u->cboKategorie);
    company.phone = u->ledTelefon->text();
    company.fax = u->ledFax->text();
    company.email = u->ledEmail->text();
    company.web = u->ledWeb->text();
    company.street = u->ledUlice->text();
    company.city = u->ledMesto->text();
    company.country = u->ledStat->text();
    company.zipCode = u->ledPSC->text();
    company.note = u->moPoznamka->toPlainText();
    return company;
}

std::optional<LangKey> TfmFirmyEdit::check() const
{
    return Companies::Check(typed());
}

QWidget* TfmFirmyEdit::refusedField(const LangKey&) const
{
    return m_ui->ledNazev;
}

void TfmFirmyEdit::save(int id) const
{
    Companies::Company company = typed();
    company.id = id;
    Companies::Save(Database::main(), company);
}

void TfmFirmyEdit::BitBtn1Click()
{
    runCodeList(Commands::mmKategorieFirem, m_ui->cboKategorie, CategoryChoices);
}

void TfmFirmyEdit::BitBtn2Click()
{
    ChooseId(m_ui->cboKategorie, 0);
}
