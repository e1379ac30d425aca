/*
 * Turns the in-memory workbook of XlsxSheet and XlsxCell objects into an .xlsx file through
 * libxlsxwriter, which only writes to a named file. write() sets up a LibraryStart (a temporary
 * file plus the library's workbook) and adds each sheet with its cells, column widths and row
 * options. Each distinct cell style gets one library format, made through FormatCache. write()
 * then closes the workbook and copies the temporary file into the device. Sheet names are cleaned
 * and made unique when a sheet is added or renamed, not when the workbook is written. XlsxFormat
 * builds number format codes, including ones converted from Qt date formats.
 */
#include "output/XlsxWriter.h"

#include <algorithm>
#include <cmath>

#include <QFile>
#include <QIODevice>
#include <QTemporaryFile>
#include <QTextBoundaryFinder>

#include <xlsxwriter.h>

#include "core/DateFormat.h"
#include "core/Errors.h"
#include "core/SysAid.h"
#include "core/TemporaryNames.h"
#include "core/WholeFileSave.h"
#include "output/ExportFiles.h"

namespace
{

[[noreturn]] void failWorkbook(const QString& reason)
{
    throw FileError(QStringLiteral("The workbook cannot be written: %1").arg(reason));
}

// Every library call whose status matters goes through here, so a failure anywhere becomes a
// FileError carrying the library's own message.
void checkLibrary(lxw_error error)
{
    if (error != LXW_NO_ERROR)
        failWorkbook(QString::fromUtf8(lxw_strerror(error)));
}

// The library's workbook, freed without writing anything unless it was closed.
struct LibraryWorkbook {
    // Null once the workbook has been handed to workbook_close, or when workbook_new_opt failed.
    lxw_workbook* book = nullptr;
    ~LibraryWorkbook()
    {
        if (book)
            lxw_workbook_free(book);
    }
    void close()
    {
        // The pointer is cleared before the call. When checkLibrary throws, the destructor then
        // finds null and does not free the workbook a second time.
        lxw_workbook* closing = book;
        book = nullptr; // closing frees it, also when it fails
        checkLibrary(workbook_close(closing));
    }
};

[[noreturn]] void failStart(const QString& reason)
{
    throw XlsxStartError(QStringLiteral("The workbook cannot be started: %1").arg(reason));
}

// The library writes to a named file: a temporary file in the private temporary folder, which
// the library also takes for its own parts.
struct LibraryStart {
    // Kept as a member because options.tmpdir points into these bytes, and the library uses that
    // folder for as long as the workbook lives.
    QByteArray tempFolder;
    std::unique_ptr<QTemporaryFile> file;
    // Declared last, so it is destroyed first: the library's workbook is freed before the
    // temporary file it wrote to is removed.
    LibraryWorkbook library;

