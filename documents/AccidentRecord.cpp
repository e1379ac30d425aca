// The accident record: a two-page form that the drivers fill in together at the place of an
// accident, in Czech (the menu item is offered in Czech only).

#include <QPainterPath>

#include "Documents.h"
#include "PdfSheet.h"
#include "core/WholeFileSave.h"

namespace
{

// Draws a two-page accident form in Czech onto a PdfSheet and saves the resulting PDF in a folder.
// AccidentForm::write draws page one and its footer, starts a new page, draws page two and its
// footer, then takes the finished bytes from the sheet. Each page is laid out top to bottom with a
// running y that grows by every band (6), column head (7), cell height or the height that
// PdfSheet::text returns. The side-by-side parts for vehicles A and B use two columns of width
// Half with Gap between them, so column i starts at Left + i × (Half + Gap) and the second one
// ends exactly at Left + Width.
constexpr double Left = 12;
constexpr double Width = PdfSheet::PageWidth - 2 * Left;
constexpr double Gap = 4;
constexpr double Half = (Width - Gap) / 2;
const QColor Band(0x40, 0x40, 0x40);
const QColor Light(0xE4, 0xE4, 0xE4);
const QColor Hint(0x60, 0x60, 0x60);

class AccidentForm
{
public:
    AccidentForm() : m_sheet(QStringLiteral("Záznam o dopravní nehodě")) {}

    // The order matters: each page's content and footer are drawn before newPage or finish, so
    // nothing lands on the wrong page.
    QByteArray write()
    {
        firstPage();
        footer(1);
        m_sheet.newPage();
        secondPage();
        footer(2);
        return m_sheet.finish();
    }

private:
    // A framed cell with its label at the top left; the space below is for writing.
    void cell(double x, double y, double w, double h, const QString& label)
    {
        m_sheet.box(x, y, w, h, 0.3);
        // The label is inset 1.2 sideways and 0.8 down, and its width is w − 2.4, so it stays
        // inside the frame on both sides.
        m_sheet.text(x + 1.2, y + 0.8, w - 2.4, label, m_sheet.font(7), Hint);
    }

    // A cell whose answer is "ne" or "ano" and, for "ano", a description.
    void yesNoCell(double x, double y, double w, double h, const QString& label, const QString& ifYes)
    {
        m_sheet.box(x, y, w, h, 0.3);
        const QFont small = m_sheet.font(8);
        double at = x + 1.2;
        // The row has fixed widths: 1.2 inset, 95 for the label, 2 of space, 12 for the "ne" box
        // and text, then 4 plus 60 for "ano". That is 174.2 in all, so callers pass the full
        // Width.
        const double labelWidth = 95;
        m_sheet.text(at, y + 1.2, labelWidth, label, m_sheet.font(8, true));
        at += labelWidth + 2;
        m_sheet.checkBox(at, y + 1.3);
        m_sheet.text(at + 4, y + 1.2, 8, QStringLiteral("ne"), small);
        at += 12;
        m_sheet.checkBox(at, y + 1.3);
        m_sheet.text(at + 4, y + 1.2, 60, QStringLiteral("ano – ") + ifYes, small);
    }

    void band(double y, const QString& caption)
    {
        // A filled box with line width 0 that is 6 high. Every caller adds 6 to y after a band.
        m_sheet.box(Left, y, Width, 6, 0, Band);
        m_sheet.text(Left + 2, y + 0.9, Width - 4, caption, m_sheet.font(10, true), Qt::white);
    }

    void columnHeads(double y)
    {
        for (int i = 0; i < 2; ++i) {
            const double x = Left + i * (Half + Gap);
            m_sheet.box(x, y, Half, 7, 0.3, Light);
            m_sheet.text(x, y + 1.1, Half, i == 0 ? QStringLiteral("Vozidlo A") : QStringLiteral("Vozidlo B"),
                         m_sheet.font(11, true), Qt::black, Qt::AlignHCenter);
        }
    }

