#include "gui/IconTable.h"

#include <array>

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QStandardPaths>

namespace IconTable
{

namespace
{

int g_dpi = 96;

// Image number -> freedesktop icon name. Numbers no window uses stay empty.
const std::array<const char*, kImageCount>& names()
{
    static const std::array<const char*, kImageCount> table = [] {
        std::array<const char*, kImageCount> t{};
        t.fill(nullptr);
        t[0] = "view-list-details";                // a ledger row
        t[4] = "arrow-up";                         // sorted ascending
        t[5] = "arrow-down";                       // sorted descending; drops a menu down
        t[7] = "list-add";                         // new, add
        t[8] = "document-edit";                    // edit
        t[9] = "edit-delete";                      // delete
        t[10] = "application-exit";                // exit, end
        t[11] = "document-save";                   // save, backup
        t[12] = "dialog-cancel";                   // no, cancel, clear a field, end a filter
        t[13] = "dialog-ok";                       // OK, yes, done, choose
        t[14] = "edit-delete";                     // delete, yes to a deletion
        t[15] = "configure";                       // settings
        t[19] = "tools";                           // vehicle maintenance, repairs
        t[20] = "view-bank";                       // finance
        t[21] = "view-task";                       // maintenance items
        t[22] = "document-preview";                // inspections, show a document
        t[23] = "cross-shape";                     // first-aid kit
        t[24] = "view-statistics";                 // statistics
        t[25] = "x-office-spreadsheet";            // spreadsheet
        t[26] = "text-csv";                        // CSV
        t[27] = "x-office-document";               // word-processor document
        t[28] = "text-plain";                      // plain text
        t[29] = "text-html";                       // HTML
        t[30] = "document-print";                  // print
        t[31] = "view-pim-notes";                  // notes
        t[32] = "edit-find";                       // search
        t[33] = "help-about";                      // about
        t[34] = "car";                             // vehicles
        t[35] = "document-revert";                 // refresh, restore, take a found file
        t[36] = "mail-message-new";                // write an e-mail
        t[37] = "accessories-calculator";          // compute: trip costs, a conversion, a proposal
        t[38] = "view-financial-category-expense"; // expenditures
        t[39] = "document-open";                   // choose a file
        t[40] = "view-filter";                     // filter
        t[41] = "mail-receive";                    // subscribe
        t[42] = "mail-mark-junk";                  // unsubscribe
        t[44] = "document-import";                 // import
        t[45] = "system-software-update";          // updates
        t[54] = "help-contents";                   // help
        t[56] = "application-pdf";                 // PDF
        t[57] = "internet-web-browser";            // web
        t[58] = "view-currency-list";              // currency conversion
        t[59] = "view-financial-category-income";  // incomes
        t[60] = "document-new";                    // new database
        t[61] = "edit-copy";                       // take over a database
        t[62] = "folder-open";                     // use a database in another folder
        t[63] = "go-home";                         // home page, home address
        t[64] = "edit-delete-shred";               // delete the database
        t[65] = "system-run";                      // database maintenance
        t[66] = "document-export";                 // export
        t[67] = "view-pim-contacts";               // contacts
        t[68] = "user-identity";                   // drivers
        t[69] = "mail-message";                    // work address
        t[70] = "view-process-users";              // companies
        t[71] = "map-flat";                        // trip book
        t[73] = "office-address-book";             // office
        t[74] = "view-list-details";               // list page
        t[75] = "view-list-tree";                  // tree page
        t[80] = "appointment-recurring";           // member of a recurring series
        t[81] = "clock";                           // a time of day
        t[82] = "arrow-down";                      // sorted descending
        t[83] = "arrow-up";                        // sorted ascending
        t[93] = "chronometer";                     // a duration
        t[95] = "view-calendar-upcoming-events";   // due items
        t[96] = "document-multiple";               // documents of a repair
        t[97] = "archive-insert";                  // compress into an archive
        t[98] = "edit-rename";                     // name rows
        return t;
    }();
    return table;
}

void ensureFallbackTheme()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    if (QIcon::fallbackThemeName().isEmpty() || QIcon::fallbackThemeName() == QLatin1String("hicolor"))
        QIcon::setFallbackThemeName(QStringLiteral("breeze"));
    // Without a desktop (tests, bare window managers) Qt may know neither a theme nor where the
    // themes are installed.
    QStringList paths = QIcon::themeSearchPaths();
    for (const QString& folder : QStandardPaths::locateAll(
             QStandardPaths::GenericDataLocation, QStringLiteral("icons"), QStandardPaths::LocateDirectory))
        if (!paths.contains(folder))
            paths.append(folder);
    QIcon::setThemeSearchPaths(paths);
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
        QIcon::setThemeName(QStringLiteral("breeze"));
}

// A neutral picture: a rounded frame in the palette's text colour.
QIcon drawnFallback()
{
    QPixmap pixmap(kBaseSize, kBaseSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor colour = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                        ? QGuiApplication::palette().color(QPalette::WindowText)
                        : QColor(Qt::darkGray);
    painter.setPen(QPen(colour, 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(2.5, 2.5, 11, 11), 2, 2);
    painter.setBrush(colour);
    painter.drawEllipse(QPointF(8, 8), 1.5, 1.5);
    painter.end();
    return QIcon(pixmap);
}

QIcon themed(int index)
{
    ensureFallbackTheme();
    const QString name = iconName(index);
    QIcon icon;
    if (!name.isEmpty())
        icon = QIcon::fromTheme(name);
    if (icon.isNull())
        icon = drawnFallback();
    return icon;
}

} // namespace

QString iconName(int index)
{
    if (index < 0 || index >= kImageCount || !names()[index])
        return {};
    return QString::fromLatin1(names()[index]);
}

HighDpiLayout highDpiIconLayout(int dpi)
{
    HighDpiLayout layout;
    if (dpi == 96 || dpi <= 0)
        return layout;
    layout.size = (kBaseSize * dpi + 48) / 96; // multiply-divide, rounded
    layout.stretch = dpi * 100 / 96 > 150;
    layout.offset = layout.stretch ? 0 : (layout.size - kBaseSize) / 2;
    return layout;
}

QPixmap highDpiPixmap(const QPixmap& picture, int dpi)
{
    const HighDpiLayout layout = highDpiIconLayout(dpi);
    const QPixmap base =
        picture.size() == QSize(kBaseSize, kBaseSize)
            ? picture
            : picture.scaled(kBaseSize, kBaseSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (layout.size == kBaseSize)
        return base;
    if (layout.stretch)
        return base.scaled(layout.size, layout.size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPixmap result(layout.size, layout.size);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.drawPixmap(layout.offset, layout.offset, base);
    return result;
}

void setScreenDpi(int dpi)
{
    g_dpi = dpi > 0 ? dpi : 96;
}

int screenDpi()
{
    return g_dpi;
}

int imageSize()
{
    return highDpiIconLayout(g_dpi).size;
}

} // namespace IconTable

QIcon AppIcon(int index)
{
    const QIcon icon = IconTable::themed(index);
    if (IconTable::screenDpi() == 96)
        return icon;
    const QPixmap picture = icon.pixmap(QSize(IconTable::kBaseSize, IconTable::kBaseSize), 1.0);
    return QIcon(IconTable::highDpiPixmap(picture, IconTable::screenDpi()));
}
