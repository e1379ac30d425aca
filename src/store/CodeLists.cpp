/*
 * Maps each code list to a description (its table, name and note columns, messages, protected
 * entry and the tables that use it) and runs one set of read, save, delete and look-up functions
 * on whatever description it is given. DescriptionOf builds every description once and hands out
 * references that stay valid for the rest of the run. Reading, saving and deleting each open a
 * Transaction scope, which joins one already running, while the name look-ups call Exec or Scalar
 * directly. A refused save or deletion is returned as a CodeListOutcome with a message key and its
 * arguments rather than thrown; only engine failures throw.
 */
#include "store/CodeLists.h"

#include <algorithm>

#include <QCollator>
#include <QSqlQuery>

#include "core/DateFormat.h"
#include "store/RowValues.h"

namespace
{

// A description holding only the table and its name column; everything else keeps its default
// (names up to 50, no note, no protected entry, no uses).
CodeListDescription namesOnly(const char* table, const char* nameColumn)
{
    CodeListDescription d;
    d.table = QLatin1String(table);
    d.nameColumn = QLatin1String(nameColumn);
    return d;
}

// Each case returns its own description, except CompanyCategories, which breaks out to the code
// after the switch; any other value outside the cases gets that description too.
CodeListDescription describe(CodeList list)
{
    switch (list) {
    case CodeList::PaymentTypes:
        return namesOnly("typy_plateb", "typ_platby");
    case CodeList::VehicleTypes:
        return namesOnly("typy_vozidel", "typ_vozidla");
    case CodeList::Owners:
        return namesOnly("majitele", "majitel");
    case CodeList::Fuels:
        return namesOnly("paliva", "palivo");
    case CodeList::FuelNames: {
        // Fuel name 2 is the one the default rows and the import rely on.
        CodeListDescription d = namesOnly("nazvy_paliv", "nazev");
        d.duplicate = {"Dialogs", "dlgFlsFuelExists"};
        d.protectedId = 2;
        d.protectedRefusal = {"Dialogs", "dlgFlsCantDelDefFuel"};
        // The fourth field (namesDate) is true, so the refusal also carries the date of a
        // refuelling that uses the fuel name.
        d.uses = {
            {QStringLiteral("tankovani"), QStringLiteral("phm"), {"Dialogs", "dlgFlsCantDelUsedFuel"}, true}};
        d.sortedByName = true;
        return d;
    }
    case CodeList::PetrolStations: {
        CodeListDescription d = namesOnly("pumpy", "nazev");
        d.noteColumn = QStringLiteral("poznamky");
        d.duplicate = {"Dialogs", "dlgPSPSExists"};
        d.protectedId = 1;
        d.protectedRefusal = {"Dialogs", "dlgPSCantDelDefPS"};
        d.uses = {{QStringLiteral("tankovani"), QStringLiteral("pumpa"), {"Dialogs", "dlgPSCantDelUsedPS"}}};
        d.sortedByName = true;
        return d;
    }
    case CodeList::LicenceGroups: {
        CodeListDescription d = namesOnly("ridicaky", "skupina");
        d.noteColumn = QStringLiteral("popis");
        // refusesLongNames stays false, so SaveCodeListEntry does not test this length for licence
        // groups.
        d.nameLength = 3;
        d.duplicate = {"Dialogs", "RecordExistsChooseAnother"};
        d.uses = {{QStringLiteral("ridici_ridicaky"),
                   QStringLiteral("ridicak_id"),
                   {"Dialogs", "dlgDLGroupsCantDelUsedGroup"}}};
        return d;
    }
    case CodeList::Positions: {
        CodeListDescription d = namesOnly("pozice", "nazev");
        d.noteColumn = QStringLiteral("poznamka");
        d.duplicate = {"Dialogs", "RecordExistsChooseAnother"};
        d.uses = {{QStringLiteral("kontakty"),
                   QStringLiteral("pozice"),
                   {"Dialogs", "dlgCtgPosCantDelUsedPositionContacts"}},
                  {QStringLiteral("ridici"),
                   QStringLiteral("pozice"),
                   {"Dialogs", "dlgCtgPosCantDelUsedPositionDrivers"}}};
        return d;
    }
    case CodeList::CompanyCategories:
        break;
    }
    CodeListDescription d = namesOnly("kategorie_firem", "nazev");
    d.noteColumn = QStringLiteral("poznamka");
    d.duplicate = {"Dialogs", "RecordExistsChooseAnother"};
    d.uses = {
        {QStringLiteral("firmy"), QStringLiteral("ktgid"), {"Dialogs", "dlgCtgPosCantDelUsedCategory"}}};
    return d;
}

QString selectOf(const CodeListDescription& d)
{
    // For example, PetrolStations gives "SELECT id, nazev, poznamky FROM pumpy" and PaymentTypes
    // gives "SELECT id, typ_platby FROM typy_plateb".
    return QStringLiteral("SELECT id, %1%2 FROM %3")
        .arg(d.nameColumn, d.noteColumn.isEmpty() ? QString() : QStringLiteral(", ") + d.noteColumn, d.table);
}

CodeListEntry entryOf(const CodeListDescription& d, const QSqlQuery& query)
{
    // Relies on the column order of selectOf: 0 is the id, 1 the name, and 2 the note, which
    // exists only when the list has a note column.
    return {query.value(0).toInt(), ColumnText(query.value(1)),
            d.noteColumn.isEmpty() ? QString() : ColumnText(query.value(2))};
}

// Whether an entry other than ownId (0: none) has this name in any letter case.
bool nameTaken(Database& db, const CodeListDescription& d, const QString& name, int ownId)
{
    // FIRST 1 because only whether a row exists matters: Scalar gives an invalid QVariant when no
    // row comes back.
    QString sql =
        QStringLiteral("SELECT FIRST 1 id FROM %1 WHERE UPPER(%2) = UPPER(?)").arg(d.table, d.nameColumn);
    QVariantList values{name};
    if (ownId > 0) {
        sql += QStringLiteral(" AND id <> ?");
        values << ownId;
    }
    return Scalar(db, sql, values).isValid();
}

CodeListOutcome refusal(CodeListOutcome::Kind kind, const LangKey& message, const QVariantList& args = {})
{
    return {kind, message, args};
}

} // namespace

