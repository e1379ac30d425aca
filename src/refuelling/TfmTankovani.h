#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QStringList>

#include "core/PickedId.h"
#include "gui/DocumentSlotControls.h"
#include "gui/EditDialog.h"
#include "refuelling/RefuellingChecks.h"
#include "refuelling/RefuellingEntry.h"
#include "refuelling/Refuellings.h"

class Database;
class QComboBox;
class QLineEdit;
class QMenu;

namespace Ui
{
class TfmTankovani;
}

// The refuelling window: one refuelling typed or changed, or several changed together. Its mode
// is its caption ("RefuelingNewRecord", "RefuelingEditRecord", "RefuelingMultipleEditing"),
// set by the command that prepares and shows it. It keeps total price, volume and price per
// unit consistent, converts prices typed in a foreign currency, computes fidelity points,
// offers the last used date, odometer and notes and lets the user pick a driver. Save runs the
// checks in their order and hands what they checked to the command's write, and only after that
// remembers the entry's values; any failure keeps the window open with what the user typed.
// Enter anywhere saves, Esc cancels, F1 opens the help.
class TfmTankovani : public EditDialog
{
    Q_OBJECT

public:
    enum class Mode { New, Edit, Multiple };

    explicit TfmTankovani(QWidget* parent = nullptr);
    ~TfmTankovani() override;

    Mode mode() const;

    // The names the window's lists offer.
    struct Lists {
        QStringList payments;
        QStringList fuels;
        QStringList stations;
        QStringList programmes;
    };
    // Readies the window for a new refuelling: the lists with the standard payment, fuel and
    // station chosen where they have them, the check boxes as the settings have them, no driver.
    void prepareNew(const Lists& lists, const QString& payment, const QString& fuel, const QString& station);
    // Readies the window for the change of refuelling `id`, showing it as it is stored.
    void prepareEdit(int id, const Lists& lists, const Refuelling::Record& stored);
    // Readies the window for the change of several refuellings: every list starts at no change.
    void prepareMultiple(const Lists& lists);

    // The driver the window holds: no one, a driver, or (multiple editing) no change.
    PickedId driverId() const { return m_driverId; }

    // The fuel, payment and station ids the checks of Save looked up from the chosen names
    // (0 where a name is no entry of its list).
    const Refuelling::EntryIds& entryIds() const { return m_entryIds; }

    // The command's writes, run when the checks of Save pass, as long work in one transaction of
    // the database they are given: of the checked refuelling with its fidelity points (a new one
    // or an edited one), or in multiple editing of the columns to change. A failure (thrown) or a
    // stop stores nothing and keeps the window open. Without a write Save stores nothing.
    using EntryWrite = std::function<void(Database&, const Refuelling::Record&, const Refuelling::Points&)>;
    using ChangeWrite = std::function<void(Database&, const Refuelling::BulkChange&)>;
    void setWrites(EntryWrite entry, ChangeWrite change = {});

    // The third value of the price triangle has been computed since the last change of a price.
    bool pricesComputed() const { return m_pricesComputed; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The full figure behind a volume or price per unit that the price triangle computed or that
    // a stored refuelling shows (see Refuelling::StoredValue), while its field shows what was
    // written there; none for a typed value.
    std::optional<double> exactVolume() const;
    std::optional<double> exactPricePerVolume() const;

    // The controls of the three document slots.
    DocumentSlotControlSet slotControls() const;

    void FormShow();
    void translate();
    void FormClose();
    void fillLists(const Lists& lists, const QString& noChange = QString());
    void showStoredFigures(double litres, double pricePerLitre);
    void PrepocitatBody();
    void compute(Refuelling::Computation computation);
    void choose(Refuelling::Computation computation); // a choice item: compute, then the points
    void leavePriceField(QLineEdit* edit);
    void ledKurzExit();
    void popUpBelow(QMenu* menu, QWidget* widget);
    void PopupMenu6Popup();
    void BitBtn1Click();
    void BitBtn2Click();
    void btNapovedaClick();
    QWidget* captionOf(QWidget* field) const;
    void btUlozitClick();
    // The checks in their order: the entry checked, or none when one keeps the window open (its
    // failure shown). Multiple editing checks no field and gives an empty entry.
    std::optional<Refuelling::CheckedEntry> runChecks();
    // The refuelling the window holds, its figures as checked.
    Refuelling::Record record(const Refuelling::CheckedEntry& checked) const;
    // The columns a multiple edit changes: only what the user changed.
    Refuelling::BulkChange bulkChange() const;
    void saveAndClose(const Refuelling::CheckedEntry& checked);

    std::unique_ptr<Ui::TfmTankovani> m_ui;
    // A field's text as a computation or a stored refuelling wrote it, and the full figure behind it.
    struct ComputedFigure {
        QString text;
        std::optional<double> exact;
    };
    ComputedFigure m_computedVolume;
    ComputedFigure m_computedPricePerVolume;
    bool m_pricesComputed = false;
    PickedId m_driverId;
    int m_editedId = 0;
    Refuelling::EntryIds m_entryIds;
    DocumentChanges m_documentChanges; // which document slots changed since the window showed
    EntryWrite m_writeEntry;
    ChangeWrite m_writeChange;
    QMenu* PopupMenu1;
    QMenu* PopupMenu2;
    QMenu* PopupMenu3;
    QMenu* PopupMenu4;
    QMenu* PopupMenu5;
    QMenu* PopupMenu6;
};

// The program's one refuelling window, made at its first use and kept for the run.
TfmTankovani& RefuellingWindow();
