/*
 * Builds the window's captions from the language texts, then fills the three fields from the
 * stored settings, the password decrypted. It keeps that decrypted password so that accept can
 * tell an untouched field from a typed one. Accept turns the typed password into its stored form
 * first, then writes the three keys in one batch, and it closes with Accepted only when that batch
 * is committed.
 */
#include "app/ServerConnectionDialog.h"

#include <QPushButton>

#include "core/CryptAid.h"
#include "core/Ini.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "gui/Acting.h"
#include "gui/MessageBoxes.h"
#include "ui_ServerConnectionDialog.h"

ServerConnectionDialog::ServerConnectionDialog(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::ServerConnectionDialog>())
{
    m_ui->setupUi(this);
    setWindowTitle(Preloz("Settings", "RemDB"));
    m_ui->lblRemDBLocation->setText(Preloz("Settings", "RemDBLocation"));
    m_ui->lblRemDBUser->setText(Preloz("Settings", "RemDBUsername"));
    m_ui->lblRemDBPwd->setText(Preloz("Settings", "RemDBPwd"));
    m_ui->btOk->setText(Preloz("Buttons", "OK"));
    m_ui->btCancel->setText(Preloz("Buttons", "Cancel"));

    const Ini& ini = settings();
    m_ui->ledRemDBLocation->setText(Settings::RemDBLocation.read(ini));
    m_ui->ledRemDBUser->setText(Settings::RemDBUser.read(ini));
    // Decrypt fills m_shownPassword, which accept later compares with the field's text.
    Decrypt(Settings::RemDBPwd.read(ini), &m_shownPassword);
    m_ui->ledRemDBPwd->setText(m_shownPassword);

    connect(m_ui->btOk, &QPushButton::clicked, this, &ServerConnectionDialog::accept);
    connect(m_ui->btCancel, &QPushButton::clicked, this, &QDialog::reject);
}

ServerConnectionDialog::~ServerConnectionDialog() = default;

void ServerConnectionDialog::accept()
{
    QString password;
    const QString typed = m_ui->ledRemDBPwd->text();
    // As the settings window saves it.
    if (!Acting::Run(QStringLiteral("CantSaveData"), [&] {
            // The second argument is true only when the text differs from what was shown; the
            // currently stored value is passed along with it.
            password = PasswordToStore(typed, typed != m_shownPassword, Settings::RemDBPwd.read(settings()));
        }))
        return;
    SettingsBatch batch;
    batch.set(Settings::RemDBLocation, m_ui->ledRemDBLocation->text())
        .set(Settings::RemDBUser, m_ui->ledRemDBUser->text())
        .set(Settings::RemDBPwd, password);
    // Without a commit the window stays open and does not close with Accepted.
    if (!batch.commit()) {
        ShowSettingsNotSaved(batch.ini());
        return;
    }
    QDialog::accept();
}
