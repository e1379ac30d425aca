// The driving licence groups: what each group allows one to drive and from what age, as the
// Czech road traffic act sets them after the European Union's driving licence rules, in Czech.

#include "Documents.h"

namespace
{

// One row of the table: the group's code, what it allows one to drive and the lowest age. These
// are plain UTF-16 literals, turned into QStrings only when the rows are built.
struct Group {
    const char16_t* name;
    const char16_t* allows;
    const char16_t* age;
};

// The rows are listed in printed order. Several texts are split into adjacent literals that the
// compiler joins, so the spaces at the ends of the pieces are what separate the words.
const Group Groups[] = {
    {u"AM",
     u"Mopedy: dvoukolová a tříkolová vozidla s konstrukční rychlostí nejvýše 45 km/h (dvoukolová se "
     u"zdvihovým objemem spalovacího motoru nejvýše 50 cm³ nebo s výkonem elektromotoru nejvýše 4 kW) a "
     u"lehké "
     u"čtyřkolky (nejvýše 350 kg v pohotovostním stavu, nejvýše 45 km/h).",
     u"15 let"},
    {u"A1",
     u"Motocykly se zdvihovým objemem nejvýše 125 cm³, výkonem nejvýše 11 kW a poměrem výkonu k hmotnosti "
     u"nejvýše 0,1 kW/kg; motorové tříkolky s výkonem nejvýše 15 kW. Také vozidla skupiny AM.",
     u"16 let"},
    {u"A2",
     u"Motocykly s výkonem nejvýše 35 kW a poměrem výkonu k hmotnosti nejvýše 0,2 kW/kg, neodvozené od "
     u"motocyklu s více než dvojnásobným výkonem. Také vozidla skupin AM a A1.",
     u"18 let"},
    {u"A",
     u"Všechny motocykly bez omezení výkonu a motorové tříkolky s výkonem nad 15 kW. Také vozidla skupin AM, "
     u"A1 "
     u"a A2.",
     u"24 let; 20 let po nejméně 2 letech držení skupiny A2; tříkolky nad 15 kW od 21 let"},
    {u"B1",
     u"Těžké čtyřkolky s výkonem nejvýše 15 kW a hmotností v pohotovostním stavu "
     u"nejvýše 400 kg, u vozidel pro přepravu nákladu 550 kg. Také vozidla skupiny AM.",
     u"17 let"},
    {u"B",
     u"Motorová vozidla s největší povolenou hmotností nejvýše 3 500 kg a nejvýše 8 místy k sezení kromě "
     u"řidiče, též s přípojným vozidlem do 750 kg, nebo s těžším přípojným vozidlem, nepřesahuje-li největší "
     u"povolená hmotnost soupravy 3 500 kg. Také vozidla skupin AM a B1.",
     u"18 let; od 17 let jen v doprovodu mentora"},
    {u"BE",
     u"Soupravy tažného vozidla skupiny B a přípojného vozidla s největší povolenou hmotností nejvýše "
     u"3 500 kg.",
     u"18 let"},
    {u"C1",
     u"Motorová vozidla s největší povolenou hmotností nad 3 500 kg a nejvýše 7 500 kg, s nejvýše 8 místy "
     u"k sezení kromě řidiče, též s přípojným vozidlem do 750 kg.",
     u"18 let"},
    {u"C1E",
     u"Soupravy tažného vozidla skupiny C1 a přípojného vozidla nad 750 kg a soupravy tažného vozidla "
     u"skupiny "
     u"B a přípojného vozidla nad 3 500 kg, nepřesahuje-li největší povolená hmotnost soupravy 12 000 kg.",
     u"18 let"},
    {u"C",
     u"Motorová vozidla s největší povolenou hmotností nad 3 500 kg, s nejvýše 8 místy k sezení kromě "
     u"řidiče, "
     u"též s přípojným vozidlem do 750 kg. Také vozidla skupiny C1.",
     u"21 let; 18 let s profesní způsobilostí řidiče"},
    {u"CE",
     u"Soupravy tažného vozidla skupiny C a přípojného vozidla s největší povolenou hmotností nad 750 kg.",
     u"21 let; 18 let s profesní způsobilostí řidiče"},
    {u"D1",
     u"Motorová vozidla pro přepravu nejvýše 16 osob kromě řidiče, o délce nejvýše 8 m, též s přípojným "
     u"vozidlem do 750 kg.",
     u"21 let"},
    {u"D1E",
     u"Soupravy tažného vozidla skupiny D1 a přípojného vozidla s největší povolenou hmotností nad 750 kg.",
     u"21 let"},
    {u"D",
     u"Motorová vozidla pro přepravu více než 8 osob kromě řidiče, též s přípojným vozidlem do 750 kg. Také "
     u"vozidla skupiny D1.",
     u"24 let; 21 let s profesní způsobilostí řidiče"},
    {u"DE",
     u"Soupravy tažného vozidla skupiny D a přípojného vozidla s největší povolenou hmotností nad 750 kg.",
     u"24 let; 21 let s profesní způsobilostí řidiče"},
    {u"T", u"Zemědělské a lesnické traktory a jejich soupravy s přípojnými vozidly.", u"17 let"},
};

} // namespace

