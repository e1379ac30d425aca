#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The tables of a new database as data: every column with its type, constraint and foreign-key
// rule, in creation order, and the generators created with each table. Creation, the catalogue
// checks and everything else that needs the shape of a table read it from here.
//
// Databases upgraded from the first program generation differ (no foreign keys, a few smallint
// columns, keys declared "NOT NULL … PRIMARY KEY (id)"); code must never rely on the cascades
// and set-null rules below.
namespace Schema
{

enum class Type { Integer, Smallint, Varchar, Char, Decimal, Date, Timestamp, Blob };

// What a foreign key does when the referenced row is deleted. NoAction refuses the deletion
// of a row that is still referenced.
enum class OnDelete { NoAction, Cascade, SetNull };

struct Column {
    QString name;
    Type type = Type::Integer;
    int length = 0; // characters of varchar and char (0 = "char", one character); precision of decimal
    int scale = 0;  // decimal places of decimal
    bool notNull = false;
    bool primaryKey = false;
    QString references; // the referenced table (its column id); empty when the column is no foreign key
    OnDelete onDelete = OnDelete::NoAction;

    QString typeSql() const;       // "integer", "varchar(50)", "decimal(4,2)", "char", "blob sub_type 0"
    QString constraintSql() const; // "primary key", "NOT NULL", "references auta(id) ON DELETE CASCADE", ""
    QString definitionSql() const; // name, type and constraint separated by blanks
};

struct Table {
    QString name;
    QString label; // how messages name the table (a few have a blank for the underscore)
    QList<Column> columns;
    QStringList generators; // created right after the table: "gid_<name>" (and "goid_vydaje")

    // "CREATE TABLE name (def,def,…)", the column definitions separated by bare commas.
    QString createSql() const;
    const Column* column(const QString& columnName) const; // nullptr when absent
};

// The 30 tables of a new database in creation order (verinfo first, vymena_tacho last).
const QList<Table>& Tables();
// The table of that name (case-insensitive), nullptr when the schema has none.
const Table* FindTable(const QString& name);
// The 31 generators in creation order.
QStringList Generators();
// "gid_" + the table's name: the generator that numbers the table's rows.
QString IdGenerator(const QString& table);

// The one version row of a new database, before the next opening's check makes it current.
constexpr int kNewDatabaseVersionMajor = 2;
constexpr int kNewDatabaseVersionMinor = 10;

} // namespace Schema

// Code values stored in columns, shared by every subsystem that reads or writes them.
namespace Codes
{

// jizdy.typ_jizdy and doklady_jizdy.typ_jizdy (Other: PrivateTrip, BusinessTrip)
enum TripKind { PrivateTrip = 0, BusinessTrip = 1 };

// pneu.typ_pneu (Other: UniversalTyres, SummerTyres, WinterTyres)
enum TyreKind { UniversalTyres = 0, SummerTyres = 1, WinterTyres = 2 };

} // namespace Codes
