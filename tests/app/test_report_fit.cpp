/*
 * Lays out every built-in report from rows filled with long Czech texts and large numbers, under
 * English and Czech settings, and checks where each text lands. Each builder returns a Laid that
 * holds the report definition, the laid-out document, the heading and, through kept(), every input
 * the document was built from. reports() names these builders for the data-driven slots.
 * textsKeepToTheirCells measures each text primitive's ink with inkBox at several resolutions.
 * pdfReadsCellByCell writes a PDF and reads its words back through pdfLines. useLanguage must run
 * before a builder so that dates and numbers are formatted in that language's locale.
 */
#include <functional>
#include <memory>
#include <vector>

#include <QFontMetricsF>
#include <QImage>
#include <QLocale>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QtTest>

#include "../output/PdfTools.h"
#include "../output/ReportFixtures.h"
#include "TestSupport.h"
#include "finance/LedgerReport.h"
#include "maintenance/MaintenanceReport.h"
#include "output/ReportRenderer.h"
#include "output/ReportTextFit.h"
#include "refuelling/RefuellingReport.h"
#include "statistics/StatReport.h"
#include "statistics/StatRows.h"
#include "trips/TripReport.h"

// Every built-in report laid out with long texts and large numbers, in English and in Czech:
// no text may run into another or out of its cell, and no number or date may be cut short.

