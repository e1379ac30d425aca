#include "finance/TfmFiltrVydaje.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/DateFormat.h"
#include "core/Helpers.h"
#include "core/IconTable.h"
#include "core/MessageBoxes.h"
#include "core/Platform.h"
#include "core/TextAid.h"

using namespace Finance;

TfmFiltrVydaje::TfmFiltrVydaje(QWidget* parent, const LedgerKind& kind) : QDialog(parent), m_kind(kind)
{
    setObjectName(QStringLiteral("TfmFiltrVydaje"));
    const auto named = [](QWidget* widget, const char* name) {
        widget->setObjectName(QLatin1String(name));
        return widget;
    };
    cbDatum = static_cast<QCheckBox*>(named(new QCheckBox(this), "cbDatum"));
    dtpDatumOd = static_cast<QDateEdit*>(named(new QDateEdit(Today(), this), "dtpDatumOd"));
    dtpDatumDo = static_cast<QDateEdit*>(named(new QDateEdit(Today(), this), "dtpDatumDo"));
    for (QDateEdit* picker : {dtpDatumOd, dtpDatumDo}) {
        picker->setCalendarPopup(true);
        picker->setDisplayFormat(DateFormat::ShortDateFormat());
        picker->setEnabled(false);
    }
    cboTypVydaje = static_cast<QComboBox*>(named(new QComboBox(this), "cboTypVydaje"));
    edPoznamka = static_cast<QLineEdit*>(named(new QLineEdit(this), "edPoznamka"));
    cboPorovnani = static_cast<QComboBox*>(named(new QComboBox(this), "cboPorovnani"));
    cboPorovnani->addItems(AmountComparisons());
    cboPorovnani->setCurrentIndex(int(AmountComparisons().indexOf(QStringLiteral("="))));
    edCena = static_cast<QLineEdit*>(named(new QLineEdit(this), "edCena"));
    lbTypVydaje = static_cast<QLabel*>(named(new QLabel(this), "lbTypVydaje"));
    lbTypVydaje->hide();
    btOK = static_cast<QPushButton*>(named(new QPushButton(this), "btOK"));
    btStorno = static_cast<QPushButton*>(named(new QPushButton(this), "btStorno"));
    m_dateAnd = new QLabel(this);
    m_categoryLabel = new QLabel(this);
    m_noteLabel = new QLabel(this);
    m_amountLabel = new QLabel(this);
    m_categoryLabel->setWordWrap(kind.filterLabelWordWrap);

    auto* grid = new QGridLayout(this);
    auto* dates = new QHBoxLayout;
    dates->addWidget(dtpDatumOd);
    dates->addWidget(m_dateAnd);
    dates->addWidget(dtpDatumDo);
    grid->addWidget(cbDatum, 0, 0);
    grid->addLayout(dates, 0, 1);
    grid->addWidget(m_categoryLabel, 1, 0);
    grid->addWidget(cboTypVydaje, 1, 1);
    grid->addWidget(m_noteLabel, 2, 0);
    grid->addWidget(edPoznamka, 2, 1);
    grid->addWidget(m_amountLabel, 3, 0);
    auto* amount = new QHBoxLayout;
    amount->addWidget(cboPorovnani);
    amount->addWidget(edCena, 1);
    grid->addLayout(amount, 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btOK);
    buttons->addWidget(btStorno);
    grid->addLayout(buttons, 4, 0, 1, 2);
    btOK->setDefault(true);

    connect(cbDatum, &QCheckBox::toggled, this, [this](bool on) {
        dtpDatumOd->setEnabled(on);
        dtpDatumDo->setEnabled(on);
    });
    connect(edCena, &QLineEdit::textEdited, this, [this] { KeepDigitsOnly(edCena, true); });
    connect(btOK, &QPushButton::clicked, this, &TfmFiltrVydaje::accept);
    connect(btStorno, &QPushButton::clicked, this, &TfmFiltrVydaje::reject);
}

void TfmFiltrVydaje::prepare(const QList<Category>& categories)
{
    const QString keys = m_kind.filterKeys;
    setWindowTitle(Preloz("Dialogs", keys + QStringLiteral("Caption")));
    cbDatum->setText(Preloz("Dialogs", keys + QStringLiteral("DateBetween")));
    m_dateAnd->setText(Preloz("Dialogs", keys + QStringLiteral("DateAnd")));
    m_categoryLabel->setText(
        Preloz("Dialogs", keys + (m_kind.isExpenditures() ? QStringLiteral("ExpenditureCategory")
                                                          : QStringLiteral("IncomeCategory"))));
    m_noteLabel->setText(Preloz("Dialogs", keys + QStringLiteral("Note")));
    m_amountLabel->setText(Preloz("Dialogs", keys + QStringLiteral("Amount")));
    btOK->setText(Preloz("Buttons", "OK"));
    btOK->setIcon(AppIcon(13));
    btStorno->setText(Preloz("Buttons", "Cancel"));
    btStorno->setIcon(AppIcon(12));
    m_categories = categories;
    cboTypVydaje->clear();
    cboTypVydaje->addItem(Preloz("Other", "All_Vse"));
    for (const Category& category : categories)
        cboTypVydaje->addItem(category.name);
    cboTypVydaje->setCurrentIndex(0);
    dtpDatumOd->setEnabled(cbDatum->isChecked());
    dtpDatumDo->setEnabled(cbDatum->isChecked());
}

LedgerFilter TfmFiltrVydaje::filter() const
{
    LedgerFilter filter;
    filter.useDates = cbDatum->isChecked();
    filter.from = dtpDatumOd->date();
    filter.to = dtpDatumDo->date();
    const int index = cboTypVydaje->currentIndex();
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
        ShowWarning(DelphiFormat(Preloz("Dialogs", "NotANumber"), {edCena->text()}));
        edCena->setFocus();
        return;
    }
    lbTypVydaje->setText(QString::number(cboTypVydaje->currentIndex()));
    QDialog::accept();
}
