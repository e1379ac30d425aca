#pragma once

#include <memory>
#include <optional>

#include <QList>

#include "finance/Categories.h"
#include "finance/LedgerDelete.h"
#include "finance/LedgerEntry.h"
#include "gui/DocumentSlotControls.h"
#include "gui/EditDialog.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace Ui
{
class TfmVydajeEdit;
}

// What New copies from the ledger window's current selection: one selected row (its id), or the
// category of the tree's focused category node (its id); both 0 for nothing.
struct NewEntrySource {
    int entryId = 0;
    int categoryId = 0;
};

// A ledger's edit dialog: one new row of the current vehicle (for expenditures also a recurring
// series of them), or a change of a stored one (alone or with its whole series). Its mode is its
// caption (the kind's new and edit titles), set by the command that prepares it. What the ledger
// lacks (lifetime, points, series, document, busy notice) is not shown. OK checks and saves; a
// refused or failed save keeps the dialog open with what the user typed. Enter anywhere presses
// OK, Esc Cancel.
class TfmVydajeEdit : public EditDialog
{
    Q_OBJECT

public:
    enum class Mode { New, Edit };

    explicit TfmVydajeEdit(QWidget* parent = nullptr,
                           const Finance::LedgerKind& kind = Finance::ExpenditureKind());
    ~TfmVydajeEdit() override;

    Mode mode() const;

    // New: empties the fields for the vehicle, fills the categories and copies what the window
    // pointed at (never the date or the document).
    void prepareNew(int vehicleId, const QList<Finance::Category>& categories,
                    const Finance::NewEntryStart& start = {});
    // Edit: stored row id, saved for the current vehicle.
    void prepareEdit(int id, const QList<Finance::Category>& categories, const Finance::StoredEntry& stored);

    QLineEdit* ledCena;
    QDateEdit* dtpDatum;
    QComboBox* cboTyp;
    QPlainTextEdit* moPopis;
    QLineEdit* ledZivotnost;
    QComboBox* cboZivotnost;
    QLineEdit* ledBody;
    QComboBox* cboBodyNazev;
    QCheckBox* cbOpakovanyVydaj;
    QLabel* Label4;
    QComboBox* cboTypOpakovani;
    QDateEdit* dtpOpakovatDo;
    QLineEdit* edDokument1;
    QLineEdit* ledPopisDokumentu1;
    QToolButton* btVybrat1;
    QToolButton* btSmazat1;
    QToolButton* btZobrazit1;
    QToolButton* btUlozit1;
    QPushButton* btOk;
    QPushButton* btStorno;

    // The series of the row being edited; none for a new row or a single expenditure.
    const std::optional<int>& series() const { return m_series; }

public slots:
    void btOkClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void hideAbsentControls();
    void translate();
    // What every showing sets: texts, the programme names, the enabled controls.
    void prepareShowing();
    void fillCategories(const QList<Finance::Category>& categories);
    void selectCategory(int id);
    void updateEnabled();
    void limitDescription();
    DocumentSlotControls slotControls() const;
    // The entry as typed; false (after saying why, or with the focus on the amount) when the
    // fields cannot make one.
    bool readEntry(Finance::LedgerEntry& entry, Finance::Recurrence& recurrence);
    bool save(const Finance::LedgerEntry& entry, const Finance::Recurrence& recurrence);

    std::unique_ptr<Ui::TfmVydajeEdit> m_ui;
    const Finance::LedgerKind& m_kind;
    int m_vehicleId = 0;
    int m_editedId = 0;          // the row being edited; 0 for a new one
    std::optional<int> m_series; // the edited row's series; none for a single expenditure
    DocumentChanges m_documentChanges;
};

// The question before a change or deletion of a member of a series: "only this record" or "all";
// none when the box is closed or left with Esc.
std::optional<Finance::SeriesScope> AskSeriesScope(const QString& questionKey);

// The New command of a ledger for the current vehicle (MainWindowApi): warns with the kind's
// "no category" text and returns false when no category exists, and shows the standard error and
// returns false when the categories or what source points at cannot be read; otherwise prepares
// the ledger's dialog (prefilled from source), shows it and returns true when it saved.
bool NewLedgerEntry(const Finance::LedgerKind& kind, const NewEntrySource& source);
// The Edit command for row id of a ledger: false when it cannot be read (the standard error
// shown) or when the dialog did not save; true after a save.
bool EditLedgerEntry(const Finance::LedgerKind& kind, int id);

bool NewExpenditure(const NewEntrySource& source);
bool NewIncome(const NewEntrySource& source);
