// The vehicles' data: the checks and defaults of a save, the save with its document slots, the
// load of one vehicle and the delete with its records, on real databases of both shapes.

#include <memory>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QtTest>

#include "TestSupport.h"
#include "VehicleFixtures.h"
#include "core/Errors.h"
#include "refuelling/Vehicles.h"

using Vehicles::CheckedVehicle;
using Vehicles::CheckFailure;
using Vehicles::Fields;

Q_DECLARE_METATYPE(Shape)

class TestVehicles : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void onlyANameTakesTheDefaults();
    void apostrophesRoundTrip();
    void numbersReachTheirColumns();
    void checks_data();
    void checks();
    void reserve_data();
    void reserve();
    void valuesTheColumnsCannotTake_data();
    void valuesTheColumnsCannotTake();
    void missingCodeListEntryFailsTheSave_data();
    void missingCodeListEntryFailsTheSave();
    void newVehicleStoresItsDocuments();
    void updateKeepsUnchangedDocumentsAndNullsEmptiedSlots();
    void changedDocument_data();
    void changedDocument();
    void vehicleWithoutCodeListLinksLoads();
    void deleteRemovesEveryRecord_data();
    void deleteRemovesEveryRecord();
    void failedDeleteDeletesNothing();

private:
    // Each call returns Database::main(), which cleanup closes, so a test that reopens another
    // file in deleteRemovesEveryRecord reaches it here as well.
    Database& db() { return Database::main(); }
    // A new vehicle's fields as the window gives them: the first entry of each code list.
    Fields named(const QString& name);
    // Prepares the fields, which must pass the checks: the vehicle to save.
    CheckedVehicle checked(Fields& fields);
    // Prepares and saves; the id of the saved vehicle.
    int prepareAndSave(Fields fields, int id = 0);
    // Splices the column name into the SQL text and binds only the id, so only names written in
    // the tests themselves should go there.
    QVariant column(int id, const QString& name);
    // Writes the bytes under docs/ in the data folder, making any folders the name holds, and
    // returns the full path; a short write aborts the whole run, because a test then would check
    // against a file that is not what it wrote.
    QString file(const QString& name, const QByteArray& content);

    // Made in init and dropped in cleanup after the database is closed, so the database file stays
    // in a folder that still exists while it is open.
    std::unique_ptr<TestEnvironment> m_env;
};

// Each test function starts on a fresh environment and a newly built database of the new shape, so
// records never carry over from one test to the next.
void TestVehicles::init()
{
    m_env = std::make_unique<TestEnvironment>();
    OpenVehicleDatabase(Shape::New, m_env->dataFolder() + QStringLiteral("vehicles.fdb"));
}

// The default locale is reset here, and not at the end of reserve, because a failing QCOMPARE
// returns early and would leave a comma locale for the later tests.
void TestVehicles::cleanup()
{
    Database::main().close();
    QLocale::setDefault(QLocale::c());
    m_env.reset();
}

// value(0) gives an empty text when a code list has no entries; missingCodeListEntryFailsTheSave
// relies on that to reach the save with an unmatched name.
Fields TestVehicles::named(const QString& name)
{
    Fields f;
    f.name = name;
    f.bought = QDate(2021, 3, 31);
    f.vehicleType = ReadCodeListNames(db(), CodeList::VehicleTypes).value(0);
    f.owner = ReadCodeListNames(db(), CodeList::Owners).value(0);
    f.fuel = ReadCodeListNames(db(), CodeList::Fuels).value(0);
    return f;
}

// Takes the fields by reference because Prepare writes its defaults back into them (plate "-",
// reserve), which the tests then compare; a failed check ends the run with its message key, since
// no test using this helper expects one.
CheckedVehicle TestVehicles::checked(Fields& fields)
{
    auto result = Vehicles::Prepare(fields);
    if (const auto* failure = std::get_if<CheckFailure>(&result))
        qFatal("check failed: %s", failure->message.key);
    return std::get<CheckedVehicle>(std::move(result));
}

