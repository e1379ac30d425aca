#pragma once

#include "app/SettingsPage.h"

// The Connection page: the proxy, the database on a server and the caption's information.
class SettingsConnectionPage : public SettingsPage
{
    Q_OBJECT

public:
    SettingsConnectionPage(Ui::TfmNastaveni& ui, QWidget* window);

    void translate() override;
    void load(const Ini& ini) override;
    // The proxy port as a number; the passwords enciphered.
    std::optional<SettingsProblem> check() override;
    void collect(SettingsBatch& batch) override;

private:
    void proxyToggled(bool on);
    void detectProxy();

    // Found by the check.
    int m_proxyPort = 0;
    QString m_proxyPassword;  // enciphered, or empty
    QString m_remotePassword; // enciphered, or empty
};
