/*
 * Edits one company record in a form. readRecord fills the controls from Companies::Read, and
 * typed() collects them back into a Company. check() and save() both work on that typed Company,
 * so the record that is checked is the one that is stored. The protected members override
 * OfficeEditDialog, and the two button handlers look after the category combo box.
 */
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
    // The base dialog works on these controls: the action label, the OK and Cancel buttons, the
    // note memo and the read-only field for the saved time.
    setUpControls(m_ui->lblAkce, m_ui->btOK, m_ui->btStorno, m_ui->moPoznamka, m_ui->edPridanaDne);
}

TfmFirmyEdit::~TfmFirmyEdit() = default;

void TfmFirmyEdit::translate()
{
    const struct {
        QLabel* label;
        const char* key;
    } captions[] = {{m_ui->lblNazev, "dlgCompEditName"},    {m_ui->Label1, "dlgCompEditCategory"},
                    {m_ui->lblTelefon, "dlgCompEditPhone"}, {m_ui->lblFax, "dlgCompEditFax"},
                    {m_ui->lblEmail, "dlgCompEditEmail"},   {m_ui->lblWeb, "dlgCompEditWeb"},
                    {m_ui->lblUlice, "dlgCompEditStreet"},  {m_ui->lblMesto, "dlgCompEditCity"},
                    {m_ui->lblStat, "dlgCompEditCountry"},  {m_ui->lblPSC, "dlgCompEditZIPCode"},
                    {m_ui->Label3, "dlgCompEditNote"},      {m_ui->lblPridanDne, "dlgOfcLastSaved"}};
    // Each caption is looked up in the "Dialogs" section under its key.
    for (const auto& caption : captions)
        caption.label->setText(Preloz("Dialogs", QLatin1String(caption.key)));
    m_ui->BitBtn2->setIcon(AppIcon(12));
    m_ui->BitBtn2->setToolTip(Preloz("Hints", "ClearCategory"));
}

void TfmFirmyEdit::fillLists()
{
    FillChoiceList(m_ui->cboKategorie, CategoryChoices());
}

bool TfmFirmyEdit::readRecord(int id)
{
    // When Companies::Read finds no record, false is returned before any control is touched, so
    // the form keeps whatever it held.
    const std::optional<Companies::Company> company = Companies::Read(Database::main(), id);
    if (!company)
        return false;
    m_ui->ledNazev->setText(company->name);
    // The category is chosen by its id; id 0 chooses no entry, the same state BitBtn2Click sets.
    ChooseId(m_ui->cboKategorie, company->category);
    m_ui->ledTelefon->setText(company->phone);
    m_ui->ledFax->setText(company->fax);
    m_ui->ledEmail->setText(company->email);
    m_ui->ledWeb->setText(company->web);
    m_ui->ledUlice->setText(company->street);
    m_ui->ledMesto->setText(company->city);
    m_ui->ledStat->setText(company->country);
    m_ui->ledPSC->setText(company->zipCode);
    m_ui->moPoznamka->setPlainText(company->note);
    // The saved time is only displayed: typed() never reads it back.
    m_ui->edPridanaDne->setText(stampText(company->savedAt));
    return true;
}

Companies::Company TfmFirmyEdit::typed() const
{
    // The id is not set here; save() sets it from its argument.
    Companies::Company company;
    company.name = m_ui->ledNazev->text();
    company.category = ChosenId(m_ui->cboKategorie);
    company.phone = m_ui->ledTelefon->text();
    company.fax = m_ui->ledFax->text();
    company.email = m_ui->ledEmail->text();
    company.web = m_ui->ledWeb->text();
    company.street = m_ui->ledUlice->text();
    company.city = m_ui->ledMesto->text();
    company.country = m_ui->ledStat->text();
    company.zipCode = m_ui->ledPSC->text();
    company.note = m_ui->moPoznamka->toPlainText();
    return company;
}

std::optional<LangKey> TfmFirmyEdit::check() const
{
    return Companies::Check(typed());
}

QWidget* TfmFirmyEdit::refusedField(const LangKey&) const
{
    // Every refusal puts the focus on the name field, whatever its key.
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
    // CategoryChoices is passed uncalled, as a function, not as its current list.
    runCodeList(Commands::mmKategorieFirem, m_ui->cboKategorie, CategoryChoices);
}

void TfmFirmyEdit::BitBtn2Click()
{
    ChooseId(m_ui->cboKategorie, 0);
}