const CodeListDescription& DescriptionOf(CodeList list)
{
    // Built on the first call; position i holds describe(CodeList(i)), so indexing by the enum
    // value finds that list's description.
    static const QList<CodeListDescription> all = [] {
        QList<CodeListDescription> out;
        for (int i = 0; i <= int(CodeList::CompanyCategories); ++i)
            out.append(describe(CodeList(i)));
        return out;
    }();
    return all.at(int(list));
}

QString CodeListOutcome::text() const
{
    // Done and Ignored outcomes carry no message key, so they give empty text.
    if (!message.key)
        return {};
    return FillPlaceholders(Preloz(message), args);
}

QList<CodeListEntry> ReadCodeList(Database& db, const CodeListDescription& list)
{
    QList<CodeListEntry> entries;
    {
        // The inner scope commits before the sort, so sorting holds no transaction open.
        Transaction tx(db);
        QSqlQuery query = Exec(db, selectOf(list));
        while (query.next())
            entries.append(entryOf(list, query));
        tx.commit();
    }
    if (list.sortedByName) {
        // The collator uses the default locale, and the stable sort keeps database order among
        // names the collator ranks as equal.
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseSensitive);
        std::stable_sort(entries.begin(), entries.end(),
                         [&collator](const CodeListEntry& a, const CodeListEntry& b) {
                             return collator.compare(a.name, b.name) < 0;
                         });
    }
    return entries;
}

QList<CodeListEntry> ReadCodeList(Database& db, CodeList list)
{
    return ReadCodeList(db, DescriptionOf(list));
}

std::optional<CodeListEntry> ReadCodeListEntry(Database& db, const CodeListDescription& list, int id)
{
    Transaction tx(db);
    QSqlQuery query = Exec(db, selectOf(list) + QStringLiteral(" WHERE id = ?"), {id});
    std::optional<CodeListEntry> entry;
    if (query.next())
        entry = entryOf(list, query);
    tx.commit();
    return entry;
}

std::optional<CodeListEntry> ReadCodeListEntry(Database& db, CodeList list, int id)
{
    return ReadCodeListEntry(db, DescriptionOf(list), id);
}

