#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The about box: the program's name and version, its date and the database version, where the
// pictures come from, and a link to the product's home page.
class TfmAbout : public QDialog
{
    Q_OBJECT

public:
    // Reads the database version first; when that fails the error is shown and the box does
    // not open.
    static void showAbout(QWidget* parent);

    TfmAbout(const QString& databaseVersion, QWidget* parent = nullptr);

    QLabel* lbNazev;
    QLabel* lbVerze;
    QLabel* lbDatum;
    QLabel* lbDodatky;
    QLabel* lbPoznamka;
    QLabel* lbWeb;
    QPushButton* btOK;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void lbWebClick();
};
