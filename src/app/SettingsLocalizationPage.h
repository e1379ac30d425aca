#pragma once

#include "app/SettingsPage.h"

// The Localization page: units, currency and its price decimals, month and day names, the
// language file and the connection's character set, and the code-list managers.
class SettingsLocalizationPage : public SettingsPage
{
    Q_OBJECT

public:
    SettingsLocalizationPage(Ui::TfmNastaveni& ui, QWidget* window);

    void translate() override;
    void load(const Ini& ini) override;
    void collect(SettingsBatch& batch) override;

    // The consumption unit chosen takes effect for the whole program at once, and sets the
    // distance and volume units that go with it.
    void consumptionUnitChosen();
    // The character set chosen in cboKodovani.
    QString chosenCharset() const;
    // The charset of the language the last collect saved (of the language in force when no file
    // was chosen).
    QString languageCharset() const { return m_languageCharset; }

signals:
    // The distance or volume unit shown changed.
    void unitsShown(const QString& distanceUnit);
    // The consumption unit in force changed.
    void consumptionUnitChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void unitLabels();
    // The language files, the one the program speaks chosen.
    void fillLanguageFiles();
    // A file chosen by the user: its details, and its character set for the connection.
    void languageFileChosen();
    // The chosen file's details (name, author, date, version, links, flag); only the captions
    // without a chosen file.
    void showLanguageFile();
    const QListWidgetItem* chosenLanguageFile() const;
    void currencyFromSystemToggled(bool on);
    void priceDecimalsByCurrency();

    QString m_languageCharset;
};