CodeListOutcome SaveCodeListEntry(Database& db, const CodeListDescription& list, int id, const QString& name,
                                  const QString& note)
{
    // The blank test trims the name, but the name is saved exactly as typed.
    if (name.trimmed().isEmpty())
        return {CodeListOutcome::Ignored, {}, {}};
    // For example, with nameLength 3, "ABCD" (size 4) is refused as TooLong, with 3 as its
    // argument.
    if (list.refusesLongNames && name.size() > list.nameLength)
        return refusal(CodeListOutcome::TooLong, list.tooLong, {list.nameLength});
    Transaction tx(db);
    // Returning here leaves tx uncommitted: its destructor rolls back an owned transaction, while
    // a joined one goes on unchanged.
    if (nameTaken(db, list, name, id))
        return refusal(CodeListOutcome::Duplicate, list.duplicate);
    RowValues row;
    row.addText(list.nameColumn, name);
    if (!list.noteColumn.isEmpty())
        row.addText(list.noteColumn, note);
    // A positive id updates that row; 0 inserts a new row whose id comes from the list's
    // generator.
    if (id > 0)
        row.update(db, list.table, {id});
    else
        row.insert(db, list.table, list.generator);
    tx.commit();
    return {};
}

CodeListOutcome SaveCodeListEntry(Database& db, CodeList list, int id, const QString& name,
                                  const QString& note)
{
    return SaveCodeListEntry(db, DescriptionOf(list), id, name, note);
}

CodeListOutcome DeleteCodeListEntry(Database& db, const CodeListDescription& list, int id)
{
    Transaction tx(db);
    // The name is read first so that the protection and in-use refusals can show it.
    const QString name = ColumnText(
        Scalar(db, QStringLiteral("SELECT %1 FROM %2 WHERE id = ?").arg(list.nameColumn, list.table), {id}));
    // The test on protectedId > 0 is needed because 0 means the list has no protected entry.
    if (list.protectedId > 0 && id == list.protectedId)
        return refusal(CodeListOutcome::Protected, list.protectedRefusal, {name});
    // The first using table that has a row decides the message; for Positions, contacts are
    // checked before drivers.
    for (const CodeListUse& use : list.uses) {
        QSqlQuery used =
            Exec(db,
                 QStringLiteral("SELECT FIRST 1 id%1 FROM %2 WHERE %3 = ?")
                     .arg(use.namesDate ? QStringLiteral(", datum") : QString(), use.table, use.column),
                 {id});
        if (!used.next())
            continue;
        QVariantList args{name};
        if (use.namesDate)
            args << DateFormat::FormatShortDate(used.value(1).toDate());
        return refusal(CodeListOutcome::InUse, use.refusal, args);
    }
    // Reached only when no use was found; every earlier return leaves the scope uncommitted.
    Exec(db, QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(list.table), {id});
    tx.commit();
    return CodeListOutcome{};
}

CodeListOutcome DeleteCodeListEntry(Database& db, CodeList list, int id)
{
    return DeleteCodeListEntry(db, DescriptionOf(list), id);
}

QStringList ReadCodeListNames(Database& db, CodeList list)
{
    const CodeListDescription& d = DescriptionOf(list);
    QStringList names;
    // No Transaction here, so the statement runs in the caller's transaction when one is running.
    QSqlQuery query = Exec(db, QStringLiteral("SELECT %1 FROM %2").arg(d.nameColumn, d.table));
    while (query.next())
        names.append(query.value(0).toString());
    return names;
}

QString ReadCodeListName(Database& db, CodeList list, int id)
{
    const CodeListDescription& d = DescriptionOf(list);
    // When no row matches, Scalar gives an invalid QVariant, which turns into an empty string.
    return Scalar(db, QStringLiteral("SELECT %1 FROM %2 WHERE id = ?").arg(d.nameColumn, d.table), {id})
        .toString();
}

int FindCodeListId(Database& db, CodeList list, const QString& name)
{
    const CodeListDescription& d = DescriptionOf(list);
    // The match is exact, unlike the case-folded test in nameTaken; with no match, the invalid
    // result converts to 0.
    return Scalar(db, QStringLiteral("SELECT id FROM %1 WHERE %2 = ?").arg(d.table, d.nameColumn), {name})
        .toInt();
}

int RequireCodeListId(Database& db, CodeList list, const QString& name)
{
    const int id = FindCodeListId(db, list, name);
    // The missing name is filled into the message, and the error is tagged with the class name
    // EDatabaseError.
    if (id == 0)
        throw DatabaseError(FillPlaceholders(Preloz("Dialogs", "NoSuchCodeListEntry"), {name}),
                            QStringLiteral("EDatabaseError"));
    return id;
}
