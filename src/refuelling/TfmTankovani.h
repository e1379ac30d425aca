#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QDate>
#include <QDialog>

#include "core/PickedId.h"
#include "gui/DocumentSlotControls.h"
#include "refuelling/RefuellingChecks.h"
#include "refuelling/RefuellingEntry.h"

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
// checks in their order and then the command's write, and only after that remembers the entry's
// values; any failure keeps the window open with what the user typed. Enter anywhere saves, Esc
// cancels, F1 opens the help.
class TfmTankovani : public QDialog
{
    Q_OBJECT

public:
    enum class Mode { New, Edit, Multiple };

    explicit TfmTankovani(QWidget* parent = nullptr);
    ~TfmTankovani() override;

    Ui::TfmTankovani* ui() const { return m_ui.get(); }
    Mode mode() const;

    // The driver the commands set and read: no one, a driver, or (multiple editing) no change.
    PickedId driverId() const { return m_driverId; }
    void setDriverId(PickedId id) { m_driverId = id; }

    // The refuelling being edited (0 when new or several at once).
    void setEditedId(int id) { m_editedId = id; }

    // The fuel, payment and station ids the checks of Save looked up from the chosen names
    // (0 where a name is no entry of its list).
    const Refuelling::EntryIds& entryIds() const { return m_entryIds; }

    // Runs when the checks of Save pass: writes what the window holds (the command's part). False
    // when the write was stopped, and throws on failure; either keeps the window open.
    std::function<bool()> onSave;

    // The full figure behind a volume or price per unit that the price triangle computed or that
    // a stored refuelling shows (see Refuelling::StoredValue), while its field shows what was
    // written there; none for a typed value.
    std::optional<double> exactVolume() const;
    std::optional<double> exactPricePerVolume() const;
    // Shows a stored refuelling's volume and price per unit in the display unit, rounded, and keeps
    // the stored figures behind them: saved unchanged, they are stored as they were.
    void showStoredFigures(double litres, double pricePerLitre);

    // The controls of the three document slots, and which of them changed since the window showed.
    DocumentSlotControlSet slotControls() const;
    const DocumentChanges& documentChanges() const { return m_documentChanges; }

    void PrepocitatBody();

    // The third value of the price triangle has been computed since the last change.
    bool prepocitano = false;
    quint16 d = 0, m = 0, r = 0;
    QDate datum;

public slots:
    void btUlozitClick();
    void BitBtn1Click();
    void BitBtn2Click();

public:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void translate();
    void FormClose();
    void compute(Refuelling::Computation computation);
    void choose(Refuelling::Computation computation); // a choice item: compute, then the points
    void leavePriceField(QLineEdit* edit);
    void ledKurzExit();
    void popUpBelow(QMenu* menu, QWidget* widget);
    void PopupMenu6Popup();
    void btNapovedaClick();
    QWidget* captionOf(QWidget* field) const;
    // The checks in their order; false when one keeps the window open.
    bool runChecks();
    void saveAndClose();

    std::unique_ptr<Ui::TfmTankovani> m_ui;
    // A field's text as a computation or a stored refuelling wrote it, and the full figure behind it.
    struct ComputedFigure {
        QString text;
        std::optional<double> exact;
    };
    ComputedFigure m_computedVolume;
    ComputedFigure m_computedPricePerVolume;
    PickedId m_driverId;
    int m_editedId = 0;
    Refuelling::EntryIds m_entryIds;
    DocumentChanges m_documentChanges;
    QMenu* PopupMenu1;
    QMenu* PopupMenu2;
    QMenu* PopupMenu3;
    QMenu* PopupMenu4;
    QMenu* PopupMenu5;
    QMenu* PopupMenu6;
};

// The program's one refuelling window, made at its first use and kept for the run.
TfmTankovani& RefuellingWindow();
