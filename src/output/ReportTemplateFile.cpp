/*
 * Converts report definitions to and from a JSON template meant for hand editing. Reading runs
 * fromJson → readDefinition, which walks the document with JsonObjectReader. Each object's keys
 * are checked against the expected ones, each value against its type, and every refusal throws a
 * ReportError naming the dotted place, such as bands[2].items[0].x. Writing builds QJsonObjects
 * that hold only values differing from the model's defaults, then prints them with writeJson,
 * which orders keys by kKeyOrder and keeps small flat objects on one line. The same Choice tables
 * serve both directions, so a name read back yields the value that was written.
 */
#include "output/ReportTemplateFile.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include "core/Errors.h"
#include "core/TextAid.h"
#include "core/WholeFileSave.h"

namespace
{

// The words of the file for the model's choices, in one table each way.
template <typename T> struct Choice {
    // The file's word for the value; matching on it is case-sensitive.
    const char* name;
    T value;
};

// "custom" means the page object carries its own width and height in millimetres.
const Choice<QPageSize::PageSizeId> kPageSizes[] = {
    {"A3", QPageSize::A3},         {"A4", QPageSize::A4},       {"A5", QPageSize::A5},
    {"Letter", QPageSize::Letter}, {"Legal", QPageSize::Legal}, {"custom", QPageSize::Custom},
};
const Choice<QPageLayout::Orientation> kOrientations[] = {
    {"portrait", QPageLayout::Portrait},
    {"landscape", QPageLayout::Landscape},
};
const Choice<ReportBand::Kind> kBandKinds[] = {
    {"title", ReportBand::Kind::Title},
    {"columnHeader", ReportBand::Kind::ColumnHeader},
    {"data", ReportBand::Kind::Data},
    {"groupHeader", ReportBand::Kind::GroupHeader},
    {"groupFooter", ReportBand::Kind::GroupFooter},
    {"summary", ReportBand::Kind::Summary},
    {"pageFooter", ReportBand::Kind::PageFooter},
};
const Choice<ReportItem::Kind> kItemKinds[] = {
    {"text", ReportItem::Kind::Text},
    {"line", ReportItem::Kind::Line},
    {"frame", ReportItem::Kind::Frame},
};
// Only horizontal flags are named, so an alignment is written by the first entry whose value
// equals it exactly.
const Choice<Qt::Alignment> kAlignments[] = {
    {"left", Qt::AlignLeft},
    {"center", Qt::AlignHCenter},
    {"right", Qt::AlignRight},
};
const Choice<ReportItem::Overflow> kOverflows[] = {
    {"elide", ReportItem::Overflow::Elide},
    {"wrap", ReportItem::Overflow::Wrap},
};
const Choice<ReportFormat::Kind> kFormatKinds[] = {
    {"plain", ReportFormat::Kind::Plain},
    {"number", ReportFormat::Kind::Number},
    {"general", ReportFormat::Kind::General},
    {"whole", ReportFormat::Kind::Whole},
};
const Choice<ReportAggregate::Function> kFunctions[] = {
    {"count", ReportAggregate::Function::Count},
    {"sum", ReportAggregate::Function::Sum},
    {"average", ReportAggregate::Function::Average},
};
const Choice<ReportCondition::Op> kOperators[] = {
    {"=", ReportCondition::Op::Equals},
    {"<>", ReportCondition::Op::NotEquals},
    {"empty", ReportCondition::Op::Empty},
    {"oddLine", ReportCondition::Op::OddLine},
};
// The one colour name accepted besides #RRGGBB.
const char* const kButtonFace = "buttonFace";

// A linear search by value. A value that no entry holds gets the first entry's name, so a page
// size missing from kPageSizes would be named "A3"; toJson replaces that with custom measures.
template <typename T, size_t N> QString nameOf(const Choice<T> (&table)[N], T value)
{
    for (const Choice<T>& choice : table)
        if (choice.value == value)
            return QString::fromLatin1(choice.name);
    return QString::fromLatin1(table[0].name);
}

// Marked noreturn so the typed readers below can end on a refusal with no return value after it.
[[noreturn]] void refuse(const LangKey& text, const QStringList& arguments)
{
    throw ReportError(FillPlaceholders(Preloz(text), arguments));
}

// The root reader's path is empty, so its keys stand bare ("version"), while nested ones read
// "page.margins".
QString placeOf(const QString& path, const QString& key)
{
    return path.isEmpty() ? key : path + QLatin1Char('.') + key;
}

// Reads one JSON object of the file: every key must be one it expects, every value of its type.
class JsonObjectReader
{
public:
    // The value must be an object, and any key outside `keys` is refused before a single value is
    // read. The first unknown key reported follows QJsonObject's alphabetical key order.
    JsonObjectReader(const QJsonValue& value, QString path, std::initializer_list<const char*> keys)
        : m_path(std::move(path))
    {
        if (!value.isObject())
            refuse(LangKey{"Other", "RepTplWrongType"}, {m_path, QStringLiteral("object")});
        m_object = value.toObject();
        for (auto it = m_object.constBegin(); it != m_object.constEnd(); ++it) {
            bool known = false;
            for (const char* key : keys)
                known = known || it.key() == QLatin1String(key);
            if (!known)
                refuse(LangKey{"Other", "RepTplUnknownKey"}, {place(it.key())});
        }
    }

