#pragma once

#include <memory>

#include <QDialog>
#include <QSet>
#include <QString>

class QFrame;
class QSpinBox;
template <typename T> struct SettingKey;
namespace Ui
{
class TfmNastaveni;
}

// The program settings window: eight pages chosen in the list lbNastaveni, holding the general
// sections of the settings file. There is one for the run; it keeps its page between showings
// until a caller or the user chooses another. Each showing reads every control again from the
// settings file, the code lists and the vehicles; OK and Apply check every field and then save
// all of them as one batch (nothing is written when a check fails, and the window then stays
// open); Cancel writes nothing. A value the user did not edit is written back as it was read,
// also where a field's length or range could not show it whole. The consumption unit, a
// previewed style (until the window closes) and the charset in cboKodovani take effect without
// saving.
class TfmNastaveni : public QDialog
{
    Q_OBJECT

public:
    enum Page { General, Vehicles, Refueling, Localization, Other, Directories, Connection, Appearance };

    explicit TfmNastaveni(QWidget* parent = nullptr);
    ~TfmNastaveni() override;

    void setPage(int page);
    int page() const;
    // The character set chosen in cboKodovani (read after the window closed).
    QString chosenCharset() const;

    void PrelozNastaveni();
    // Gives a colour swatch its default colour.
    void NastavitBarvu(QFrame* swatch);

public slots:
    void btPouzitClick(); // Apply: checks, saves and refreshes the main window
    void btOkClick();     // Apply, then closes when it succeeded
    void btNapovedaClick();
    void cboJednotkaSpotrebyChange();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    // What the save needs beyond the controls, found before the first key is written.
    struct PendingValues {
        int paymentType = 0;
        int fuel = 0;
        int station = 0;
        int proxyPort = 0;
        QString proxyPassword;  // enciphered, or empty
        QString remotePassword; // enciphered, or empty
    };

    void FormShow();
    bool apply();
    bool checkFolders(bool* exportMissing);
    bool lookUpCodeListIds(PendingValues* values);
    bool prepareValues(PendingValues* values);
    bool writeValues(const PendingValues& values, const QString& languageCharset);
    bool readCodeLists();
    void fitWidestPage();
    void readVehicles();
    void readNotes();
    void fillLanguageFiles();
    void fillStyles();
    void languageFileChosen();
    void styleChosen();
    void toleranceToggled(bool on);
    // The average's number, its arrows and the tolerance are one field: greyed out together.
    void enableAverage(bool on);
    void averageStepped(int position);
    void showAverage(double litresPer100km);
    void currencyFromSystemToggled(bool on);
    void priceDecimalsByCurrency();
    void proxyToggled(bool on);
    void detectProxy();
    void chooseFolder(int which);
    void deleteNotes();
    void chooseColour(QFrame* swatch);
    void setSwatch(QFrame* swatch, qint32 stored);
    void unitLabels();
    void defaultsGeneral();
    void defaultsVehicles();
    void defaultsOther();
    void defaultsDirectories();
    void defaultsAppearance();
    void setByWindow(QSpinBox* field, int value);

    // The fields whose length or range may show a stored value cut or clamped, and the two
    // passwords, which the file holds enciphered.
    QList<QWidget*> limitedFields() const;
    // The stored value of key while field still holds what the showing put in it, else the
    // field's value.
    template <typename T> T savedValue(const QObject* field, const SettingKey<T>& key, const T& shown) const;

    std::unique_ptr<Ui::TfmNastaveni> m_ui;
    QString tmp_adr;                // the database folder as it was when its picker opened
    int itemindex = -1;             // the vehicle combo's index while its list is open
    bool m_codeListsRead = false;   // the code-list combos hold the lists of this showing
    QSet<const QObject*> m_asShown; // limited fields nobody has changed since the showing
};

// The menu item mmNastaveni: shows the window modally, on its Other page (the deviation of
// suspicious refuellings) while the main list shows them, else on General; then applies a changed
// charset, the language and the main list's columns again and raises the main window.
void ShowSettingsWindow();
// The same on another page (a TfmNastaveni::Page).
void ShowSettingsPage(int page);
