// The tables of a new database: what the engine's catalogue holds after creation equals the
// schema data, the data itself matches the data model, and the keys and foreign-key rules
// behave as other parts of the program rely on; how messages name the tables' records.

#include <optional>

#include <QLocale>
#include <QScopeGuard>
#include <QSqlRecord>
#include <QTest>

#include "TestDatabase.h"
#include "TestEnvironment.h"
#include "store/RecordNames.h"
#include "store/Schema.h"

namespace
{

using Schema::Column;
using Schema::Table;

// A column as the catalogue describes it: "name type[ NOT NULL]".
QString catalogueColumn(const QVariantMap& f)
{
    // Reads one catalogue row as produced by the query in catalogueColumnsInOrder; a missing or
    // null value reads as 0 through toInt, so a column with no subtype counts as subtype 0.
    const int type = f.value("FTYPE").toInt();
    const int subType = f.value("SUBTYPE").toInt();
    QString text;
    // A type 7, 8 or 16 with a non-zero subtype is written as a decimal. The catalogue's negative
    // scale is negated, so PREC 8 and SCALE -2 give "decimal(8,2)". Type 16 is named only here, so
    // with subtype 0 it falls through to "type 16".
    if ((type == 7 || type == 8 || type == 16) && subType != 0)
        text = QStringLiteral("decimal(%1,%2)").arg(f.value("PREC").toInt()).arg(-f.value("SCALE").toInt());
    else if (type == 7)
        text = QStringLiteral("smallint");
    else if (type == 8)
        text = QStringLiteral("integer");
    else if (type == 12)
        text = QStringLiteral("date");
    else if (type == 35)
        text = QStringLiteral("timestamp");
    else if (type == 37)
        text = QStringLiteral("varchar(%1)").arg(f.value("CHARLEN").toInt());
    else if (type == 14)
        text = QStringLiteral("char(%1)").arg(f.value("CHARLEN").toInt());
    else if (type == 261)
        text = QStringLiteral("blob sub_type %1").arg(subType);
    else
        text = QStringLiteral("type %1").arg(type);
    // Catalogue names come padded and in upper case, so they are trimmed and lowered to compare
    // with the schema's lower-case names, e.g. "REZERVA   " becomes "rezerva".
    QString line = f.value("NAME").toString().trimmed().toLower() + QLatin1Char(' ') + text;
    // A null flag that is absent reads as 0 and adds nothing; only a stored 1 appends NOT NULL.
    if (f.value("NOTNULL").toInt() == 1)
        line += QStringLiteral(" NOT NULL");
    // The result has the same shape as dataColumn's, so the two lists can be compared line for
    // line.
    return line;
}

// The same description from the schema data; a key is NOT NULL in the catalogue.
QString dataColumn(const Column& c)
{
    // Starts from the column's own SQL type text, then adjusts it where the catalogue reports
    // something else.
    QString type = c.typeSql();
    // A char without a length, like "plna char" in the definitions below, is reported by the
    // catalogue with a character length of 1, so it is compared as "char(1)".
    if (c.type == Schema::Type::Char && c.length == 0)
        type = QStringLiteral("char(1)");
    // The name is used as the schema holds it, with no lowering, so schema names must already be
    // lower case to match catalogueColumn.
    QString line = c.name + QLatin1Char(' ') + type;
    if (c.notNull || c.primaryKey)
        line += QStringLiteral(" NOT NULL");
    return line;
}

// Gives the text the catalogue's delete rule is compared against in catalogueKeysAndForeignKeys.
// NoAction, and any value the switch does not list, both give "RESTRICT".
QString ruleText(Schema::OnDelete rule)
{
    switch (rule) {
    case Schema::OnDelete::Cascade:
        return QStringLiteral("CASCADE");
    case Schema::OnDelete::SetNull:
        return QStringLiteral("SET NULL");
    case Schema::OnDelete::NoAction:
        break;
    }
    return QStringLiteral("RESTRICT");
}

// Supplies a value for each NOT NULL column that insertRow must fill. Integer columns, including
// references to other tables, get 1, so a required reference is only accepted where the referenced
// table already has a row with id 1.
QVariant sampleValue(const Column& c)
{
    switch (c.type) {
    case Schema::Type::Varchar:
    case Schema::Type::Char:
        return QStringLiteral("x");
    case Schema::Type::Decimal:
        return 1.5;
    case Schema::Type::Date:
        return QDate(2020, 1, 31);
    case Schema::Type::Timestamp:
        return QDateTime(QDate(2020, 1, 31), QTime(8, 0));
    default:
        return 1;
    }
}

// Inserts a row with its id from the table's generator, the required columns filled with
// sample values and `values` set; returns the new id.
int insertRow(Database& db, const QString& table, const QVariantMap& values = {})
{
    // The table must be one the schema knows, because its columns decide what is inserted.
    const Table* t = Schema::FindTable(table);
    QStringList columns{QStringLiteral("id")};
    // The id is taken inside the statement by gen_id(generator,1), which advances the table's
    // generator and yields the new value, so concurrent or repeated inserts never reuse an id.
    QStringList marks{QStringLiteral("gen_id(%1,1)").arg(Schema::IdGenerator(table))};
    QVariantList bound;
    // Builds the column list, the placeholders and the bound values in the same order, so the
    // positional "?" marks line up with `bound`.
    for (const Column& c : t->columns) {
        // The key is already set from the generator. Nullable columns are left out unless the
        // caller gave them; required ones always go in, with the caller's value or a sample value.
        // Keys in `values` that name no column of the table are ignored.
        if (c.primaryKey || (!c.notNull && !values.contains(c.name)))
            continue;
        columns << c.name;
        marks << QStringLiteral("?");
        // For example, insertRow(db, "kontakty", {{"firma", 5}}) binds 5 to firma and sample
        // values to each NOT NULL column of kontakty.
        bound << values.value(c.name, sampleValue(c));
    }
    // RETURNING id hands the generated id back as the single value Scalar reads.
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING id")
                            .arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    // Scalar runs the statement with the bound values in order.
    return Scalar(db, sql, bound).toInt();
}

// The where text is pasted into the SQL, while `values` bind to any "?" marks it contains, e.g.
// where "id = ?" with {doomed}.
int countRows(Database& db, const QString& table, const QString& where, const QVariantList& values)
{
    // Returns the number of rows of `table` that match the condition.
    return Scalar(db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where), values).toInt();
}

} // namespace