// Takes the fields by value so the caller's copy keeps what it typed. An id of 0 makes a new
// vehicle whose id is read back as MAX(id), which holds as long as the newest vehicle gets the
// highest id.
int TestVehicles::prepareAndSave(Fields fields, int id)
{
    Vehicles::Save(db(), id, checked(fields));
    return id > 0 ? id : Scalar(db(), QStringLiteral("SELECT MAX(id) FROM auta")).toInt();
}

QVariant TestVehicles::column(int id, const QString& name)
{
    return Scalar(db(), QStringLiteral("SELECT %1 FROM auta WHERE id = ?").arg(name), {id});
}

QString TestVehicles::file(const QString& name, const QByteArray& content)
{
    const QString path = m_env->dataFolder() + QStringLiteral("docs/") + name;
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Only the name, the purchase date and the three code-list entries are given; Prepare must fill
// plate, model year and reserve, and the save must store zeros, not nulls, in the numeric columns.
void TestVehicles::onlyANameTakesTheDefaults()
{
    Fields fields = named(QStringLiteral("Test"));
    const CheckedVehicle vehicle = checked(fields);
    QCOMPARE(fields.plate, QStringLiteral("-"));
    QCOMPARE(fields.modelYear, QStringLiteral("0000"));
    QCOMPARE(fields.reserve, QStringLiteral("0"));
    Vehicles::Save(db(), 0, vehicle);

    // The inner joins drop the row if any of the three links misses, so a single row also proves
    // each link reaches the chosen code-list entry.
    const QList<QVariantMap> rows =
        Rows(db(),
             QStringLiteral("SELECT a.nazev, a.spz, a.vyrobeno, a.cena, a.nadrz, a.tachometr, a.motorizace, "
                            "a.rezerva, a.koupeno, t.typ_vozidla, m.majitel, p.palivo FROM auta a "
                            "JOIN typy_vozidel t ON t.id = a.typ_vozidla JOIN majitele m ON m.id = a.majitel "
                            "JOIN paliva p ON p.id = a.palivo"));
    QCOMPARE(rows.size(), 1);
    const QVariantMap& row = rows.first();
    // The keys are upper case because the driver reports column names that way; a lower-case key
    // would give an empty QVariant and a failing compare.
    QCOMPARE(row.value("NAZEV").toString(), QStringLiteral("Test"));
    QCOMPARE(row.value("SPZ").toString(), QStringLiteral("-"));
    // Each value is checked for null first, because toInt() of a null also gives 0 and would hide
    // a missing default.
    for (const char* number : {"VYROBENO", "CENA", "NADRZ", "TACHOMETR", "MOTORIZACE"}) {
        QVERIFY2(!row.value(number).isNull(), number);
        QCOMPARE(row.value(number).toInt(), 0);
    }
    QCOMPARE(row.value("REZERVA").toDouble(), 0.0);
    QVERIFY(!row.value("REZERVA").isNull());
    QCOMPARE(row.value("KOUPENO").toDate(), QDate(2021, 3, 31));
    QCOMPARE(row.value("TYP_VOZIDLA").toString(), fields.vehicleType);
    QCOMPARE(row.value("MAJITEL").toString(), fields.owner);
    QCOMPARE(row.value("PALIVO").toString(), fields.fuel);
}

// An apostrophe in each text field must come back unchanged through both the list and the
// single-vehicle read, whatever way the statements carry the values.
void TestVehicles::apostrophesRoundTrip()
{
    Fields fields = named(QStringLiteral("O'Brien"));
    fields.plate = QStringLiteral("AB'12");
    fields.consumption = QStringLiteral("6.5/8");
    fields.vin = QStringLiteral("TMB'1");
    const int id = prepareAndSave(fields);

    const QList<Vehicles::ListItem> list = Vehicles::ReadList(db());
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.first().name, QStringLiteral("O'Brien"));
    QCOMPARE(list.first().plate, QStringLiteral("AB'12"));
    QCOMPARE(list.first().id, id);
    const std::optional<Fields> loaded = Vehicles::ReadVehicle(db(), id);
    QVERIFY(loaded);
    QCOMPARE(loaded->name, QStringLiteral("O'Brien"));
    QCOMPARE(loaded->plate, QStringLiteral("AB'12"));
    QCOMPARE(loaded->consumption, QStringLiteral("6.5/8"));
    QCOMPARE(loaded->vin, QStringLiteral("TMB'1")); // without the column's padding
}

