#pragma once

// Vehicles, refuellings and their neighbours written straight into the test's database, with
// bound values, so a test shows its few rows where it uses them.

#include <optional>
#include <vector>

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QtTest>

#include "FakeMainWindow.h"
#include "TestDatabase.h"
#include "TestRows.h"
#include "TestSupport.h"
#include "WindowTestWorld.h"
#include "core/AppContext.h"
#include "core/Commands.h"
#include "core/DisplayUnits.h"
#include "core/Ini.h"
#include "core/Settings.h"
#include "refuelling/MainList.h"
#include "refuelling/MainListFilter.h"
#include "store/Connection.h"
#include "store/Database.h"
#include "store/DocumentSlots.h"

namespace Fixture
{

inline int NextId(const QString& table)
{
    return Scalar(Database::main(), QStringLiteral("SELECT gen_id(gid_%1, 1) FROM rdb$database").arg(table))
        .toInt();
}

// A vehicle; an invalid tank or reserve is stored as NULL.
inline int AddVehicle(const QString& name, const QVariant& tank = 50, const QVariant& reserve = QVariant(),
                      const QString& plate = QStringLiteral("AB123"))
{
    return InsertRow(
        QStringLiteral("auta"),
        {QStringLiteral("nazev"), QStringLiteral("spz"), QStringLiteral("nadrz"), QStringLiteral("rezerva")},
        {name, plate, tank, reserve});
}

struct Refuel {
    QDate date;
    int odometer = 0;
    double litres = 0;
    double pricePerLitre = 30;
    QString full = QStringLiteral("p"); // "p" full, "n" partial
    QString note = {};
    QVariant driver = {};
    QVariant station = {}; // pumpy
    QVariant fuel = {};    // nazvy_paliv
    QVariant payment = {}; // typy_plateb
    QVariant kind = {};    // misto_jizdy: 0 town, 1 out of town, 2 motorway, 3 combined
    QVariant total = {};   // total price; litres times price per litre when not given
};

inline int AddRefuelling(int vehicle, const Refuel& r)
{
    return InsertRow(
        QStringLiteral("tankovani"),
        QStringLiteral("aid rid datum tachometr celkova_cena litru cena_za_l plna poznamky pumpa phm "
                       "zpusob_platby misto_jizdy")
            .split(QLatin1Char(' ')),
        {vehicle, r.driver, r.date, r.odometer, r.total.isValid() ? r.total : r.litres * r.pricePerLitre,
         r.litres, r.pricePerLitre, r.full, r.note, r.station, r.fuel, r.payment, r.kind});
}

inline int AddDriver(const QString& first, const QString& last)
{
    return InsertRow(QStringLiteral("ridici"), {QStringLiteral("jmeno"), QStringLiteral("prijmeni")},
                     {first, last});
}

// A licence group of a driver (a row of ridicaky, linked through ridici_ridicaky).
inline void AddLicence(int driver, const QString& group)
{
    const int licence = NextId(QStringLiteral("ridicaky"));
    Exec(Database::main(), QStringLiteral("INSERT INTO ridicaky (id, skupina) VALUES (?, ?)"),
         {licence, group});
    Exec(Database::main(),
         QStringLiteral("INSERT INTO ridici_ridicaky (id, ridic_id, ridicak_id) VALUES (?, ?, ?)"),
         {NextId(QStringLiteral("ridici_ridicaky")), driver, licence});
}

// One column of a refuelling.
inline QVariant RefuellingColumn(int id, const QString& column)
{
    return Scalar(Database::main(), QStringLiteral("SELECT %1 FROM tankovani WHERE id = ?").arg(column),
                  {id});
}

// The columns of `row` whose values differ from `expected` (NULL only equals NULL; blanks that
// pad a CHAR column do not count).
inline QStringList ChangedColumns(const QVariantMap& row, const QVariantMap& expected)
{
    QStringList changed;
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const QVariant value = row.value(it.key());
        const bool same = value.isNull() ? it.value().isNull()
                                         : value.toString().trimmed() == it.value().toString().trimmed();
        if (!same)
            changed << it.key();
    }
    return changed;
}