namespace
{

// Long texts with Czech diacritics, an en dash and an ampersand; the builders put them into the
// text columns of every row.
const QString kPlace = QString::fromUtf8("Nové Město na Moravě – Horní Kounice u Brna");
const QString kPlace2 = QString::fromUtf8("Brno & okolí, Žďár nad Sázavou – Velké Meziříčí");
const QString kPurpose = QString::fromUtf8("Obchodní jednání se zákazníkem a prohlídka provozovny");
const QString kDriver = QString::fromUtf8("Maximilián Hrabě-Kolowratský ze Žďáru");
const QString kCategory = QString::fromUtf8("Dálniční známka a mýtné poplatky v zahraničí");
const QString kDescription = QString::fromUtf8("Výměna rozvodového řemene, vodní pumpy a napínací kladky");
// A hundred characters, no digits (a text with a digit is a number or date and never cut).
const QString kNote = QString::fromUtf8("Služební cesta na jednání s dodavatelem náhradních dílů, převzetí "
                                        "faktur a kontrola skladových zásob.");
// U+2026, the one character a cut text ends with; both tests look for it, in text primitives and
// in PDF words.
const QChar kEllipsis(0x2026);

// A report laid out, with everything its document points into.
struct Laid {
    // Owns every value given to kept(), as one chain: each new control block captures the one
    // before it, so all kept values live exactly as long as this member.
    std::shared_ptr<void> keep;
    // Kept in its own shared pointer so that the document laid out from it can refer to it while
    // the Laid is moved about.
    std::shared_ptr<ReportDefinition> definition;
    // Laid out from the definition and the kept data; read only while this Laid lives.
    ReportDocument document;
    // Passed to ReportRenderer::writePdf together with the document.
    QString heading;
};

// Moves `value` into a new shared object, links it into laid.keep and returns it, so callers can
// hand references to it to the report data and variable functions.
template <typename T> std::shared_ptr<T> kept(Laid& laid, T value)
{
    auto owned = std::make_shared<T>(std::move(value));
    auto previous = laid.keep;
    // The new keep stores owned.get() but its deleter does nothing; the lambda's captures hold
    // `owned` and the previous chain, so dropping the last keep releases every kept value in turn.
    laid.keep = std::shared_ptr<void>(owned.get(), [owned, previous](void*) {});
    return owned;
}

// With `tree`, a year row and a month row go ahead of the thirty trips.
Laid tripBook(bool tree)
{
    Laid laid;
    laid.definition = kept(laid, Trips::TripReportDefinition());
    QList<Trips::TJizda> rows;
    if (tree) {
        Trips::TJizda year;
        year.kind = Trips::TJizda::Kind::Year;
        // Four-digit Rok and Polozek values give the widest figures these group rows can show.
        year.Rok = 2026;
        year.Polozek = 1234;
        // The month row is copied from the year row, so it carries the same Rok and Polozek.
        Trips::TJizda month = year;
        month.kind = Trips::TJizda::Kind::Month;
        month.Mesic = 9; // the longest month names
        rows << year << month;
    }
    // Thirty trips late in the day across the year's end, with six-digit odometer starts; odd rows
    // end 99999 further on (at 1098999), even rows 5 further on.
    for (int i = 0; i < 30; ++i) {
        Trips::TJizda trip;
        trip.Odjezd = QDateTime(QDate(2026, 12, 28), QTime(22, 58));
        trip.Prijezd = QDateTime(QDate(2026, 12, 29), QTime(23, 59));
        trip.TachoStart = 999000;
        trip.TachoCil = 999000 + (i % 2 ? 99999 : 5);
        trip.Odkud = kPlace;
        // Rows 0, 3, 6 and so on go to the short "Brno"; the others go to the long kPlace2.
        trip.Kam = i % 3 ? kPlace2 : QStringLiteral("Brno");
        trip.Ucel = kPurpose;
        trip.Ridic = kDriver;
        // Only odd rows carry the hundred-character note, so rows with and without a note
        // alternate.
        trip.Poznamka = i % 2 ? kNote : QString();
        rows << trip;
    }
    // The rows are copied into the Laid before TripReportData is built over them.
    auto owned = kept(laid, rows);
    // Heading with a vehicle name and plate, a period line, and a third text of two hundred
    // characters (kNote twice).
    Trips::TripReportTexts texts{QStringLiteral("Trips for ") +
                                     QString::fromUtf8("Škoda Octavia Combi [1AB 2345]"),
                                 QStringLiteral("Period: 1/1/2026 - 12/31/2026"), kNote + kNote};
    laid.heading = texts.heading;
    // The document is laid out from the kept definition and the kept rows.
    laid.document = LayoutReport(*laid.definition, Trips::TripReportData(*owned, true),
                                 Trips::TripReportVariables(texts));
    return laid;
}

// The snapshot stores the address of `kind`, not a copy.
Laid ledger(const Finance::LedgerKind& kind, bool tree)
{
    Laid laid;
    laid.definition = kept(laid, Finance::LedgerReportDefinition(kind));
    Finance::LedgerSnapshot snapshot;
    snapshot.kind = &kind;
    // `tree` chooses the ledger's tree page; otherwise the plain list is used.
    snapshot.page = tree ? Finance::LedgerPage::Tree : Finance::LedgerPage::List;
    snapshot.yearText = QStringLiteral("2026");
    snapshot.monthText = QString::fromUtf8("Všechny měsíce");
    snapshot.categoryText = kCategory;
    snapshot.vehicle = QString::fromUtf8("Škoda Octavia Combi [1AB 2345]");
    snapshot.currency = QString::fromUtf8("Kč");
    snapshot.shadeRows = true;
    QList<Finance::SnapshotRow> rows;
    for (int i = 0; i < 30; ++i) {
        Finance::SnapshotRow row;
        row.date = QDate(2026, 12, 28);
        // Formatted with the default locale, which useLanguage has set, so the date text is in the
        // tested language.
        row.dateText = QLocale().toString(row.date, QLocale::ShortFormat);
        row.description = i % 2 ? kNote : kDescription;
        // Odd rows pair the largest amount, 999999999 cents, with the hundred-character note; even
        // rows have 244000 and the shorter description.
        row.amount = i % 2 ? Finance::Cents(999999999) : Finance::Cents(244000);
        row.category = kCategory;
        rows << row;
    }
    // In tree mode, one group under kCategory with an eleven-digit figure and the count 30 holds
    // all thirty rows; in list mode the rows stand alone.
    if (tree)
        snapshot.tree = {{kCategory, 99999999999, 30, rows}};
    else
        snapshot.rows = rows;
    auto owned = kept(laid, snapshot);
    // The heading texts are derived from the kept snapshot, so they follow the locale as well.
    const Finance::LedgerReportTexts texts = Finance::LedgerReportHeading(*owned);
    laid.heading = texts.heading;
    laid.document = LayoutReport(*laid.definition, Finance::LedgerReportData(*owned),
                                 Finance::LedgerReportVariables(texts, *owned));
    return laid;
}

// Thirty refuellings with every numeric field at or near its widest, plus the long driver name and
// note.
Laid refuelling()
{
    Laid laid;
    laid.definition = kept(laid, Refuelling::RefuellingReportDefinition());
    std::vector<Refuelling::TTankovani> rows;
    for (int i = 0; i < 30; ++i) {
        Refuelling::TTankovani row;
        row.Datum = QDate(2026, 12, 28);
        // The total comes to 9999999.99 + 29 × 99.99 = 10002899.70, so any total column must hold
        // eight digits before the decimal point.
        row.Cena = i == 0 ? 9999999.99 : 99.99; // a total of ten million
        row.CenaZaL = 99.999;
        row.CerpanoL = 99999.99;
        row.PrumernaSpotrebaNo = 99.99;
        row.ConsumptionHundredths = 9999;
        row.PrumernaSpotreba = QStringLiteral("99.99");
        row.Ridic = kDriver;
        row.Poznamka = kNote;
        row.Tachometr = 9999999;
        row.VzdalenostNo = 99999;
        // Formatted with the default locale, so the Czech run shows a grouping separator inside
        // the number.
        row.Vzdalenost = QLocale().toString(99999);
        rows.push_back(row);
    }
    auto owned = kept(laid, rows);
    const Refuelling::RefuellingReportTexts texts{QStringLiteral("Refuellings ") + kPlace, kNote, kNote};
    laid.heading = texts.heading;
    // `rows` here is the local vector; kept() received a copy, so the local vector is still whole
    // when the variables are computed.
    laid.document = LayoutReport(*laid.definition, Refuelling::RefuellingReportData(*owned),
                                 Refuelling::RefuellingReportVariables(texts, rows, 99.99));
    return laid;
}

// `kind` chooses between the maintenance-items and repairs variants of the same layout.
Laid maintenance(Maintenance::PrintKind kind)
{
    Laid laid;
    laid.definition = kept(laid, Maintenance::MaintenanceReportDefinition(kind));
    Maintenance::PrintSnapshot snapshot;
    snapshot.kind = kind;
    snapshot.vehicle = QString::fromUtf8("Škoda Octavia Combi [1AB 2345]");
    snapshot.searchShown = true;
    snapshot.shadeRows = true;
    // Each row: a short-format date, a seven-digit number in the locale's format, the note joined
    // to the description (over 150 characters), and 9999999.99.
    for (int i = 0; i < 30; ++i)
        snapshot.rows << Maintenance::PrintRow{QLocale().toString(QDate(2026, 12, 28), QLocale::ShortFormat),
                                               QLocale().toString(9999999),
                                               kNote + QLatin1Char(' ') + kDescription, 9999999.99};
    auto owned = kept(laid, snapshot);
    laid.heading = Maintenance::MaintenanceReportHeading(*owned);
    // Maintenance reports are laid out by their own function rather than LayoutReport.
    laid.document = Maintenance::LayoutMaintenanceReport(*laid.definition, *owned);
    return laid;
}

// `brief` chooses the free-text statistics layout; otherwise a table of header, value and
// separator rows is built.
Laid statistics(bool brief)
{
    Laid laid;
    laid.definition = kept(laid, Statistics::StatReportDefinition());
    const Statistics::StatReportTexts texts{QString::fromUtf8("Celkové statistiky ") + kPlace, kNote};
    laid.heading = texts.heading;
    if (brief) {
        QStringList lines;
        // Forty entries: a two-hundred-character line alternating with a lone newline.
        for (int i = 0; i < 20; ++i)
            lines << kNote + QLatin1Char(' ') + kNote << QStringLiteral("\n");
        auto owned = kept(laid, lines);
        laid.document = LayoutReport(*laid.definition, Statistics::BriefReportData(*owned),
                                     Statistics::StatReportVariables(texts));
        return laid;
    }
    std::vector<Statistics::StatRow> rows;
    // Ten groups, each with a header naming the long place, a value row with the note as its label
    // and a ten-digit number, and a separator.
    for (int i = 0; i < 10; ++i) {
        rows.push_back(Statistics::HeaderRow(kPlace));
        rows.push_back({Statistics::RowKind::Value, kNote, QLocale().toString(9999999.99, 'f', 2),
                        QStringLiteral("l/100 km")});
        rows.push_back(Statistics::SeparatorRow());
    }
    auto owned = kept(laid, rows);
    laid.document = LayoutReport(*laid.definition, Statistics::StatReportData(*owned),
                                 Statistics::StatReportVariables(texts));
    return laid;
}

// Built once; each entry builds a fresh Laid when called, so it picks up the language set just
// before. The position in this list is the row's "report" index: pdfReadsCellByCell_data uses 0
// (trip book) and 2 (expenditures).
const std::vector<std::pair<const char*, std::function<Laid()>>>& reports()
{
    static const std::vector<std::pair<const char*, std::function<Laid()>>> all{
        {"trip book", [] { return tripBook(false); }},
        {"trip book tree", [] { return tripBook(true); }},
        {"expenditures", [] { return ledger(Finance::ExpenditureKind(), false); }},
        {"expenditures tree", [] { return ledger(Finance::ExpenditureKind(), true); }},
        {"incomes", [] { return ledger(Finance::IncomeKind(), false); }},
        {"refuellings", [] { return refuelling(); }},
        {"maintenance items", [] { return maintenance(Maintenance::PrintKind::Maintenance); }},
        {"repairs", [] { return maintenance(Maintenance::PrintKind::Repairs); }},
        {"statistics", [] { return statistics(false); }},
        {"brief statistics", [] { return statistics(true); }},
    };
    return all;
}

// Where a painted text's ink lies, in millimetres, as the renderer paints it at `dpi`.
QRectF inkBox(const ReportPrimitive& text, int dpi)
{
    // A 1×1 image only carries the resolution: QFontMetricsF bound to it measures in that device's
    // pixels.
    QImage device(1, 1, QImage::Format_RGB32);
    // dpi / 0.0254 gives dots per metre; at 96 dpi this is 3779.5, rounded to 3780.
    device.setDotsPerMeterX(qRound(dpi / 0.0254));
    device.setDotsPerMeterY(qRound(dpi / 0.0254));
    const QFontMetricsF metrics(ReportPaintFont(*text.font, text.bold), &device);
    // Millimetres per device pixel: 0.2646 at 96 dpi, 0.0212 at 1200 dpi.
    const double mm = 25.4 / dpi;
    const double advance = metrics.horizontalAdvance(text.text) * mm;
    double x = text.rect.left();
    // Right-aligned text starts its advance at the right edge, centred text straddles the centre,
    // and anything else starts at the left edge.
    if (text.align & Qt::AlignRight)
        x = text.rect.right() - advance;
    else if (text.align & Qt::AlignHCenter)
        x = text.rect.center().x() - advance / 2;
    // The baseline sits below the cell's centre by half of (ascent − descent); with an ascent of
    // 10 px and a descent of 3 px, that is 3.5 px below the centre.
    const double baseline = text.rect.center().y() + (metrics.ascent() - metrics.descent()) / 2 * mm;
    // The ink box is relative to the pen at the baseline's start, so its top is negative above the
    // baseline.
    const QRectF ink = metrics.boundingRect(text.text);
    // Converted from device pixels to millimetres and moved to the pen position.
    return QRectF(x + ink.left() * mm, baseline + ink.top() * mm, ink.width() * mm, ink.height() * mm);
}

struct Word {
    // In points, from the top left corner of the word's page.
    QRectF box;
    QString text;
};

// The words of each line of a PDF (pdftotext -bbox-layout), in points from the top left corner of
// its page; the lines of later pages come after a page's, each line's page in `pages`.
QList<QList<Word>> pdfLines(const QString& path, QList<int>& pages)
{
    // pdftotext writes XHTML to standard output ("-"), with page, line and word elements carrying
    // box attributes.
    const QString xhtml = PdfTools::run(QStringLiteral("pdftotext"),
                                        {QStringLiteral("-bbox-layout"), path, QStringLiteral("-")});
    QXmlStreamReader xml(xhtml);
    QList<QList<Word>> lines;
    // Counts page start elements, so the first page is 1 and a line found before any page would be
    // 0.
    int page = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("page"))
            ++page;
        // Each line start opens an empty word list and records the current page, keeping `pages`
        // in step with the returned list.
        if (xml.isStartElement() && xml.name() == QLatin1String("line")) {
            lines.append(QList<Word>());
            pages.append(page);
        }
        // Words outside any line are skipped, since there is no list to add them to.
        if (!xml.isStartElement() || xml.name() != QLatin1String("word") || lines.isEmpty())
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        const auto at = [&attributes](const char* name) {
            return attributes.value(QLatin1String(name)).toDouble();
        };
        // Built from the xMin/yMin and xMax/yMax corners.
        const QRectF box(QPointF(at("xMin"), at("yMin")), QPointF(at("xMax"), at("yMax")));
        // readElementText also moves the reader past the word's end tag.
        lines.last().append(Word{box, xml.readElementText()});
    }
    return lines;
}

} // namespace