// Every value is compared as a double so the whole-number columns and the decimal reserve share
// one check; the price's leading blank must not stop " 150000" reaching cena as 150000.
void TestVehicles::numbersReachTheirColumns()
{
    Fields fields = named(QStringLiteral("Car"));
    fields.modelYear = QStringLiteral("2005");
    fields.price = QStringLiteral(" 150000");
    fields.tank = QStringLiteral("45");
    fields.odometer = QStringLiteral("123456");
    fields.engine = QStringLiteral("1598");
    fields.reserve = QStringLiteral("6.5");
    const int id = prepareAndSave(fields);

    const struct {
        const char* column;
        double value;
    } expected[] = {{"vyrobeno", 2005},    {"cena", 150000},     {"nadrz", 45},
                    {"tachometr", 123456}, {"motorizace", 1598}, {"rezerva", 6.5}};
    for (const auto& e : expected)
        QCOMPARE(column(id, QLatin1String(e.column)).toDouble(), e.value);
}

// Each row sets one field of a vehicle named "Car" and the purchase date; an empty key means
// Prepare must pass and the save must add one vehicle, otherwise Prepare must fail in section
// "Dialogs" with that key, naming that field. For example, model year 2020 against a purchase on
// 2019-05-01 is reported on the purchase date, not on the model year.
void TestVehicles::checks_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QDate>("bought");
    QTest::addColumn<QString>("key"); // empty: saved
    QTest::addColumn<int>("failedField");

    const QDate in2019(2019, 5, 1);
    // The failing-field column is not read when the key is empty, so -1 only fills the row.
    const int none = -1;
    QTest::newRow("no name") << "name"
                             << "" << in2019 << "dlgVMNoName" << int(Vehicles::Field::Name);
    QTest::newRow("blank name") << "name"
                                << "   " << in2019 << "dlgVMNoName" << int(Vehicles::Field::Name);
    QTest::newRow("made after the purchase")
        << "modelYear"
        << "2020" << in2019 << "dlgVMBoughtBeforeMade" << int(Vehicles::Field::PurchaseDate);
    QTest::newRow("made in the year of the purchase") << "modelYear"
                                                      << "2019" << in2019 << "" << none;
    QTest::newRow("no model year, no purchase date") << "modelYear"
                                                     << "" << Vehicles::NoPurchaseDate() << "" << none;
    QTest::newRow("model year with a letter")
        << "modelYear"
        << "20a9" << in2019 << "dlgVMModelYearIsntNumber" << int(Vehicles::Field::ModelYear);
    // 9999999999 is above 2147483647, the largest value that fits a signed 32-bit integer, which
    // the next row shows still passes.
    QTest::newRow("ten-digit price beyond 32 bits")
        << "price"
        << "9999999999" << in2019 << "dlgVMPriceIsntNumber" << int(Vehicles::Field::Price);
    QTest::newRow("largest price") << "price"
                                   << "2147483647" << in2019 << "" << none;
    QTest::newRow("price with leading blanks") << "price"
                                               << "  12" << in2019 << "" << none;
    // Blanks around a number are no part of it, after it as before it (the field lets them in).
    QTest::newRow("tank with a trailing blank") << "tank"
                                                << "12 " << in2019 << "" << none;
    QTest::newRow("tank with a blank inside")
        << "tank"
        << "1 2" << in2019 << "dlgVMTankIsntNumber" << int(Vehicles::Field::Tank);
    // A leading minus passes the odometer check, while a decimal point in the next row does not.
    QTest::newRow("odometer with a sign") << "odometer"
                                          << "-5" << in2019 << "" << none;
    QTest::newRow("odometer with a decimal")
        << "odometer"
        << "5.5" << in2019 << "dlgVMOdometerIsntNumber" << int(Vehicles::Field::Odometer);
    QTest::newRow("engine size with a decimal")
        << "engine"
        << "1.6" << in2019 << "dlgVMCubatureIsntNumber" << int(Vehicles::Field::Engine);
}