    bool has(const char* key) const { return m_object.contains(QLatin1String(key)); }
    QString place(const QString& key) const { return placeOf(m_path, key); }
    QString place(const char* key) const { return place(QString::fromLatin1(key)); }

    // Checks only that the key is present; the caller still reads the value through a typed
    // getter.
    QJsonValue required(const char* key) const
    {
        if (!has(key))
            refuse(LangKey{"Other", "RepTplMissingKey"}, {place(key)});
        return m_object.value(QLatin1String(key));
    }

    // An absent key gives the fallback. A present one of any other JSON type, null included, is
    // refused.
    double number(const char* key, double fallback) const
    {
        if (!has(key))
            return fallback;
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (!value.isDouble())
            refuse(LangKey{"Other", "RepTplWrongType"}, {place(key), QStringLiteral("number")});
        return value.toDouble();
    }

    int integer(const char* key, int fallback) const
    {
        const double value = number(key, fallback);
        // Fractions are refused and so is any magnitude above 1e9, so the int conversion cannot
        // overflow: 3.0 gives 3, 2.5 is refused. The fallback passes through number() too, so it
        // must be whole itself.
        if (value != std::floor(value) || std::fabs(value) > 1e9)
            refuse(LangKey{"Other", "RepTplWrongType"}, {place(key), QStringLiteral("integer")});
        return int(value);
    }

    QString string(const char* key, const QString& fallback = {}) const
    {
        if (!has(key))
            return fallback;
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (!value.isString())
            refuse(LangKey{"Other", "RepTplWrongType"}, {place(key), QStringLiteral("string")});
        return value.toString();
    }

    bool boolean(const char* key, bool fallback) const
    {
        if (!has(key))
            return fallback;
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (!value.isBool())
            refuse(LangKey{"Other", "RepTplWrongType"}, {place(key), QStringLiteral("boolean")});
        return value.toBool();
    }

    QJsonArray array(const char* key) const
    {
        if (!has(key))
            return {};
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (!value.isArray())
            refuse(LangKey{"Other", "RepTplWrongType"}, {place(key), QStringLiteral("array")});
        return value.toArray();
    }

    template <typename T, size_t N> T choice(const char* key, const Choice<T> (&table)[N], T fallback) const
    {
        if (!has(key))
            return fallback;
        // Read as a string first, so a non-string value is refused as the wrong type rather than
        // as a bad value.
        const QString name = string(key);
        for (const Choice<T>& entry : table)
            if (name == QLatin1String(entry.name))
                return entry.value;
        refuse(LangKey{"Other", "RepTplBadValue"}, {place(key), name});
    }

