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
using WhichLedger = std::function<std::optional<Ledger>()>;

CodeListWindow::Source categorySource(const WhichLedger& which)
{
    CodeListWindow::Source source;
    source.readList = [which] {
        QList<CodeListWindow::Row> rows;
        if (const std::optional<Ledger> ledger = which()) {
            for (const Finance::Category& category :
                 Finance::ReadCategories(Database::main(), Finance::Kind(*ledger)))
                rows.append({category.id, category.name, {}});
        }
        return rows;
    };
    source.readRow = [which](int id) -> std::optional<CodeListWindow::Row> {
        const std::optional<Ledger> ledger = which();
        if (!ledger)
            return std::nullopt;
        const std::optional<QString> name =
            Finance::ReadCategoryName(Database::main(), Finance::Kind(*ledger), id);
        if (!name)
            return std::nullopt;
        return CodeListWindow::Row{id, *name, {}};
    };
    source.save = [which](int id, const QString& name, const QString&) {
        using Saving = CodeListWindow::Saving;
        const std::optional<Ledger> ledger = which();
        if (!ledger)
            return Saving{Saving::Ignored, {}};
        const CodeListOutcome outcome =
            SaveCodeListEntry(Database::main(), Finance::CategoryList(Finance::Kind(*ledger)), id, name);
        if (outcome.refused())
            return Saving{Saving::Refused, outcome.text()};
        if (outcome.kind == CodeListOutcome::Ignored)
            return Saving{Saving::Ignored, {}};
        return Saving{};
    };
    source.remove = [which](int id) -> std::optional<QString> {
        const std::optional<Ledger> ledger = which();
        if (!ledger)
            return std::nullopt;
        const CodeListOutcome outcome =
            DeleteCodeListEntry(Database::main(), Finance::CategoryList(Finance::Kind(*ledger)), id);
        if (outcome.refused())
            return outcome.text();
        return std::nullopt;
    };
    return source;
}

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
    : CodeListWindow(categorySource([this] { return ledger(); }), categoryShape(),
                     {LangKey{"Dialogs", "dlgCATCaption"}, LangKey{"Dialogs", "dlgCATCategory"}, {}}, parent),
      m_ui(std::make_unique<Ui::TfmKategorie>())
{
    m_ui->setupUi(this);
    setFixedSize(376, 223);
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