namespace Documents
{

void writeLicenceGroups(const QString& folder)
{
    // The margins are 18 mm on every side, and the 16 pt size set here is used only for the title.
    DocxDocument d =
        wordDocument(QStringLiteral("Skupiny řidičských oprávnění"), QMarginsF(18, 18, 18, 18), 16);
    // The title is typed bold at 16 pt, then the intro goes back to 10 pt regular.
    d.setBold(true);
    d.typeText(QStringLiteral("Skupiny řidičských oprávnění"));
    d.typeParagraph();
    d.setSize(10);
    d.setBold(false);
    d.typeText(QStringLiteral("Co která skupina opravňuje řídit a od jakého věku ji lze získat, podle zákona "
                              "č. 361/2000 Sb., o provozu na pozemních komunikacích, který přejímá pravidla "
                              "řidičských průkazů Evropské unie. Skupina T platí jen v České republice."));
    // The second paragraph break leaves an empty line between the intro and the table.
    d.typeParagraph();
    d.typeParagraph();

    // The first row is the header, and each Group adds one row of three cells, matching the three
    // column widths below.
    std::vector<std::vector<QString>> rows{
        {QStringLiteral("Skupina"), QStringLiteral("Opravňuje k řízení"), QStringLiteral("Nejnižší věk")}};
    // QString::fromUtf16 reads each literal up to its terminating null.
    for (const Group& group : Groups)
        rows.push_back({QString::fromUtf16(group.name), QString::fromUtf16(group.allows),
                        QString::fromUtf16(group.age)});
    // The size is lowered before the table is inserted, so its rows are typed smaller than the
    // intro.
    d.setSize(9.5);
    // The widths add up to 20 + 116 + 38 = 174, which gives the middle column, holding the longest
    // texts, most of the room.
    d.insertTable({{20, 116, 38}, rows});

    // The notes under the table use the document's smallest type, 8.5 pt, and the paragraph break
    // first parts them from the table.
    d.setSize(8.5);
    d.typeParagraph();
    d.typeText(
        QStringLiteral("Největší povolená hmotnost je hmotnost uvedená v technickém průkazu vozidla, ne "
                       "jeho okamžitá hmotnost. Nižší věk u skupin C, CE, D a DE platí pro řidiče, kteří "
                       "získali profesní způsobilost řidiče základní kvalifikací."));
    d.typeParagraph();
    // The second note gets its own paragraph and says the overview is simplified and that the
    // law's current text is what counts.
    d.typeText(QStringLiteral("Přehled je zjednodušený a slouží jen pro orientaci; zákon stanoví i další "
                              "podmínky a výjimky. Rozhodující je vždy platné znění zákona."));
    // Saved under the name the program opens it by.
    d.save(folder + QStringLiteral("skupiny-RO.docx"));
}

} // namespace Documents
