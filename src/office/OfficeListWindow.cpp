#include "office/OfficeListWindow.h"

namespace
{

using OfficeCodeLists::List;

CodeListWindow::Row officeRow(const OfficeCodeLists::Entry& entry)
{
    return {entry.id, entry.name, entry.note};
}

CodeListWindow::Source officeSource(const std::function<std::optional<List>()>& which)
{
    CodeListWindow::Source source;
    source.readList = [which] {
        QList<CodeListWindow::Row> rows;
        if (const std::optional<List> list = which()) {
            for (const OfficeCodeLists::Entry& entry : OfficeCodeLists::ReadList(Database::main(), *list))
                rows.append(officeRow(entry));
        }
        return rows;
    };
    source.readRow = [which](int id) -> std::optional<CodeListWindow::Row> {
        const std::optional<List> list = which();
        if (!list)
            return std::nullopt;
        const std::optional<OfficeCodeLists::Entry> entry =
            OfficeCodeLists::ReadEntry(Database::main(), *list, id);
        if (!entry)
            return std::nullopt;
        return officeRow(*entry);
    };
    source.save = [which](int id, const QString& name, const QString& note) {
        using Saving = CodeListWindow::Saving;
        const std::optional<List> list = which();
        if (!list)
            return Saving{Saving::Ignored, {}};
        switch (OfficeCodeLists::Save(Database::main(), *list, id, name, note)) {
        case OfficeCodeLists::SaveOutcome::Saved:
            break;
        case OfficeCodeLists::SaveOutcome::Ignored:
            return Saving{Saving::Ignored, {}};
        case OfficeCodeLists::SaveOutcome::Duplicate:
            return Saving{Saving::Refused, Preloz("Dialogs", "RecordExistsChooseAnother")};
        }
        return Saving{};
    };
    source.remove = [which](int id) -> std::optional<QString> {
        const std::optional<List> list = which();
        if (!list)
            return std::nullopt;
        if (const std::optional<OfficeCodeLists::UsedRow> used =
                OfficeCodeLists::Delete(Database::main(), *list, id))
            return used->text();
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
    shape.nameLength = OfficeCodeLists::NameLength(list);
    shape.noteLength = OfficeCodeLists::kNoteLength;
    shape.delInMemoDeletes = true;
    shape.focusListAfterLoad = true;
    return shape;
}

} // namespace

OfficeListWindow::OfficeListWindow(WhichList list, OfficeCodeLists::List columnsOf, Texts texts,
                                   QWidget* parent)
    : CodeListWindow(officeSource(list), officeShape(columnsOf), texts, parent)
{
    setFixedSize(376, 297);
}
