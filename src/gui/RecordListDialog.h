#pragma once

#include <functional>
#include <optional>

#include <QDialog>
#include <QList>
#include <QString>

#include "core/TextAid.h"
#include "gui/Acting.h"
#include "gui/MessageBoxes.h"
#include "store/CodeLists.h"

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

// What the small list windows (code lists, fidelity points) share: Enter saves and Esc closes
// wherever the focus is, Del released deletes the chosen row unless the focus is where Del edits
// text, the buttons' captions and pictures, and the confirmation of a deletion that [obecne]
// PotvrzovatSmazani asks for.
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
    // Sends the keys of the window and every control in it through answerKey first.
    void previewKeys();
    // A key press of a control that the window refuses (a typing filter); false lets it pass.
    virtual bool refusesKey(QObject* watched, const QKeyEvent* key);
    // Whether Del released in this control edits its text rather than deleting the chosen row;
    // by default every text field keeps Del for itself.
    virtual bool keepsDelForText(const QWidget* focus) const;

    // Runs a read; a failure shows the standard error of reading and gives an empty result.
    template <typename Read> static auto readOrShow(Read read) -> decltype(read())
    {
        decltype(read()) result{};
        Acting::Run(QStringLiteral("CantObtainData"), [&] { result = read(); });
        return result;
    }
    static void translateButtons(QPushButton* edit, QPushButton* save, QPushButton* remove,
                                 QPushButton* close);
    // The id kept with the chosen item of a list (in its first column); 0 without a choice.
    static int selectedId(const QTreeWidget* list);

private:
    // Enter saves, Esc closes, Del (released where pressed) deletes; refused typing dropped.
    bool answerKey(QObject* watched, QEvent* event);
};

// A code list of names, each with an optional note: the list, the name field (and a memo),
// Edit, Save, Delete and Close, over one of the store's code lists, so each list's window only
// says which list it keeps and how it looks.
class CodeListWindow : public RecordListDialog
{
    Q_OBJECT

public:
    // The row loaded by Edit; 0 while Save adds a new row.
    int idupr = 0;

    // Reloads the list; with SameColWidth false the columns get their first widths again.
    void AktualizujSeznam(bool SameColWidth);

public slots:
    void btUpravitClick();
    void btUlozitClick() override;
    void btSmazatClick() override;

public:
    // The code list the window keeps; null while it keeps none (it then shows and saves nothing).
    using WhichList = std::function<const CodeListDescription*()>;
    struct Column {
        LangKey caption; // section "Other"
        int width;
    };
    // Where the lists differ.
    struct Shape {
        QList<Column> columns; // the name, then (when there is one) the note
        int nameLength = 50;
        int noteLength = 0;                        // the memo's typing limit; 0 for none
        bool delInMemoDeletes = false;             // Del released in the memo deletes the chosen row
        bool focusListAfterLoad = false;           // a reload gives the list the focus
        const char* saveErrorKey = "CantSaveData"; // section "Dialogs": a database error of Save
        // The note column fills the list and wraps its texts, the name column is at least as wide
        // as its caption: for notes far longer than the window is wide.
        bool wrapNote = false;
    };
    // The window's caption and labels; a caption without a key keeps the window's caption.
    struct Texts {
        LangKey caption;
        LangKey nameLabel;
        LangKey noteLabel; // only with a memo
    };

protected:
    struct Controls {
        QTreeWidget* list;
        QLabel* nameLabel;
        QLineEdit* name;
        QLabel* noteLabel; // optional
        QPlainTextEdit* note;
        QPushButton* edit;
        QPushButton* save;
        QPushButton* remove;
        QPushButton* close;
    };

    CodeListWindow(WhichList which, Shape shape, Texts texts, QWidget* parent);
    // Called by the window once its form is set up.
    void setControls(const Controls& controls);
    // Texts that depend on what the window keeps are given before it shows.
    void setTexts(const Texts& texts) { m_texts = texts; }
    void showEvent(QShowEvent* event) override;
    bool keepsDelForText(const QWidget* focus) const override;
    bool refusesKey(QObject* watched, const QKeyEvent* key) override;

private:
    void clearFields();

    WhichList m_which;
    Shape m_shape;
    Texts m_texts;
    Controls m_c{};
};