    LibraryStart()
    {
        const QString folder = SysAid::GetTempDirectory();
        if (folder.isEmpty())
            failStart(QStringLiteral("no private temporary folder"));
        file = std::make_unique<QTemporaryFile>(folder + TemporaryNames::kXlsxWorkbook.templateName());
        if (!file->open())
            failStart(file->errorString());
        file->close(); // the name stays reserved until `file` goes
        tempFolder = QFile::encodeName(folder);
        lxw_workbook_options options{};
        // The library's options field is a non-const char pointer; the bytes themselves stay owned
        // by tempFolder.
        options.tmpdir = const_cast<char*>(tempFolder.constData());
        library.book = workbook_new_opt(QFile::encodeName(file->fileName()).constData(), &options);
        // The library gives only a null pointer here, so the failure is reported with its
        // memory-allocation message.
        if (!library.book)
            failStart(QString::fromUtf8(lxw_strerror(LXW_ERROR_MEMORY_MALLOC_FAILED)));
    }
};

lxw_datetime libraryDateTime(const QDateTime& dateTime)
{
    const QDate date = dateTime.date();
    const QTime time = dateTime.time();
    // Milliseconds become a fraction of a second: 12 s 500 ms gives 12.5. The date and time are
    // taken as the QDateTime holds them, with no time zone conversion.
    return {date.year(), date.month(),  date.day(),
            time.hour(), time.minute(), time.second() + time.msec() / 1000.0};
}

lxw_color_t libraryColor(const QColor& color)
{
    // The mask drops the alpha byte and keeps only red, green and blue.
    const lxw_color_t rgb = lxw_color_t(color.rgb() & 0xFFFFFF);
    return rgb == 0 ? lxw_color_t(LXW_COLOR_BLACK) : rgb; // the library takes 0 for "no colour"
}

// One library format per distinct style, made when a style is first met.
class FormatCache
{
public:
    explicit FormatCache(lxw_workbook* book) : m_book(book) {}
    // Returns null for the default style, so the cell takes the library's default format.
    // Otherwise a linear search finds a format made earlier for an equal style. Only a style not
    // met before makes a new format, and that format belongs to the workbook.
    lxw_format* format(const XlsxStyle& style)
    {
        if (style == XlsxStyle())
            return nullptr;
        for (const auto& [known, format] : m_formats)
            if (known == style)
                return format;
        lxw_format* made = workbook_add_format(m_book);
        if (!made)
            failWorkbook(QString::fromUtf8(lxw_strerror(LXW_ERROR_MEMORY_MALLOC_FAILED)));
        if (!style.numberFormat.isEmpty())
            format_set_num_format(made, style.numberFormat.toUtf8().constData());
        if (style.bold)
            format_set_bold(made);
        if (style.fontColor)
            format_set_font_color(made, libraryColor(*style.fontColor));
        if (style.fontSize > 0)
            format_set_font_size(made, style.fontSize);
        if (style.fill) {
            format_set_pattern(made, LXW_PATTERN_SOLID);
            format_set_bg_color(made, libraryColor(*style.fill));
        }
        switch (style.horizontal) {
        case XlsxStyle::Alignment::General:
            break;
        case XlsxStyle::Alignment::Left:
            format_set_align(made, LXW_ALIGN_LEFT);
            break;
        case XlsxStyle::Alignment::Centre:
            format_set_align(made, LXW_ALIGN_CENTER);
            break;
        case XlsxStyle::Alignment::Right:
            format_set_align(made, LXW_ALIGN_RIGHT);
            break;
        }
        // format_set_align keeps horizontal and vertical alignment apart, so this second call adds
        // to the horizontal one instead of replacing it.
        if (style.verticalCentre)
            format_set_align(made, LXW_ALIGN_VERTICAL_CENTER);
        if (style.bottomBorder)
            format_set_bottom(made, LXW_BORDER_THIN); // no colour: the automatic one
        m_formats.emplace_back(style, made);
        return made;
    }

private:
    lxw_workbook* m_book;
    // Made formats in the order they were first met; the pointers stay valid until the workbook is
    // closed.
    std::vector<std::pair<XlsxStyle, lxw_format*>> m_formats;
};

// The style written for a cell: a date without a number format of its own shows in the program's
// short date (and long time) format.
class WrittenStyles
{
public:
    // Both codes are converted once per write, from the program's date and time formats as they
    // stand at that moment.
    WrittenStyles()
        : m_date(XlsxFormat::FromQtDateFormat(DateFormat::ShortDateFormat())),
          m_dateTime(XlsxFormat::FromQtDateFormat(DateFormat::ShortDateFormat() + QLatin1Char(' ') +
                                                  DateFormat::LongTimeFormat()))
    {
    }
    // A number format the cell sets itself always wins. Only a Date or DateTime cell without one
    // gets the program's format; any other kind keeps an empty code, which means General.
    XlsxStyle of(const XlsxCell& cell) const
    {
        XlsxStyle style = cell.style();
        if (style.numberFormat.isEmpty() && cell.kind() == XlsxCell::Kind::Date)
            style.numberFormat = m_date;
        else if (style.numberFormat.isEmpty() && cell.kind() == XlsxCell::Kind::DateTime)
            style.numberFormat = m_dateTime;
        return style;
    }

private:
    QString m_date;
    QString m_dateTime;
};

// Takes the cell's parts unpacked; only the fields that belong to `kind` are used.
void writeCell(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column, const XlsxCell::Kind kind,
               double number, const QString& text, const QDateTime& dateTime, lxw_format* format)
{
    switch (kind) {
    case XlsxCell::Kind::None:
        // An empty cell with no format is not written at all. With a format, a blank is written so
        // that the fill, border or font still shows.
        if (format)
            checkLibrary(worksheet_write_blank(sheet, row, column, format));
        return;
    case XlsxCell::Kind::Number:
        checkLibrary(worksheet_write_number(sheet, row, column, number, format));
        return;
    case XlsxCell::Kind::Text:
        // Never the library's guessing writer: a text is a text, whatever it begins with.
        checkLibrary(worksheet_write_string(sheet, row, column, text.toUtf8().constData(), format));
        return;
    case XlsxCell::Kind::Date:
    case XlsxCell::Kind::DateTime: {
        // A Date holds midnight (see setDate), so its serial number has no fraction of a day.
        lxw_datetime value = libraryDateTime(dateTime);
        checkLibrary(worksheet_write_datetime(sheet, row, column, &value, format));
        return;
    }
    case XlsxCell::Kind::Formula:
        // The number passed along is the result readers show without calculating the formula.
        checkLibrary(
            worksheet_write_formula_num(sheet, row, column, text.toUtf8().constData(), format, number));
        return;
    }
}

// The longest sheet name a spreadsheet program takes.
constexpr qsizetype MaxSheetName = 31;

// Replaces each forbidden character one for one, so the length does not change: "Q1/Q2 [draft]"
// becomes "Q1_Q2 (draft)".
QString sanitizedSheetName(const QString& wanted)
{
    QString name;
    for (const QChar c : wanted) {
        switch (c.unicode()) {
        case '[':
            name += QLatin1Char('(');
            break;
        case ']':
            name += QLatin1Char(')');
            break;
        case ':':
        case '*':
        case '?':
        case '/':
        case '\\':
            name += QLatin1Char('_');
            break;
        default:
            // Control characters have no place in the file's XML.
            name += c.unicode() < 0x20 || c.unicode() == 0x7F ? QChar(QLatin1Char('_')) : c;
            break;
        }
    }
    return name;
}

// At most `length` UTF-16 units, cut between whole characters, and no apostrophe at either end.
QString cutSheetName(const QString& name, qsizetype length)
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, name);
    qsizetype kept = 0;
    // kept ends at the last grapheme boundary that fits. The loop stops at the first boundary past
    // `length`, or at -1 once the text is used up. With length 31, a 30-unit text followed by a
    // surrogate pair (boundary 32) keeps 30 units.
    for (qsizetype next = graphemes.toNextBoundary(); next > 0 && next <= length;
         next = graphemes.toNextBoundary())
        kept = next;
    QString cut = name.left(kept);
    // Apostrophes are stripped after the cut, so the result may be shorter than `length`, or even
    // empty; sheetName handles the empty case.
    while (cut.startsWith(QLatin1Char('\'')))
        cut.remove(0, 1);
    while (cut.endsWith(QLatin1Char('\'')))
        cut.chop(1);
    return cut;
}

} // namespace

