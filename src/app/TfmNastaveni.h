#pragma once

#include <memory>
#include <optional>

#include <QDialog>
#include <QList>
#include <QString>

class SettingsPage;
class SettingsGeneralPage;
class SettingsVehiclesPage;
class SettingsRefuellingPage;
class SettingsLocalizationPage;
class SettingsOtherPage;
class SettingsDirectoriesPage;
class SettingsConnectionPage;
class SettingsAppearancePage;
struct SettingsProblem;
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
// saving. Each page (SettingsPage) loads, checks and collects its own controls; the window shows
// them, runs the checks in their order and writes the one batch.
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

public slots:
    void btPouzitClick(); // Apply: checks, saves and refreshes the main window
    void btOkClick();     // Apply, then closes when it succeeded
    void btNapovedaClick();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void FormShow();
    bool apply();
    // Every page's check in their order; the first problem is shown.
    bool checkPages();
    void showProblem(const SettingsProblem& problem);
    bool writeSettings();

    std::unique_ptr<Ui::TfmNastaveni> m_ui;
    SettingsGeneralPage* m_general;
    SettingsVehiclesPage* m_vehicles;
    SettingsRefuellingPage* m_refuelling;
    SettingsLocalizationPage* m_localization;
    SettingsOtherPage* m_other;
    SettingsDirectoriesPage* m_directories;
    SettingsConnectionPage* m_connection;
    SettingsAppearancePage* m_appearance;
    // In the order they are shown and collected (the order of the settings file's sections).
    QList<SettingsPage*> m_pages;
};

// The menu item mmNastaveni: shows the window modally, on its Other page (the deviation of
// suspicious refuellings) while the main list shows them, else on General; then applies a changed
// charset, the language and the main list's columns again and raises the main window.
void ShowSettingsWindow();
// The same on another page (a TfmNastaveni::Page).
void ShowSettingsPage(int page);