// Any field name other than the five listed falls through to the engine size, so a new row with a
// misspelt name tests the wrong field.
void TestVehicles::checks()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QDate, bought);
    QFETCH(QString, key);
    QFETCH(int, failedField);

    Fields fields = named(QStringLiteral("Car"));
    fields.bought = bought;
    QString* target = field == "name"        ? &fields.name
                      : field == "modelYear" ? &fields.modelYear
                      : field == "price"     ? &fields.price
                      : field == "tank"      ? &fields.tank
                      : field == "odometer"  ? &fields.odometer
                                             : &fields.engine;
    *target = value;
    const auto result = Vehicles::Prepare(fields);
    const auto* failure = std::get_if<CheckFailure>(&result);
    if (key.isEmpty()) {
        // The message key is passed only when a failure exists, since it is read through the
        // pointer.
        QVERIFY2(!failure, failure ? failure->message.key : "");
        Vehicles::Save(db(), 0, std::get<CheckedVehicle>(result));
        QCOMPARE(Vehicles::ReadList(db()).size(), 1);
    } else {
        QVERIFY(failure);
        QCOMPARE(QLatin1String(failure->message.section), QLatin1String("Dialogs"));
        QCOMPARE(QLatin1String(failure->message.key), key);
        QCOMPARE(int(failure->field), failedField);
        QVERIFY(fields.reserve.isEmpty()); // proposed only once the checks pass
    }
}

// With no reserve typed, Prepare proposes a tenth of the tank, written in the default locale: tank
// 45 gives "4.5", tank 55 under cs_CZ gives "5,5", tank 60 gives "6" with no decimals, and tank 3
// gives "0.3" with no trailing binary digits.
void TestVehicles::reserve_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("tank");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown"); // the reserve field after Prepare
    QTest::addColumn<double>("stored"); // -1: the save fails

    QTest::newRow("tank 45, empty reserve") << "C"
                                            << "45"
                                            << ""
                                            << "4.5" << 4.5;
    QTest::newRow("tank 55, comma locale") << "cs_CZ"
                                           << "55"
                                           << ""
                                           << "5,5" << 5.5;
    QTest::newRow("tank 60: no decimals") << "C"
                                          << "60"
                                          << ""
                                          << "6" << 6.0;
    QTest::newRow("tank 3: no binary noise") << "C"
                                             << "3"
                                             << ""
                                             << "0.3" << 0.3;
    QTest::newRow("typed with a comma") << "cs_CZ"
                                        << "45"
                                        << "7,25"
                                        << "7,25" << 7.25;
    // Two separators still pass Prepare and are shown as typed, but the save throws, so the stored
    // column reads -1 for this row.
    QTest::newRow("two separators pasted") << "cs_CZ"
                                           << "45"
                                           << "7,2,5"
                                           << "7,2,5" << -1.0;
}

