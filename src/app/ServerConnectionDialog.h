#pragma once

#include <memory>

#include <QDialog>

namespace Ui
{
class ServerConnectionDialog;
}

// The connection to the database server ([pripojeni] RemDBLocation, RemDBUser, RemDBPwd) on its
// own, for a start whose server database could not be used: the full settings window needs the
// database it would change. OK saves the three keys as one batch and closes with Accepted; a
// save that fails is told and the window stays open.
class ServerConnectionDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ServerConnectionDialog(QWidget* parent = nullptr);
    ~ServerConnectionDialog() override;

    void accept() override;

private:
    std::unique_ptr<Ui::ServerConnectionDialog> m_ui;
    QString m_shownPassword; // the stored password as shown: not edited, it keeps its stored form
};
