#pragma once

// Databases with vehicles for the tests of the vehicle management: a new database, or one of the
// first program generation (no foreign keys) upgraded to the current version.

#include <QtTest>

#include "../store/StoreFixtures.h"
#include "TestDatabase.h"
#include "TestRows.h"
#include "refuelling/Vehicles.h"
#include "store/VersionCheck.h"

enum class Shape {
    New,             // made by the program's creation code
    UpgradedVersion1 // version 1.0 upgraded step by step: no cascading links to auta
};

// Installs a database of that shape at `path` and opens it as the program's connection.
inline void OpenVehicleDatabase(Shape shape, const QString& path)
{
    if (shape == Shape::New) {
        InstallNewDatabase(path);
    } else {
        InstallDatabase(QStringLiteral("version1-upgraded"), path, [](const QString& file) {
            BuildDatabase(file, {QStringLiteral("version1-0.sql")});
            Database::main().open(ParamsFor(file));
            // As a database put in place: no backup first. Two openings: 1.0 to 2.0, then 2.1.
            OverVerziDBExecute(UpgradeBackup::Skip);
            OverVerziDBExecute();
            if (ReadDatabaseVersion(Database::main()).major != 2)
                qFatal("The version 1 fixture was not upgraded");
            Database::main().close();
        });
    }
    Database::main().open(ParamsFor(path));
}

// A vehicle written directly, with its code-list links as given (an invalid value is NULL);
// returns its id.
inline int AddVehicle(const QString& name, const QVariant& type = QVariant(),
                      const QVariant& owner = QVariant(), const QVariant& fuel = QVariant())
{
    return InsertRow(QStringLiteral("auta"),
                     {QStringLiteral("nazev"), QStringLiteral("typ_vozidla"), QStringLiteral("majitel"),
                      QStringLiteral("palivo")},
                     {name, type.isValid() ? type : QVariant(QMetaType::fromType<int>()),
                      owner.isValid() ? owner : QVariant(QMetaType::fromType<int>()),
                      fuel.isValid() ? fuel : QVariant(QMetaType::fromType<int>())});
}

// Every table whose rows belong to one vehicle (column aid).
inline const QStringList kRecordTables = {
    QStringLiteral("udrzba"),     QStringLiteral("prohlidky"),    QStringLiteral("opravy"),
    QStringLiteral("lekarnicky"), QStringLiteral("vydaje"),       QStringLiteral("prijmy"),
    QStringLiteral("poznamky"),   QStringLiteral("jizdy"),        QStringLiteral("doklady_jizdy"),
    QStringLiteral("pneu"),       QStringLiteral("vymena_tacho"), QStringLiteral("tankovani")};

// One row for the vehicle in every table of its records.
inline void AddRecords(int vehicle)
{
    // The columns each table requires besides its id and vehicle.
    const QMap<QString, QPair<QString, QString>> required = {
        {QStringLiteral("udrzba"), {QStringLiteral(", tachometr"), QStringLiteral(", 100")}},
        {QStringLiteral("pneu"), {QStringLiteral(", tachometr, typ_pneu"), QStringLiteral(", 100, 0")}},
        {QStringLiteral("vymena_tacho"),
         {QStringLiteral(", tacho_stare, tacho_nove"), QStringLiteral(", 100, 0")}},
        {QStringLiteral("tankovani"),
         {QStringLiteral(", datum, tachometr, celkova_cena, litru, cena_za_l"),
          QStringLiteral(", '2024-01-01', 100, 10, 1, 10")}},
    };
    Database& db = Database::main();
    Transaction tx(db);
    for (const QString& table : kRecordTables) {
        const QPair<QString, QString> more = required.value(table);
        Exec(db,
             QStringLiteral("INSERT INTO %1 (id, aid%2) VALUES (gen_id(gid_%1,1), ?%3)")
                 .arg(table, more.first, more.second),
             {vehicle});
    }
    tx.commit();
}

// How many rows of the vehicle each record table holds, in the order of kRecordTables.
inline QList<int> RecordCounts(int vehicle)
{
    QList<int> counts;
    for (const QString& table : kRecordTables)
        counts << Scalar(Database::main(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE aid = ?").arg(table),
                         {vehicle})
                      .toInt();
    return counts;
}

inline int VehicleCount(int vehicle)
{
    return Scalar(Database::main(), QStringLiteral("SELECT COUNT(*) FROM auta WHERE id = ?"), {vehicle})
        .toInt();
}
