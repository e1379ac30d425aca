/*
 * Connects the generic code-list window to one code list in the main database. refuellingSource
 * builds the window's Source from four lambdas, each capturing the list by value and calling the
 * matching code-list function on Database::main() at the time of the call. NameListWindow hands
 * that Source to CodeListWindow with a single column.
 */
#include "refuelling/CodeListWindow.h"

namespace
{

// Copies the entry's id, name and note into the window's row, in that order.
CodeListWindow::Row rowOf(const CodeListEntry& entry)
{
    return {entry.id, entry.name, entry.note};
}

CodeListWindow::Source refuellingSource(CodeList list)
{
    CodeListWindow::Source source;
    source.readList = [list] {
        QList<CodeListWindow::Row> rows;
        for (const CodeListEntry& entry : ReadCodeList(Database::main(), list))
            rows.append(rowOf(entry));
        return rows;
    };
    // An id the database no longer has gives nullopt instead of a row.
    source.readRow = [list](int id) -> std::optional<CodeListWindow::Row> {
        const std::optional<CodeListEntry> entry = ReadCodeListEntry(Database::main(), list, id);
        if (!entry)
            return std::nullopt;
        return rowOf(*entry);
    };
    source.save = [list](int id, const QString& name, const QString& note) {
        // A refusal carries the outcome's text to the window. An Ignored outcome is passed on
        // without text. Any other outcome gives a default Saving.
        const CodeListOutcome outcome = SaveCodeListEntry(Database::main(), list, id, name, note);
        if (outcome.refused())
            return CodeListWindow::Saving{CodeListWindow::Saving::Refused, outcome.text()};
        if (outcome.kind == CodeListOutcome::Ignored)
            return CodeListWindow::Saving{CodeListWindow::Saving::Ignored, {}};
        return CodeListWindow::Saving{};
    };
    // nullopt means the delete was not refused; otherwise the returned text is the refusal to
    // show.
    source.remove = [list](int id) -> std::optional<QString> {
        const CodeListOutcome outcome = DeleteCodeListEntry(Database::main(), list, id);
        if (outcome.refused())
            return outcome.text();
        return std::nullopt;
    };
    return source;
}

} // namespace

// The Shape holds a single column, titled through the LangKey pair, with the given width.
NameListWindow::NameListWindow(CodeList list, Texts texts, QWidget* parent)
    : CodeListWindow(refuellingSource(list), Shape{{{LangKey{"Other", "colName"}, 220}}}, texts, parent)
{
}