// All test functions except storage and firstIdIsOne share one database, so rows inserted by one
// test stay there for the next. Ids come from generators, so these leftovers never collide.
class TestSchema : public QObject
{
    Q_OBJECT

private slots:
    // The environment is made before the database that is created inside it.
    void initTestCase()
    {
        m_env = std::make_unique<TestEnvironment>();
        // Fill::Tables creates the schema's tables and generators but no rows.
        m_db = std::make_unique<TestDatabase>(TestDatabase::Fill::Tables);
    }

    // Tears down in reverse order of creation: the database goes before its environment.
    void cleanupTestCase()
    {
        m_db.reset();
        m_env.reset();
    }

    // The data model as written down: table order, labels and a few definitions verbatim.
    void dataMatchesTheDataModel()
    {
        // The expected table order; catalogueHoldsTheTables also expects the tables to appear in
        // this order by relation id.
        const QStringList order = {"verinfo",
                                   "typy_vozidel",
                                   "majitele",
                                   "paliva",
                                   "auta",
                                   "pozice",
                                   "kategorie_firem",
                                   "firmy",
                                   "ridici",
                                   "typy_plateb",
                                   "nazvy_paliv",
                                   "pumpy",
                                   "tankovani",
                                   "kontakty",
                                   "udrzba",
                                   "prohlidky",
                                   "typy_vydaju",
                                   "vydaje",
                                   "opravy",
                                   "lekarnicky",
                                   "typy_prijmu",
                                   "prijmy",
                                   "poznamky",
                                   "jizdy",
                                   "doklady_jizdy",
                                   "body",
                                   "pneu",
                                   "ridicaky",
                                   "ridici_ridicaky",
                                   "vymena_tacho"};
        // Collects names and labels in the order Schema::Tables() gives them.
        QStringList names, labels;
        for (const Table& t : Schema::Tables()) {
            names << t.name;
            labels << t.label;
        }
        QCOMPARE(names, order);
        // Labels equal the names except for the five listed tables, whose underscores become
        // spaces, e.g. "typy_vozidel" gives the label "typy vozidel".
        QStringList expectedLabels = order;
        for (const char* spaced :
             {"typy_vozidel", "typy_plateb", "nazvy_paliv", "typy_vydaju", "typy_prijmu"})
            expectedLabels[order.indexOf(QLatin1String(spaced))] =
                QString::fromLatin1(spaced).replace('_', ' ');
        QCOMPARE(labels, expectedLabels);

        // The complete statement is compared, so even spacing and the comma placement of createSql
        // are fixed.
        QCOMPARE(Schema::FindTable("verinfo")->createSql(),
                 QStringLiteral("CREATE TABLE verinfo (id integer primary key,verze_db_1 smallint NOT NULL,"
                                "verze_db_2 smallint NOT NULL)"));
        // That is 31 generators against 30 tables in the list; vydaje is the table checked here to
        // carry two.
        QCOMPARE(Schema::Generators().size(), 31);
        QCOMPARE(Schema::FindTable("vydaje")->generators, QStringList({"gid_vydaje", "goid_vydaje"}));
        QCOMPARE(Schema::FindTable("auta")->generators, QStringList({"gid_auta"}));

        // Each pair is a table and a column definition exactly as definitionSql must write it,
        // including the spellings of references and delete rules.
        const QList<QPair<QString, QString>> definitions = {
            {"auta", "rezerva decimal(4,2)"},
            {"auta", "vin char(17)"},
            {"auta", "typ_vozidla integer references typy_vozidel(id) ON DELETE SET NULL"},
            {"auta", "dokument3 blob sub_type 0"},
            {"auta", "dokument3_nazev varchar(255)"},
            {"tankovani", "aid integer references auta(id) ON DELETE CASCADE"},
            {"tankovani", "cena_za_l decimal(5,3) NOT NULL"},
            {"tankovani", "celkova_cena decimal(7,2) NOT NULL"},
            {"tankovani", "plna char"},
            {"tankovani", "pumpa integer references pumpy(id)"},
            {"udrzba", "popis varchar(500)"},
            {"vydaje", "cena decimal(8,2)"},
            {"opravy", "vid5 integer references vydaje(id) ON DELETE SET NULL"},
            {"ridici_ridicaky", "ridicak_id integer references ridicaky(id) ON DELETE CASCADE"},
            {"ridicaky", "skupina varchar(3) NOT NULL"},
            {"body", "body integer NOT NULL"},
        };
        for (const auto& [table, definition] : definitions) {
            // The column is found by the definition's first word, e.g. "rezerva" from "rezerva
            // decimal(4,2)".
            const Column* c = Schema::FindTable(table)->column(definition.section(' ', 0, 0));
            // QVERIFY2 returns from the test on a missing column, before the pointer is used on
            // the next line.
            QVERIFY2(c, qPrintable(table + ": " + definition));
            QCOMPARE(c->definitionSql(), definition);
        }
    }

