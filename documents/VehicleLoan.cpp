// The vehicle loan forms: a loan agreement between the vehicle's holder and the borrower, and
// the record of handing the vehicle over and taking it back, in Czech. Blanks are dotted lines
// to be filled in by hand.

#include <QStringList>

#include "Documents.h"

namespace
{

// Blanks to fill in by hand: 40 dots for a labelled field and 70 for the longer ones.
const QString Dots = QString(40, QLatin1Char('.'));
const QString LongDots = QString(70, QLatin1Char('.'));

// Each helper types with the document's current settings and leaves them at 10 pt regular.
// Alignment is left as the helper set it, so each helper that needs a certain alignment sets it
// first.
void heading(DocxDocument& d, const QString& text)
{
    // The form's title is centred at 15 pt bold, and centring stays on for what follows until a
    // helper sets another alignment.
    d.setAlignment(DocxDocument::Alignment::Center);
    d.setSize(15);
    d.setBold(true);
    d.typeText(text);
    d.typeParagraph();
    d.setSize(10);
    d.setBold(false);
}

void subheading(DocxDocument& d, const QString& text)
{
    // The empty paragraph first parts the subheading from what came before it.
    d.typeParagraph();
    d.setAlignment(DocxDocument::Alignment::Left);
    d.setBold(true);
    d.setSize(11);
    d.typeText(text);
    d.typeParagraph();
    d.setBold(false);
    d.setSize(10);
}

// One left-aligned paragraph, used for the blanks and for lines of dots.
void line(DocxDocument& d, const QString& text)
{
    d.setAlignment(DocxDocument::Alignment::Left);
    d.typeText(text);
    d.typeParagraph();
}

// "label: ........" lines, one a blank to fill in.
void blanks(DocxDocument& d, const QStringList& labels)
{
    // Each label is followed by a colon and the 40-dot blank, one paragraph per label.
    for (const QString& label : labels)
        line(d, label + QStringLiteral(": ") + Dots);
}

// An article numbered by the caller and justified. A 4 pt empty paragraph after it spaces it from
// the next one, and then the size goes back to 10 pt.
void article(DocxDocument& d, int number, const QString& text)
{
    d.setAlignment(DocxDocument::Alignment::Justify);
    d.typeText(QString::number(number) + QStringLiteral(". ") + text);
    d.typeParagraph();
    d.setSize(4); // a little space between the articles
    d.typeParagraph();
    d.setSize(10);
}

// A place and date line, then two empty paragraphs, then a two-column table of widths 80 + 80.
// Three line breaks make a tall empty row to sign in, with each party's name in the row under it.
void signatures(DocxDocument& d, const QString& left, const QString& right)
{
    d.typeParagraph();
    line(d, QStringLiteral("V ") + QString(30, QLatin1Char('.')) + QStringLiteral(" dne ") +
                QString(20, QLatin1Char('.')));
    d.typeParagraph();
    d.typeParagraph();
    const QString room = QStringLiteral("\n\n\n"); // for the signature
    d.insertTable({{80, 80}, {{room, room}, {left, right}}, 0});
}

void agreement(DocxDocument& d)
{
    heading(d, QStringLiteral("Smlouva o výpůjčce motorového vozidla"));
    // heading already leaves centring on, but it is set again so that the line citing the civil
    // code is centred regardless.
    d.setAlignment(DocxDocument::Alignment::Center);
    d.typeText(QStringLiteral("uzavřená podle § 2193 a násl. zákona č. 89/2012 Sb., občanský zákoník"));
    d.typeParagraph();

    // The lender, borrower and vehicle each get a block made of a subheading over labelled blanks.
    subheading(d, QStringLiteral("Půjčitel (provozovatel nebo vlastník vozidla)"));
    blanks(d, {QStringLiteral("Jméno a příjmení / název"), QStringLiteral("Adresa / sídlo"),
               QStringLiteral("Datum narození / IČO"), QStringLiteral("Telefon")});
    subheading(d, QStringLiteral("Vypůjčitel"));
    blanks(d, {QStringLiteral("Jméno a příjmení"), QStringLiteral("Adresa"), QStringLiteral("Datum narození"),
               QStringLiteral("Číslo občanského průkazu"),
               QStringLiteral("Číslo řidičského průkazu a skupiny oprávnění"), QStringLiteral("Telefon")});
    subheading(d, QStringLiteral("Vozidlo"));
    blanks(d, {QStringLiteral("Tovární značka a typ"), QStringLiteral("Registrační značka"),
               QStringLiteral("Identifikační číslo vozidla (VIN)"),
               QStringLiteral("Číslo osvědčení o registraci vozidla")});
    subheading(d, QStringLiteral("Doba a rozsah výpůjčky"));
    // The loan period takes one line with two 25-dot blanks, for the start and the end.
    line(d, QStringLiteral("Od (datum a hodina): ") + QString(25, QLatin1Char('.')) +
                QStringLiteral("   do (datum a hodina): ") + QString(25, QLatin1Char('.')));
    // The reader strikes out the option that does not apply.
    line(d, QStringLiteral("Vozidlo smí být užíváno: jen v České republice / i v zahraničí, ve státech: ") +
                QString(30, QLatin1Char('.')) + QStringLiteral(" (nehodící se škrtněte)"));

    subheading(d, QStringLiteral("Ujednání"));
    // The loop below numbers the articles from 1 in this order. The first article makes the
    // handover record part of the agreement, and three of them end in blanks joined onto the text
    // with +.
    const QStringList articles{
        QStringLiteral(
            "Půjčitel přenechává vypůjčiteli uvedené vozidlo k dočasnému bezplatnému užívání na "
            "sjednanou dobu. Vypůjčitel vozidlo převezme a vrátí podle předávacího protokolu, který je "
            "součástí této smlouvy."),
        QStringLiteral(
            "Vypůjčitel prohlašuje, že je držitelem platného řidičského oprávnění skupiny potřebné "
            "k řízení vozidla a že mu řízení motorových vozidel není zakázáno."),
        QStringLiteral(
            "Vypůjčitel užívá vozidlo sám, řádně a v souladu s jeho určením a s právními předpisy. Jiné "
            "osobě je smí přenechat jen s písemným souhlasem půjčitele. Vozidlo nesmí řídit pod vlivem "
            "alkoholu ani jiné návykové látky."),
        QStringLiteral(
            "Palivo spotřebované během výpůjčky hradí vypůjčitel; vozidlo vrátí se stejným množstvím "
            "paliva, s jakým je převzal, není-li dohodnuto jinak. Hradí také mýtné, parkovné a pokuty "
            "za přestupky spáchané během výpůjčky."),
        QStringLiteral(
            "Dopravní nehodu, poškození, poruchu nebo odcizení vozidla oznámí vypůjčitel půjčiteli "
            "bez zbytečného odkladu, a kde to předpisy vyžadují, také policii."),
        QStringLiteral("Za škodu na vozidle vzniklou během výpůjčky odpovídá vypůjčitel podle občanského "
                       "zákoníku, s výjimkou běžného opotřebení. Výše spoluúčasti vypůjčitele při plnění "
                       "z havarijního pojištění: ") +
            QString(20, QLatin1Char('.')) + QStringLiteral(" Kč."),
        QStringLiteral(
            "Vypůjčitel vrátí vozidlo se všemi doklady, klíči a příslušenstvím nejpozději na konci "
            "sjednané doby, ve stavu, v jakém je převzal."),
        QStringLiteral("Další ujednání: ") + LongDots,
        QStringLiteral(
            "Smlouva je vyhotovena ve dvou stejnopisech, z nichž každá strana obdrží jeden. Strany "
            "prohlašují, že si smlouvu přečetly a souhlasí s jejím obsahem."),
    };
    for (int i = 0; i < articles.size(); ++i)
        article(d, i + 1, articles[i]);
    // The lender signs on the left and the borrower on the right.
    signatures(d, QStringLiteral("Půjčitel"), QStringLiteral("Vypůjčitel"));
}

// The second form: the vehicle and the parties, then tables for the state of the vehicle and for
// the documents, keys and equipment, then notes and signatures.
void handOverRecord(DocxDocument& d)
{
    heading(d, QStringLiteral("Předávací protokol k výpůjčce vozidla"));
    d.typeParagraph();
    blanks(d, {QStringLiteral("Tovární značka a typ"), QStringLiteral("Registrační značka"),
               QStringLiteral("Půjčitel"), QStringLiteral("Vypůjčitel")});

    subheading(d, QStringLiteral("Stav vozidla"));
    // Choices to circle, the same in the handover column and the return column.
    const QString fuel = QStringLiteral("rezerva – 1/4 – 1/2 – 3/4 – plná");
    // Two line breaks make a cell taller for writing in, and the damage cells get four.
    const QString space = QStringLiteral("\n\n");
    // The header row's first cell is empty. Each later row is a label with one cell for the
    // handover and one for the return.
    d.insertTable({{50, 60, 60},
                   {{QString(), QStringLiteral("Při předání"), QStringLiteral("Při vrácení")},
                    {QStringLiteral("Datum a hodina"), QString(), QString()},
                    {QStringLiteral("Stav tachometru (km)"), QString(), QString()},
                    {QStringLiteral("Palivo v nádrži\n(zakroužkujte)"), fuel, fuel},
                    {QStringLiteral("Poškození a závady\n(popis a umístění)"), space + space, space + space},
                    {QStringLiteral("Čistota vozidla\n(vnější, vnitřní)"), QString(), QString()}}});

    subheading(d, QStringLiteral("Doklady, klíče a příslušenství"));
    const QStringList items{
        QStringLiteral("Klíče (počet)"),
        QStringLiteral("Osvědčení o registraci vozidla"),
        QStringLiteral("Doklad o pojištění odpovědnosti (zelená karta)"),
        QStringLiteral("Lékárnička"),
        QStringLiteral("Výstražný trojúhelník"),
        QStringLiteral("Reflexní vesta"),
        QStringLiteral("Rezervní kolo nebo opravná sada, zvedák, klíč na kola"),
        QStringLiteral("Náhradní žárovky a pojistky"),
        QStringLiteral("Dálniční známka, mýtná jednotka"),
        QStringLiteral("Další příslušenství: ") + QString(20, QLatin1Char('.')),
    };
    // A header, then one row per item with empty cells for the yes or no at handover and at
    // return.
    std::vector<std::vector<QString>> rows{{QStringLiteral("Položka"), QStringLiteral("Předáno (ano / ne)"),
                                            QStringLiteral("Vráceno (ano / ne)")}};
    for (const QString& item : items)
        rows.push_back({item, QString(), QString()});
    d.insertTable({{90, 40, 40}, rows});

    subheading(d, QStringLiteral("Poznámky"));
    // Two notes lines of 70 + 20 = 90 dots each.
    line(d, LongDots + QString(20, QLatin1Char('.')));
    line(d, LongDots + QString(20, QLatin1Char('.')));

    subheading(d, QStringLiteral("Podpisy"));
    // One row for the handover and one for the return, each signed by both parties.
    d.insertTable({{40, 65, 65},
                   {{QString(), QStringLiteral("Půjčitel"), QStringLiteral("Vypůjčitel")},
                    {QStringLiteral("Vozidlo předal / převzal"), space, space},
                    {QStringLiteral("Vozidlo vrátil / převzal zpět"), space, space}}});
}

} // namespace

namespace Documents
{

void writeVehicleLoanForms(const QString& folder)
{
    // Left and right margins of 20, top and bottom margins of 18, and 10 pt type.
    DocxDocument d =
        wordDocument(QStringLiteral("Formuláře zapůjčení vozidla"), QMarginsF(20, 18, 20, 18), 10);
    agreement(d);
    // The page break starts the handover record on a page of its own, while both forms go into one
    // file.
    d.insertPageBreak();
    handOverRecord(d);
    d.save(folder + QStringLiteral("formulare-zapujceni-vozidla.docx"));
}

} // namespace Documents
