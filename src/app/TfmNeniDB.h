#pragma once

#include <memory>

#include <QDialog>

namespace Ui
{
class TfmNeniDB;
}

// Shown at start when the local database file is missing: create a new database ("nova"),
// take one over from elsewhere ("prevzit"), use a database file in another folder ("pouzit")
// or end ("konec"). The choice goes to NoDatabaseChoice.
class TfmNeniDB : public QDialog
{
    Q_OBJECT

public:
    explicit TfmNeniDB(QWidget* parent = nullptr);
    ~TfmNeniDB() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void choose(const QString& choice);

    std::unique_ptr<Ui::TfmNeniDB> ui;
};