    void catalogueHoldsTheTables()
    {
        // Checks that the created database holds exactly the schema's tables and generators, in
        // order, and nothing else.
        Database& db = m_db->db();
        QStringList relations;
        // A system flag that is null counts as 0, so only user tables are listed. Ordering by
        // relation id puts them in the order they were created.
        for (const QVariantMap& r :
             Rows(db, "SELECT rdb$relation_name AS NAME FROM rdb$relations "
                      "WHERE COALESCE(rdb$system_flag, 0) = 0 ORDER BY rdb$relation_id"))
            relations << r.value("NAME").toString().trimmed().toLower();
        QStringList expected;
        for (const Table& t : Schema::Tables())
            expected << t.name;
        // The order must match too, not only the set of tables.
        QCOMPARE(relations, expected);

        // Generators are read the same way, by generator id, and must equal Schema::Generators()
        // in content and order.
        QStringList generators;
        for (const QVariantMap& r :
             Rows(db, "SELECT rdb$generator_name AS NAME FROM rdb$generators "
                      "WHERE COALESCE(rdb$system_flag, 0) = 0 ORDER BY rdb$generator_id"))
            generators << r.value("NAME").toString().trimmed().toLower();
        QCOMPARE(generators, Schema::Generators());
    }

    // One data row per schema table, named after it, so a mismatch reports the table.
    void catalogueColumnsInOrder_data()
    {
        QTest::addColumn<QString>("table");
        for (const Table& t : Schema::Tables())
            QTest::newRow(qPrintable(t.name)) << t.name;
    }

