/*
 * Builds and inserts the first rows of a new database. defaultLists picks the rows of a Czech or
 * an international set and pairs each list with its INSERT statement. FillDefaultRows asks
 * LanguageWantsCzechLists which set applies, then runs each list's statement once per row in a
 * transaction of that list alone. Each value is a Text that turns into either a translated
 * language key or a fixed string only when the row is inserted, so the translated rows follow the
 * language current at that moment.
 */
#include "store/DefaultRows.h"

#include <QVariantList>

#include "core/Errors.h"
#include "core/TextAid.h"
#include "store/DatabaseCreation.h"

namespace
{

// One value of a default row: a language key of the current language or a fixed text.
struct Text {
    // Implicit, so a braced list can mix LangKey entries with string literals, as the paliva list
    // does with "Electro".
    Text(LangKey k) : key(k) {}
    Text(const char* t) : fixed(t) {}
    // A fixed text wins; without one the key is looked up with Preloz when value() is called, not
    // when the list is built.
    QVariant value() const { return fixed ? QString::fromUtf8(fixed) : Preloz(key); }

    LangKey key{nullptr, nullptr};
    // Non-null only for a Text built from a string; value() tests this, so a Text built from a
    // LangKey never reads it.
    const char* fixed = nullptr;
};

// A code list: its label in messages, its statement (the id from the table's generator, the
// texts bound) and its rows in order of insertion.
struct DefaultList {
    // Latin-1 text put into the "CantFillTable" message when a row of this list fails; it is not
    // the table name, e.g. "typy vozidel" for typy_vozidel.
    const char* label;
    QString sql;
    // Each inner list holds one Text per ? of sql, in placeholder order; the order of the rows is
    // the order of insertion and so the order of the ids gen_id hands out.
    QList<QList<Text>> rows;
};

// Turns each text into a one-column row: four keys give four rows of one value each.
QList<QList<Text>> single(std::initializer_list<Text> texts)
{
    QList<QList<Text>> rows;
    for (const Text& t : texts)
        rows.append({t});
    return rows;
}

// The same for fixed strings, which are inserted as written whatever the language.
QList<QList<Text>> fixedTexts(const QList<const char*>& texts)
{
    QList<QList<Text>> rows;
    for (const char* t : texts)
        rows.append({Text(t)});
    return rows;
}

// Fixed fuel names of the Czech set; being first, "Special" is inserted first and takes the first
// id of nazvy_paliv in this fill.
const QList<const char*> kCzechFuelNames = {"Special",
                                            "Natural 95",
                                            "Diesel",
                                            "LPG",
                                            "CNG",
                                            "E85",
                                            "Shell FuelSave 95",
                                            "Shell FuelSave Diesel",
                                            "Shell V-Power 95",
                                            "Shell V-Power Diesel",
                                            "Shell V-Power Racing 100",
                                            "Evo 100 Plus",
                                            "Evo Diesel Plus",
                                            "MaxxMotion 100plus",
                                            "MaxxMotion Diesel",
                                            "Verva 100",
                                            "Verva Diesel",
                                            "Optimal BA 95",
                                            "Super BA 98 Plus",
                                            "Optimal Diesel",
                                            "Optimal Diesel +",
                                            "Bionafta",
                                            "Efecta 95",
                                            "Efecta Diesel"};
const QList<const char*> kInternationalFuelNames = {"Special",    "Normal", "Diesel", "Super (Special 95)",
                                                    "Super Plus", "LPG",    "CNG"};

const QList<const char*> kCzechStations = {"Shell",     "Aral",    "OMV",      "Benzina",   "Agip",
                                           "Mol",       "Jet",     "Esso",     "ETK",       "Kontakt",
                                           "Pap Oil",   "Luk Oil", "Euro Oil", "Robin Oil", "Slovnaft",
                                           "Hypernova", "Makro",   "Globus",   "Tesco"};
const QList<const char*> kInternationalStations = {
    "Shell",     "Aral",       "OMV",          "Texaco",  "Agip",  "Jet",      "Esso",
    "Exxon",     "Hess",       "Citgo",        "Chevron", "Mobil", "Sinclair", "BP",
    "Petrobras", "XTR Energy", "Petro-Canada", "Pemex",   "Tesco"};

// Builds the lists in the order FillDefaultRows writes them; only the Czech set adds ridicaky, and
// the fuel names and stations switch between the two fixed sets.
QList<DefaultList> defaultLists(bool czech)
{
    QList<DefaultList> lists;
    // The version row binds nothing: its numbers are formatted into the SQL, and its rows are
    // {{}}, one empty row, so the statement runs exactly once with no values.
    lists.append(
        {"verinfo",
         QStringLiteral(
             "INSERT INTO verinfo (id, verze_db_1, verze_db_2) VALUES (gen_id(gid_verinfo,1), %1, %2)")
             .arg(Schema::kNewDatabaseVersionMajor)
             .arg(Schema::kNewDatabaseVersionMinor),
         {{}}});
    lists.append({"majitele", "INSERT INTO majitele (id, majitel) VALUES (gen_id(gid_majitele,1), ?)",
                  single({LangKey{"Other", "Private"}, LangKey{"Other", "Company"},
                          LangKey{"Other", "LeasingCompany"}, LangKey{"Other", "Other"}})});
    lists.append({"typy vozidel",
                  "INSERT INTO typy_vozidel (id, typ_vozidla) VALUES (gen_id(gid_typy_vozidel,1), ?)",
                  single({LangKey{"Other", "Private"}, LangKey{"Other", "Commercial"},
                          LangKey{"Other", "Lorry"}, LangKey{"Other", "Other"}})});
    lists.append({"paliva", "INSERT INTO paliva (id, palivo) VALUES (gen_id(gid_paliva,1), ?)",
                  single({LangKey{"Other", "Petrol"}, LangKey{"Other", "Diesel"}, LangKey{"Other", "Gas"},
                          LangKey{"Other", "Hybrid"}, "Electro", LangKey{"Other", "Other"}})});
    lists.append({"nazvy paliv", "INSERT INTO nazvy_paliv (id, nazev) VALUES (gen_id(gid_nazvy_paliv,1), ?)",
                  fixedTexts(czech ? kCzechFuelNames : kInternationalFuelNames)});
    // The translated unknown-station row comes before the fixed station names, so it is inserted
    // first and gets the first id of pumpy in this fill.
    lists.append({"pumpy", "INSERT INTO pumpy (id, nazev) VALUES (gen_id(gid_pumpy,1), ?)",
                  single({LangKey{"Other", "UnknownPetrolStation"}}) +
                      fixedTexts(czech ? kCzechStations : kInternationalStations)});
    lists.append({"typy plateb",
                  "INSERT INTO typy_plateb (id, typ_platby) VALUES (gen_id(gid_typy_plateb,1), ?)",
                  single({LangKey{"Other", "Cash"}, LangKey{"Other", "CreditCard"}})});
    lists.append({"typy vydaju", "INSERT INTO typy_vydaju (id, popis) VALUES (gen_id(gid_typy_vydaju,1), ?)",
                  single({LangKey{"Other", "Other"}})});
    lists.append({"typy prijmu", "INSERT INTO typy_prijmu (id, popis) VALUES (gen_id(gid_typy_prijmu,1), ?)",
                  single({LangKey{"Other", "Other"}})});
    // Each licence group becomes one two-column row: skupina for the first ?, popis for the
    // second.
    if (czech) {
        QList<QList<Text>> groups;
        for (const LicenceGroup& g : DrivingLicenceGroups())
            groups.append({Text(g.skupina), Text(g.popis)});
        lists.append({"ridicaky",
                      "INSERT INTO ridicaky (id, skupina, popis) VALUES (gen_id(gid_ridicaky,1), ?, ?)",
                      groups});
    }
    return lists;
}

} // namespace