namespace XlsxFormat
{

QString Decimals(int places)
{
    // Zero and negative counts give "0"; 2 gives "0.00".
    return places <= 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(places, QLatin1Char('0'));
}

QString Money(const QString& currencySymbol)
{
    const QString amount = QStringLiteral("#,##0.00");
    // With the symbol "€" this gives #,##0.00 "€". An empty symbol leaves the bare amount, with no
    // trailing space.
    return currencySymbol.isEmpty() ? amount : amount + QLatin1Char(' ') + Literal(currencySymbol);
}

QString Literal(const QString& text)
{
    // Inside quotes every character stands for itself but the quote, which has to stand outside
    // them, escaped.
    QString out;
    // The text is split at its quotes: each non-empty piece is quoted, and each quote between
    // pieces becomes \". For example a"b gives "a"\""b", and a lone " gives just \".
    const QStringList parts = text.split(QLatin1Char('"'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            out += QStringLiteral("\\\"");
        if (!parts.at(i).isEmpty())
            out += QLatin1Char('"') + parts.at(i) + QLatin1Char('"');
    }
    return out;
}

QString FromQtDateFormat(const QString& qtFormat)
{
    // Characters a format code shows as they stand; any other literal is escaped.
    static const QString plain = QStringLiteral(" .,/-:()");
    QString out;
    const qsizetype size = qtFormat.size();
    // Each pass measures the run of equal characters starting at i. Each case then sets run to how
    // many of them it used, and i moves past only those; the rest of a run is handled as a new
    // run.
    for (qsizetype i = 0; i < size;) {
        const QChar c = qtFormat.at(i);
        qsizetype run = 1;
        while (i + run < size && qtFormat.at(i + run) == c)
            ++run;
        switch (c.unicode()) {
        case '\'':
            // A pair of apostrophes is a literal apostrophe in Qt's format. A third one in the
            // same run starts a quoted section on the next pass.
            if (run >= 2) { // '' is an apostrophe
                out += QLatin1Char('\'');
                i += 2;
                continue;
            }
            {
                QString quoted;
                qsizetype j = i + 1;
                // Collects the quoted text up to the closing apostrophe, reading '' inside it as
                // one apostrophe. Without a closing apostrophe the text runs to the end, and i
                // then passes size, which ends the loop.
                for (; j < size; ++j) {
                    if (qtFormat.at(j) != QLatin1Char('\''))
                        quoted += qtFormat.at(j);
                    else if (j + 1 < size && qtFormat.at(j + 1) == QLatin1Char('\''))
                        quoted += qtFormat.at(++j);
                    else
                        break;
                }
                out += Literal(quoted);
                i = j + 1;
            }
            continue;
        case 'd':
            // A run longer than four is cut, and the remainder starts a new run: "ddddd" gives
            // "dddd" followed by "d".
            run = qMin<qsizetype>(run, 4);
            out += QString(run, QLatin1Char('d'));
            break;
        case 'M': // months; in a format code "m" is a month too, unless it follows an hour
            run = qMin<qsizetype>(run, 4);
            out += QString(run, QLatin1Char('m'));
            break;
        case 'y':
            // "yyyy" and "yy" map directly, while a lone y is kept as a literal character. So
            // "yyy" gives "yy" followed by "\y".
            if (run >= 4) {
                run = 4;
                out += QStringLiteral("yyyy");
            } else if (run >= 2) {
                run = 2;
                out += QStringLiteral("yy");
            } else {
                out += QStringLiteral("\\y");
            }
            break;
        case 'h':
        case 'H': // a format code's hours run to 24 unless it shows AM/PM, as Qt's "h" does
            run = qMin<qsizetype>(run, 2);
            out += QString(run, QLatin1Char('h'));
            break;
        case 'm':
            // The format code tells these minutes from the months written for 'M' by their place
            // after an hour.
            run = qMin<qsizetype>(run, 2);
            out += QString(run, QLatin1Char('m'));
            break;
        case 's':
            run = qMin<qsizetype>(run, 2);
            out += QString(run, QLatin1Char('s'));
            break;
        case 'z':
            // One or three z characters (milliseconds) are used at a time, each run giving three
            // digits.
            run = run >= 3 ? 3 : 1;
            out += QStringLiteral("000");
            break;
        case 'A':
        case 'a':
            run = 1;
            // "AP" or "ap" is used as two characters, and a lone "A" or "a" as one. The first
            // letter's case decides between the upper and lower marker.
            if (i + 1 < size && qtFormat.at(i + 1).toLower() == QLatin1Char('p'))
                run = 2;
            out += c == QLatin1Char('A') ? QStringLiteral("AM/PM") : QStringLiteral("am/pm");
            break;
        // The whole run is used and nothing is written for it, which can leave a stray space for
        // the final trimmed() to remove.
        case 't': // a time zone has no code
            break;
        default:
            run = 1;
            // Characters in `plain` are written as they are; any other, such as a letter with no
            // code, gets a backslash so it shows literally.
            if (!plain.contains(c))
                out += QLatin1Char('\\');
            out += c;
            break;
        }
        i += run;
    }
    // "HH:mm t" gives "hh:mm " before trimming and "hh:mm" after it.
    return out.trimmed();
}

} // namespace XlsxFormat

XlsxCell& XlsxCell::setNumber(double value)
{
    // A spreadsheet file has no notation for these; the cell is left empty rather than broken.
    m_kind = std::isfinite(value) ? Kind::Number : Kind::None;
    // The value is stored even when the kind becomes None; writeCell only reads it for Number and
    // Formula cells.
    m_number = value;
    return *this;
}

XlsxCell& XlsxCell::setNumber(const std::optional<double>& value)
{
    if (value)
        return setNumber(*value);
    m_kind = Kind::None;
    return *this;
}

XlsxCell& XlsxCell::setText(const QString& text)
{
    // An empty text leaves a None cell, so at most a styled blank is written for it.
    m_kind = text.isEmpty() ? Kind::None : Kind::Text;
    m_text = text;
    return *this;
}

XlsxCell& XlsxCell::setDate(const QDate& date)
{
    m_kind = date.isValid() ? Kind::Date : Kind::None;
    // Midnight keeps the value a whole-day serial number. An invalid date still leaves a None
    // cell, whatever is stored here.
    m_dateTime = QDateTime(date, QTime(0, 0));
    return *this;
}

XlsxCell& XlsxCell::setDateTime(const QDateTime& dateTime)
{
    m_kind = dateTime.isValid() ? Kind::DateTime : Kind::None;
    m_dateTime = dateTime;
    return *this;
}

XlsxCell& XlsxCell::setFormula(const QString& formula, double result)
{
    m_kind = Kind::Formula;
    m_text = formula;
    // A non-finite result is stored as 0; the formula itself is kept whatever its result.
    m_number = std::isfinite(result) ? result : 0;
    return *this;
}

XlsxCell& XlsxSheet::cell(int row, int column)
{
    Q_ASSERT(row >= 1 && column >= 1);
    // The first access to a cell creates a default one (None, default style). This makes reading
    // an unset cell through here add it to the map.
    return m_cells[{row, column}];
}

void XlsxSheet::setColumnWidth(int column, double width)
{
    Q_ASSERT(column >= 1);
    m_columnWidths[column] = width;
}

void XlsxSheet::setRowHeight(int row, double height)
{
    Q_ASSERT(row >= 1);
    m_rows[row].height = height;
}

void XlsxSheet::setRowOutline(int row, int level, bool hidden, bool collapsed)
{
    Q_ASSERT(row >= 1);
    Row& options = m_rows[row];
    // Out-of-range levels are clamped: 9 becomes 7, and -1 becomes 0.
    options.level = qBound(0, level, 7); // the most a sheet can show
    options.hidden = hidden;
    options.collapsed = collapsed;
}

XlsxWorkbook::XlsxWorkbook() = default;
XlsxWorkbook::~XlsxWorkbook() = default;

XlsxSheet& XlsxWorkbook::addSheet(const QString& name)
{
    // The name is worked out before the sheet joins m_sheets, so the check of taken names compares
    // only against the existing sheets.
    m_sheets.push_back(std::unique_ptr<XlsxSheet>(new XlsxSheet(*this, sheetName(name, nullptr))));
    return *m_sheets.back();
}

void XlsxSheet::rename(const QString& name)
{
    // Passing this leaves the sheet out of the check, so renaming it to its own name in any case
    // does not add a suffix.
    m_name = m_book.sheetName(name, this);
}

QString XlsxWorkbook::sheetName(const QString& wanted, const XlsxSheet* renamed) const
{
    const QString base = cutSheetName(sanitizedSheetName(wanted), MaxSheetName);
    const auto taken = [&](const QString& name) {
        return std::any_of(m_sheets.begin(), m_sheets.end(), [&](const auto& sheet) {
            return sheet.get() != renamed && sheet->name().compare(name, Qt::CaseInsensitive) == 0;
        });
    };
    // An empty name after cleaning becomes "Sheet1", which can itself take a suffix when taken:
    // "Sheet1 (2)".
    const QString stem = base.isEmpty() ? QStringLiteral("Sheet1") : base;
    QString name = stem;
    for (int n = 2; taken(name); ++n) {
        const QString suffix = QStringLiteral(" (%1)").arg(n);
        // The stem is cut to make room for the suffix. If "Costs" is taken in any case, the result
        // is "Costs (2)". A 31-unit stem is cut to 27 units for " (2)" and to 26 units from "
        // (10)" on.
        name = cutSheetName(stem, MaxSheetName - suffix.size()) + suffix;
    }
    return name;
}

QStringList XlsxWorkbook::sheetNames() const
{
    QStringList names;
    for (const auto& sheet : m_sheets)
        names << sheet->name();
    return names;
}

void XlsxWorkbook::write(QIODevice& device) const
{
    // The library's file is handed to the device whole.
    LibraryStart start;
    LibraryWorkbook& library = start.library;
    const QTemporaryFile& file = *start.file;

    // Formats are bound to this library workbook and are made lazily while the cells are written.
    FormatCache formats(library.book);
    const WrittenStyles styles;
    for (const auto& sheet : m_sheets) {
        lxw_worksheet* target = workbook_add_worksheet(library.book, sheet->name().toUtf8().constData());
        if (!target)
            failWorkbook(QStringLiteral("the sheet name \"%1\" is refused").arg(sheet->name()));
        // The map gives cells in row, then column order; the sheet's 1-based positions become the
        // library's 0-based ones.
        for (const auto& [at, cell] : sheet->m_cells)
            writeCell(target, lxw_row_t(at.first - 1), lxw_col_t(at.second - 1), cell.m_kind, cell.m_number,
                      cell.m_text, cell.m_dateTime, formats.format(styles.of(cell)));
        for (const auto& [column, width] : sheet->m_columnWidths)
            checkLibrary(
                worksheet_set_column(target, lxw_col_t(column - 1), lxw_col_t(column - 1), width, nullptr));
        for (const auto& [row, options] : sheet->m_rows) {
            // The fields follow lxw_row_col_options' order: hidden, level, collapsed.
            lxw_row_col_options outline{uint8_t(options.hidden), uint8_t(options.level),
                                        uint8_t(options.collapsed)};
            // Every row in m_rows is set, including rows that only have an outline; a height of 0
            // means the library's default height.
            checkLibrary(worksheet_set_row_opt(target, lxw_row_t(row - 1),
                                               options.height > 0 ? options.height : LXW_DEF_ROW_HEIGHT,
                                               nullptr, &outline));
        }
    }
    // The library writes the file only when the workbook is closed, so the temporary file is read
    // after this and not before.
    library.close();

    QFile written(file.fileName());
    if (!written.open(QIODevice::ReadOnly))
        failWorkbook(written.errorString());
    // The file is copied in blocks of 1 MiB. An empty read counts as a failure only when the file
    // reports an error, and any short write to the device throws.
    while (!written.atEnd()) {
        const QByteArray block = written.read(1 << 20);
        if (block.isEmpty() && written.error() != QFileDevice::NoError)
            failWorkbook(written.errorString());
        if (device.write(block) != block.size())
            failWorkbook(device.errorString());
    }
}

void XlsxWorkbook::checkStart()
{
    // Building a LibraryStart runs every step write() takes before any sheet. When it goes out of
    // scope, the workbook is freed and the temporary file is dropped.
    const LibraryStart start; // freed unwritten
}

void XlsxWorkbook::save(const QString& path) const
{
    // write() runs inside SaveFileWhole's callback, so any exception it throws reaches
    // SaveFileWhole and the caller.
    SaveFileWhole(path, [this](QIODevice& device) { write(device); });
}

void WriteClosingRows(XlsxSheet& sheet, int emptyRow, const QStringList& lines)
{
    // This clears the cell to None without touching its style, so nothing is written there unless
    // a style was set on it earlier.
    sheet.cell(emptyRow, 1).setText(QString());
    for (int k = 0; k < int(lines.size()); ++k)
        sheet.cell(emptyRow + 1 + k, 1).setText(lines.at(k)).setFontSize(8);
}
