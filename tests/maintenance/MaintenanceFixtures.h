#pragma once

// One database per test program with a few vehicles; each case empties the record tables and
// writes its own few rows with bound values. The main window stand-in selects vehicles by index
// and computes their status values with the refuelling subsystem's own reads.

#include <memory>

#include <QtTest>

#include "FakeMainWindow.h"
#include "TestDatabase.h"
#include "TestRows.h"
#include "TestSupport.h"
#include "refuelling/MainList.h"
#include "store/Database.h"

class VehicleMainWindow : public FakeMainWindow
{
public:
    int currentVehicleId() const override { return vehicleIndex < 0 ? 0 : ids.value(vehicleIndex); }
    int vehicleCount() const override { return int(ids.size()); }
    QString currentVehicleText() const override
    {
        return vehicleIndex < 0 ? QString() : names.value(vehicleIndex);
    }
    void setCurrentVehicleIndex(int index) override
    {
        ++loudSelections;
        vehicleIndex = index;
    }
    void selectVehicleQuietly(int index) override
    {
        ++quietSelections;
        vehicleIndex = index;
    }
    void VypoctiRychlouSpotrebu(int id) override
    {
        ++statusReads;
        statusVehicle = id;
        Database& db = Database::main();
        Transaction tx(db);
        const Refuelling::OdometerChange change = Refuelling::ReadLastOdometerChange(db, id);
        const Refuelling::OdometerStatus status = Refuelling::ReadOdometerStatus(db, id, change);
        tx.commit();
        this->status.lastRefuelOdometer = status.lastRefuelOdometer;
        this->status.lastTripOdometer = status.lastTripOdometer;
        this->status.currentOdometer = status.currentOdometer;
        this->status.quickConsumption = status.quickConsumption;
    }

    QStringList names;
    QList<int> ids; // parallel to names
    int statusVehicle = 0;
    int loudSelections = 0;
    int quietSelections = 0;
};

