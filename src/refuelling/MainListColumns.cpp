/*
 * Describes the main list's nine columns in one table kept in the order of MainListModel::Column,
 * and derives from it the captions, the designed widths and a sample widest text per numeric
 * column. Nothing is cached: each call to MainListCaptions translates the keys again and reads the
 * volume and distance units from the settings. The view measures the widest texts and weighs them
 * against the designed widths.
 */
#include "refuelling/MainListColumns.h"

#include "core/DisplayUnits.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "refuelling/MainListModel.h"

namespace Refuelling
{

namespace
{

enum class Unit {
    None,
    Volume,    // " (l)"
    PerVolume, // "/l"
    Distance,  // " (km)"
};

// One column's design: its caption key, which unit the caption gets, and its designed width in
// pixels.
struct Column {
    LangKey caption;
    Unit unit;
    int width;
};

// The row order must match MainListModel::Column. Captions and widths come out in this array's
// order, while MainListWidestValue and the view address columns by that enum. The two price
// columns share one caption key and differ only in the per-volume suffix.
const Column kColumns[] = {
    {LangKey{"Other", "ColOdometer"}, Unit::None, 100},
    {LangKey{"Other", "ColDate"}, Unit::None, 85},
    {LangKey{"Other", "ColVolume"}, Unit::Volume, 70},
    {LangKey{"Other", "ColPrice"}, Unit::PerVolume, 60},
    {LangKey{"Other", "ColPrice"}, Unit::None, 60},
    {LangKey{"Other", "ColAverage"}, Unit::None, 60},
    {LangKey{"Other", "ColDistance"}, Unit::Distance, 60},
    {LangKey{"Other", "ColNote"}, Unit::None, 150},
    {LangKey{"Other", "ColDriver"}, Unit::None, 100},
};

} // namespace

QStringList MainListCaptions()
{
    const QString volume = Settings::Objem.read();
    const QString distance = Settings::Delka.read();
    QStringList captions;
    for (const Column& column : kColumns) {
        QString caption = Preloz(column.caption);
        switch (column.unit) {
        case Unit::None:
            break;
        case Unit::Volume:
            caption = CaptionWithUnit(caption, volume);
            break;
        case Unit::PerVolume:
            // The unit follows a slash with no space, unlike the bracketed units, e.g. a caption
            // "Price" and the unit "l" give "Price/l".
            caption += QLatin1Char('/') + volume;
            break;
        case Unit::Distance:
            caption = CaptionWithUnit(caption, distance);
            break;
        }
        captions << caption;
    }
    return captions;
}

QList<int> MainListWidths()
{
    QList<int> widths;
    for (const Column& column : kColumns)
        widths << column.width;
    return widths;
}

QString MainListWidestValue(int column)
{
    switch (column) {
    case MainListModel::Odometer:
        return FormatNumber(9999999, 0);
    case MainListModel::Volume:
        return FormatGeneral(ShownVolume(999.99));
    case MainListModel::PricePerVolume:
        return FormatPricePerVolume(99.999, Settings::DesMistaCenaL.read());
    case MainListModel::Price:
        return FormatNumber(99999.99, 2);
    case MainListModel::Consumption:
        return FormatConsumption(99.99);
    case MainListModel::Distance:
        return FormatDistance(99999);
    // The date column and the text columns have no sample value, so the view measures them another
    // way or not at all.
    default:
        return QString();
    }
}

} // namespace Refuelling