    // Compares each table's catalogue columns, in position order, with the schema's description of
    // those columns.
    void catalogueColumnsInOrder()
    {
        QFETCH(QString, table);
        QStringList actual;
        // Joins each relation field to its domain through rdb$field_source, because type, scale
        // and length live on the domain while the null flag lives on the field.
        const auto fields =
            Rows(m_db->db(),
                 "SELECT rf.rdb$field_name AS NAME, f.rdb$field_type AS FTYPE, "
                 "f.rdb$field_sub_type AS SUBTYPE, f.rdb$field_precision AS PREC, "
                 "f.rdb$field_scale AS SCALE, f.rdb$character_length AS CHARLEN, "
                 "rf.rdb$null_flag AS NOTNULL "
                 "FROM rdb$relation_fields rf JOIN rdb$fields f ON f.rdb$field_name = rf.rdb$field_source "
                 "WHERE rf.rdb$relation_name = ? ORDER BY rf.rdb$field_position",
                 {table.toUpper()});
        // The name is bound in upper case because that is how the catalogue stores unquoted names.
        for (const QVariantMap& f : fields)
            actual << catalogueColumn(f);
        QStringList expected;
        for (const Column& c : Schema::FindTable(table)->columns)
            expected << dataColumn(c);
        // Both the order of the columns and every type, length and NOT NULL must agree.
        QCOMPARE(actual, expected);

        // SELECT * returns the columns in the same order, which positional readers rely on.
        QSqlQuery all = Exec(m_db->db(), QStringLiteral("SELECT * FROM %1").arg(table));
        // Field names from SELECT * are lowered to compare with the schema's column names.
        QStringList selected;
        for (int i = 0; i < all.record().count(); ++i)
            selected << all.record().fieldName(i).toLower();
        QStringList names;
        for (const Column& c : Schema::FindTable(table)->columns)
            names << c.name;
        QCOMPARE(selected, names);
    }

    // Checks every foreign key against the schema's references and delete rules, then checks that
    // each table's primary key is its id column.
    void catalogueKeysAndForeignKeys()
    {
        Database& db = m_db->db();
        QStringList actual;
        // Each reference constraint is joined to its own index segments and to those of the key it
        // points at. This yields one row per pair of segments, which is one row per single-column
        // key.
        for (const QVariantMap& r :
             Rows(db, "SELECT rc.rdb$relation_name AS TBL, seg.rdb$field_name AS COL, "
                      "uq.rdb$relation_name AS REFTBL, useg.rdb$field_name AS REFCOL, ref.rdb$delete_rule AS "
                      "RULE_ "
                      "FROM rdb$ref_constraints ref "
                      "JOIN rdb$relation_constraints rc ON rc.rdb$constraint_name = ref.rdb$constraint_name "
                      "JOIN rdb$index_segments seg ON seg.rdb$index_name = rc.rdb$index_name "
                      "JOIN rdb$relation_constraints uq ON uq.rdb$constraint_name = ref.rdb$const_name_uq "
                      "JOIN rdb$index_segments useg ON useg.rdb$index_name = uq.rdb$index_name")) {
            // Formats each row as "table.column -> table.column RULE", e.g. "tankovani.aid ->
            // auta.id CASCADE".
            actual << QStringLiteral("%1.%2 -> %3.%4 %5")
                          .arg(r.value("TBL").toString().trimmed().toLower(),
                               r.value("COL").toString().trimmed().toLower(),
                               r.value("REFTBL").toString().trimmed().toLower(),
                               r.value("REFCOL").toString().trimmed().toLower(),
                               r.value("RULE_").toString().trimmed());
        }
        // The expected lines assume every reference points at the referenced table's id column.
        QStringList expected;
        for (const Table& t : Schema::Tables())
            for (const Column& c : t.columns)
                if (!c.references.isEmpty())
                    expected << QStringLiteral("%1.%2 -> %3.id %4")
                                    .arg(t.name, c.name, c.references, ruleText(c.onDelete));
        // The query has no ORDER BY, so both lists are sorted before comparing.
        actual.sort();
        expected.sort();
        QCOMPARE(actual, expected);

        // Lists every primary-key column as table.column.
        QStringList keys;
        for (const QVariantMap& r :
             Rows(db, "SELECT rc.rdb$relation_name AS TBL, seg.rdb$field_name AS COL "
                      "FROM rdb$relation_constraints rc "
                      "JOIN rdb$index_segments seg ON seg.rdb$index_name = rc.rdb$index_name "
                      "WHERE rc.rdb$constraint_type = 'PRIMARY KEY'"))
            keys << r.value("TBL").toString().trimmed().toLower() + "." +
                        r.value("COL").toString().trimmed().toLower();
        keys.sort();
        // Each table is expected to have exactly one key column, id; any extra or composite key
        // would add lines and fail the comparison.
        QStringList expectedKeys;
        for (const Table& t : Schema::Tables())
            expectedKeys << t.name + ".id";
        expectedKeys.sort();
        QCOMPARE(keys, expectedKeys);
    }

