#include "refuelling/Vehicles.h"

#include <QLocale>
#include <QSqlQuery>
#include <QVariantList>

#include "core/Errors.h"
#include "core/Helpers.h"
#include "core/TextAid.h"

namespace Vehicles
{

namespace
{

// A column as the fields show it: NULL is an empty text.
QString text(const QVariant& value)
{
    return value.isNull() ? QString() : value.toString();
}

// A text column is written as an empty text rather than NULL when its field is empty.
QString notNull(const QString& text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

int wholeNumber(const QString& text)
{
    int value = 0;
    IsWholeNumber(text, &value);
    return value;
}

// The reserve as the database stores it: typed with the locale's separator, read with either.
double reserveValue(const QString& reserve)
{
    QString normalised = reserve.trimmed();
    normalised.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = normalised.toDouble(&ok);
    if (!ok)
        throw VozlogError(QStringLiteral("EConvertError"),
                          DelphiFormat(Preloz("Dialogs", "NotANumber"), {reserve}));
    return value;
}

// The id of the code-list row with that text. A text without a row cannot be saved: the link
// would be lost.
int codeListId(Database& db, CodeList list, const QString& entry)
{
    const int id = FindCodeListId(db, list, entry);
    if (id == 0)
        throw DatabaseError(DelphiFormat(Preloz("Dialogs", "NoSuchCodeListEntry"), {entry}),
                            QStringLiteral("EDatabaseError"));
    return id;
}

// The values of both statements, in the order of the insert's column list.
struct Values {
    QStringList columns;
    QVariantList values;
    void add(const QString& column, const QVariant& value)
    {
        columns << column;
        values << value;
    }
};

Values vehicleValues(Database& db, const Fields& f)
{
    // The look-ups in the order type, fuel, owner, before anything is written.
    const int type = codeListId(db, CodeList::VehicleTypes, f.vehicleType);
    const int fuel = codeListId(db, CodeList::Fuels, f.fuel);
    const int owner = codeListId(db, CodeList::Owners, f.owner);

    Values v;
    v.add(QStringLiteral("nazev"), notNull(f.name));
    v.add(QStringLiteral("spz"), notNull(f.plate));
    v.add(QStringLiteral("vyrobeno"), wholeNumber(f.modelYear));
    v.add(QStringLiteral("koupeno"), f.bought);
    v.add(QStringLiteral("cena"), wholeNumber(f.price));
    v.add(QStringLiteral("nadrz"), wholeNumber(f.tank));
    v.add(QStringLiteral("rezerva"), reserveValue(f.reserve));
    v.add(QStringLiteral("tachometr"), wholeNumber(f.odometer));
    v.add(QStringLiteral("motorizace"), wholeNumber(f.engine));
    v.add(QStringLiteral("typ_vozidla"), type);
    v.add(QStringLiteral("palivo"), fuel);
    v.add(QStringLiteral("majitel"), owner);
    v.add(QStringLiteral("spotreba"), notNull(f.consumption));
    v.add(QStringLiteral("vin"), notNull(f.vin));
    return v;
}

void insertVehicle(Database& db, const Fields& f)
{
    Values v = vehicleValues(db, f);
    Documents::AppendInsertedSlots(f.documents, v.columns, v.values);
    const QStringList placeholders(v.values.size(), QStringLiteral("?"));
    Exec(db,
         QStringLiteral("INSERT INTO auta (id, %1) VALUES (gen_id(gid_auta,1), %2)")
             .arg(v.columns.join(QStringLiteral(", ")), placeholders.join(QStringLiteral(", "))),
         v.values);
}

void updateVehicle(Database& db, int id, const Fields& f)
{
    Values v = vehicleValues(db, f);
    QStringList assignments;
    for (const QString& column : v.columns)
        assignments << column + QStringLiteral(" = ?");
    Documents::AppendUpdatedSlots(f.documents, assignments, v.values);
    v.values << id;
    Exec(db, QStringLiteral("UPDATE auta SET %1 WHERE id = ?").arg(assignments.join(QStringLiteral(", "))),
         v.values);
}

void applyDefaults(Fields& f)
{
    const auto orDefault = [](QString& field, const char* value) {
        if (field.trimmed().isEmpty())
            field = QLatin1String(value);
    };
    orDefault(f.plate, "-");
    orDefault(f.modelYear, "0000");
    orDefault(f.price, "0");
    orDefault(f.tank, "0");
    orDefault(f.odometer, "0");
    orDefault(f.engine, "0");
}

std::optional<CheckFailure> check(const Fields& f)
{
    if (f.name.trimmed().isEmpty())
        return CheckFailure{Field::Name, LangKey{"Dialogs", "dlgVMNoName"}};
    const struct {
        const QString& text;
        Field field;
        LangKey message;
    } numbers[] = {{f.modelYear, Field::ModelYear, LangKey{"Dialogs", "dlgVMModelYearIsntNumber"}},
                   {f.price, Field::Price, LangKey{"Dialogs", "dlgVMPriceIsntNumber"}},
                   {f.tank, Field::Tank, LangKey{"Dialogs", "dlgVMTankIsntNumber"}},
                   {f.odometer, Field::Odometer, LangKey{"Dialogs", "dlgVMOdometerIsntNumber"}},
                   {f.engine, Field::Engine, LangKey{"Dialogs", "dlgVMCubatureIsntNumber"}}};
    for (const auto& number : numbers)
        if (!IsWholeNumber(number.text))
            return CheckFailure{number.field, number.message};
    if (wholeNumber(f.modelYear) > f.bought.year())
        return CheckFailure{Field::PurchaseDate, LangKey{"Dialogs", "dlgVMBoughtBeforeMade"}};
    return std::nullopt;
}

} // namespace

QList<ListItem> ReadList(Database& db)
{
    QList<ListItem> items;
    QSqlQuery query = Exec(db, QStringLiteral("SELECT nazev, spz, vyrobeno, id FROM auta ORDER BY nazev"));
    while (query.next())
        items.append(
            {text(query.value(0)), text(query.value(1)), text(query.value(2)), query.value(3).toInt()});
    return items;
}

QDate NoPurchaseDate()
{
    return QDate(1899, 12, 30);
}

std::optional<Fields> ReadVehicle(Database& db, int id)
{
    // Outer joins: a vehicle whose type, owner or fuel is not set still loads.
    QSqlQuery query = Exec(
        db,
        QStringLiteral("SELECT a.nazev, a.spz, a.vyrobeno, a.koupeno, a.cena, a.motorizace, a.nadrz, "
                       "a.rezerva, a.tachometr, a.spotreba, a.vin, a.dokument1_nazev, a.dokument1_popis, "
                       "a.dokument2_nazev, a.dokument2_popis, a.dokument3_nazev, a.dokument3_popis, "
                       "t.typ_vozidla, m.majitel, p.palivo FROM auta a "
                       "LEFT JOIN typy_vozidel t ON t.id = a.typ_vozidla "
                       "LEFT JOIN majitele m ON m.id = a.majitel "
                       "LEFT JOIN paliva p ON p.id = a.palivo WHERE a.id = ?"),
        {id});
    if (!query.next())
        return std::nullopt;
    Fields f;
    f.name = text(query.value(0));
    f.plate = text(query.value(1));
    f.modelYear = text(query.value(2));
    f.bought = query.value(3).isNull() ? NoPurchaseDate() : query.value(3).toDate();
    f.price = text(query.value(4));
    f.engine = text(query.value(5));
    f.tank = text(query.value(6));
    f.reserve = query.value(7).isNull() ? QString() : FormatReserve(query.value(7).toDouble());
    f.odometer = text(query.value(8));
    f.consumption = text(query.value(9));
    f.vin = text(query.value(10)).trimmed();
    for (int slot = 0; slot < kDocumentSlots; ++slot) {
        f.documents[slot].name = text(query.value(11 + 2 * slot));
        f.documents[slot].description = text(query.value(12 + 2 * slot));
    }
    f.vehicleType = text(query.value(17));
    f.owner = text(query.value(18));
    f.fuel = text(query.value(19));
    return f;
}

std::optional<CheckFailure> Prepare(Fields& fields)
{
    applyDefaults(fields);
    if (const std::optional<CheckFailure> failure = check(fields))
        return failure;
    if (fields.reserve.trimmed().isEmpty())
        fields.reserve = ProposedReserve(wholeNumber(fields.tank));
    return std::nullopt;
}

QString FormatReserve(double value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'g', 15);
}

QString ProposedReserve(int tank)
{
    return FormatReserve(tank * 0.1);
}

void Save(Database& db, int id, const Fields& fields)
{
    Transaction tx(db);
    if (id < 1)
        insertVehicle(db, fields);
    else
        updateVehicle(db, id, fields);
    tx.commit();
}

const QStringList& RecordTables()
{
    static const QStringList tables = {
        QStringLiteral("udrzba"),     QStringLiteral("prohlidky"),    QStringLiteral("opravy"),
        QStringLiteral("lekarnicky"), QStringLiteral("vydaje"),       QStringLiteral("prijmy"),
        QStringLiteral("poznamky"),   QStringLiteral("jizdy"),        QStringLiteral("doklady_jizdy"),
        QStringLiteral("pneu"),       QStringLiteral("vymena_tacho"), QStringLiteral("tankovani")};
    return tables;
}

void Delete(Database& db, int id)
{
    // Every table by itself, so that a database without cascading links (upgraded from the first
    // program generation) keeps no rows of a deleted vehicle; all or nothing.
    Transaction tx(db);
    for (const QString& table : RecordTables())
        Exec(db, QStringLiteral("DELETE FROM %1 WHERE aid = ?").arg(table), {id});
    Exec(db, QStringLiteral("DELETE FROM auta WHERE id = ?"), {id});
    tx.commit();
}

} // namespace Vehicles