    ReportColor color(const char* key, const ReportColor& fallback) const
    {
        if (!has(key))
            return fallback;
        const QString name = string(key);
        if (name == QLatin1String(kButtonFace))
            return ReportColor::buttonFace();
        // Exactly # and six hex digits of either case: "#1a2B3c" is accepted, while "#abc" and
        // "red" are refused.
        static const QRegularExpression rgb(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
        if (!rgb.match(name).hasMatch())
            refuse(LangKey{"Other", "RepTplBadValue"}, {place(key), name});
        // QColor::rgb() yields the colour with full alpha.
        return {ReportColor::Kind::Rgb, QColor(name).rgb()};
    }

private:
    QJsonObject m_object;
    QString m_path;
};

// The elements of an array, each with its place ("bands[2]").
template <typename F> void forEachElement(const JsonObjectReader& owner, const char* key, F read)
{
    // An absent array reads as empty, so the callback never runs.
    const QJsonArray array = owner.array(key);
    for (qsizetype i = 0; i < array.size(); ++i)
        read(array.at(i), owner.place(key) + QStringLiteral("[%1]").arg(i));
}

// A condition's op defaults to Equals, and its field and value to empty strings.
QList<ReportCondition> readConditions(const JsonObjectReader& owner, const char* key)
{
    QList<ReportCondition> conditions;
    forEachElement(owner, key, [&](const QJsonValue& value, const QString& place) {
        const JsonObjectReader r(value, place, {"op", "field", "value"});
        conditions.append(
            {r.choice("op", kOperators, ReportCondition::Op::Equals), r.string("field"), r.string("value")});
    });
    return conditions;
}

ReportFont readFont(const JsonObjectReader& owner)
{
    ReportFont font;
    // With no "font" object the item keeps ReportFont's defaults; inside it, each key present
    // overrides just its own default.
    if (!owner.has("font"))
        return font;
    const JsonObjectReader r(owner.required("font"), owner.place("font"),
                             {"family", "size", "bold", "italic", "color"});
    font.family = r.string("family", font.family);
    font.size = r.number("size", font.size);
    font.bold = r.boolean("bold", font.bold);
    font.italic = r.boolean("italic", font.italic);
    font.color = r.color("color", font.color);
    return font;
}

ReportStyle readStyle(const QJsonValue& value, const QString& place)
{
    const JsonObjectReader r(value, place, {"when", "fill", "gradient", "bold", "color", "bottomBorder"});
    ReportStyle style;
    style.when = readConditions(r, "when");
    // An absent colour stays the default-constructed ReportColor, which the writer treats as
    // unset.
    style.fill = r.color("fill", {});
    if (r.has("gradient")) {
        const JsonObjectReader g(r.required("gradient"), r.place("gradient"), {"from", "to"});
        // Both ends are required, so a gradient with one colour is refused even though color()
        // alone would accept a missing key.
        g.required("from");
        g.required("to");
        style.gradientFrom = g.color("from", {});
        style.gradientTo = g.color("to", {});
    }
    // Bold is set only when the key is present, so a style can leave the font's weight alone.
    if (r.has("bold"))
        style.bold = r.boolean("bold", false);
    style.textColor = r.color("color", {});
    if (r.has("bottomBorder")) {
        const JsonObjectReader b(r.required("bottomBorder"), r.place("bottomBorder"), {"color", "width"});
        b.required("color");
        // The border's colour is required, while its width falls back to the model's default.
        style.bottomBorder = {b.color("color", {}), b.number("width", style.bottomBorder.width)};
    }
    return style;
}

ReportItem readItem(const QJsonValue& value, const QString& place)
{
    // Every item key is optional, and an absent one keeps the default-constructed ReportItem's
    // value.
    const JsonObjectReader r(value, place,
                             {"kind", "x", "y", "width", "height", "text", "font", "align", "overflow",
                              "format", "aggregate", "fill", "lineColor", "lineWidth", "dotted", "visible",
                              "styles"});
    ReportItem item;
    item.kind = r.choice("kind", kItemKinds, item.kind);
    item.x = r.number("x", item.x);
    item.y = r.number("y", item.y);
    item.width = r.number("width", item.width);
    item.height = r.number("height", item.height);
    item.text = r.string("text");
    item.font = readFont(r);
    item.align = r.choice("align", kAlignments, item.align);
    item.overflow = r.choice("overflow", kOverflows, item.overflow);
    if (r.has("format")) {
        const JsonObjectReader f(r.required("format"), r.place("format"), {"kind", "decimals", "hideZero"});
        // A present format object without decimals or hideZero gets 0 and false.
        item.format = {f.choice("kind", kFormatKinds, item.format.kind), f.integer("decimals", 0),
                       f.boolean("hideZero", false)};
    }
    if (r.has("aggregate")) {
        const JsonObjectReader a(r.required("aggregate"), r.place("aggregate"),
                                 {"function", "field", "where", "divisor", "divideWhen"});
        // The aggregate is set only when the key is present, so an item without one has no
        // aggregate at all.
        ReportAggregate aggregate;
        aggregate.function = a.choice("function", kFunctions, aggregate.function);
        aggregate.field = a.string("field");
        aggregate.where = readConditions(a, "where");
        aggregate.divisor = a.number("divisor", aggregate.divisor);
        aggregate.divideWhen = readConditions(a, "divideWhen");
        item.aggregate = aggregate;
    }
    item.fill = r.color("fill", item.fill);
    item.lineColor = r.color("lineColor", item.lineColor);
    item.lineWidth = r.number("lineWidth", item.lineWidth);
    item.dotted = r.boolean("dotted", item.dotted);
    item.visible = r.boolean("visible", item.visible);
    forEachElement(r, "styles", [&](const QJsonValue& style, const QString& at) {
        item.styles.append(readStyle(style, at));
    });
    return item;
}

ReportDefinition readDefinition(const QJsonValue& root)
{
    const JsonObjectReader r(root, QString(), {"version", "dataSet", "page", "bands"});
    // Version is read twice: required() reports a missing key, and integer() refuses a non-whole
    // value. A mismatch reports the number as written, for example 2 gives "2".
    const QJsonValue version = r.required("version");
    if (r.integer("version", 0) != ReportTemplateFile::kVersion)
        refuse(LangKey{"Other", "RepTplVersion"},
               {QStringLiteral("version"), QString::number(version.toDouble())});
    ReportDefinition d;
    d.dataSet = r.string("dataSet");
    if (r.has("page")) {
        const JsonObjectReader p(r.required("page"), QStringLiteral("page"),
                                 {"size", "width", "height", "orientation", "margins"});
        d.pageSize = p.choice("size", kPageSizes, d.pageSize);
        // A custom size needs both measures, while a named size may carry neither; a stray one is
        // reported as an unknown key.
        if (d.pageSize == QPageSize::Custom) {
            p.required("width");
            p.required("height");
            d.customSize = QSizeF(p.number("width", 0), p.number("height", 0));
        } else if (p.has("width") || p.has("height")) {
            refuse(LangKey{"Other", "RepTplUnknownKey"}, {p.place(p.has("width") ? "width" : "height")});
        }
        d.orientation = p.choice("orientation", kOrientations, d.orientation);
        if (p.has("margins")) {
            const JsonObjectReader m(p.required("margins"), p.place("margins"),
                                     {"left", "top", "right", "bottom"});
            d.marginLeft = m.number("left", d.marginLeft);
            d.marginTop = m.number("top", d.marginTop);
            d.marginRight = m.number("right", d.marginRight);
            d.marginBottom = m.number("bottom", d.marginBottom);
        }
    }
    // Bands must be present, but the reader accepts an empty list.
    r.required("bands");
    forEachElement(r, "bands", [&](const QJsonValue& value, const QString& place) {
        const JsonObjectReader b(value, place, {"kind", "height", "groupField", "eachPage", "items"});
        ReportBand band;
        b.required("kind");
        b.required("height");
        band.kind = b.choice("kind", kBandKinds, band.kind);
        band.height = b.number("height", 0);
        const bool group =
            band.kind == ReportBand::Kind::GroupHeader || band.kind == ReportBand::Kind::GroupFooter;
        // groupField is allowed only on group bands and eachPage only on the column header;
        // elsewhere each is refused as unknown.
        if (b.has("groupField") && !group)
            refuse(LangKey{"Other", "RepTplUnknownKey"}, {b.place("groupField")});
        if (b.has("eachPage") && band.kind != ReportBand::Kind::ColumnHeader)
            refuse(LangKey{"Other", "RepTplUnknownKey"}, {b.place("eachPage")});
        band.groupField = b.string("groupField");
        band.eachPage = b.boolean("eachPage", false);
        forEachElement(b, "items", [&](const QJsonValue& item, const QString& at) {
            band.items.append(readItem(item, at));
        });
        d.bands.append(band);
    });
    // The definition as a whole is checked last, after every key and type has passed.
    d.validate();
    return d;
}

// Writing: only what differs from the model's defaults.
QString colorName(const ReportColor& color)
{
    // The output is upper-case #RRGGBB, a form the reader accepts back: rgb 0x1a2b3c gives
    // "#1A2B3C".
    return color.kind == ReportColor::Kind::ButtonFace ? QString::fromLatin1(kButtonFace)
                                                       : QColor(color.rgb).name().toUpper();
}

void putColor(QJsonObject& object, const char* key, const ReportColor& color, const ReportColor& fallback)
{
    // A colour equal to its fallback, or unset, is left out.
    if (color != fallback && color.isSet())
        object.insert(QLatin1String(key), colorName(color));
}

QJsonArray conditionsJson(const QList<ReportCondition>& conditions)
{
    QJsonArray array;
    for (const ReportCondition& c : conditions) {
        // The op is always written, even Equals, while field and value appear only when non-empty;
        // reading restores them as empty strings.
        QJsonObject object{{QStringLiteral("op"), nameOf(kOperators, c.op)}};
        if (!c.field.isEmpty())
            object.insert(QStringLiteral("field"), c.field);
        if (!c.value.isEmpty())
            object.insert(QStringLiteral("value"), c.value);
        array.append(object);
    }
    return array;
}

QJsonObject styleJson(const ReportStyle& style)
{
    QJsonObject object;
    if (!style.when.isEmpty())
        object.insert(QStringLiteral("when"), conditionsJson(style.when));
    putColor(object, "fill", style.fill, {});
    if (style.gradientFrom.isSet() || style.gradientTo.isSet())
        object.insert(QStringLiteral("gradient"),
                      QJsonObject{{QStringLiteral("from"), colorName(style.gradientFrom)},
                                  {QStringLiteral("to"), colorName(style.gradientTo)}});
    // Written whenever the optional holds a value, true or false, so an explicit "not bold"
    // survives a round trip.
    if (style.bold)
        object.insert(QStringLiteral("bold"), *style.bold);
    putColor(object, "color", style.textColor, {});
    if (style.bottomBorder.color.isSet())
        object.insert(QStringLiteral("bottomBorder"),
                      QJsonObject{{QStringLiteral("color"), colorName(style.bottomBorder.color)},
                                  {QStringLiteral("width"), style.bottomBorder.width}});
    return object;
}

QJsonObject itemJson(const ReportItem& item)
{
    const ReportItem defaults;
    // Kind and geometry are always written; every other key only when it differs from a
    // default-constructed item.
    QJsonObject object{{QStringLiteral("kind"), nameOf(kItemKinds, item.kind)},
                       {QStringLiteral("x"), item.x},
                       {QStringLiteral("y"), item.y},
                       {QStringLiteral("width"), item.width},
                       {QStringLiteral("height"), item.height}};
    if (!item.text.isEmpty())
        object.insert(QStringLiteral("text"), item.text);
    if (item.font != defaults.font) {
        QJsonObject font;
        if (item.font.family != defaults.font.family)
            font.insert(QStringLiteral("family"), item.font.family);
        if (item.font.size != defaults.font.size)
            font.insert(QStringLiteral("size"), item.font.size);
        // Bold and italic are written only when true.
        if (item.font.bold)
            font.insert(QStringLiteral("bold"), true);
        if (item.font.italic)
            font.insert(QStringLiteral("italic"), true);
        putColor(font, "color", item.font.color, defaults.font.color);
        object.insert(QStringLiteral("font"), font);
    }
    if (item.align != defaults.align)
        object.insert(QStringLiteral("align"), nameOf(kAlignments, item.align));
    if (item.overflow != defaults.overflow)
        object.insert(QStringLiteral("overflow"), nameOf(kOverflows, item.overflow));
    if (item.format != defaults.format) {
        QJsonObject format{{QStringLiteral("kind"), nameOf(kFormatKinds, item.format.kind)}};
        if (item.format.decimals != 0)
            format.insert(QStringLiteral("decimals"), item.format.decimals);
        if (item.format.hideZero)
            format.insert(QStringLiteral("hideZero"), true);
        object.insert(QStringLiteral("format"), format);
    }
    if (item.aggregate) {
        const ReportAggregate& a = *item.aggregate;
        QJsonObject aggregate{{QStringLiteral("function"), nameOf(kFunctions, a.function)}};
        if (!a.field.isEmpty())
            aggregate.insert(QStringLiteral("field"), a.field);
        if (!a.where.isEmpty())
            aggregate.insert(QStringLiteral("where"), conditionsJson(a.where));
        if (a.divisor != 1)
            aggregate.insert(QStringLiteral("divisor"), a.divisor);
        if (!a.divideWhen.isEmpty())
            aggregate.insert(QStringLiteral("divideWhen"), conditionsJson(a.divideWhen));
        object.insert(QStringLiteral("aggregate"), aggregate);
    }
    putColor(object, "fill", item.fill, defaults.fill);
    if (item.lineColor != defaults.lineColor)
        object.insert(QStringLiteral("lineColor"), colorName(item.lineColor));
    if (item.lineWidth != defaults.lineWidth)
        object.insert(QStringLiteral("lineWidth"), item.lineWidth);
    if (item.dotted)
        object.insert(QStringLiteral("dotted"), true);
    if (!item.visible)
        object.insert(QStringLiteral("visible"), false);
    if (!item.styles.isEmpty()) {
        QJsonArray styles;
        for (const ReportStyle& style : item.styles)
            styles.append(styleJson(style));
        object.insert(QStringLiteral("styles"), styles);
    }
    return object;
}

// Only the file's name, for the load error message.
QString templateName(const QString& path)
{
    return QFileInfo(path).fileName();
}

// The file is meant to be read and edited by hand, so its keys come in the order a reader looks
// for them (what a thing is, where it stands, what it shows, how it looks, what it holds) rather
// than QJsonDocument's alphabetical one. Keys not listed follow in alphabetical order.
const char* const kKeyOrder[] = {
    "version",  "dataSet",  "page",        "kind",         "when",      "function",
    "op",       "field",    "value",       "size",         "x",         "y",
    "width",    "height",   "orientation", "margins",      "left",      "top",
    "right",    "bottom",   "groupField",  "eachPage",     "text",      "family",
    "bold",     "italic",   "color",       "align",        "overflow",  "format",
    "decimals", "hideZero", "aggregate",   "where",        "divisor",   "divideWhen",
    "fill",     "gradient", "from",        "to",           "lineColor", "lineWidth",
    "dotted",   "visible",  "styles",      "bottomBorder", "items",     "bands",
};

int keyRank(const QString& key)
{
    // A key's rank is its index in kKeyOrder. Keys not listed all share the rank past the end, and
    // the stable sort keeps them in keys()'s alphabetical order.
    for (int i = 0; i < int(std::size(kKeyOrder)); ++i)
        if (key == QLatin1String(kKeyOrder[i]))
            return i;
    return int(std::size(kKeyOrder));
}

// A number, text or truth value exactly as QJsonDocument writes it: numbers in the shortest
// form that reads back as the same value.
QByteArray scalarJson(const QJsonValue& value)
{
    // The value is wrapped in a one-element array, written compactly, and stripped of its
    // brackets: 1.5 gives "[1.5]" and then "1.5". Strings come back quoted and escaped, which is
    // how keys are written too.
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

void writeJson(const QJsonValue& value, int depth, QByteArray& out)
{
    // Four spaces per level. Members sit one level deeper than their closing bracket.
    const QByteArray indent(4 * (depth + 1), ' ');
    const QByteArray closingIndent(4 * depth, ' ');
    if (value.isArray()) {
        const QJsonArray array = value.toArray();
        // An empty array or object stays on one line as [] or {}.
        if (array.isEmpty()) {
            out += "[]";
            return;
        }
        out += "[\n";
        for (qsizetype i = 0; i < array.size(); ++i) {
            out += indent;
            writeJson(array.at(i), depth + 1, out);
            out += i + 1 < array.size() ? ",\n" : "\n";
        }
        out += closingIndent + ']';
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        if (object.isEmpty()) {
            out += "{}";
            return;
        }
        QStringList keys = object.keys();
        std::stable_sort(keys.begin(), keys.end(),
                         [](const QString& a, const QString& b) { return keyRank(a) < keyRank(b); });
        // A small object of plain values (a font, a condition, the margins) stays on one line.
        QByteArray line = "{ ";
        // Any nested array or object clears the one-line form, and the object then takes several
        // lines.
        for (const QString& key : keys) {
            const QJsonValue member = object.value(key);
            if (member.isArray() || member.isObject()) {
                line.clear();
                break;
            }
            line += scalarJson(key) + ": " + scalarJson(member) + (key == keys.last() ? " }" : ", ");
        }
        // The one-line form is kept only up to 80 bytes including its braces. For example, {
        // "left": 10, "top": 10, "right": 10, "bottom": 10 } fits.
        if (!line.isEmpty() && line.size() <= 80) {
            out += line;
            return;
        }
        out += "{\n";
        for (qsizetype i = 0; i < keys.size(); ++i) {
            out += indent + scalarJson(keys.at(i)) + ": ";
            writeJson(object.value(keys.at(i)), depth + 1, out);
            out += i + 1 < keys.size() ? ",\n" : "\n";
        }
        out += closingIndent + '}';
    } else {
        out += scalarJson(value);
    }
}

} // namespace

namespace ReportTemplateFile
{

QByteArray toJson(const ReportDefinition& definition)
{
    // The page's size, orientation and all four margins are always written, even when they equal
    // the defaults.
    QJsonObject page{
        {QStringLiteral("size"), nameOf(kPageSizes, definition.pageSize)},
        {QStringLiteral("orientation"), nameOf(kOrientations, definition.orientation)},
        {QStringLiteral("margins"), QJsonObject{{QStringLiteral("left"), definition.marginLeft},
                                                {QStringLiteral("top"), definition.marginTop},
                                                {QStringLiteral("right"), definition.marginRight},
                                                {QStringLiteral("bottom"), definition.marginBottom}}}};
    bool listed = false;
    for (const auto& size : kPageSizes)
        listed = listed || size.value == definition.pageSize;
    // A custom size, or one the table has no name for, is written as "custom" with its millimetre
    // measures, which the reader then requires.
    if (!listed || definition.pageSize == QPageSize::Custom) {
        // A size the file has no name for is written by its measures.
        const QSizeF mm = definition.pageSize == QPageSize::Custom
                              ? definition.customSize
                              : QPageSize(definition.pageSize).size(QPageSize::Millimeter);
        page.insert(QStringLiteral("size"), QStringLiteral("custom"));
        page.insert(QStringLiteral("width"), mm.width());
        page.insert(QStringLiteral("height"), mm.height());
    }
    QJsonArray bands;
    for (const ReportBand& band : definition.bands) {
        QJsonObject object{{QStringLiteral("kind"), nameOf(kBandKinds, band.kind)},
                           {QStringLiteral("height"), band.height}};
        // groupField is always written for group bands, even when it is empty.
        if (band.kind == ReportBand::Kind::GroupHeader || band.kind == ReportBand::Kind::GroupFooter)
            object.insert(QStringLiteral("groupField"), band.groupField);
        if (band.kind == ReportBand::Kind::ColumnHeader && band.eachPage)
            object.insert(QStringLiteral("eachPage"), true);
        QJsonArray items;
        for (const ReportItem& item : band.items)
            items.append(itemJson(item));
        object.insert(QStringLiteral("items"), items);
        bands.append(object);
    }
    const QJsonObject root{{QStringLiteral("version"), kVersion},
                           {QStringLiteral("dataSet"), definition.dataSet},
                           {QStringLiteral("page"), page},
                           {QStringLiteral("bands"), bands}};
    QByteArray json;
    writeJson(root, 0, json);
    // The file ends with a newline after the root's closing brace.
    return json + '\n';
}

ReportDefinition fromJson(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // A parse error reports Qt's message and the byte offset where parsing stopped.
    if (error.error != QJsonParseError::NoError)
        refuse(LangKey{"Other", "RepTplNotJson"}, {error.errorString(), QString::number(error.offset)});
    if (!document.isObject())
        refuse(LangKey{"Other", "RepTplWrongType"}, {QStringLiteral("/"), QStringLiteral("object")});
    return readDefinition(document.object());
}

void save(const ReportDefinition& definition, const QString& path)
{
    try {
        // Only a FileSaveError is caught here; it reports the path followed by its reason.
        SaveFileWhole(path, toJson(definition));
    } catch (const FileSaveError& e) {
        throw FileError(FillPlaceholders(Preloz("Other", "ReportCantWrite"), {path}) + QLatin1Char(' ') +
                        e.reason());
    }
}

ReportDefinition load(const QString& path)
{
    try {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            refuse(LangKey{"Other", "RepTplCantRead"}, {file.errorString()});
        // Read one byte past the limit, so a file that grew after a size check is caught too.
        const QByteArray json = file.read(kMaxBytes + 1);
        // The limit is reported in whole KiB.
        if (json.size() > kMaxBytes)
            refuse(LangKey{"Other", "RepTplTooLarge"}, {QString::number(kMaxBytes / 1024)});
        return fromJson(json);
    } catch (const ReportError& error) {
        throw ReportError(
            FillPlaceholders(Preloz("Other", "RepTplCantLoad"), {templateName(path), error.message()}));
    }
}

} // namespace ReportTemplateFile
