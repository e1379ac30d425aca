#include "office/OfficeListWindow.h"

namespace
{

using List = CodeList;

// The memo limits typing only: stored notes may be longer and are kept whole.
constexpr int kNoteLength = 50;

CodeListWindow::Row officeRow(const CodeListEntry& entry)
{
    return {entry.id, entry.name, entry.note};
}

CodeListWindow::Source officeSource(const std::function<std::optional<List>()>& which)
{
    CodeListWindow::Source source;
    source.readList = [which] {
        QList<CodeListWindow::Row> rows;
        if (const std::optional<List> list = which()) {
            for (const CodeListEntry& entry : ReadCodeList(Database::main(), *list))
                rows.append(officeRow(entry));
        }
        return rows;
    };
    source.readRow = [which](int id) -> std::optional<CodeListWindow::Row> {
        const std::optional<List> list = which();
        if (!list)
            return std::nullopt;
        const std::optional<CodeListEntry> entry = ReadCodeListEntry(Database::main(), *list, id);
        if (!entry)
            return std::nullopt;
        return officeRow(*entry);
    };
    source.save = [which](int id, const QString& name, const QString& note) {
        using Saving = CodeListWindow::Saving;
        const std::optional<List> list = which();
        if (!list)
            return Saving{Saving::Ignored, {}};
        const CodeListOutcome outcome = SaveCodeListEntry(Database::main(), *list, id, name, note);
        if (outcome.refused())
            return Saving{Saving::Refused, outcome.text()};
        if (outcome.kind == CodeListOutcome::Ignored)
            return Saving{Saving::Ignored, {}};
        return Saving{};
    };
    source.remove = [which](int id) -> std::optional<QString> {
        const std::optional<List> list = which();
        if (!list)
            return std::nullopt;
        const CodeListOutcome outcome = DeleteCodeListEntry(Database::main(), *list, id);
        if (outcome.refused())
            return outcome.text();
        return std::nullopt;
    };
    return source;
}

CodeListWindow::Shape officeShape(List list)
{
    CodeListWindow::Shape shape;
    if (list == List::LicenceGroups)
        shape.columns = {{LangKey{"Other", "ColDLGroups"}, 80}, {LangKey{"Other", "ColDescription"}, 170}};
    else
        shape.columns = {{LangKey{"Other", "ColName"}, 220}};
    shape.nameLength = DescriptionOf(list).nameLength;
    shape.noteLength = kNoteLength;
    shape.delInMemoDeletes = true;
    shape.focusListAfterLoad = true;
    return shape;
}

} // namespace

OfficeListWindow::OfficeListWindow(WhichList list, CodeList columnsOf, Texts texts, QWidget* parent)
    : CodeListWindow(officeSource(list), officeShape(columnsOf), texts, parent)
{
    setFixedSize(376, 297);
}