const QList<LicenceGroup>& DrivingLicenceGroups()
{
    // Official wording kept as issued, including "AO" (letters), "W/kg" in group A, no final
    // full stop in C1 and "750kg" in C1E.
    static const QList<LicenceGroup> groups = {
        {"AM", "Motocykl do konstrukční rychlosti 45 km/h nebo objemu 50 ccm."},
        {"A1", "Motocykl do objemu 125 ccm nebo do výkonu 11 kW."},
        {"AO", "Motocykl do výkonu 25 kW nebo do poměru 0,16 kW/kg."},
        {"A", "Motocykl o výkonu > 25 kW nebo o poměru > 0,16 W/kg."},
        {"B1",
         "Motorová tříkolová/čtyřkolová vozidla s max. konstrukční rychlostí > 45 km/h nebo objemu > 50 ccm, "
         "do pohotovostní hmotnosti 550 kg."},
        {"B", "Motorové vozidlo do hmotnosti 3500 kg s maximálně 8 místy k sezení bez místa řidiče."},
        {"BE", "Skupina B + přívěs bržděný o hmotnosti > 750 kg."},
        {"C1", "Motorová vozidla, s výjimkou vozidel skupiny D1 a D, jejichž maximální přípustná hmotnost > "
               "3500 kg, "
               "avšak nepřevyšuje 7500 kg"},
        {"C", "Motorová vozidla, s výjimkou vozidel skupiny D1 a D, jejichž maximální přípustná hmotnost > "
              "3500 kg."},
        {"C1E",
         "Skupina C + přívěs bržděný o hmotnosti > 750kg, ale souprava nesmí překročit maximální přípustnou "
         "hmotnost 12000 kg."},
        {"CE", "Skupina C + přívěs bržděný o hmotnosti > 750 kg."},
        {"D1", "Motorová vozidla určená pro přepravu osob s více než 8 místy k sezení, avšak ne více, než s "
               "16 místy "
               "k sezení, kromě místa řidiče."},
        {"D", "Motorová vozidla určená pro přepravu osob s více než 8 místy k sezení, kromě místa řidiče."},
        {"D1E", "Skupina D1 + přívěs bržděný o hmotnosti > 750 kg, ale souprava nesmí překročit maximální "
                "přípustnou "
                "hmotnost 12000 kg."},
        {"DE", "Skupina D + přívěs bržděný o hmotnosti > 750 kg."},
        {"T",
         "Traktory a samojízdné pracovní stroje, k motorovému vozidlu smí být připojeno přípojné vozidlo."},
    };
    return groups;
}