// The default locale shapes both how Prepare writes the proposed reserve and how the save and the
// load read it back.
void TestVehicles::reserve()
{
    QFETCH(QString, locale);
    QFETCH(QString, tank);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(double, stored);
    QLocale::setDefault(QLocale(locale));

    Fields fields = named(QStringLiteral("Car"));
    fields.tank = tank;
    fields.reserve = typed;
    const CheckedVehicle vehicle = checked(fields);
    QCOMPARE(fields.reserve, shown);
    if (stored < 0) {
        // The failed save must leave no vehicle behind.
        QVERIFY_THROWS_EXCEPTION(VozlogError, Vehicles::Save(db(), 0, vehicle));
        QVERIFY(Vehicles::ReadList(db()).isEmpty());
        return;
    }
    Vehicles::Save(db(), 0, vehicle);
    const int id = Vehicles::ReadList(db()).value(0).id;
    QCOMPARE(column(id, QStringLiteral("rezerva")).toDouble(), stored);
    // Reading the vehicle back must give the reserve in the same locale as Prepare showed it, so
    // "5,5" under cs_CZ stays "5,5".
    QCOMPARE(Vehicles::ReadVehicle(db(), id)->reserve, shown);
}

// Each value is one character longer than its column takes: a VIN of 18, a consumption of 21 and a
// document description of 51.
void TestVehicles::valuesTheColumnsCannotTake_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::newRow("VIN of 18 characters") << "vin"
                                          << "123456789012345678";
    QTest::newRow("consumption of 21 characters") << "consumption"
                                                  << "123456789012345678901";
    QTest::newRow("description of 51 characters") << "description" << QString(51, QLatin1Char('d'));
}

void TestVehicles::valuesTheColumnsCannotTake()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    Fields fields = named(QStringLiteral("Car"));
    if (field == "vin")
        fields.vin = value;
    else if (field == "consumption")
        fields.consumption = value;
    else
        fields.documents[0] = {file(QStringLiteral("a.pdf"), "pdf"), value, true};
    // The database refuses the value, and the following check proves no vehicle row is left from
    // the failed save.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, Vehicles::Save(db(), 0, checked(fields)));
    QVERIFY(Vehicles::ReadList(db()).isEmpty());
}

void TestVehicles::missingCodeListEntryFailsTheSave_data()
{
    QTest::addColumn<QString>("table");
    QTest::newRow("no vehicle types") << "typy_vozidel";
    QTest::newRow("no owners") << "majitele";
    QTest::newRow("no fuels") << "paliva";
}

// The code list is emptied in its own committed transaction so that the save sees it empty;
// Prepare still passes with the empty name, and the save must fail rather than store a vehicle
// with no link.
void TestVehicles::missingCodeListEntryFailsTheSave()
{
    QFETCH(QString, table);
    {
        Transaction tx(db());
        Exec(db(), QStringLiteral("DELETE FROM %1").arg(table));
        tx.commit();
    }
    Fields fields = named(QStringLiteral("Car")); // an empty list gives an empty text
    QVERIFY_THROWS_EXCEPTION(DatabaseError, Vehicles::Save(db(), 0, checked(fields)));
    QVERIFY(Vehicles::ReadList(db()).isEmpty());
}

// Slot 0 has no description, so one is made from the 64-character file name cut to its first 50
// characters; slot 1 is left alone and must stay null in all three of its columns.
void TestVehicles::newVehicleStoresItsDocuments()
{
    const QString longName = QString(60, QLatin1Char('n')) + QStringLiteral(".pdf");
    Fields fields = named(QStringLiteral("Car"));
    fields.documents[0] = {file(longName, "first"), QString(), true};
    fields.documents[2] = {file(QStringLiteral("c.txt"), "third"), QStringLiteral("Insurance"), true};
    const int id = prepareAndSave(fields);

    QCOMPARE(column(id, "dokument1").toByteArray(), QByteArray("first"));
    // The name column keeps the slot's name exactly as given, here the whole path the helper
    // returned.
    QCOMPARE(column(id, "dokument1_nazev").toString(), fields.documents[0].name);
    QCOMPARE(column(id, "dokument1_popis").toString(), longName.left(50));
    QVERIFY(column(id, "dokument2").isNull());
    QVERIFY(column(id, "dokument2_nazev").isNull());
    QVERIFY(column(id, "dokument2_popis").isNull());
    QCOMPARE(column(id, "dokument3").toByteArray(), QByteArray("third"));
    QCOMPARE(column(id, "dokument3_popis").toString(), QStringLiteral("Insurance"));
}

