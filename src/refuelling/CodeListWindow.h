#pragma once

#include <QDialog>

#include "core/ProgramWindow.h"
#include <QPointer>

#include "core/MainWindowApi.h"
#include "core/MessageBoxes.h"
#include "core/Platform.h"
#include "refuelling/CodeLists.h"

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

// What the small list windows (stations, fuel names, fidelity points) share: Enter saves and Esc
// closes wherever the focus is, Del released deletes the chosen row unless an input field has the
// focus (there it edits the text), the buttons' captions and pictures, and the confirmation of a
// deletion that [obecne] PotvrzovatSmazani asks for.
class RecordListDialog : public QDialog
{
    Q_OBJECT

public:
    using QDialog::QDialog;

public slots:
    virtual void btUlozitClick() = 0;
    virtual void btSmazatClick() = 0;
    virtual void btZavritClick();

protected:
    // Sends the keys of the window and every control in it through the window first.
    void previewKeys();
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A key press of a control that the window refuses (a typing filter); false lets it pass.
    virtual bool refusesKey(QObject* watched, const QKeyEvent* key);

    static Database& db() { return Database::main(); }
    // Runs a read; a failure shows the standard error of reading and gives an empty result.
    template <typename Read> static auto readOrShow(Read read) -> decltype(read())
    {
        try {
            return read();
        } catch (const std::exception& e) {
            ShowStandardError("CantObtainData", e);
            return {};
        }
    }
    static void translateButtons(QPushButton* edit, QPushButton* save, QPushButton* remove,
                                 QPushButton* close);
    // True when the deletion may go on: asked while confirmations are on, else at once.
    // The id kept with the chosen item of a list (in its first column); 0 without a choice.
    static int selectedId(const QTreeWidget* list);
};

// A code list of names (petrol stations, fuel names): the list, the name field (and for stations
// a note), Edit, Save, Delete and Close.
class NameListWindow : public RecordListDialog
{
    Q_OBJECT

public:
    // The row loaded by Edit; 0 while Save adds a new row.
    int idupr = 0;

    // Reloads the list; with SameColWidth false the column gets its first width again.
    void AktualizujSeznam(bool SameColWidth);

public slots:
    void btUpravitClick();
    void btUlozitClick() override;
    void btSmazatClick() override;

protected:
    struct Controls {
        QTreeWidget* list;
        QLabel* nameLabel;
        QLineEdit* name;
        QLabel* noteLabel;    // stations only
        QPlainTextEdit* note; // stations only
        QPushButton* edit;
        QPushButton* save;
        QPushButton* remove;
        QPushButton* close;
    };
    // The window's caption and labels.
    struct Texts {
        LangKey caption;
        LangKey nameLabel;
        LangKey noteLabel; // stations only
    };

    NameListWindow(CodeLists::Table table, Texts texts, QWidget* parent);
    // Called by the window once its form is set up.
    void setControls(const Controls& controls);
    void showEvent(QShowEvent* event) override;

private:
    void clearFields();

    CodeLists::Table m_table;
    Texts m_texts;
    Controls m_c{};
};
