/*
 * Implements the filter dialog shared by the two ledgers, which differ only in the LedgerKind that
 * supplies object names and text keys. The constructor copies the generated widgets into public
 * members, sets both date pickers to today and selects "=" among the amount comparisons. prepare()
 * loads the captions and rebuilds the category list before each showing. filter() turns the fields
 * into a LedgerFilter, mapping the combo index back into m_categories. accept() checks the amount
 * first, and only then records the chosen index in lbTypVydaje.
 */
#include "finance/TfmFiltrVydaje.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/Clock.h"
#include "core/FieldText.h"
#include "core/TextAid.h"
#include "gui/DateFields.h"
#include "gui/FieldAids.h"
#include "gui/IconTable.h"
#include "gui/MessageBoxes.h"
#include "gui/WindowKeys.h"
#include "ui_TfmFiltrVydaje.h"

using namespace Finance;

TfmFiltrVydaje::TfmFiltrVydaje(QWidget* parent, const LedgerKind& kind)
    : QDialog(parent), m_ui(std::make_unique<Ui::TfmFiltrVydaje>()), m_kind(kind)
{
    m_ui->setupUi(this);
    // The object names come from the kind, so the expenditure and income dialogs carry different
    // names.
    setObjectName(kind.names.filter);
    cbDatum = m_ui->cbDatum;
    dtpDatumOd = m_ui->dtpDatumOd;
    dtpDatumDo = m_ui->dtpDatumDo;
    cboTypVydaje = m_ui->cboTypVydaje;
    edPoznamka = m_ui->edPoznamka;
    cboPorovnani = m_ui->cboPorovnani;
    edCena = m_ui->edCena;
    lbTypVydaje = m_ui->lbTypVydaje;
    cboTypVydaje->setObjectName(kind.names.filterCategoryCombo);
    lbTypVydaje->setObjectName(kind.names.filterCategoryIndex);
    btOK = m_ui->btOK;
    btStorno = m_ui->btStorno;

    UseProgramDateFormats(this);
    for (QDateEdit* picker : {dtpDatumOd, dtpDatumDo})
        picker->setDate(Today());
    cboPorovnani->addItems(AmountComparisons());
    // When "=" is missing from the comparisons, indexOf gives -1 and the combo starts with nothing
    // selected.
    cboPorovnani->setCurrentIndex(int(AmountComparisons().indexOf(QStringLiteral("="))));

    // The pickers follow the checkbox only when it changes; prepare() sets their state again for
    // the checkbox's current value.
    connect(cbDatum, &QCheckBox::toggled, this, [this](bool on) {
        dtpDatumOd->setEnabled(on);
        dtpDatumDo->setEnabled(on);
    });
    HoldNumber(edCena, NumberRule::decimal(8, 2));
    connect(btOK, &QPushButton::clicked, this, &TfmFiltrVydaje::accept);
    connect(btStorno, &QPushButton::clicked, this, &TfmFiltrVydaje::reject);
    // Enter and Esc click the buttons, so Enter goes through the same amount check in accept() as
    // OK does.
    PreviewEnterEsc(
        this, [this] { btOK->click(); }, [this] { btStorno->click(); });
}

TfmFiltrVydaje::~TfmFiltrVydaje() = default;

void TfmFiltrVydaje::prepare(const QList<Category>& categories)
{
    const QString keys = m_kind.filterKeys;
    setWindowTitle(Preloz("Dialogs", keys + QStringLiteral("Caption")));
    cbDatum->setText(Preloz("Dialogs", keys + QStringLiteral("DateBetween")));
    m_ui->lblAnd->setText(Preloz("Dialogs", keys + QStringLiteral("DateAnd")));
    m_ui->lblCategory->setText(Preloz(m_kind.filterCategoryKey));
    m_ui->lblNote->setText(Preloz("Dialogs", keys + QStringLiteral("Note")));
    m_ui->lblAmount->setText(Preloz("Dialogs", keys + QStringLiteral("Amount")));
    btOK->setText(Preloz("Buttons", "OK"));
    btOK->setIcon(AppIcon(13));
    btStorno->setText(Preloz("Buttons", "Cancel"));
    btStorno->setIcon(AppIcon(12));
    // The copy keeps the combo's order after its leading "All" item, which lets filter() find a
    // category at combo index minus one.
    m_categories = categories;
    cboTypVydaje->clear();
    cboTypVydaje->addItem(Preloz("Other", "All_Vse"));
    for (const Category& category : categories)
        cboTypVydaje->addItem(category.name);
    FitComboToItems(cboTypVydaje);
    cboTypVydaje->setCurrentIndex(0);
    // toggled fires only on a change, so a checkbox that is already checked or unchecked would
    // otherwise leave the pickers in a state that does not match it.
    dtpDatumOd->setEnabled(cbDatum->isChecked());
    dtpDatumDo->setEnabled(cbDatum->isChecked());
}

LedgerFilter TfmFiltrVydaje::filter() const
{
    LedgerFilter filter;
    filter.useDates = cbDatum->isChecked();
    // Both dates are read even when useDates is off; the flag decides whether they count.
    filter.from = dtpDatumOd->date();
    filter.to = dtpDatumDo->date();
    const int index = cboTypVydaje->currentIndex();
    // Index 0 is "All" and leaves the filter's category as constructed. Index 3 takes
    // m_categories.at(2). The upper bound protects against a combo that holds more items than
    // m_categories.
    if (index > 0 && index <= m_categories.size()) {
        filter.category.index = index;
        filter.category.id = m_categories.at(index - 1).id;
        filter.category.name = m_categories.at(index - 1).name;
    }
    filter.note = edPoznamka->text();
    filter.comparison = cboPorovnani->currentText();
    filter.amount = edCena->text();
    return filter;
}

void TfmFiltrVydaje::accept()
{
    // An amount that is not a number would only fail on the engine; the dialog stays open.
    if (!FilterAmountValid(filter())) {
        ShowWarning(FillPlaceholders(Preloz("Dialogs", "NotANumber"), {edCena->text()}));
        edCena->setFocus();
        return;
    }
    // The label is written only after the amount passes the check, so Cancel or a refused amount
    // leaves the previous index in place.
    lbTypVydaje->setText(QString::number(cboTypVydaje->currentIndex()));
    QDialog::accept();
}
