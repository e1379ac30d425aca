// The alcoholmeter workbooks, one per language: the user enters weight, sex, drinks and the
// hours since drinking began, and the sheet's formulas estimate the blood alcohol now and the
// hours until none is left, by Widmark's formula:
//   grams of alcohol = ml × % / 100 × 0.789 (the density of ethanol, g/ml)
//   per mille = grams / (weight in kg × r), r = 0.68 for men and 0.55 for women
//   less 0.15 per mille for every hour since drinking began, never below 0.
// The workbook comes filled with an example; its formulas carry the results of that example.

#include <algorithm>

#include <QColor>

#include "Documents.h"
#include "output/XlsxWriter.h"

namespace
{

struct Texts {
    QString fileLanguage; // the language file's name, which the program puts in the file name
    QString sheet;
    QString title;
    QString fillIn;
    QString weight;
    QString sex;
    QString man; // the example's entry
    QString hours;
    QStringList drinkHeads;
    QString exampleDrink;
    QString total;
    QString factor;
    QString peak;
    QString now;
    QString untilSober;
    QString hoursMinutes;
    QStringList estimateNote;
    QString law;
    QString dontDrive;
};

const Texts English{
    QStringLiteral("english"),
    QStringLiteral("Alcoholmeter"),
    QStringLiteral("Alcoholmeter: an estimate of blood alcohol"),
    QStringLiteral("Fill in the yellow cells; the results below are calculated from them."),
    QStringLiteral("Body weight (kg)"),
    QStringLiteral("Sex (M = man, W = woman)"),
    QStringLiteral("M"),
    QStringLiteral("Hours since drinking began"),
    {QStringLiteral("Drink"), QStringLiteral("Amount (ml)"), QStringLiteral("Alcohol (% vol.)"),
     QStringLiteral("Alcohol (g)")},
    QStringLiteral("Beer"),
    QStringLiteral("Alcohol in total (g)"),
    QStringLiteral("Widmark factor r"),
    QStringLiteral("Blood alcohol before elimination (‰)"),
    QStringLiteral("Estimated blood alcohol now (‰)"),
    QStringLiteral("Hours until 0.00 ‰"),
    QStringLiteral("that is (hours:minutes)"),
    {QStringLiteral("This is only a rough estimate (Widmark's formula, 0.15 ‰ eliminated per hour)."),
     QStringLiteral(
         "The real level depends on food, health, medicines, tiredness and more, and may be higher.")},
    QStringLiteral("In the Czech Republic the law requires 0.00 ‰ of alcohol in the blood when driving."),
    QStringLiteral("Do not rely on this estimate: if you have been drinking, do not drive."),
};

const Texts Czech{
    QStringLiteral("czech"),
    QStringLiteral("Alkoholmetr"),
    QStringLiteral("Alkoholmetr: odhad hladiny alkoholu v krvi"),
    QStringLiteral("Vyplňte žlutá pole; výsledky níže se z nich spočítají."),
    QStringLiteral("Tělesná hmotnost (kg)"),
    QStringLiteral("Pohlaví (M = muž, Ž = žena)"),
    QStringLiteral("M"),
    QStringLiteral("Hodin od začátku pití"),
    {QStringLiteral("Nápoj"), QStringLiteral("Množství (ml)"), QStringLiteral("Alkohol (% obj.)"),
     QStringLiteral("Alkohol (g)")},
    QStringLiteral("Pivo"),
    QStringLiteral("Alkohol celkem (g)"),
    QStringLiteral("Redukční faktor r"),
    QStringLiteral("Hladina bez odbourávání (‰)"),
    QStringLiteral("Odhad hladiny alkoholu nyní (‰)"),
    QStringLiteral("Do 0,00 ‰ zbývá přibližně (hodin)"),
    QStringLiteral("tj. (hodin:minut)"),
    {QStringLiteral("Výsledek je jen hrubý odhad (Widmarkův vzorec, odbourávání 0,15 ‰ za hodinu)."),
     QStringLiteral(
         "Skutečná hladina závisí na jídle, zdravotním stavu, lécích, únavě a dalším a může být vyšší.")},
    QStringLiteral("V České republice musí mít řidič při řízení 0,00 ‰ alkoholu v krvi."),
    QStringLiteral("Na tento odhad se nespoléhejte: pokud jste pili, neřiďte."),
};

// The example the workbook comes with: a man of 80 kg, two half-litre beers of 4 %, 2 hours.
constexpr double ExampleWeight = 80;
constexpr double ExampleHours = 2;
constexpr double ExampleMl = 500;
constexpr double ExamplePercent = 4;
constexpr int ExampleDrinks = 2;

constexpr double EthanolDensity = 0.789;
constexpr double FactorMen = 0.68;
constexpr double FactorWomen = 0.55;
constexpr double EliminationPerHour = 0.15;

// Where the cells are.
constexpr int WeightRow = 4, SexRow = 5, HoursRow = 6;
constexpr int HeadRow = 8, FirstDrink = 9, LastDrink = 18;
constexpr int TotalRow = 20, FactorRow = 21, PeakRow = 22, NowRow = 23, UntilRow = 24, ClockRow = 25;
constexpr int NoteRow = 27;

const QColor Input(0xFF, 0xF2, 0x9E);
const QColor Warning(0xB0, 0x1E, 0x23);

void inputCell(XlsxCell& cell, const QString& format)
{
    cell.setFill(Input).setNumberFormat(format).setHorizontalAlignment(XlsxStyle::Alignment::Right);
}

void write(const Texts& t, const QString& folder)
{
    XlsxWorkbook book;
    XlsxSheet& s = book.addSheet(t.sheet);
    s.setColumnWidth(1, 40);
    for (int column = 2; column <= 4; ++column)
        s.setColumnWidth(column, 16);

    s.cell(1, 1).setText(t.title).setBold().setFontSize(14);
    s.cell(2, 1).setText(t.fillIn);

    s.cell(WeightRow, 1).setText(t.weight);
    inputCell(s.cell(WeightRow, 2).setNumber(ExampleWeight), XlsxFormat::Decimals(0));
    s.cell(SexRow, 1).setText(t.sex);
    inputCell(s.cell(SexRow, 2).setText(t.man), QString());
    s.cell(HoursRow, 1).setText(t.hours);
    inputCell(s.cell(HoursRow, 2).setNumber(ExampleHours), XlsxFormat::Decimals(1));

    for (int column = 1; column <= 4; ++column)
        s.cell(HeadRow, column).setText(t.drinkHeads[column - 1]).setBold().setBottomBorder();
    double grams = 0;
    for (int row = FirstDrink; row <= LastDrink; ++row) {
        const bool example = row - FirstDrink < ExampleDrinks;
        s.cell(row, 1).setFill(Input);
        inputCell(s.cell(row, 2), XlsxFormat::Decimals(0));
        inputCell(s.cell(row, 3), XlsxFormat::Decimals(1));
        double rowGrams = 0;
        if (example) {
            s.cell(row, 1).setText(t.exampleDrink);
            s.cell(row, 2).setNumber(ExampleMl);
            s.cell(row, 3).setNumber(ExamplePercent);
            rowGrams = ExampleMl * ExamplePercent / 100 * EthanolDensity;
        }
        grams += rowGrams;
        // N() counts an empty or mistyped cell as 0, so an unused row adds nothing.
        s.cell(row, 4)
            .setFormula(QStringLiteral("=N(B%1)*N(C%1)/100*0.789").arg(row), rowGrams)
            .setNumberFormat(XlsxFormat::Decimals(1));
    }

    const double factor = FactorMen; // the example is a man
    const double peak = grams / (ExampleWeight * factor);
    const double now = std::max(0.0, peak - EliminationPerHour * ExampleHours);
    const double hours = now / EliminationPerHour;

    const auto result = [&s](int row, const QString& label, const QString& formula, double value,
                             const QString& format, bool bold = false) {
        s.cell(row, 1).setText(label).setBold(bold);
        s.cell(row, 4).setFormula(formula, value).setNumberFormat(format).setBold(bold);
    };
    result(TotalRow, t.total, QStringLiteral("=SUM(D%1:D%2)").arg(FirstDrink).arg(LastDrink), grams,
           XlsxFormat::Decimals(1));
    // Any entry beginning with Ž, Z, W or F (žena, woman, female) is a woman; anything else a man.
    const QString first = QStringLiteral("LEFT(LOWER(TRIM(B%1)),1)").arg(SexRow);
    result(FactorRow, t.factor,
           QStringLiteral("=IF(OR(%1=\"ž\",%1=\"z\",%1=\"w\",%1=\"f\"),%2,%3)")
               .arg(first)
               .arg(FactorWomen)
               .arg(FactorMen),
           factor, XlsxFormat::Decimals(2));
    result(PeakRow, t.peak,
           QStringLiteral("=IF(N(B%1)>0,D%2/(N(B%1)*D%3),0)").arg(WeightRow).arg(TotalRow).arg(FactorRow),
           peak, XlsxFormat::Decimals(2));
    result(NowRow, t.now,
           QStringLiteral("=MAX(0,D%1-%2*N(B%3))").arg(PeakRow).arg(EliminationPerHour).arg(HoursRow), now,
           XlsxFormat::Decimals(2), true);
    result(UntilRow, t.untilSober, QStringLiteral("=D%1/%2").arg(NowRow).arg(EliminationPerHour), hours,
           XlsxFormat::Decimals(1), true);
    result(ClockRow, t.hoursMinutes, QStringLiteral("=D%1/24").arg(UntilRow), hours / 24,
           QStringLiteral("[h]:mm"));

    int row = NoteRow;
    for (const QString& line : t.estimateNote)
        s.cell(row++, 1).setText(line);
    ++row;
    s.cell(row++, 1).setText(t.law).setBold().setFontColor(Warning);
    s.cell(row, 1).setText(t.dontDrive).setBold().setFontColor(Warning);

    book.save(folder + QStringLiteral("Alkoholmetr-") + t.fileLanguage + QStringLiteral(".xlsx"));
}

} // namespace

namespace Documents
{

void writeAlcoholmeters(const QString& folder)
{
    write(English, folder);
    write(Czech, folder);
}

} // namespace Documents
