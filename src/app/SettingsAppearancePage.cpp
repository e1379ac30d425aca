#include "app/SettingsAppearancePage.h"

#include <QSignalBlocker>

#include "app/VisualStyle.h"
#include "core/TextAid.h"
#include "gui/ChosenRow.h"
#include "ui_TfmNastaveni.h"

SettingsAppearancePage::SettingsAppearancePage(Ui::TfmNastaveni& ui, QWidget* window)
    : SettingsPage(ui, window)
{
    connect(m_ui.ListBox1, &QListWidget::currentItemChanged, this, &SettingsAppearancePage::styleChosen);
    // The style that shows as current is the one previewed and saved.
    KeepCurrentRowChosen(m_ui.ListBox1);
    // Its reaction applies the style.
    connect(m_ui.btVychoziVzhled, &QPushButton::clicked, this, [this] { m_ui.ListBox1->setCurrentRow(0); });
}

void SettingsAppearancePage::translate()
{
    m_ui.lbVyberteVZhled->setText(Preloz("Settings", "ChooseAppearance"));
    m_ui.btVychoziVzhled->setText(Preloz("Buttons", "Defaults"));
}

void SettingsAppearancePage::load(const Ini&)
{
    fillStyles();
}

void SettingsAppearancePage::collect(SettingsBatch& batch)
{
    if (const QListWidgetItem* item = m_ui.ListBox1->currentItem(); item && item->isSelected())
        batch.set(Settings::Styl, item->data(Qt::UserRole).toString());
}

void SettingsAppearancePage::fillStyles()
{
    const QSignalBlocker blocker(m_ui.ListBox1);
    m_ui.ListBox1->clear();
    for (const QString& name : VisualStyleNames()) {
        auto* item = new QListWidgetItem(VisualStyleCaption(name), m_ui.ListBox1);
        item->setData(Qt::UserRole, name); // stored by this name, whatever the language shows
    }
    m_ui.ListBox1->setCurrentRow(-1);
}

void SettingsAppearancePage::styleChosen()
{
    // A preview until the window closes, unless saved.
    if (const QListWidgetItem* item = m_ui.ListBox1->currentItem())
        ApplyVisualStyle(item->data(Qt::UserRole).toString());
}
