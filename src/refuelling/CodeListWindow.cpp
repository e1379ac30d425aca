#include "refuelling/CodeListWindow.h"

namespace
{

CodeListWindow::Row rowOf(const CodeLists::Entry& entry)
{
    return {entry.id, entry.name, entry.note};
}

CodeListWindow::Source refuellingSource(CodeLists::Table table)
{
    CodeListWindow::Source source;
    source.readList = [table] {
        QList<CodeListWindow::Row> rows;
        for (const CodeLists::Entry& entry : CodeLists::ReadList(Database::main(), table))
            rows.append(rowOf(entry));
        return rows;
    };
    source.readRow = [table](int id) -> std::optional<CodeListWindow::Row> {
        const std::optional<CodeLists::Entry> entry = CodeLists::ReadEntry(Database::main(), table, id);
        if (!entry)
            return std::nullopt;
        return rowOf(*entry);
    };
    source.save = [table](int id, const QString& name, const QString& note) {
        const std::optional<CodeLists::Refusal> refusal =
            CodeLists::Save(Database::main(), table, id, name, note);
        if (refusal)
            return CodeListWindow::Saving{CodeListWindow::Saving::Refused, refusal->text()};
        return CodeListWindow::Saving{};
    };
    source.remove = [table](int id) -> std::optional<QString> {
        const std::optional<CodeLists::Refusal> refusal = CodeLists::Delete(Database::main(), table, id);
        if (refusal)
            return refusal->text();
        return std::nullopt;
    };
    return source;
}

} // namespace

NameListWindow::NameListWindow(CodeLists::Table table, Texts texts, QWidget* parent)
    : CodeListWindow(refuellingSource(table), Shape{{{LangKey{"Other", "colName"}, 220}}}, texts, parent)
{
}
