/*
 * Binds the Connection page's fields to the stored proxy, remote-database and caption settings.
 * load fills the fields from an Ini, deciphering both passwords, and greys or enables the proxy
 * fields to match the check box. check turns the typed port into m_proxyPort and the two passwords
 * into enciphered m_proxyPassword and m_remotePassword. collect writes those members, not the
 * field texts, for the port and the passwords, so check must run before collect. The Detect button
 * asks the system for the HTTP proxy it would use for the start page and, when one is named, ticks
 * the box and fills host and port.
 */
#include "app/SettingsConnectionPage.h"

#include <tuple>

#include <QUrl>

#include "app/SettingsChecks.h"
#include "core/CryptAid.h"
#include "core/TextAid.h"
#include "core/WebAddresses.h"
#include "gui/Acting.h"
#include "ui_TfmNastaveni.h"

SettingsConnectionPage::SettingsConnectionPage(Ui::TfmNastaveni& ui, QWidget* window)
    : SettingsPage(ui, window)
{
    connect(m_ui.cbProxy, &QCheckBox::toggled, this, &SettingsConnectionPage::proxyToggled);
    connect(m_ui.btProxyZIE, &QPushButton::clicked, this, &SettingsConnectionPage::detectProxy);
    setLimitedFields({m_ui.ledProxyPort, m_ui.ledProxyPwd, m_ui.ledRemDBPwd});
}

void SettingsConnectionPage::translate()
{
    m_ui.cbProxy->setText(Preloz("Settings", "UseProxy"));
    m_ui.lblProxy->setText(Preloz("Settings", "Proxy"));
    m_ui.lblProxyUser->setText(Preloz("Settings", "UserName"));
    m_ui.lblProxyPwd->setText(Preloz("Settings", "Pwd"));
    m_ui.lblProxyPort->setText(Preloz("Settings", "Port"));
    m_ui.StaticText9->setText(Preloz("Settings", "RemDB"));
    m_ui.lblRemDBLocation->setText(Preloz("Settings", "RemDBLocation"));
    m_ui.lblRemDBUser->setText(Preloz("Settings", "RemDBUsername"));
    m_ui.lblRemDBPwd->setText(Preloz("Settings", "RemDBPwd"));
    m_ui.cbCaptionInfo->setText(Preloz("Settings", "ShowInfoInCaption"));
    m_ui.btProxyZIE->setText(Preloz("Buttons", "Detect"));
}

void SettingsConnectionPage::load(const Ini& ini)
{
    // A stored password that cannot be deciphered shows as empty.
    m_ui.cbProxy->setChecked(Settings::Proxy.read(ini));
    m_ui.ledProxy->setText(Settings::ProxyServer.read(ini));
    m_ui.ledProxyPort->setText(QString::number(Settings::ProxyPort.read(ini)));
    m_ui.ledProxyUser->setText(Settings::ProxyUser.read(ini));
    QString password;
    Decrypt(Settings::ProxyPwd.read(ini), &password);
    m_ui.ledProxyPwd->setText(password);
    // Called directly because setChecked emits toggled only when the state changes; without this
    // call a box that stays as it was would leave the four proxy fields greyed or enabled from
    // before.
    proxyToggled(m_ui.cbProxy->isChecked());
    m_ui.ledRemDBLocation->setText(Settings::RemDBLocation.read(ini));
    m_ui.ledRemDBUser->setText(Settings::RemDBUser.read(ini));
    // Cleared so that a remote password Decrypt cannot decipher shows empty, not the proxy
    // password still held in the variable.
    password.clear();
    Decrypt(Settings::RemDBPwd.read(ini), &password);
    m_ui.ledRemDBPwd->setText(password);
    m_ui.cbCaptionInfo->setChecked(Settings::CaptionInfo.read(ini));
}

std::optional<SettingsProblem> SettingsConnectionPage::check()
{
    // When isAsShown holds for the port field, the number stored in settings() is kept and the
    // text is not parsed. Otherwise ReadProxyPort decides: "" gives 0, "8080" gives 8080, while
    // "70000" or "80a" give none and the page reports InvalidPort with the typed text.
    if (isAsShown(m_ui.ledProxyPort)) {
        m_proxyPort = Settings::ProxyPort.read(settings());
    } else if (const std::optional<int> port = ReadProxyPort(m_ui.ledProxyPort->text())) {
        m_proxyPort = *port;
    } else {
        return SettingsProblem{
            SettingsProblem::Box::InvalidValue,
            FillPlaceholders(Preloz("Settings", "InvalidPort"), {m_ui.ledProxyPort->text()})};
    }
    // The same steps for both passwords: each tuple names the field, its settings key and the
    // member that receives the enciphered text for collect.
    for (const auto& [field, key, stored] :
         {std::tuple{m_ui.ledProxyPwd, &Settings::ProxyPwd, &m_proxyPassword},
          std::tuple{m_ui.ledRemDBPwd, &Settings::RemDBPwd, &m_remotePassword}}) {
        // Structured bindings cannot be captured by a lambda before C++20, hence the explicit
        // copies. PasswordToStore gets the typed text, whether the field differs from what was
        // shown, and the stored value. A false from Acting::Run ends the check at once with
        // Box::Told and an empty message, so the second password is then left unprocessed.
        if (!Acting::Run(QStringLiteral("CantSaveData"), [&, field = field, key = key, stored = stored] {
                *stored = PasswordToStore(field->text(), !isAsShown(field), key->read(settings()));
            }))
            return SettingsProblem{SettingsProblem::Box::Told, {}};
    }
    return std::nullopt;
}

void SettingsConnectionPage::collect(SettingsBatch& batch)
{
    using namespace Settings;
    // Port and passwords come from the members check set; every other value is read from its
    // widget at this moment.
    batch.set(Proxy, m_ui.cbProxy->isChecked())
        .set(ProxyServer, m_ui.ledProxy->text())
        .set(ProxyPort, m_proxyPort)
        .set(ProxyUser, m_ui.ledProxyUser->text())
        .set(ProxyPwd, m_proxyPassword)
        .set(RemDBLocation, m_ui.ledRemDBLocation->text())
        .set(RemDBUser, m_ui.ledRemDBUser->text())
        .set(RemDBPwd, m_remotePassword)
        .set(CaptionInfo, m_ui.cbCaptionInfo->isChecked());
}

void SettingsConnectionPage::proxyToggled(bool on)
{
    // Only the four proxy text fields follow the box; the Detect button stays enabled either way.
    for (QLineEdit* field : {m_ui.ledProxy, m_ui.ledProxyPort, m_ui.ledProxyUser, m_ui.ledProxyPwd})
        field->setEnabled(on);
}

void SettingsConnectionPage::detectProxy()
{
    // With no proxy named for the start page, every field stays as typed and the box is not
    // touched.
    const std::optional<ProxyAddress> address = SystemHttpProxy(QUrl(WebAddresses::StartPage()));
    if (!address)
        return;
    m_ui.cbProxy->setChecked(true);
    m_ui.ledProxy->setText(address->host);
    // forgetShown on the port field comes before its new text, so check's isAsShown test on that
    // field judges the detected port, not what load showed.
    forgetShown(m_ui.ledProxyPort);
    m_ui.ledProxyPort->setText(QString::number(address->port));
}