    void footer(int page)
    {
        // The footer sits at a fixed 9 above the page bottom, whatever y the page content reached.
        m_sheet.text(Left, PdfSheet::PageHeight - 9, Width,
                     QStringLiteral("Vozlog – Záznam o dopravní nehodě, strana %1 ze 2").arg(page),
                     m_sheet.font(7), Hint, Qt::AlignRight);
    }

    void firstPage()
    {
        double y = 11;
        // text returns the height it used, so a title or paragraph that wraps pushes everything
        // below it down.
        y += m_sheet.text(Left, y, Width, QStringLiteral("Záznam o dopravní nehodě"), m_sheet.font(18, true));
        y += 1;
        y += m_sheet.text(
            Left, y, Width,
            QStringLiteral("Vyplňte na místě nehody společně s řidičem druhého vozidla, čitelně a "
                           "hůlkovým písmem. Každý řidič si ponechá jedno vyhotovení (nebo jeho "
                           "fotografii). Údaje o osobách, vozidlech a pojištění opište z dokladů."),
            m_sheet.font(8.5));
        y += 3;

        band(y, QStringLiteral("1. Nehoda"));
        y += 6;
        cell(Left, y, 40, 10, QStringLiteral("Datum"));
        cell(Left + 40, y, 28, 10, QStringLiteral("Čas"));
        cell(Left + 68, y, Width - 68, 10, QStringLiteral("Místo (obec, ulice, číslo silnice, kilometr)"));
        y += 10;
        yesNoCell(Left, y, Width, 16, QStringLiteral("Zranění osob"), QStringLiteral("kdo a jaká zranění:"));
        y += 16;
        yesNoCell(Left, y, Width, 16,
                  QStringLiteral("Jiné škody než na vozidlech A a B\n(jiná vozidla, věci, zařízení)"),
                  QStringLiteral("jaké a čí:"));
        y += 16;
        cell(Left, y, Width, 18, QStringLiteral("Svědci (jméno a příjmení, adresa, telefon)"));
        y += 18 + 3;

        band(y, QStringLiteral("2. Řidiči, provozovatelé, pojištění a vozidla"));
        y += 6;
        columnHeads(y);
        y += 7;
        const QList<QPair<QString, QStringList>> groups{
            {QStringLiteral("Řidič"),
             {QStringLiteral("Příjmení a jméno"), QStringLiteral("Adresa"), QStringLiteral("Telefon, e-mail"),
              QStringLiteral("Číslo řidičského průkazu, skupiny oprávnění")}},
            {QStringLiteral("Provozovatel (vlastník) vozidla"),
             {QStringLiteral("Příjmení a jméno nebo název"), QStringLiteral("Adresa")}},
            {QStringLiteral("Pojištění odpovědnosti z provozu vozidla"),
             {QStringLiteral("Pojistitel"), QStringLiteral("Číslo pojistné smlouvy")}},
            {QStringLiteral("Vozidlo"),
             {QStringLiteral("Tovární značka a typ"), QStringLiteral("Registrační značka (a stát)")}},
        };
        for (const auto& [group, labels] : groups) {
            for (int i = 0; i < 2; ++i) {
                const double x = Left + i * (Half + Gap);
                m_sheet.text(x + 1, y + 1.2, Half - 2, group, m_sheet.font(8.5, true));
            }
            y += 5.5;
            for (const QString& label : labels) {
                for (int i = 0; i < 2; ++i)
                    cell(Left + i * (Half + Gap), y, Half, 12.5, label);
                y += 12.5;
            }
        }
    }