// Reads the current language's file on every call; a file that cannot be loaded throws FileError
// with its path instead of returning the default.
bool LanguageWantsCzechLists()
{
    const QString name = CurrentLanguage();
    const LanguageFileInfo language = ReadLanguageFileInfo(name);
    if (!language.loaded)
        throw FileError(LanguageFilePath(name));
    return language.czechLists;
}

void FillDefaultRows(Database& db)
{
    bool czech = false;
    try {
        czech = LanguageWantsCzechLists();
    } catch (const FileError&) {
        // Only the message goes along, with no DatabaseError, unlike the per-list failure below,
        // which passes the one it caught.
        AbandonNewDatabase(db, Preloz("Dialogs", "CantOpenLangFile"), nullptr);
    }

    // The lists are written one after another; a failure in one reaches AbandonNewDatabase, and
    // the lists committed before it are not touched here.
    for (const DefaultList& list : defaultLists(czech)) {
        try {
            // One transaction per list: commit runs only after every row of this list has
            // executed, so a failing row leaves no part of this list committed.
            Transaction transaction(db);
            for (const QList<Text>& row : list.rows) {
                QVariantList values;
                // Values are resolved here, row by row, in the language current at the time of the
                // fill.
                for (const Text& t : row)
                    values << t.value();
                Exec(db, list.sql, values);
            }
            transaction.commit();
        } catch (const DatabaseError& e) {
            // The list's label fills the message's placeholder, e.g. "pumpy" when a station row
            // fails, and the caught error goes along.
            AbandonNewDatabase(
                db, FillPlaceholders(Preloz("Dialogs", "CantFillTable"), {QString::fromLatin1(list.label)}),
                &e);
        }
    }
}
