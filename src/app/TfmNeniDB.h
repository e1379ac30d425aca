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
class TfmNeniDB : public QDialog
{
    Q_OBJECT

public:
    explicit TfmNeniDB(QWidget* parent = nullptr);
    ~TfmNeniDB() override;

    QString choice() const { return m_choice; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void choose(const QString& choice);

    std::unique_ptr<Ui::TfmNeniDB> m_ui;
    QString m_choice;
};
