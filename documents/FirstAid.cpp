// The first-aid sheet: what to do for the injured at a road accident, in the order it is done, in
// Czech. Only the steps that every first-aid course teaches.

#include "Documents.h"
#include "PdfSheet.h"
#include "core/WholeFileSave.h"

namespace
{

// This is the accent colour: the title, each section's heading band and the emergency numbers are
// drawn in it.
const QColor Red(0xB0, 0x1E, 0x23);
// This is the fill of the framed row of emergency numbers.
const QColor Pale(0xFB, 0xE9, 0xE9);

// One block of the sheet: a heading band, then its steps numbered from 1 within the section, then
// its notes, each marked with a dash. Either list may be empty.
struct Section {
    QString heading;
    QStringList steps; // numbered
    QStringList notes; // bulleted, after the steps
};

// The emergency numbers, in a framed row under the title.
void numbers(PdfSheet& sheet)
{
    // Each pair is a number and the service it reaches. The row is split evenly among the pairs,
    // so adding a pair narrows every cell.
    const QList<QPair<QString, QString>> lines{
        {QStringLiteral("155"), QStringLiteral("zdravotnická záchranná služba")},
        {QStringLiteral("112"), QStringLiteral("jednotné evropské číslo tísňového volání")},
        {QStringLiteral("150"), QStringLiteral("hasiči")},
        {QStringLiteral("158"), QStringLiteral("policie")},
    };
    // The frame's height is fixed rather than measured from the labels. The number sits 1.2 mm
    // below its top and the label 8.6 mm below it.
    constexpr double height = 15;
    // The framed row is drawn at sheet.y without ensureRoom, which holds because it comes straight
    // after the title and intro on the first page.
    sheet.box(PdfSheet::Margin, sheet.y, PdfSheet::ColumnWidth, height, 0.4, Pale);
    // With four pairs, each cell is 180 / 4 = 45 mm wide.
    const double width = PdfSheet::ColumnWidth / lines.size();
    for (int i = 0; i < lines.size(); ++i) {
        const double x = PdfSheet::Margin + i * width;
        sheet.text(x, sheet.y + 1.2, width, lines[i].first, sheet.font(16, true), Red, Qt::AlignHCenter);
        // The label is inset 2 mm on both sides, so in a 45 mm cell it wraps within 41 mm.
        sheet.text(x + 2, sheet.y + 8.6, width - 4, lines[i].second, sheet.font(7.5), Qt::black,
                   Qt::AlignHCenter);
    }
    // Moves the column below the frame with a 2 mm gap: 15 + 2 = 17 mm.
    sheet.y += height + 2;
}

// The sections are listed in the order they are printed. Each heading carries its own number in
// its text, and section 6 refers to section 4 by number, so reordering the sections means editing
// those texts too.
const QList<Section> Sections{
    {QStringLiteral("1. Zajistěte místo nehody"),
     {QStringLiteral(
          "Zastavte tak, abyste neohrozili sebe ani ostatní, zapněte výstražná světla a oblečte si "
          "reflexní vestu dříve, než vystoupíte."),
      QStringLiteral(
          "Postavte výstražný trojúhelník v dostatečné vzdálenosti za místo nehody (obvykle 50 m, na "
          "dálnici 100 m), aby jej přijíždějící řidiči včas viděli."),
      QStringLiteral("U havarovaných vozidel vypněte zapalování. Nekuřte a nepoužívejte otevřený oheň."),
      QStringLiteral("Vaše vlastní bezpečnost má přednost: nevstupujte do jízdních pruhů, kde hrozí další "
                     "střet, a k hořícímu vozidlu se nepřibližujte bez nutnosti.")},
     {}},
    {QStringLiteral("2. Zavolejte pomoc: 155 nebo 112"),
     {QStringLiteral("Řekněte, kdo volá a odkud: místo nehody (obec, silnice, kilometr, směr jízdy), co se "
                     "stalo, kolik je zraněných a jak na tom jsou."),
      QStringLiteral("Zavěste až tehdy, když vám to operátor řekne. Mějte telefon u sebe a řiďte se jeho "
                     "pokyny; operátor vás může navádět i při resuscitaci.")},
     {}},
    {QStringLiteral("3. Zkontrolujte vědomí a dýchání"),
     {QStringLiteral("Oslovte zraněného nahlas a jemně s ním zatřeste za ramena."),
      QStringLiteral("Když nereaguje: položte jej na záda, zakloňte mu hlavu a zvedněte bradu, aby měl volné "
                     "dýchací cesty."),
      QStringLiteral(
          "Nejvýše 10 sekund sledujte, zda dýchá normálně: dívejte se na pohyb hrudníku, poslouchejte "
          "a cíťte vydechovaný vzduch na tváři. Ojedinělé lapavé vdechy nejsou normální dýchání.")},
     {}},
    {QStringLiteral("4. Nedýchá normálně: zahajte resuscitaci"),
     {QStringLiteral("Pokud jste to ještě neudělali, volejte 155 (telefon dejte na hlasitý odposlech)."),
      QStringLiteral("Klekněte si vedle zraněného, ruce dejte doprostřed hrudníku (na dolní polovinu hrudní "
                     "kosti) a s propnutými lokty stlačujte hrudník do hloubky 5–6 cm."),
      QStringLiteral(
          "Stlačujte rychlostí 100–120 stlačení za minutu a po každém stlačení nechte hrudník úplně "
          "vrátit. Přestávky co nejkratší."),
      QStringLiteral(
          "Umíte-li to, dávejte po každých 30 stlačeních 2 vdechy z úst do úst; jinak jen stlačujte "
          "bez přerušení."),
      QStringLiteral(
          "Je-li poblíž automatický externí defibrilátor (AED), ať jej někdo přinese; zapněte jej a "
          "řiďte se jeho hlasovými pokyny."),
      QStringLiteral(
          "Pokračujte, dokud nepřevezme péči záchranná služba, zraněný nezačne normálně dýchat nebo "
          "vám nedojdou síly. Je-li zachránců více, střídejte se zhruba každé 2 minuty.")},
     {}},
    {QStringLiteral("5. Zastavte silné krvácení"),
     {QStringLiteral(
          "Použijte rukavice z autolékárničky a přímo na ránu tlačte sterilním obvazem nebo čistou "
          "látkou."),
      QStringLiteral("Přiložte tlakový obvaz. Když prosakuje, nesundávejte jej a přidejte další vrstvu."),
      QStringLiteral(
          "Jen při život ohrožujícím krvácení z končetiny, které tlak nezastaví: zaškrťte končetinu "
          "nad ránou (blíže k trupu) škrtidlem nebo pevným pruhem látky, poznamenejte čas a "
          "škrtidlo už nepovolujte.")},
     {}},
    {QStringLiteral("6. Dýchá, ale nereaguje: zotavovací poloha"),
     {QStringLiteral("Otočte zraněného na bok, hlavu mu zakloňte a ústa nechte směřovat k zemi, aby mohlo "
                     "odtékat, co je v nich."),
      QStringLiteral(
          "Při podezření na poranění páteře s ním hýbejte jen tehdy, je-li to nutné k udržení volných "
          "dýchacích cest (například zvrací); otáčejte šetrně, hlavu a trup v jedné ose."),
      QStringLiteral("Dýchání kontrolujte stále. Přestane-li dýchat normálně, zahajte resuscitaci (bod 4).")},
     {}},
    {QStringLiteral("7. Do příjezdu záchranné služby"),
     {QStringLiteral("Zraněného nenechávejte samotného, mluvte s ním a uklidňujte jej."),
      QStringLiteral("Chraňte jej před chladem a horkem (izotermická fólie z autolékárničky, deka)."),
      QStringLiteral("Zraněného, který je při vědomí, nepřemisťujte; z vozidla jej vytáhněte jen při "
                     "bezprostředním nebezpečí (oheň, hrozící další střet).")},
     {}},
    {QStringLiteral("Co nedělat"),
     {},
     {QStringLiteral("Neodjíždějte od nehody, na které je někdo zraněn, dokud není postaráno o pomoc."),
      QStringLiteral("Nepodávejte zraněnému jídlo, pití, alkohol ani léky."),
      QStringLiteral("Motocyklistovi nesnímejte přilbu, pokud normálně dýchá; sejměte ji jen tehdy, když je "
                     "třeba uvolnit dýchací cesty nebo zahájit resuscitaci, nejlépe ve dvou."),
      QStringLiteral("Nevytahujte z rány předměty, které v ní vězí; obložte je a zafixujte obvazem."),
      QStringLiteral("Nepřerušujte resuscitaci, abyste kontrolovali, zda se dýchání obnovilo, dokud zraněný "
                     "nezačne reagovat (otevírat oči, pohybovat se, normálně dýchat)."),
      QStringLiteral(
          "Neohrožujte sebe: na místě, kde hrozí další nehoda, oheň nebo úraz elektrickým proudem, "
          "počkejte na hasiče.")}},
};

} // namespace