// 100000 bytes of i*7, wrapping through every byte value, check that a large document survives an
// update unchanged; the hashes are compared so a mismatch does not print the whole array.
void TestVehicles::updateKeepsUnchangedDocumentsAndNullsEmptiedSlots()
{
    QByteArray bytes(100000, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7);
    Fields fields = named(QStringLiteral("Car"));
    fields.documents[0] = {file(QStringLiteral("a.bin"), bytes), QStringLiteral("Manual"), true};
    fields.documents[1] = {file(QStringLiteral("b.bin"), "second"), QStringLiteral("Bill"), true};
    const int id = prepareAndSave(fields);
    // The files are gone since: an unchanged slot must not be read again.
    QVERIFY(QDir(m_env->dataFolder() + QStringLiteral("docs")).removeRecursively());

    std::optional<Fields> loaded = Vehicles::ReadVehicle(db(), id);
    QVERIFY(loaded);
    QCOMPARE(loaded->documents[0].description, QStringLiteral("Manual"));
    // A slot with an empty name, marked with true like a new file, counts as emptied and must null
    // its data, name and description.
    loaded->documents[1] = {QString(), QString(), true}; // the slot emptied
    loaded->price = QStringLiteral("1000");
    prepareAndSave(*loaded, id);

    // The first document's file no longer exists, so these bytes can only have come from the
    // stored column being kept.
    QCOMPARE(QCryptographicHash::hash(column(id, "dokument1").toByteArray(), QCryptographicHash::Sha256),
             QCryptographicHash::hash(bytes, QCryptographicHash::Sha256));
    QCOMPARE(column(id, "dokument1_popis").toString(), QStringLiteral("Manual"));
    for (const char* name : {"dokument2", "dokument2_nazev", "dokument2_popis"})
        QVERIFY2(column(id, name).isNull(), name);
    QCOMPARE(column(id, "cena").toInt(), 1000);
}

void TestVehicles::changedDocument_data()
{
    QTest::addColumn<bool>("readable");
    QTest::newRow("a new file is stored") << true;
    QTest::newRow("a file that cannot be read fails the save") << false;
}

// A changed slot must take the new file's bytes; if the file cannot be read, the save throws and
// neither the document nor the new vehicle name is stored.
void TestVehicles::changedDocument()
{
    QFETCH(bool, readable);
    Fields fields = named(QStringLiteral("Car"));
    fields.documents[0] = {file(QStringLiteral("old.txt"), "old"), QStringLiteral("Old"), true};
    const int id = prepareAndSave(fields);

    Fields edited = *Vehicles::ReadVehicle(db(), id);
    edited.name = QStringLiteral("Renamed");
    // A name as a Windows path gives it (a file of that name here): its part after the last "\".
    const QString chosen = readable ? file(QStringLiteral("C:\\scans\\new.txt"), "new")
                                    : m_env->dataFolder() + QStringLiteral("gone.txt");
    edited.documents[0] = {chosen, QString(), true};
    if (readable) {
        prepareAndSave(edited, id);
        QCOMPARE(column(id, "dokument1").toByteArray(), QByteArray("new"));
        QCOMPARE(column(id, "dokument1_popis").toString(),
                 QStringLiteral("new.txt")); // after either separator
        QCOMPARE(column(id, "nazev").toString(), QStringLiteral("Renamed"));
    } else {
        QVERIFY_THROWS_EXCEPTION(FileError, Vehicles::Save(db(), id, checked(edited)));
        QCOMPARE(column(id, "dokument1").toByteArray(), QByteArray("old"));
        QCOMPARE(column(id, "nazev").toString(), QStringLiteral("Car"));
    }
}

