#pragma once

#include <memory>

#include <QDialog>

namespace Ui
{
class TfmNeniDB;
}

// Shown at start when the local database file is missing: create a new database ("nova"),
// take one over from elsewhere ("prevzit"), use a database file in another folder ("pouzit")
// or end ("konec"). choice() tells it; empty when the window was closed without one.
// For a database on a server that could not be used, only what fits a server shows: change the
// connection to it ("pripojeni") or end ("konec"); a database on this computer is not offered
// in its place.
class TfmNeniDB : public QDialog
{
    Q_OBJECT

public:
    enum class Kind { Local, Server };

    explicit TfmNeniDB(QWidget* parent = nullptr, Kind kind = Kind::Local);
    ~TfmNeniDB() override;

    QString choice() const { return m_choice; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void choose(const QString& choice);

    std::unique_ptr<Ui::TfmNeniDB> m_ui;
    QString m_choice;
};
