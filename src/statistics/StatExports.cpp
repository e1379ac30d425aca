/*
 * Names the statistics export files and writes a StatExportContent as text lines, UTF-8 bytes or
 * HTML. ClassifyRow sorts each row as blank, block header, plain, highlighted or strong, using its
 * empty label, the kBlockMark value and "!" marks in its unit. Every writer follows that sorting,
 * and a block header puts the block title and the period before its row. EmitStatText feeds both
 * StatTextLines and StatTextBytes through a sink, so the two give the same lines. The name helpers
 * fill an ExportName with a title, vehicle, separator and extension, and a vehicle's PDFs also get
 * parentheses and a time stamp.
 */
#include "statistics/StatExports.h"

#include <initializer_list>

#include <QIODevice>

#include "core/FilterPeriod.h"
#include "core/TextAid.h"
#include "core/WebAddresses.h"
#include "output/HtmlWriter.h"
#include "output/TextExport.h"
#include "output/Utf8Text.h"
#include "statistics/StatProgress.h"

namespace Statistics
{

namespace
{

// "! ! !" in a unit or brief line marks it strong; any other "!" marks it highlighted.
const QString kStrongMark = QStringLiteral("! ! !");
// A two-character backslash-n text, not a newline: a brief line equal to it stands for an empty
// line.
const QString kBriefBlank = QStringLiteral("\\n");

// Fields not set here keep their ExportName defaults.
ExportName nameOf(const QString& title, const QString& vehicle, const QString& separator,
                  const QString& extension)
{
    ExportName name;
    name.title = title;
    name.vehicle = vehicle;
    name.separator = separator;
    name.extension = extension;
    return name;
}

// A PDF of one vehicle: its plate in parentheses and the moment in the name.
ExportName stampedPdf(const QString& title, const StatExportContent& content)
{
    ExportName name = nameOf(title, content.vehicle, QStringLiteral(" "), QStringLiteral("pdf"));
    name.bracketsAsParentheses = true;
    name.stamp = content.now;
    return name;
}

// The statistics of one vehicle, or of all vehicles (every other list).
ExportName listName(const StatExportContent& content, const QString& separator, const QString& extension)
{
    // Any list other than the vehicle's gets the all-vehicles title and no vehicle.
    if (content.list == StatList::Vehicle)
        return nameOf(Dlg("dlgStatOverallStatistics"), content.vehicle, separator, extension);
    return nameOf(Dlg("dlgStatOverallStatisticsAllVehicles"), QString(), separator, extension);
}

} // namespace

ExportRowKind ClassifyRow(const StatRow& row)
{
    // The empty label is checked first, so a row with no label is Blank even when its value is
    // kBlockMark.
    if (row.label.isEmpty())
        return ExportRowKind::Blank;
    if (row.value == kBlockMark)
        return ExportRowKind::BlockHeader;
    // Most rows have no mark at all: one look for "!" settles them.
    if (!row.unit.contains(QLatin1Char('!')))
        return ExportRowKind::Plain;
    // A unit with "!" is Highlighted, and one with "! ! !" is Strong.
    return row.unit.contains(kStrongMark) ? ExportRowKind::Strong : ExportRowKind::Highlighted;
}

int RowHighlight(ExportRowKind kind)
{
    // 2 for strong, 1 for highlighted, 0 otherwise; BriefLineHighlight uses the same scale.
    return kind == ExportRowKind::Strong ? 2 : kind == ExportRowKind::Highlighted ? 1 : 0;
}

int BriefLineHighlight(const QString& line)
{
    // Brief lines are marked the same way, but the whole line is searched.
    if (line.contains(kStrongMark))
        return 2;
    return line.contains(QLatin1Char('!')) ? 1 : 0;
}

bool IsBriefBlankLine(const QString& line)
{
    return line == kBriefBlank;
}

QString PeriodLine(const StatExportContent& content)
{
    return FilterPeriodText(true, content.from, content.to);
}

QString BlockTitlePrefix()
{
    return Dlg("dlgStatOverallStatistics") + QLatin1Char(' ');
}

ExportName StatTextName(const StatExportContent& content, const QString& extension)
{
    return listName(content, QStringLiteral(" "), extension);
}

ExportName BriefTextName(const StatExportContent& content)
{
    return nameOf(Dlg("dlgStatBriefReport"), content.vehicle, QStringLiteral(" - "), QStringLiteral("txt"));
}

ExportName StatPdfName(const StatExportContent& content)
{
    if (content.list == StatList::Vehicle)
        return stampedPdf(Dlg("dlgStatOverallStatistics"), content);
    // The all-vehicles PDF gets neither a stamp nor parentheses, unlike a vehicle's.
    return nameOf(Dlg("dlgStatOverallStatisticsAllVehicles"), QString(), QStringLiteral(" "),
                  QStringLiteral("pdf"));
}

ExportName BriefPdfName(const StatExportContent& content)
{
    return stampedPdf(Dlg("dlgStatBriefReport"), content);
}

ExportName StatExcelName(const StatExportContent& content)
{
    // The History workbook keeps the vehicle in its name with " - ", and every workbook name gets
    // parentheses.
    ExportName name = content.list == StatList::History
                          ? nameOf(Dlg("dlgStatDriversHistory"), content.vehicle, QStringLiteral(" - "),
                                   QStringLiteral("xlsx"))
                          : listName(content, QStringLiteral(" - "), QStringLiteral("xlsx"));
    name.bracketsAsParentheses = true;
    return name;
}

ExportName StatWordName(const StatExportContent& content)
{
    return listName(content, QStringLiteral(" "), QStringLiteral("docx"));
}

ExportName BriefWordName(const StatExportContent& content)
{
    return nameOf(Dlg("dlgStatBriefReport"), content.vehicle, QStringLiteral(" - "), QStringLiteral("docx"));
}

namespace
{

// The statistics text's lines, each handed to `line` as its pieces, and the closing lines.
template <typename LineSink> void EmitStatText(const StatExportContent& content, LineSink&& line)
{
    const QString period = PeriodLine(content);
    const QString titlePrefix = BlockTitlePrefix();
    PercentRows progress(qint64(content.rows.size()));
    qint64 done = 0;
    for (const StatRow& row : content.rows) {
        // Progress is reported before each row, counting the rows already done.
        progress.row(done++);
        const ExportRowKind kind = ClassifyRow(row);
        if (kind == ExportRowKind::Blank) {
            line({});
            continue;
        }
        if (kind == ExportRowKind::BlockHeader) {
            // A block header writes the title, the period and an empty line; the row's own line
            // then follows as for any other row.
            line({titlePrefix, row.label});
            line({period});
            line({});
        }
        line({row.label, QStringView(u":  "), row.value, QStringView(u" "), row.unit});
    }
    // The closing lines carry the moment of the content and the home page.
    for (const QString& closing : ClosingLines(content.now, WebAddresses::PlainHomePage(WebLanguage())))
        line({closing});
}

} // namespace

QStringList StatTextLines(const StatExportContent& content)
{
    QStringList lines;
    // Room for one line per row plus a few more for the closing lines.
    lines.reserve(qsizetype(content.rows.size() + 8));
    EmitStatText(content, [&lines](std::initializer_list<QStringView> pieces) {
        QString text;
        for (QStringView piece : pieces)
            text.append(piece);
        lines << text;
    });
    return lines;
}

QByteArray StatTextBytes(const StatExportContent& content)
{
    // The whole file encoded into its bytes in one pass, without a string per line: the overall
    // statistics of many vehicles are thousands of lines, and a text of the whole file converted
    // afterwards took twice as long.
    QByteArray bytes;
    bytes.reserve(qsizetype(content.rows.size()) * 48);
    EmitStatText(content, [&bytes](std::initializer_list<QStringView> pieces) {
        // The worst case is reserved: 2 bytes for CR LF plus MaxBytesPerUnit for each UTF-16 unit.
        // Pieces of 10 units reserve 2 + 10 × MaxBytesPerUnit bytes.
        qsizetype room = 2;
        for (QStringView piece : pieces)
            room += Utf8Text::MaxBytesPerUnit * piece.size();
        const qsizetype start = bytes.size();
        bytes.resize(start + room);
        // The pointer stays valid because nothing reallocates the buffer until the shrink below.
        char* out = bytes.data() + start;
        for (QStringView piece : pieces)
            out = Utf8Text::Append(out, piece, [](char* to, char c) {
                *to = c;
                return to + 1;
            });
        *out++ = '\r';
        *out++ = '\n';
        // The buffer shrinks to the bytes actually written, cutting off the unused worst-case
        // room.
        bytes.resize(out - bytes.constData());
    });
    return bytes;
}

QStringList BriefTextLines(const StatExportContent& content)
{
    // The brief text opens with the period and a "---" line.
    QStringList lines{PeriodLine(content), QStringLiteral("---")};
    // Every line of the report, the last one too; each "\n" line is one empty line.
    PercentRows progress(content.brief.size());
    for (qsizetype i = 0; i < content.brief.size(); ++i) {
        progress.row(i);
        const QString& line = content.brief.at(i);
        // Any other line is copied as it is.
        lines << (IsBriefBlankLine(line) ? QString() : line);
    }
    return lines + ClosingLines(content.now, WebAddresses::PlainHomePage(WebLanguage()));
}

void WriteStatHtml(const StatExportContent& content, QIODevice& device)
{
    HtmlWriter html(device);
    // The page title is the vehicle's block title on the vehicle's list, and the all-vehicles
    // title otherwise.
    html.writeHead(content.list == StatList::Vehicle ? BlockTitle(content.vehicle)
                                                     : Dlg("dlgStatOverallStatisticsAllVehicles"));
    html.line(1, {Markup(R"(<table border="0" cellspacing="0" cellpadding="0" width="800">)")});
    const QString period = PeriodLine(content);
    const QString titlePrefix = BlockTitlePrefix();
    PercentRows progress(qint64(content.rows.size()));
    qint64 done = 0;
    for (const StatRow& row : content.rows) {
        progress.row(done++);
        const ExportRowKind kind = ClassifyRow(row);
        if (kind == ExportRowKind::Blank) {
            html.line(2, {Markup(R"(<tr><td colspan="2">&nbsp;</td></tr>)")});
            continue;
        }
        if (kind == ExportRowKind::BlockHeader) {
            html.line(2, {Markup(R"(<tr><td colspan="2"><font size="+1" face="Verdana, Tahoma, Arial">)"),
                          titlePrefix, row.label, Markup("<br>")});
            // The period continues the header's cell at indent 0, and an empty row follows.
            html.line(0, {period, Markup("</font></td></tr>")});
            html.line(2, {Markup(R"(<tr><td colspan="2">&nbsp;</td></tr>)")});
        }
        html.beginLine(2);
        // Strong rows are red and bold, highlighted rows bold, and others plain.
        if (kind == ExportRowKind::Strong)
            html.add({Markup(R"(<tr style="color: red; font-weight: bold"><td>)")});
        else if (kind == ExportRowKind::Highlighted)
            html.add({Markup(R"(<tr style="font-weight: bold"><td>)")});
        else
            html.add({Markup("<tr><td>")});
        html.add(
            {row.label, Markup("</td><td>"), row.value, Markup("</td><td>"), row.unit, Markup("</td></tr>")});
        html.endLine();
    }
    html.line(1, {Markup("</table><br><br>")});
    // The footer holds the creation text for the content's moment, then the program's name and
    // version in bold.
    html.line(0, {Markup(R"(<hr><font size="-1" face="Verdana, Tahoma, Arial">)"),
                  CreatedWithText(content.now), Markup(" <b>"), ProgramNameAndVersion(), Markup("</b><br>")});
    html.writeClosing(Markup("</font>"));
    // Flushed after the closing markup so the whole page reaches the device.
    html.flush();
}

} // namespace Statistics