namespace Documents
{

void writeFirstAid(const QString& folder)
{
    // The document's title is the same text as the visible title drawn below it.
    PdfSheet sheet(QStringLiteral("První pomoc při dopravní nehodě"));
    // text returns the height it drew, so adding it to y puts the next block right under the
    // title.
    sheet.y += sheet.text(PdfSheet::Margin, sheet.y, PdfSheet::ColumnWidth,
                          QStringLiteral("První pomoc při dopravní nehodě"), sheet.font(20, true), Red);
    sheet.y += 1;
    // The intro is 9 pt and wraps across the whole column width.
    sheet.y += sheet.text(PdfSheet::Margin, sheet.y, PdfSheet::ColumnWidth,
                          QStringLiteral("Postupujte v pořadí bodů. Poskytnout potřebnou pomoc je povinností "
                                         "každého, kdo tak může učinit bez nebezpečí pro sebe nebo jiného."),
                          sheet.font(9));
    sheet.y += 3;
    // The framed row is drawn before the first heading, so it sits under the intro.
    numbers(sheet);
    for (const Section& section : Sections) {
        // heading moves to a new page when the band and about 12 mm more would not fit.
        sheet.heading(section.heading, Red);
        // Steps are marked 1., 2., … from the index, restarting in every section, while the
        // section's own number comes from its heading text.
        for (int i = 0; i < section.steps.size(); ++i)
            sheet.item(QString::number(i + 1) + QLatin1Char('.'), section.steps[i], 9.5);
        // Notes follow the steps and are marked with an en dash instead of a number.
        for (const QString& note : section.notes)
            sheet.item(QStringLiteral("–"), note, 9.5);
    }
    // finish ends the painter, so it must come after all drawing. Its bytes are saved under the
    // name the program opens the sheet by.
    SaveFileWhole(folder + QStringLiteral("prvni-pomoc-pri-nehode.pdf"), sheet.finish());
}

} // namespace Documents