// The vehicle is added straight to the database with no vehicle type, so the load must cope with a
// missing link and give an empty type.
void TestVehicles::vehicleWithoutCodeListLinksLoads()
{
    // The owner is the one with the lowest id and the fuel the one with the highest, which the
    // checks below expect as the first and last names of their lists.
    const QVariant owner = Scalar(db(), QStringLiteral("SELECT MIN(id) FROM majitele"));
    const QVariant fuel = Scalar(db(), QStringLiteral("SELECT MAX(id) FROM paliva"));
    const int id = AddVehicle(QStringLiteral("No type"), QVariant(), owner, fuel);

    const std::optional<Fields> loaded = Vehicles::ReadVehicle(db(), id);
    QVERIFY(loaded);
    QCOMPARE(loaded->name, QStringLiteral("No type"));
    QVERIFY(loaded->vehicleType.isEmpty());
    QCOMPARE(loaded->owner, ReadCodeListNames(db(), CodeList::Owners).first());
    QCOMPARE(loaded->fuel, ReadCodeListNames(db(), CodeList::Fuels).last());
    // A vehicle stored with no purchase date, model year or reserve loads with the no-date marker
    // and empty texts, not the defaults Prepare would write.
    QCOMPARE(loaded->bought, Vehicles::NoPurchaseDate());
    QVERIFY(loaded->modelYear.isEmpty());
    QVERIFY(loaded->reserve.isEmpty());
    // An id with no vehicle gives no fields at all.
    QVERIFY(!Vehicles::ReadVehicle(db(), id + 1));
}

void TestVehicles::deleteRemovesEveryRecord_data()
{
    QTest::addColumn<Shape>("shape");
    QTest::newRow("new database") << Shape::New;
    QTest::newRow("upgraded from version 1") << Shape::UpgradedVersion1;
}

// Runs on both database shapes, closing the main database and opening a second file in the same
// folder; a second vehicle with its own records checks that the delete touches only the given id.
void TestVehicles::deleteRemovesEveryRecord()
{
    QFETCH(Shape, shape);
    Database::main().close();
    OpenVehicleDatabase(shape, m_env->dataFolder() + QStringLiteral("shape.fdb"));
    const int gone = AddVehicle(QStringLiteral("Gone"));
    const int kept = AddVehicle(QStringLiteral("Kept"));
    AddRecords(gone);
    AddRecords(kept);
    // One record per table listed in kRecordTables, the count AddRecords leaves for each vehicle.
    const QList<int> one(kRecordTables.size(), 1);
    QCOMPARE(RecordCounts(gone), one);

    Vehicles::Delete(db(), gone);

    QCOMPARE(RecordCounts(gone), QList<int>(kRecordTables.size(), 0));
    QCOMPARE(VehicleCount(gone), 0);
    QCOMPARE(RecordCounts(kept), one);
    QCOMPARE(VehicleCount(kept), 1);
}

// A trigger makes deleting odometer replacements throw partway through the delete; every record,
// the vehicle itself and the transaction state must be as before.
void TestVehicles::failedDeleteDeletesNothing()
{
    const int id = AddVehicle(QStringLiteral("Car"));
    AddRecords(id);
    {
        // The odometer replacements refuse to go, after most tables have been emptied.
        Transaction tx(db());
        Exec(db(), QStringLiteral("CREATE EXCEPTION keep_odometer 'kept'"));
        // The exception must be committed before a trigger can raise it; commitRetaining commits
        // it and keeps the transaction open for creating the trigger.
        tx.commitRetaining();
        Exec(db(), QStringLiteral("CREATE TRIGGER vymena_tacho_kept FOR vymena_tacho BEFORE DELETE AS "
                                  "BEGIN EXCEPTION keep_odometer; END"));
        tx.commit();
    }
    QVERIFY_THROWS_EXCEPTION(DatabaseError, Vehicles::Delete(db(), id));
    QCOMPARE(RecordCounts(id), QList<int>(kRecordTables.size(), 1));
    QCOMPARE(VehicleCount(id), 1);
    // The failed delete must not leave its transaction open on the connection.
    QVERIFY(!db().inTransaction());
}

// Runs the tests with a core application and no GUI.
QTEST_GUILESS_MAIN(TestVehicles)
#include "test_vehicles.moc"