// A document in slot `slot` of a vehicle or a refuelling: its bytes, stored name and description.
inline void PutDocument(Documents::DocumentTable table, int id, int slot, const QString& name,
                        const QByteArray& bytes, const QString& description = QStringLiteral("Document"))
{
    Exec(Database::main(),
         QStringLiteral(
             "UPDATE %1 SET dokument%2 = ?, dokument%2_nazev = ?, dokument%2_popis = ? WHERE id = ?")
             .arg(Documents::TableName(table))
             .arg(slot),
         {bytes, name, description, id});
}

// A document of a few megabytes with NUL and every other byte value in it.
inline QByteArray BigDocument()
{
    QByteArray bytes(3 * 1024 * 1024 + 17, '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 7919) % 256);
    return bytes;
}

inline void AddOdometerChange(int vehicle, const QDate& date, int oldReading, int newReading)
{
    Exec(Database::main(),
         QStringLiteral(
             "INSERT INTO vymena_tacho (id, aid, datum, tacho_stare, tacho_nove) VALUES (?, ?, ?, ?, ?)"),
         {NextId(QStringLiteral("vymena_tacho")), vehicle, date, oldReading, newReading});
}

// A customer (a row of kontakty).
inline int AddContact(const QString& first, const QString& last)
{
    return InsertRow(QStringLiteral("kontakty"), {QStringLiteral("jmeno"), QStringLiteral("prijmeni")},
                     {first, last});
}

struct Trip {
    QDateTime departure;
    int start = 0;          // odometer at departure
    int end = 0;            // and at arrival
    QDateTime arrival = {}; // invalid: an hour after the departure
    QString from = {};
    QString to = {};
    QString via = {};
    QVariant driver = {};   // ridici
    QVariant customer = {}; // kontakty
    QString purpose = {};
    QVariant type = 0; // typ_jizdy: 0 private, 1 business
    QString note = {};
};

inline int AddTrip(int vehicle, const Trip& t)
{
    const int id = NextId(QStringLiteral("jizdy"));
    Exec(Database::main(),
         QStringLiteral(
             "INSERT INTO jizdy (id, aid, kid, rid, datum_odjezdu, datum_prijezdu, tachometr_start, "
             "tachometr_cil, odkud, kam, pres, ucel_jizdy, typ_jizdy, poznamka) "
             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
         {id, vehicle, t.customer, t.driver, t.departure,
          t.arrival.isValid() ? t.arrival : t.departure.addSecs(3600), t.start, t.end, t.from, t.to, t.via,
          t.purpose, t.type, t.note});
    return id;
}

inline void AddTrip(int vehicle, const QDateTime& departure, int start, int arrival)
{
    AddTrip(vehicle, Trip{departure, start, arrival});
}

// A fidelity points row; an invalid name is stored as NULL.
inline int AddPoints(int points, const QVariant& name = QVariant(), const QDate& date = QDate(2021, 1, 1))
{
    return InsertRow(QStringLiteral("body"),
                     {QStringLiteral("datum"), QStringLiteral("body"), QStringLiteral("nazev")},
                     {date, points, name});
}

// A row of a code list of names (pumpy, nazvy_paliv) with its id.
inline int AddName(const QString& table, const QString& name)
{
    return InsertRow(table, {QStringLiteral("nazev")}, {name});
}

// A payment type (typy_plateb) with its id.
inline int AddPaymentType(const QString& name)
{
    const int id = NextId(QStringLiteral("typy_plateb"));
    Exec(Database::main(), QStringLiteral("INSERT INTO typy_plateb (id, typ_platby) VALUES (?, ?)"),
         {id, name});
    return id;
}

// The consumption unit of the settings (0 l/100 km, 1 MPG (UK), 2 MPG (US)) in effect, with the
// distance and volume texts the settings window writes beside it ("km" and "l", or "mi" and
// "gal").
inline void UseDisplayUnits(int unit)
{
    SetDisplayUnits(unit);
    const bool metric = unit == 0;
    QVERIFY(SettingsBatch(settings())
                .set(Settings::JednotkaSpotreby, unit)
                .set(Settings::Delka, metric ? QStringLiteral("km") : QStringLiteral("mi"))
                .set(Settings::Objem, metric ? QStringLiteral("l") : QStringLiteral("gal"))
                .commit());
}

// The world of the refuelling window and its commands: the program's database in the data
// folder with one vehicle of a 50-litre tank, chosen and connected in `main`; today 15 March
// 2021 at noon; US number formats; litres; the vehicle's status without an odometer
// replacement, the list in its normal mode. The vehicle's id; 0 when the database did not open.
inline int OpenEditorWorld(const QString& dataFolder, FakeMainWindow& main)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    SetDisplayUnits(0);
    setNow(QDateTime(QDate(2021, 3, 15), QTime(12, 0)));
    InstallNewDatabase(dataFolder + QStringLiteral("vozlog.fdb"));
    if (!PripojDBExecute())
        return 0;
    const int vehicle = AddVehicle(QStringLiteral("Octavia"), 50);
    main.connected = true;
    main.vehicleIndex = 0;
    main.vehicleId = vehicle;
    main.status = VehicleStatus{};
    main.status.tankVolume = 50;
    appContext().ListMode = MainListMode::Normal;
    return vehicle;
}

// The editor world of OpenEditorWorld in a window test's world, closed and put back (the locale too)
// in its destructor.
struct EditorWorld : WindowTestWorld {
    const int vehicle = OpenEditorWorld(env.dataFolder(), main);

    ~EditorWorld() { QLocale::setDefault(QLocale::c()); }
};

// A row of the main list as its load leaves it.
inline Refuelling::TTankovani ListRow(const QDate& date, int odometer, double litres, double pricePerLitre,
                                      double price, std::optional<double> consumption, int distance,
                                      const QString& note, const QString& driver, quint8 mark)
{
    Refuelling::TTankovani row;
    row.Datum = date;
    row.Tachometr = odometer;
    row.CerpanoL = litres;
    row.CenaZaL = pricePerLitre;
    row.Cena = price;
    row.PrumernaSpotrebaNo = consumption;
    row.PrumernaSpotreba = consumption ? FormatConsumption(*consumption) : QStringLiteral("---");
    row.VzdalenostNo = distance;
    row.Vzdalenost = QString::number(distance);
    row.Poznamka = note;
    row.Ridic = driver;
    row.Ikona = mark;
    return row;
}

// Three rows for the exports and prints: the first without a consumption ("---"), a checked
// one (mark 18) whose note holds a quote and a semicolon, one over the limit (mark 50) with a
// price per litre that needs grouping.
inline std::vector<Refuelling::TTankovani> ExportRows()
{
    using namespace Refuelling;
    return {ListRow(QDate(2021, 3, 1), 10000, 45, 31, 1395, std::nullopt, 0, QStringLiteral("Full tank"),
                    QStringLiteral("Jan Novak"), MarkNoDistance),
            ListRow(QDate(2021, 3, 10), 10600, 42, 29.5, 1239, 7, 600, QStringLiteral("Say \"hi\"; ok"),
                    QString(), MarkChecked),
            ListRow(QDate(2021, 4, 20), 11200, 30.25, 1234.5678, 37345.68, 5.0416666, 600, QString(),
                    QStringLiteral("Eva Mala"), MarkOverLimit)};
}

// A filter with every condition set: dates from 1 January to 30 June 2021, fuel "Diesel",
// payment "Card", station "Shell", kind "Town", note "tank", price ">= 1000", driver "Jan Novak".
inline Refuelling::FilterConditions FilterWithEveryCondition()
{
    Refuelling::FilterConditions filter;
    filter.useDates = true;
    filter.from = QDate(2021, 1, 1);
    filter.to = QDate(2021, 6, 30);
    filter.fuel = {2, QStringLiteral("Diesel")};
    filter.payment = {1, QStringLiteral("Card")};
    filter.station = {3, QStringLiteral("Shell")};
    filter.kind = {1, QStringLiteral("Town")};
    filter.note = QStringLiteral("tank");
    filter.comparison = QStringLiteral(">=");
    filter.price = QStringLiteral("1000");
    filter.driverId = 7;
    filter.driverName = QStringLiteral("Jan Novak");
    return filter;
}

// One field of every row of the list, in the list's order.
template <typename T>
QList<T> Field(const std::vector<Refuelling::TTankovani>& rows, T Refuelling::TTankovani::*field)
{
    QList<T> out;
    for (const Refuelling::TTankovani& row : rows)
        out << row.*field;
    return out;
}

} // namespace Fixture
