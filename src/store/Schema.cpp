/*
 * Builds the schema of a new database once, as a list of Table values whose columns are made by
 * small builder helpers, and renders them as Firebird DDL text. The list is built on the first
 * call of Tables() and then shared read-only; FindTable and Generators walk it. Column turns its
 * type, size and flags into SQL pieces, and Table joins them into CREATE TABLE. The order of the
 * appends in buildTables is the creation order. Every table a column references is appended before
 * the table that references it, so creating the tables in list order never names a table that does
 * not exist yet.
 */
#include "store/Schema.h"

namespace Schema
{

namespace
{

// Short builders so the table list below reads like the data model it is.
Column col(const QString& name, Type type, int length = 0, int scale = 0)
{
    // All other fields keep Column's defaults: nullable, no key, no reference, NoAction.
    Column c;
    c.name = name;
    c.type = type;
    c.length = length;
    c.scale = scale;
    return c;
}

Column col(const char* name, Type type, int length = 0, int scale = 0)
{
    // Every name in the list below is plain ASCII, so the Latin-1 conversion keeps it unchanged.
    return col(QString::fromLatin1(name), type, length, scale);
}

Column key()
{
    // The first column of every table. constraintSql writes only "primary key" for it.
    Column c = col("id", Type::Integer);
    c.primaryKey = true;
    return c;
}

Column integer(const char* name)
{
    return col(name, Type::Integer);
}

Column smallint(const char* name)
{
    return col(name, Type::Smallint);
}

Column varchar(const char* name, int length)
{
    return col(name, Type::Varchar, length);
}

Column decimal(const char* name, int precision, int scale)
{
    return col(name, Type::Decimal, precision, scale);
}

Column date(const char* name)
{
    return col(name, Type::Date);
}

Column timestamp(const char* name)
{
    return col(name, Type::Timestamp);
}

Column notNull(Column c)
{
    // Used here only on plain columns, because constraintSql returns before NOT NULL for a key or
    // a reference.
    c.notNull = true;
    return c;
}

Column ref(const char* name, const char* table, OnDelete rule)
{
    // A reference is always an integer column pointing at the id of the named table.
    Column c = integer(name);
    c.references = QString::fromLatin1(table);
    c.onDelete = rule;
    return c;
}

Column vehicle()
{
    // Each table with a vehicle column calls it "aid" and cascades, so deleting an auta row
    // deletes its rows in those tables in a new database.
    return ref("aid", "auta", OnDelete::Cascade);
}

// Document slot n: the file's bytes, its name and the user's description.
QList<Column> documentSlot(int n)
{
    // Example: documentSlot(2) gives dokument2 (blob), dokument2_nazev varchar(255) and
    // dokument2_popis varchar(50).
    const QString prefix = QStringLiteral("dokument%1").arg(n);
    return {col(prefix, Type::Blob), col(prefix + QStringLiteral("_nazev"), Type::Varchar, 255),
            col(prefix + QStringLiteral("_popis"), Type::Varchar, 50)};
}

Table table(const char* name, QList<Column> columns, const char* label = nullptr)
{
    Table t;
    t.name = QString::fromLatin1(name);
    // The name unless a label is given; the labels given differ only by a blank in place of the
    // underscore.
    t.label = label ? QString::fromLatin1(label) : t.name;
    t.columns = std::move(columns);
    // Every table starts with its id generator; vydaje adds a second one after it is built.
    t.generators = {IdGenerator(t.name)};
    return t;
}

QList<Table> buildTables()
{
    constexpr auto Cascade = OnDelete::Cascade;
    constexpr auto SetNull = OnDelete::SetNull;
    constexpr auto NoRule = OnDelete::NoAction;

    QList<Table> t;
    // Appended first, so it is the first table created.
    t << table("verinfo", {key(), notNull(smallint("verze_db_1")), notNull(smallint("verze_db_2"))});
    t << table("typy_vozidel", {key(), varchar("typ_vozidla", 50)}, "typy vozidel");
    t << table("majitele", {key(), varchar("majitel", 20)});
    t << table("paliva", {key(), varchar("palivo", 50)});
    // The explicit QList is needed because a bare brace list cannot be the left operand of + with
    // the document slots.
    t << table("auta", QList<Column>{key(), notNull(varchar("nazev", 50)), varchar("spz", 10),
                                     smallint("vyrobeno"), date("koupeno"), integer("cena"),
                                     smallint("nadrz"), decimal("rezerva", 4, 2), integer("tachometr"),
                                     ref("typ_vozidla", "typy_vozidel", SetNull), integer("motorizace"),
                                     ref("palivo", "paliva", SetNull), ref("majitel", "majitele", SetNull),
                                     varchar("spotreba", 20), col("vin", Type::Char, 17)} +
                           documentSlot(1) + documentSlot(2) + documentSlot(3));
    t << table("pozice", {key(), notNull(varchar("nazev", 50)), varchar("poznamka", 50)});
    t << table("kategorie_firem", {key(), notNull(varchar("nazev", 50)), varchar("poznamka", 50)});
    t << table("firmy", {key(), notNull(varchar("nazev", 50)), ref("ktgid", "kategorie_firem", SetNull),
                         varchar("telefon", 20), varchar("fax", 20), varchar("email", 50), varchar("web", 50),
                         varchar("adresa_ulice", 30), varchar("adresa_mesto", 30), varchar("adresa_psc", 10),
                         varchar("adresa_stat", 30), varchar("poznamka", 100), timestamp("pridana_dne")});
    t << table("ridici", {key(), notNull(varchar("jmeno", 20)), notNull(varchar("prijmeni", 20)),
                          ref("pozice", "pozice", SetNull), date("narozen"), varchar("poznamka", 100)});
    t << table("typy_plateb", {key(), varchar("typ_platby", 20)}, "typy plateb");
    t << table("nazvy_paliv", {key(), varchar("nazev", 50)}, "nazvy paliv");
    t << table("pumpy", {key(), varchar("nazev", 50), varchar("poznamky", 100)});
    // The column order is the order of the list: the three document slots come before poznamky.
    t << table("tankovani",
               QList<Column>{key(), vehicle(), ref("rid", "ridici", NoRule), notNull(date("datum")),
                             notNull(integer("tachometr")), notNull(decimal("celkova_cena", 7, 2)),
                             notNull(decimal("litru", 5, 2)), notNull(decimal("cena_za_l", 5, 3)),
                             col("plna", Type::Char), ref("zpusob_platby", "typy_plateb", NoRule),
                             ref("phm", "nazvy_paliv", NoRule), ref("pumpa", "pumpy", NoRule),
                             smallint("misto_jizdy")} +
                   documentSlot(1) + documentSlot(2) + documentSlot(3) +
                   QList<Column>{varchar("poznamky", 100)});
    t << table("kontakty",
               {key(), notNull(varchar("jmeno", 50)), notNull(varchar("prijmeni", 50)),
                ref("firma", "firmy", SetNull), varchar("titul", 5), ref("pozice", "pozice", SetNull),
                varchar("telefon_mobilni", 20), varchar("telefon_domu", 20), varchar("telefon_prace", 20),
                varchar("fax", 20), varchar("email_domu", 50), varchar("email_prace", 50), varchar("web", 50),
                varchar("adresa_ulice", 30), varchar("adresa_mesto", 30), varchar("adresa_psc", 10),
                varchar("adresa_stat", 30), varchar("poznamka", 100), timestamp("pridan_dne")});
    t << table("udrzba", {key(), vehicle(), notNull(integer("tachometr")), date("datum"), smallint("hlidat"),
                          smallint("opakovat"), integer("opakovat_km"), smallint("opakovat_mesice"),
                          varchar("popis", 500)});
    t << table("prohlidky", {key(), vehicle(), integer("tachometr"), date("datum"),
                             smallint("opakovat_mesice"), varchar("popis", 200), smallint("statistiky")});
    t << table("typy_vydaju", {key(), varchar("popis", 50)}, "typy vydaju");
    t << table("vydaje", QList<Column>{key(), vehicle(), varchar("popis", 200), decimal("cena", 8, 2),
                                       date("datum"), ref("typ", "typy_vydaju", SetNull),
                                       integer("zivotnost"), smallint("zivotnost_jednotky"), integer("oid")} +
                             documentSlot(1));
    // t.last() is the vydaje table just appended, so its generators become gid_vydaje then
    // goid_vydaje. This makes 31 generators for 30 tables.
    t.last().generators << QStringLiteral("goid_vydaje");
    t << table("opravy", {key(), vehicle(), ref("vid", "vydaje", SetNull), ref("vid2", "vydaje", SetNull),
                          ref("vid3", "vydaje", SetNull), ref("vid4", "vydaje", SetNull),
                          ref("vid5", "vydaje", SetNull), date("datum"), varchar("popis", 200)});
    t << table("lekarnicky", {key(), vehicle(), date("datum"), varchar("popis", 200)});
    t << table("typy_prijmu", {key(), varchar("popis", 50)}, "typy prijmu");
    t << table("prijmy", {key(), vehicle(), varchar("popis", 200), decimal("cena", 8, 2), date("datum"),
                          ref("typ", "typy_prijmu", SetNull)});
    t << table("poznamky", {key(), vehicle(), date("datum"), varchar("poznamka", 500)});
    // jizdy and doklady_jizdy share all their columns except the two in `when`, which sit after
    // rid and before tachometr_start.
    const auto trip = [&](const char* name, QList<Column> when) {
        return table(
            name,
            QList<Column>{key(), vehicle(), ref("kid", "kontakty", SetNull), ref("rid", "ridici", SetNull)} +
                when +
                QList<Column>{integer("tachometr_start"), integer("tachometr_cil"), varchar("odkud", 50),
                              varchar("kam", 50), varchar("pres", 50), varchar("ucel_jizdy", 200),
                              smallint("typ_jizdy"), varchar("poznamka", 200)});
    };
    t << trip("jizdy", {timestamp("datum_odjezdu"), timestamp("datum_prijezdu")});
    t << trip("doklady_jizdy", {timestamp("datum_vydeje"), integer("cislo_dokladu")});
    t << table("body", {key(), date("datum"), notNull(integer("body")), varchar("nazev", 20)});
    t << table("pneu", {key(), vehicle(), date("datum"), notNull(integer("tachometr")),
                        notNull(smallint("typ_pneu")), varchar("poznamka", 50)});
    t << table("ridicaky", {key(), notNull(varchar("skupina", 3)), varchar("popis", 200)});
    // A link table: deleting either referenced row deletes the link.
    t << table("ridici_ridicaky",
               {key(), ref("ridic_id", "ridici", Cascade), ref("ridicak_id", "ridicaky", Cascade)});
    t << table("vymena_tacho", {key(), vehicle(), date("datum"), notNull(integer("tacho_stare")),
                                notNull(integer("tacho_nove"))});
    return t;
}

} // namespace

// Example: decimal("litru", 5, 2) gives "decimal(5,2)"; varchar("nazev", 50) gives "varchar(50)".
QString Column::typeSql() const
{
    switch (type) {
    case Type::Integer:
        return QStringLiteral("integer");
    case Type::Smallint:
        return QStringLiteral("smallint");
    case Type::Varchar:
        return QStringLiteral("varchar(%1)").arg(length);
    case Type::Char:
        // A length of 0 writes plain "char", as for plna; vin has length 17 and gives "char(17)".
        return length > 0 ? QStringLiteral("char(%1)").arg(length) : QStringLiteral("char");
    case Type::Decimal:
        return QStringLiteral("decimal(%1,%2)").arg(length).arg(scale);
    case Type::Date:
        return QStringLiteral("date");
    case Type::Timestamp:
        return QStringLiteral("timestamp");
    case Type::Blob:
        // Sub-type 0 is Firebird's binary blob, used for the document bytes.
        return QStringLiteral("blob sub_type 0");
    }
    // Not reached for any of the eight enumerators.
    return QString();
}

QString Column::constraintSql() const
{
    // At most one constraint is written, in this precedence: primary key, then reference, then NOT
    // NULL.
    if (primaryKey)
        return QStringLiteral("primary key");
    if (!references.isEmpty()) {
        QString text = QStringLiteral("references %1(id)").arg(references);
        // NoAction adds no clause, so the engine's default rule applies. Example: vehicle() gives
        // "references auta(id) ON DELETE CASCADE".
        if (onDelete == OnDelete::Cascade)
            text += QStringLiteral(" ON DELETE CASCADE");
        else if (onDelete == OnDelete::SetNull)
            text += QStringLiteral(" ON DELETE SET NULL");
        return text;
    }
    return notNull ? QStringLiteral("NOT NULL") : QString();
}

QString Column::definitionSql() const
{
    // Example: "litru decimal(5,2) NOT NULL". A column with no constraint gets no trailing blank.
    QString text = name + QLatin1Char(' ') + typeSql();
    const QString constraint = constraintSql();
    if (!constraint.isEmpty())
        text += QLatin1Char(' ') + constraint;
    return text;
}

QString Table::createSql() const
{
    QStringList definitions;
    for (const Column& c : columns)
        definitions << c.definitionSql();
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(name, definitions.join(QLatin1Char(',')));
}

const Column* Table::column(const QString& columnName) const
{
    // Case-insensitive, first match wins; nullptr when the table has no such column.
    for (const Column& c : columns)
        if (c.name.compare(columnName, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

const QList<Table>& Tables()
{
    // A function-local static, built on the first call with thread-safe initialization; it is
    // never changed, so pointers from FindTable and column stay valid for the program's life.
    static const QList<Table> tables = buildTables();
    return tables;
}

const Table* FindTable(const QString& name)
{
    for (const Table& t : Tables())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

QStringList Generators()
{
    QStringList names;
    // Table by table in creation order, each table's generators in their own order.
    for (const Table& t : Tables())
        names << t.generators;
    return names;
}

QString IdGenerator(const QString& table)
{
    // The same name that table() gives every table as its first generator.
    return QStringLiteral("gid_") + table;
}

} // namespace Schema