    // Page size and the character set chosen at creation.
    void storage_data()
    {
        // The third row checks that a lower-case charset name is accepted and stored in upper
        // case.
        QTest::addColumn<QString>("charset");
        QTest::newRow("UTF8") << "UTF8";
        QTest::newRow("WIN1250") << "WIN1250";
        QTest::newRow("lower-case name") << "iso8859_2";
    }

    // Each row creates its own empty database, so the charset chosen at creation is the only thing
    // that differs.
    void storage()
    {
        QFETCH(QString, charset);
        TestDatabase fresh("storage", QString(), TestDatabase::Fill::Nothing, charset);
        QCOMPARE(Scalar(fresh.db(), "SELECT rdb$character_set_name FROM rdb$database").toString().trimmed(),
                 charset.toUpper());
        // The page size is expected to be 8192 whatever charset is chosen.
        QCOMPARE(Scalar(fresh.db(), "SELECT mon$page_size FROM mon$database").toInt(), 8192);
        // The fresh database is reached as the user VOZLOG.
        QCOMPARE(Scalar(fresh.db(), "SELECT CURRENT_USER FROM rdb$database").toString().trimmed(),
                 QStringLiteral("VOZLOG"));
    }

    // Right after creation every generator stands at 0 and the first row of every table gets
    // id 1 from its own generator.
    void firstIdIsOne()
    {
        // A database of its own, because the shared one already has rows that moved its
        // generators.
        TestDatabase fresh("first", QString(), TestDatabase::Fill::Tables);
        // gen_id with a step of 0 reads a generator without advancing it.
        for (const QString& generator : Schema::Generators())
            QCOMPARE(
                Scalar(fresh.db(), QStringLiteral("SELECT gen_id(%1,0) FROM rdb$database").arg(generator))
                    .toInt(),
                0);
        // Tables are filled in schema order, one row each, so each table that comes earlier
        // already holds a row with id 1 for sample references to point at.
        for (const Table& t : Schema::Tables()) {
            QCOMPARE(insertRow(fresh.db(), t.name), 1);
            // After one insert, the table's id generator stands at 1, which shows the id came from
            // that generator and no other.
            QCOMPARE(Scalar(fresh.db(), QStringLiteral("SELECT gen_id(%1,0) FROM rdb$database")
                                            .arg(Schema::IdGenerator(t.name)))
                         .toInt(),
                     1);
        }
    }

