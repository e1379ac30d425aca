#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "core/Errors.h"

class QIODevice;
class XlsxWorkbook;

// The writer could not start: no private temporary folder, no temporary file in it, or the
// library refused a new workbook. Nothing of the workbook was written.
class XlsxStartError : public FileError
{
public:
    using FileError::FileError;
};

// An .xlsx workbook built in memory and written whole at the end, through libxlsxwriter. Rows and
// columns count from 1, as a sheet shows them. Values and style parts of a cell may be set in any
// order; the last value set is the one written.

// Number format codes as a workbook stores them: in the file's own notation ("," groups thousands,
// "." marks decimals) whatever the locale, which the spreadsheet program then shows in its reader's.
namespace XlsxFormat
{

inline const QString Integer = QStringLiteral("#,##0");
// "0", "0.0", "0.00", …
QString Decimals(int places);
// An amount with two decimals and the currency symbol after it: #,##0.00 "Kč".
QString Money(const QString& currencySymbol);
// A text shown as it stands inside a format code, quoted.
QString Literal(const QString& text);
// A Qt date and time format (DateFormat) as a format code: "dd.MM.yyyy" gives "dd.mm.yyyy",
// "M/d/yyyy H:mm" gives "m/d/yyyy h:mm".
QString FromQtDateFormat(const QString& qtFormat);

} // namespace XlsxFormat

// How a cell looks. Equal styles share one format of the written file.
struct XlsxStyle {
    enum class Alignment { General, Left, Centre, Right };

    // A number format code in the file's neutral notation (see XlsxFormat); empty for General,
    // which for a date means the program's short date (and long time) format.
    QString numberFormat;
    bool bold = false;
    std::optional<QColor> fontColor; // unset: the sheet's automatic font colour
    double fontSize = 0;             // 0: the sheet's default size
    std::optional<QColor> fill;      // a solid fill
    Alignment horizontal = Alignment::General;
    bool verticalCentre = false;
    bool bottomBorder = false; // thin, in the automatic colour

    bool operator==(const XlsxStyle&) const = default;
};

// One cell of a sheet.
class XlsxCell
{
public:
    enum class Kind { None, Number, Text, Date, DateTime, Formula };

    XlsxCell& setNumber(double value);
    // A number that may be missing: none leaves an empty cell that keeps its style.
    XlsxCell& setNumber(const std::optional<double>& value);
    // Always a literal text, also when it begins with "="; "" leaves an empty cell that keeps its
    // style.
    XlsxCell& setText(const QString& text);
    // A real date or date and time (a serial number of the spreadsheet's calendar).
    XlsxCell& setDate(const QDate& date);
    XlsxCell& setDateTime(const QDateTime& dateTime);
    // A formula such as "=SUM(C7:C9)" with the result it has now, which readers show without
    // calculating.
    XlsxCell& setFormula(const QString& formula, double result);

    XlsxCell& setNumberFormat(const QString& code) { return setPart(&XlsxStyle::numberFormat, code); }
    XlsxCell& setBold(bool bold = true) { return setPart(&XlsxStyle::bold, bold); }
    XlsxCell& setFontColor(const QColor& color) { return setPart(&XlsxStyle::fontColor, color); }
    XlsxCell& setFontSize(double points) { return setPart(&XlsxStyle::fontSize, points); }
    XlsxCell& setFill(const QColor& color) { return setPart(&XlsxStyle::fill, color); }
    XlsxCell& setHorizontalAlignment(XlsxStyle::Alignment alignment)
    {
        return setPart(&XlsxStyle::horizontal, alignment);
    }
    XlsxCell& setVerticalCentre(bool centre = true) { return setPart(&XlsxStyle::verticalCentre, centre); }
    XlsxCell& setBottomBorder(bool border = true) { return setPart(&XlsxStyle::bottomBorder, border); }

    Kind kind() const { return m_kind; }
    const XlsxStyle& style() const { return m_style; }

private:
    friend class XlsxWorkbook;
    template <typename Part, typename Value> XlsxCell& setPart(Part XlsxStyle::*part, const Value& value)
    {
        m_style.*part = value;
        return *this;
    }
    Kind m_kind = Kind::None;
    XlsxStyle m_style;
    double m_number = 0;
    QString m_text; // the text or the formula
    QDateTime m_dateTime;
};

// One sheet of a workbook.
class XlsxSheet
{
public:
    const QString& name() const { return m_name; }
    // Renamed as addSheet names it; a sheet may be renamed until the workbook is written.
    void rename(const QString& name);
    XlsxCell& cell(int row, int column);

    // In characters of the default font, as a spreadsheet program shows it; the last call wins.
    void setColumnWidth(int column, double width);
    // In points.
    void setRowHeight(int row, double height);
    // A row's outline level (0 none, up to 7), whether it is hidden, and whether it is the
    // collapsed row after a hidden group.
    void setRowOutline(int row, int level, bool hidden, bool collapsed = false);

private:
    friend class XlsxWorkbook;
    struct Row {
        double height = 0; // 0: the default height
        int level = 0;
        bool hidden = false;
        bool collapsed = false;
    };
    XlsxSheet(const XlsxWorkbook& book, QString name) : m_book(book), m_name(std::move(name)) {}
    const XlsxWorkbook& m_book;
    QString m_name;
    std::map<std::pair<int, int>, XlsxCell> m_cells; // by row, then column
    std::map<int, double> m_columnWidths;
    std::map<int, Row> m_rows;
};

class XlsxWorkbook
{
public:
    XlsxWorkbook();
    ~XlsxWorkbook();
    XlsxWorkbook(const XlsxWorkbook&) = delete;
    XlsxWorkbook& operator=(const XlsxWorkbook&) = delete;

    // A new sheet after the others. Its name is made one a spreadsheet program takes: "[" and "]"
    // become "(" and ")"; ":", "*", "?", "/", "\" and control characters "_"; no apostrophe at
    // either end; at most 31 characters; "Sheet1" for an empty name; and, when another sheet has
    // that name in any case, " (2)", " (3)", … added within the 31 characters.
    XlsxSheet& addSheet(const QString& name);
    XlsxSheet& sheet(int index) { return *m_sheets.at(size_t(index)); }
    QStringList sheetNames() const;

    // The whole .xlsx file into the device. Throws XlsxStartError when the writer cannot start
    // (checkStart), FileError with the library's reason when the workbook cannot be made, or when
    // the device does not take every byte.
    void write(QIODevice& device) const;
    // Whether the writer can start here, as write() starts it, without writing a workbook: throws
    // XlsxStartError when it cannot.
    static void checkStart();
    // The file written whole or not at all (SaveFileWhole): a failure throws FileError, leaves no
    // file of its own and keeps an older file of that name.
    void save(const QString& path) const;

private:
    friend class XlsxSheet;
    QString sheetName(const QString& wanted, const XlsxSheet* renamed) const;
    std::vector<std::unique_ptr<XlsxSheet>> m_sheets;
};

// The closing block of the list exports' sheets: an empty cell in column A of `emptyRow`, then
// each line in the rows below it, in 8 point.
void WriteClosingRows(XlsxSheet& sheet, int emptyRow, const QStringList& lines);
