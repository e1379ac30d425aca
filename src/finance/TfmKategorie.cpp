/*
 * Implements one categories window shared by both ledgers. The lambda passed to CodeListWindow
 * decides at each call which list to edit, from the word in the hidden Label1, and yields null
 * when that word matches neither kind. ShowCategories writes the word before showing the window
 * modally. showEvent sets the matching caption and then centres the window. Everything else,
 * including loading, editing and saving, comes from CodeListWindow through the shape, the texts
 * and the controls set here.
 */
#include "finance/TfmKategorie.h"

#include <QLabel>
#include <QShowEvent>

#include "finance/Categories.h"
#include "gui/MessageBoxes.h"
#include "gui/ProgramWindow.h"
#include "gui/WindowPlacement.h"
#include "ui_TfmKategorie.h"

namespace
{

using Finance::Ledger;

// Defines a single name column 220 wide, limits names to kCategoryNameLength, moves focus to the
// list after loading and reports save failures with CantSaveRecord.
CodeListWindow::Shape categoryShape()
{
    CodeListWindow::Shape shape;
    shape.columns = {{LangKey{"Other", "colName"}, 220}};
    shape.nameLength = Finance::kCategoryNameLength;
    shape.focusListAfterLoad = true;
    shape.saveErrorKey = "CantSaveRecord";
    return shape;
}

} // namespace

TfmKategorie::TfmKategorie(QWidget* parent)
    : CodeListWindow(
          [this]() -> const CodeListDescription* {
              const std::optional<Ledger> which = ledger();
              return which ? &Finance::CategoryList(Finance::Kind(*which)) : nullptr;
          },
          categoryShape(), {LangKey{"Dialogs", "dlgCATCaption"}, LangKey{"Dialogs", "dlgCATCategory"}, {}},
          parent),
      m_ui(std::make_unique<Ui::TfmKategorie>())
{
    m_ui->setupUi(this);
    setFixedSize(376, 223);
    // The two nullptr entries leave those control slots of the code list empty.
    setControls({m_ui->lvKategorie, m_ui->lblNazevKategorie, m_ui->ledNazevKategorie, nullptr, nullptr,
                 m_ui->btUpravit, m_ui->btUlozit, m_ui->btSmazat, m_ui->btZavrit});
}

TfmKategorie::~TfmKategorie() = default;

std::optional<Finance::Ledger> TfmKategorie::ledger() const
{
    // The label holds a mode word, never a table name: only the two kinds' words select a list.
    const QString word = m_ui->Label1->text();
    for (const Ledger ledger : {Ledger::Expenditures, Ledger::Incomes}) {
        if (word == Finance::Kind(ledger).modeWord)
            return ledger;
    }
    return std::nullopt;
}

void TfmKategorie::showEvent(QShowEvent* event)
{
    // The window serves two lists: its caption names the one it keeps.
    if (!event->spontaneous()) {
        const std::optional<Ledger> which = ledger();
        LangKey caption{"Dialogs", "dlgCATCaption"};
        // A word that matches neither kind keeps the generic caption.
        if (which)
            caption = *which == Ledger::Expenditures ? LangKey{"Dialogs", "dlgCATCaptionE"}
                                                     : LangKey{"Dialogs", "dlgCATCaptionI"};
        setTexts({caption, LangKey{"Dialogs", "dlgCATCategory"}, {}});
    }
    CodeListWindow::showEvent(event);
    if (!event->spontaneous())
        CenterOnScreen(this);
}

void ShowCategories(Finance::Ledger ledger)
{
    TfmKategorie& window = ProgramWindow<TfmKategorie>();
    window.findChild<QLabel*>(QStringLiteral("Label1"))->setText(Finance::Kind(ledger).modeWord);
    execModal(&window);
}