    // A car seen from above, its front upwards, for marking the point of first impact.
    void car(double centreX, double top)
    {
        // The body is 22 wide and 40 long. The two window shapes are inset 3 and 3.5 from its
        // sides.
        constexpr double w = 22, h = 40;
        const double x = centreX - w / 2;
        // This draws straight on the sheet's painter, so lengths go through PdfSheet::units and
        // positions through m_sheet.rect.
        QPainter& p = m_sheet.painter();
        p.setPen(QPen(Qt::black, PdfSheet::units(0.35)));
        p.setBrush(Qt::NoBrush);
        // The wheels are drawn first. Each is 2 wide: at x − 1.6 it overlaps the body by 0.4, and
        // at x + w − 0.4 it starts 0.4 inside the body. The white body drawn next covers that
        // overlap, so only the outer part shows.
        for (const double wheelY : {top + 7, top + h - 13}) // the wheels, outside the body
            for (const double wheelX : {x - 1.6, x + w - 0.4}) {
                p.setBrush(Light);
                p.drawRect(m_sheet.rect(wheelX, wheelY, 2, 6));
            }
        p.setBrush(Qt::white);
        p.drawRoundedRect(m_sheet.rect(x, top, w, h), PdfSheet::units(5), PdfSheet::units(5));
        p.setBrush(Light);
        p.drawRoundedRect(m_sheet.rect(x + 3, top + 10, w - 6, 6), PdfSheet::units(1), PdfSheet::units(1));
        p.drawRoundedRect(m_sheet.rect(x + 3.5, top + h - 10, w - 7, 4.5), PdfSheet::units(1),
                          PdfSheet::units(1));
        // The brush is reset so that later drawing on the shared painter is not filled.
        p.setBrush(Qt::NoBrush);
        // The caption sits 4.5 above the car. The caller passes y + 9, which keeps the caption
        // below the cell's own label.
        m_sheet.text(centreX - 15, top - 4.5, 30, QStringLiteral("▲ vpředu"), m_sheet.font(7), Hint,
                     Qt::AlignHCenter);
    }

    void secondPage()
    {
        double y = 11;
        band(y, QStringLiteral("3. Místo prvního nárazu, viditelná poškození, poznámky"));
        y += 6;
        columnHeads(y);
        y += 7;
        for (int i = 0; i < 2; ++i) {
            const double x = Left + i * (Half + Gap);
            // The three cells are 52, 28 and 28 high, stacked at y, y + 52 and y + 80. Together
            // they make the 108 that y advances by below.
            cell(x, y, Half, 52, QStringLiteral("Místo prvního nárazu: vyznačte je šipkou"));
            car(x + Half / 2, y + 9);
            cell(x, y + 52, Half, 28, QStringLiteral("Viditelná poškození vozidla"));
            cell(x, y + 80, Half, 28, QStringLiteral("Poznámky řidiče (průběh nehody, co je sporné)"));
        }
        y += 108 + 3;

        band(y, QStringLiteral("4. Náčrtek nehody"));
        y += 6;
        // The sketch area is a plain frame 92 high, with its hint drawn like a cell label.
        m_sheet.box(Left, y, Width, 92, 0.3);
        m_sheet.text(
            Left + 1.2, y + 0.8, Width - 2.4,
            QStringLiteral("Zakreslete silnice a jejich názvy, směr jízdy vozidel A a B, jejich polohu "
                           "při střetu, dopravní značky a semafory."),
            m_sheet.font(7), Hint);
        y += 92 + 3;

        band(y, QStringLiteral("5. Podpisy"));
        y += 6;
        for (int i = 0; i < 2; ++i)
            cell(Left + i * (Half + Gap), y, Half, 22,
                 i == 0 ? QStringLiteral("Podpis řidiče vozidla A")
                        : QStringLiteral("Podpis řidiče vozidla B"));
        // The signature cells are 22 high; the confirming note follows 1.5 below them.
        y += 22 + 1.5;
        m_sheet.text(Left, y, Width,
                     QStringLiteral("Podpisem řidiči potvrzují, že údaje v záznamu odpovídají skutečnosti. "
                                    "Po podpisu záznam neměňte; doplnění napište na zvláštní list."),
                     m_sheet.font(8));
    }

    PdfSheet m_sheet;
};

} // namespace

namespace Documents
{

void writeAccidentRecord(const QString& folder)
{
    AccidentForm form;
    // The file name is appended to folder with no separator in between, so folder must already end
    // with one.
    SaveFileWhole(folder + QStringLiteral("zaznam-o-nehode.pdf"), form.write());
}

} // namespace Documents