    // The outcome is "removed" when deleting the parent deletes its children, "cleared" when it
    // sets their column to null, and "refused" when the engine rejects the deletion.
    void deleteRules_data()
    {
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("child");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("outcome");
        // The 12 per-vehicle tables, each referring to auta through aid, all expect their rows to
        // go with the vehicle.
        for (const char* perVehicle :
             {"tankovani", "udrzba", "prohlidky", "vydaje", "opravy", "lekarnicky", "prijmy", "poznamky",
              "jizdy", "doklady_jizdy", "pneu", "vymena_tacho"})
            QTest::addRow("auta -> %s", perVehicle) << "auta" << perVehicle << "aid"
                                                    << "removed";
        QTest::newRow("driver -> licence groups") << "ridici"
                                                  << "ridici_ridicaky"
                                                  << "ridic_id"
                                                  << "removed";
        QTest::newRow("group -> licence groups") << "ridicaky"
                                                 << "ridici_ridicaky"
                                                 << "ridicak_id"
                                                 << "removed";
        QTest::newRow("company -> contact") << "firmy"
                                            << "kontakty"
                                            << "firma"
                                            << "cleared";
        QTest::newRow("position -> driver") << "pozice"
                                            << "ridici"
                                            << "pozice"
                                            << "cleared";
        QTest::newRow("expenditure -> repair vid") << "vydaje"
                                                   << "opravy"
                                                   << "vid"
                                                   << "cleared";
        QTest::newRow("expenditure -> repair vid5") << "vydaje"
                                                    << "opravy"
                                                    << "vid5"
                                                    << "cleared";
        QTest::newRow("driver -> trip") << "ridici"
                                        << "jizdy"
                                        << "rid"
                                        << "cleared";
        QTest::newRow("contact -> trip document") << "kontakty"
                                                  << "doklady_jizdy"
                                                  << "kid"
                                                  << "cleared";
        QTest::newRow("owner kind -> vehicle") << "majitele"
                                               << "auta"
                                               << "majitel"
                                               << "cleared";
        QTest::newRow("used petrol station") << "pumpy"
                                             << "tankovani"
                                             << "pumpa"
                                             << "refused";
        QTest::newRow("used driver") << "ridici"
                                     << "tankovani"
                                     << "rid"
                                     << "refused";
        QTest::newRow("used payment type") << "typy_plateb"
                                           << "tankovani"
                                           << "zpusob_platby"
                                           << "refused";
        QTest::newRow("used fuel name") << "nazvy_paliv"
                                        << "tankovani"
                                        << "phm"
                                        << "refused";
    }

    // Inserts two parents, one child of the kept parent and two of the doomed one, then deletes
    // the doomed parent and checks what happened to each row.
    void deleteRules()
    {
        QFETCH(QString, parent);
        QFETCH(QString, child);
        QFETCH(QString, column);
        QFETCH(QString, outcome);
        Database& db = m_db->db();
        const int kept = insertRow(db, parent);
        const int doomed = insertRow(db, parent);
        // Passing the column in `values` makes insertRow include it even where it is nullable.
        const int keptChild = insertRow(db, child, {{column, kept}});
        const int child1 = insertRow(db, child, {{column, doomed}});
        const int child2 = insertRow(db, child, {{column, doomed}});
        // Selects the doomed parent's two children by id, so leftovers from other rows and tests
        // are not counted.
        const QString sameChild = QStringLiteral("id IN (%1, %2)").arg(child1).arg(child2);

        bool refused = false;
        // A refused delete must surface as a DatabaseError whose message names a FOREIGN KEY; any
        // other error propagates and fails the test.
        try {
            Exec(db, QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(parent), {doomed});
        } catch (const DatabaseError& e) {
            refused = true;
            QVERIFY2(e.message().contains("FOREIGN KEY"), qPrintable(e.message()));
        }
        QCOMPARE(refused, outcome == "refused");
        // The parent row is still there only when the deletion was refused.
        QCOMPARE(countRows(db, parent, "id = ?", {doomed}), refused ? 1 : 0);
        // For "cleared" both children remain with a null column. For "refused" they still point at
        // the parent, so none has a null column.
        if (outcome == "removed")
            QCOMPARE(countRows(db, child, sameChild, {}), 0);
        else
            QCOMPARE(countRows(db, child, sameChild + QStringLiteral(" AND %1 IS NULL").arg(column), {}),
                     outcome == "cleared" ? 2 : 0);
        // Rows of the other parent are untouched.
        QCOMPARE(countRows(db, child, QStringLiteral("id = ? AND %1 = ?").arg(column), {keptChild, kept}), 1);
    }