// Data-driven: every test row names an index into reports() and a language, "english" or "czech".
class TestReportFit : public QObject
{
    Q_OBJECT

private slots:
    // Each test function gets a new ReportWorld, which provides the program environment and the
    // output file paths.
    void init() { m_world = std::make_unique<ReportFixtures::ReportWorld>(); }
    void cleanup() { m_world.reset(); }

    void textsKeepToTheirCells_data()
    {
        QTest::addColumn<int>("report");
        QTest::addColumn<QString>("language");
        // Two languages times ten reports gives twenty rows, named like "trip book, czech".
        for (const QString& language : {QStringLiteral("english"), QStringLiteral("czech")})
            for (size_t r = 0; r < reports().size(); ++r)
                QTest::addRow("%s, %s", reports().at(r).first, qPrintable(language)) << int(r) << language;
    }

    // On every laid-out page, at the resolutions the program paints at (the screen's preview, a
    // printer, the PDF writer): each text's ink stays inside its cell and the printable area and
    // keeps clear of every other text; a text with a digit (a number, a date) is never cut short.
    void textsKeepToTheirCells()
    {
        QFETCH(int, report);
        QFETCH(QString, language);
        // Set before the report is built, since the builders format dates and numbers through
        // QLocale().
        useLanguage(language);
        const Laid laid = reports().at(size_t(report)).second();
        const QSizeF printable = laid.definition->printableSizeMm();
        // Added to every bound below, on top of the rounding allowed for each resolution.
        constexpr double kTolerance = 0.05; // mm
        constexpr double kGap = 0.3;        // mm between the ink of two texts
        // An empty document would pass every later check without testing anything.
        QVERIFY(!laid.document.pages.isEmpty());
        for (qsizetype p = 0; p < laid.document.pages.size(); ++p) {
            QList<const ReportPrimitive*> texts;
            for (const ReportPrimitive& primitive : laid.document.pages.at(p).primitives)
                if (primitive.kind == ReportPrimitive::Kind::Text)
                    texts << &primitive;
            const QString where = QStringLiteral("%1, %2, page %3: ")
                                      .arg(QLatin1String(reports().at(size_t(report)).first), language)
                                      .arg(p + 1);
            // A text that holds both an ellipsis and a digit counts as a number or date cut short,
            // wherever the digit stands.
            for (const ReportPrimitive* text : texts)
                QVERIFY2(
                    !(text->text.contains(kEllipsis) &&
                      text->text.contains(QRegularExpression(QStringLiteral("\\d")))),
                    qPrintable(where + QStringLiteral("a number or date cut short: \"%1\"").arg(text->text)));
            // The texts are measured at each resolution in turn, since rounding to whole pixels
            // differs between them.
            for (const int dpi : {96, 150, 300, 600, 1200}) {
                QList<QRectF> boxes;
                // The ink is measured in whole device pixels: two pixels of rounding are allowed.
                const double pixel = 2 * 25.4 / dpi + kTolerance;
                for (const ReportPrimitive* text : texts) {
                    const QRectF ink = inkBox(*text, dpi);
                    boxes << ink;
                    // Only the horizontal edges are checked against the cell; the vertical ones
                    // are checked against the printable area below.
                    QVERIFY2(
                        ink.left() >= text->rect.left() - pixel && ink.right() <= text->rect.right() + pixel,
                        qPrintable(
                            where +
                            QStringLiteral("\"%1\" crosses its cell at %2 dpi").arg(text->text).arg(dpi)));
                    // Rectangles are in millimetres from the top left corner of the printable
                    // area, so it spans from 0 to its width and height.
                    QVERIFY2(ink.left() >= -pixel && ink.right() <= printable.width() + pixel &&
                                 ink.top() >= -pixel && ink.bottom() <= printable.height() + pixel,
                             qPrintable(where + QStringLiteral("\"%1\" crosses the printable area at %2 dpi")
                                                    .arg(text->text)
                                                    .arg(dpi)));
                }
                // Every pair on the page is compared. Widening both boxes by half of kGap on each
                // side makes boxes closer than 0.3 mm horizontally count as touching; heights are
                // not widened, so lines stacked in one column may touch.
                for (qsizetype a = 0; a < texts.size(); ++a)
                    for (qsizetype b = a + 1; b < texts.size(); ++b)
                        QVERIFY2(!boxes.at(a)
                                      .adjusted(-kGap / 2, 0, kGap / 2, 0)
                                      .intersects(boxes.at(b).adjusted(-kGap / 2, 0, kGap / 2, 0)),
                                 qPrintable(where +
                                            QStringLiteral("\"%1\" and \"%2\" run into each other at %3 dpi")
                                                .arg(texts.at(a)->text, texts.at(b)->text)
                                                .arg(dpi)));
            }
        }
    }