namespace Mnt
{

inline QVariant NullDate()
{
    return QVariant(QMetaType::fromType<QDate>());
}
inline QVariant NullInt()
{
    return QVariant(QMetaType::fromType<int>());
}

inline int Insert(const QString& table, const QString& columns, const QVariantList& values)
{
    return InsertRow(table, columns.split(QStringLiteral(", ")), values);
}

inline int AddVehicle(const QString& name)
{
    return Insert(QStringLiteral("auta"), QStringLiteral("nazev"), {name});
}

inline int AddRefuelling(int vehicle, const QDate& date, int odometer)
{
    return Insert(QStringLiteral("tankovani"),
                  QStringLiteral("aid, datum, tachometr, celkova_cena, litru, cena_za_l, plna"),
                  {vehicle, date, odometer, 300.0, 10.0, 30.0, QStringLiteral("p")});
}

inline int AddTrip(int vehicle, const QDateTime& departure, int start, int end)
{
    return Insert(QStringLiteral("jizdy"),
                  QStringLiteral("aid, datum_odjezdu, datum_prijezdu, tachometr_start, tachometr_cil"),
                  {vehicle, departure, departure.addSecs(3600), start, end});
}

// A maintenance item: watch 0 odometer, 1 date, 2 both.
inline int AddItem(int vehicle, int watch, int odometer, const QVariant& date,
                   const QString& text = QString(), int repeat = 0, int km = 0, int months = 0)
{
    return Insert(
        QStringLiteral("udrzba"),
        QStringLiteral("aid, tachometr, datum, hlidat, opakovat, opakovat_km, opakovat_mesice, popis"),
        {vehicle, odometer, date, watch, repeat, km, months, text});
}

inline int AddInspection(int vehicle, const QVariant& date, int months = 0, const QString& text = QString(),
                         const QVariant& statistics = 0)
{
    return Insert(QStringLiteral("prohlidky"),
                  QStringLiteral("aid, datum, opakovat_mesice, popis, statistiky"),
                  {vehicle, date, months, text, statistics});
}

inline int AddKit(int vehicle, const QVariant& date, const QString& text = QString())
{
    return Insert(QStringLiteral("lekarnicky"), QStringLiteral("aid, datum, popis"), {vehicle, date, text});
}

inline int AddExpenditure(int vehicle, double price)
{
    return Insert(QStringLiteral("vydaje"), QStringLiteral("aid, popis, cena, datum"),
                  {vehicle, QStringLiteral("part"), price, QDate(2024, 1, 1)});
}

// An expenditure whose price is given as decimal text, so the engine stores it exactly.
inline int AddPriced(int vehicle, const QString& price, const QString& description = QStringLiteral("part"),
                     const QDate& date = QDate(2024, 1, 1))
{
    return Scalar(Database::main(),
                  QStringLiteral(
                      "INSERT INTO vydaje (id, aid, popis, cena, datum) VALUES (gen_id(gid_vydaje,1), "
                      "?, ?, CAST(? AS DECIMAL(8,2)), ?) RETURNING id"),
                  {vehicle, description, price, date})
        .toInt();
}

// The stored links vid ... vid5 of a repair, an empty QVariant for none.
inline QVariantList StoredLinks(int repair)
{
    const QVariantMap row =
        Rows(Database::main(), QStringLiteral("SELECT vid, vid2, vid3, vid4, vid5 FROM opravy WHERE id=?"),
             {repair})
            .value(0);
    QVariantList links;
    for (const char* column : {"VID", "VID2", "VID3", "VID4", "VID5"})
        links << (row.value(column).isNull() ? QVariant() : QVariant(row.value(column).toInt()));
    return links;
}

// A repair linked to up to five expenditures (a null entry leaves its slot empty).
inline int AddRepair(int vehicle, const QDate& date, const QString& text, const QVariantList& links = {})
{
    QVariantList values{vehicle, date, text};
    for (int i = 0; i < 5; ++i)
        values << (i < links.size() && !links.at(i).isNull() ? links.at(i) : NullInt());
    return Insert(QStringLiteral("opravy"), QStringLiteral("aid, datum, popis, vid, vid2, vid3, vid4, vid5"),
                  values);
}

inline int Count(const QString& table, const QString& where = QStringLiteral("1=1"),
                 const QVariantList& values = {})
{
    return Scalar(Database::main(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where),
                  values)
        .toInt();
}

// Empties every table the cases write.
inline void ClearRecords()
{
    for (const char* table : {"udrzba", "prohlidky", "opravy", "lekarnicky", "vydaje", "tankovani", "jizdy"})
        Exec(Database::main(), QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
}

// A trigger that makes the engine refuse a write ("INSERT", "UPDATE OR DELETE", ...) of udrzba
// with the exception of CreateRefusal(), and its removal when it is there.
inline void CreateRefusal()
{
    Exec(Database::main(), QStringLiteral("CREATE EXCEPTION test_refused 'refused by the test'"));
}
// The same trigger on another table.
inline void RefuseWritesOf(const QString& table, const QString& event)
{
    Exec(Database::main(), QStringLiteral("CREATE TRIGGER test_refuse FOR %1 BEFORE %2 AS BEGIN EXCEPTION "
                                          "test_refused; END")
                               .arg(table, event));
}
inline void RefuseWrites(const QString& event)
{
    RefuseWritesOf(QStringLiteral("udrzba"), event);
}
inline void AllowWrites()
{
    if (Scalar(Database::main(),
               QStringLiteral("SELECT COUNT(*) FROM rdb$triggers WHERE rdb$trigger_name = 'TEST_REFUSE'"))
            .toInt() > 0)
        Exec(Database::main(), QStringLiteral("DROP TRIGGER test_refuse"));
}

// The test program's world: settings, a database with `vehicles` vehicles, a main window
// stand-in on the first one.
struct World {
    TestEnvironment env;
    TestDatabase database;
    VehicleMainWindow window;
    QList<int> vehicles;

    explicit World(int vehicleCount = 3)
    {
        for (int i = 0; i < vehicleCount; ++i) {
            const QString name = QStringLiteral("Car %1").arg(i + 1);
            vehicles << AddVehicle(name);
            window.names << name;
            window.ids << vehicles.last();
        }
        window.vehicleIndex = 0;
        window.connected = true;
    }
};

} // namespace Mnt