    // Messages name a record as the windows show it (its date, reading, places, names), never by
    // table and id; without one (no id, a record that is gone) by what its table holds.
    void recordsNamedAsTheUserKnowsThem_data()
    {
        // `which` picks the id passed to NameOfRecord: a new row's id, an id with no row, or no id
        // at all.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QVariantMap>("values");
        QTest::addColumn<QString>("which"); // "row", "gone" or "none"
        QTest::addColumn<QString>("name");
        // Under the en_US locale set in the test, this day shows as 3/12/2026 and 45000 shows as
        // "45,000".
        const QDate day(2026, 3, 12);
        QTest::newRow("refuelling") << "tankovani" << QVariantMap{{"datum", day}, {"tachometr", 45000}}
                                    << "row"
                                    << "the refuelling of 3/12/2026 at 45,000 km";
        QTest::newRow("trip") << "jizdy"
                              << QVariantMap{{"datum_odjezdu", QDateTime(day, QTime(7, 5))},
                                             {"odkud", "Praha"},
                                             {"kam", "Brno"}}
                              << "row"
                              << "the trip of 3/12/2026 7:05 AM from Praha to Brno";
        // An 80-character description is cut to its first 59 characters plus an ellipsis character
        // (U+2026), inside quotes.
        QTest::newRow("expenditure, its long text cut")
            << "vydaje" << QVariantMap{{"datum", day}, {"popis", QString(80, QLatin1Char('x'))}} << "row"
            << "the expenditure of 3/12/2026 \"" + QString(59, QLatin1Char('x')) + QChar(0x2026) + "\"";
        QTest::newRow("driver") << "ridici"
                                << QVariantMap{{"jmeno", "Jan"}, {"prijmeni", QStringLiteral("Nov\u00e1k")}}
                                << "row" << QStringLiteral("the driver Jan Nov\u00e1k");
        // No row has id 987654, so the name falls back to what the table holds, "a refuelling".
        QTest::newRow("a record that is gone") << "tankovani" << QVariantMap() << "gone"
                                               << "a refuelling";
        QTest::newRow("no record") << "jizdy" << QVariantMap() << "none"
                                   << "a trip";
        // A table the program does not have gives the generic "a record".
        QTest::newRow("no table of the program") << "elsewhere" << QVariantMap() << "none"
                                                 << "a record";
    }

    // Names each record in the data rows and compares the result with the expected name.
    void recordsNamedAsTheUserKnowsThem()
    {
        QFETCH(QString, table);
        QFETCH(QVariantMap, values);
        QFETCH(QString, which);
        // Dates and numbers in names follow the default locale, so it is fixed for the expected
        // strings to hold.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // The guard restores the C locale even when QTEST fails and returns early.
        const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::c()); });
        // Left empty for "none", so NameOfRecord gets no id at all.
        std::optional<qint64> id;
        if (which == QLatin1String("row"))
            id = insertRow(m_db->db(), table, values);
        else if (which == QLatin1String("gone"))
            id = 987654;
        // QTEST compares the result with the data row's "name" column.
        QTEST(NameOfRecord(m_db->db().handle(), table, id), "name");
    }

    // Every table is named, and each one whose records are named reads the columns it names.
    void everyTableNamed()
    {
        // The name given to a table the program does not have serves as the fallback every schema
        // table must differ from.
        const QString other = NameOfRecords(QStringLiteral("elsewhere"));
        for (const Table& t : Schema::Tables()) {
            const QString kind = NameOfRecords(t.name);
            QVERIFY2(!kind.isEmpty() && kind != other, qPrintable(t.name));
            // Names a fresh row holding only sample values in its required columns.
            const QString record = NameOfRecord(m_db->db().handle(), t.name, insertRow(m_db->db(), t.name));
            // A "%s" left in the text would mean a placeholder was not filled.
            QVERIFY2(!record.contains(QLatin1String("%s")), qPrintable(t.name + ": " + record));
            // Apart from the two listed tables, a named record must say more than its table's
            // kind, which shows it read its own columns.
            if (t.name != QLatin1String("ridici_ridicaky") && t.name != QLatin1String("verinfo"))
                QVERIFY2(record != kind, qPrintable(t.name + ": " + record));
        }
    }

private:
    // Destroyed in cleanupTestCase, after the database.
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<TestDatabase> m_db;
};

// Runs the tests with a non-GUI application object.
QTEST_GUILESS_MAIN(TestSchema)
#include "test_schema.moc"