    void pdfReadsCellByCell_data()
    {
        QTest::addColumn<int>("report");
        QTest::addColumn<QString>("language");
        for (const QString& language : {QStringLiteral("english"), QStringLiteral("czech")})
            for (size_t r : {0, 2})
                QTest::addRow("%s, %s", reports().at(r).first, qPrintable(language)) << int(r) << language;
    }

    // The PDF read back as a viewer reads it: no two words overlap, and the long place name reads
    // as itself or cut short with "…", never glued to the next column's text.
    void pdfReadsCellByCell()
    {
        QFETCH(int, report);
        QFETCH(QString, language);
        useLanguage(language);
        const Laid laid = reports().at(size_t(report)).second();
        // Written again by every row into that row's own world.
        const QString path = m_world->file(QStringLiteral("fit.pdf"));
        ReportRenderer::writePdf(laid.document, path, laid.heading);
        QList<int> pages;
        const QList<QList<Word>> lines = pdfLines(path, pages);
        QVERIFY(!lines.isEmpty());
        QList<Word> all;
        QList<int> pageOf;
        // Flattens the lines into one word list, with a parallel list giving each word's page.
        for (qsizetype l = 0; l < lines.size(); ++l)
            for (const Word& word : lines.at(l)) {
                all << word;
                pageOf << pages.at(l);
            }
        // Words come in page order, so the inner loop stops at the first word of a later page and
        // only words on the same page are compared.
        for (qsizetype a = 0; a < all.size(); ++a)
            for (qsizetype b = a + 1; b < all.size() && pageOf.at(b) == pageOf.at(a); ++b)
                QVERIFY2(
                    !all.at(a)
                         .box.adjusted(0.1, 0.1, -0.1, -0.1)
                         .intersects(all.at(b).box.adjusted(0.1, 0.1, -0.1, -0.1)),
                    qPrintable(QStringLiteral("\"%1\" overlaps \"%2\"").arg(all.at(a).text, all.at(b).text)));

        // Every word that starts a long name continues it word by word until it ends or is cut.
        int seen = 0;
        // kPlace appears in the trip book and kDescription in the expenditures; both are looked
        // for in either PDF, and `seen` counts across both.
        for (const QString& name : {kPlace, kDescription}) {
            const QStringList expected = name.split(QLatin1Char(' '));
            for (const QList<Word>& line : lines)
                for (qsizetype w = 0; w < line.size(); ++w) {
                    // A name is found only by its first word, "Nové" or "Výměna".
                    if (line.at(w).text != expected.first())
                        continue;
                    ++seen;
                    // Follows the name only to the end of the PDF line, so a name carried onto the
                    // next line is not followed further.
                    for (qsizetype k = 1; k < expected.size() && w + k < line.size(); ++k) {
                        const QString word = line.at(w + k).text;
                        if (word == expected.at(k))
                            continue;
                        // For "Morav…", the stem is "Morav", which "Moravě" starts with; a word
                        // without the ellipsis gets an empty stem and fails on the first
                        // condition.
                        const QString stem = word.endsWith(kEllipsis) ? word.chopped(1) : QString();
                        QVERIFY2(
                            word.endsWith(kEllipsis) && expected.at(k).startsWith(stem),
                            qPrintable(
                                QStringLiteral("\"%1\" glued to the next column: \"%2\"").arg(name, word)));
                        // After the first word that differs, the rest of the line belongs to
                        // another column and is not checked.
                        break;
                    }
                }
        }
        // At least one name start must be found, or the loop above has checked nothing.
        QVERIFY(seen > 0);
    }

private:
    // Sets both the program's language and the default QLocale, which the builders format with.
    void useLanguage(const QString& language)
    {
        m_world->env.setLanguage(language);
        QLocale::setDefault(language == QLatin1String("czech")
                                ? QLocale(QLocale::Czech, QLocale::CzechRepublic)
                                : QLocale(QLocale::English, QLocale::UnitedStates));
    }

    std::unique_ptr<ReportFixtures::ReportWorld> m_world;
};

QTEST_MAIN(TestReportFit)
#include "test_report_fit.moc"
