#include "core/TextAid.h"

#include <memory>

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>

#include "core/AppContext.h"
#include "core/DisplayUnits.h"
#include "core/Ini.h"

namespace
{

const QString kFallbackLanguage = QStringLiteral("english");

// A language file's texts by section and key, as read once: a program looks up hundreds of them
// as its windows show, and a walk through the file's entries for each took a noticeable share of a
// window's opening. The file itself is not kept.
struct LanguageTexts {
    bool loaded = false;           // the file existed and could be read
    QHash<QString, QString> texts; // by TextKey; "\n" already made a line break
};

// Section and key as the texts are found: without regard to case, like the file's own names.
QString TextKey(const QString& section, const QString& key)
{
    return section.toCaseFolded() + QChar(0) + key.toCaseFolded();
}

QHash<QString, std::shared_ptr<const LanguageTexts>>& languageCache()
{
    static QHash<QString, std::shared_ptr<const LanguageTexts>> cache;
    return cache;
}

// The language's texts, read on first use; none when its file cannot be read.
const LanguageTexts* languageTexts(const QString& language)
{
    const QString name = language.toLower();
    auto& cache = languageCache();
    auto it = cache.find(name);
    if (it == cache.end()) {
        auto read = std::make_shared<LanguageTexts>();
        const Ini file(LanguageFilePath(language));
        read->loaded = file.loaded();
        for (const QString& section : file.ReadSections())
            for (auto& [key, text] : file.ReadSectionValues(section)) {
                text.replace(QLatin1String("\\n"), QLatin1String("\n"));
                read->texts.insert(TextKey(section, key), text);
            }
        read->texts.squeeze();
        it = cache.insert(name, std::move(read));
    }
    return it.value()->loaded ? it.value().get() : nullptr;
}

// A value of the file as Ini::ReadString gives it (one without "\n"); `fallback` when the file has
// none.
QString FileValue(const LanguageTexts& texts, const QString& section, const QString& key,
                  const QString& fallback)
{
    const auto found = texts.texts.constFind(TextKey(section, key));
    return found == texts.texts.cend() ? fallback : *found;
}

QString lookUp(const QString& section, const QString& key, const QString& language)
{
    const LanguageTexts* texts = languageTexts(language);
    if (!texts)
        return QString();
    const auto found = texts->texts.constFind(TextKey(section, key));
    if (found == texts->texts.cend())
        return QString();
    return found->isNull() ? QStringLiteral("") : *found;
}

} // namespace

QString LanguageFolder()
{
    return ShippedDataPath(QStringLiteral("lang/"));
}

QStringList LanguageFiles()
{
    return QDir(LanguageFolder())
        .entryList({QStringLiteral("*.lng")}, QDir::Files | QDir::Readable, QDir::Name);
}

QString LanguageFilePath(const QString& language)
{
    const QString folder = LanguageFolder();
    const QString exact = folder + language + QStringLiteral(".lng");
    if (QFileInfo::exists(exact))
        return exact;
    // Language names match without regard to case: a settings file written on a system whose
    // file names ignore case may say "Czech" for czech.lng.
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.lng")}, QDir::Files);
    for (const QString& file : files)
        if (QFileInfo(file).completeBaseName().compare(language, Qt::CaseInsensitive) == 0)
            return folder + file;
    return exact;
}

LanguageFileInfo ReadLanguageFileInfo(const QString& language)
{
    // The file the texts come from, read once: the start asks for these values several times.
    LanguageFileInfo info{false, QStringLiteral("en"), QStringLiteral("UTF8"), false};
    if (const LanguageTexts* texts = languageTexts(language)) {
        const QString section = QStringLiteral("Translation");
        info.loaded = true;
        info.webLanguage = FileValue(*texts, section, QStringLiteral("WebLng"), info.webLanguage);
        info.charset = FileValue(*texts, section, QStringLiteral("Charset"), info.charset);
        int cs = 0;
        if (Ini::parseInteger(FileValue(*texts, section, QStringLiteral("cs"), QString()), &cs))
            info.czechLists = cs != 0;
    }
    return info;
}

void ResetLanguageCache()
{
    languageCache().clear();
}

QString Preloz(const QString& section, const QString& key, const QString& language)
{
    const QString lang = language.isEmpty() ? kFallbackLanguage : language;
    QString text = lookUp(section, key, lang);
    if (text.isNull() && lang.compare(kFallbackLanguage, Qt::CaseInsensitive) != 0)
        text = lookUp(section, key, kFallbackLanguage);
    return text.isNull() ? key : text;
}

namespace
{
QString g_languageInForce;
QString g_webLanguage = QStringLiteral("en");
QString g_languageCharset = QStringLiteral("UTF8");
} // namespace

QString LanguageInForce()
{
    return g_languageInForce;
}

void SetLanguageInForce(const QString& name)
{
    g_languageInForce = name;
}

QString CurrentLanguage()
{
    return g_languageInForce.isEmpty() ? kFallbackLanguage : g_languageInForce;
}

QString WebLanguage()
{
    return g_webLanguage;
}

void SetWebLanguage(const QString& webLanguage)
{
    g_webLanguage = webLanguage;
}

QString LanguageCharset()
{
    return g_languageCharset;
}

void SetLanguageCharset(const QString& charset)
{
    g_languageCharset = charset;
}

QString Preloz(const QString& section, const QString& key)
{
    return Preloz(section, key, g_languageInForce);
}

QString Preloz(const LangKey& key)
{
    return Preloz(QString::fromUtf8(key.section), QString::fromUtf8(key.key));
}

QString Preloz(const LangKey& key, const QString& language)
{
    return Preloz(QString::fromUtf8(key.section), QString::fromUtf8(key.key), language);
}

QString FillPlaceholders(const QString& format, std::initializer_list<QVariant> args)
{
    return FillPlaceholders(format, QVariantList(args));
}

QString FillPlaceholders(const QString& format, const QVariantList& args)
{
    // %[index:][-][width][.precision]type
    static const QRegularExpression placeholder(
        QStringLiteral("%(?:(\\d+):)?(-)?(\\d+)?(?:\\.(\\d+))?([sdufgexnmSDUFGEXNM%])"));
    QString out;
    int next = 0;
    qsizetype last = 0;
    auto it = placeholder.globalMatch(format);
    while (it.hasNext()) {
        const auto m = it.next();
        out += format.mid(last, m.capturedStart() - last);
        last = m.capturedEnd();
        const QChar type = m.captured(5).at(0).toLower();
        if (type == QLatin1Char('%')) {
            out += QLatin1Char('%');
            continue;
        }
        const int index = m.captured(1).isEmpty() ? next : m.captured(1).toInt();
        next = index + 1;
        if (index >= args.size()) {
            out += m.captured(0);
            continue;
        }
        const QVariant& arg = args[index];
        const bool hasPrecision = !m.captured(4).isEmpty();
        const int precision = m.captured(4).toInt();
        const QLocale loc;
        QString piece;
        switch (type.unicode()) {
        case 's':
            piece = arg.toString();
            if (hasPrecision)
                piece = piece.left(precision);
            break;
        case 'd':
        case 'u': {
            piece = QString::number(arg.toLongLong());
            if (hasPrecision && piece.size() < precision) {
                const bool negative = piece.startsWith(QLatin1Char('-'));
                piece = piece.mid(negative ? 1 : 0).rightJustified(precision, QLatin1Char('0'));
                if (negative)
                    piece.prepend(QLatin1Char('-'));
            }
            break;
        }
        case 'x':
            piece = QString::number(arg.toLongLong(), 16).toUpper();
            break;
        case 'f':
            piece = FormatFixed(arg.toDouble(), hasPrecision ? precision : 2, loc);
            break;
        case 'n':
        case 'm': {
            const int decimals = hasPrecision ? precision : 2;
            piece = loc.toString(RoundDecimals(arg.toDouble(), decimals), 'f', decimals);
            break;
        }
        case 'e':
            piece = loc.toString(arg.toDouble(), 'e', hasPrecision ? precision : 15);
            break;
        default:
            piece = loc.toString(arg.toDouble(), 'g', hasPrecision ? precision : 15);
            piece.remove(loc.groupSeparator());
            break;
        }
        if (!m.captured(3).isEmpty()) {
            const int width = m.captured(3).toInt();
            piece = m.captured(2).isEmpty() ? piece.rightJustified(width) : piece.leftJustified(width);
        }
        out += piece;
    }
    out += format.mid(last);
    return out;
}

QString CountWordKey(qint64 count, const QString& singularKey)
{
    if (count == 1)
        return singularKey;
    if (count >= 2 && count <= 4)
        return QStringLiteral("2_4_Items");
    return QStringLiteral("5_More_Items");
}

QString CaptionWithUnit(const QString& caption, const QString& unit)
{
    if (unit.trimmed().isEmpty())
        return caption;
    return caption + QStringLiteral(" (") + unit + QLatin1Char(')');
}

int CompareLocaleText(const QString& a, const QString& b)
{
    // A collator is costly to make and this runs for every pair a sort compares: one per thread,
    // made again only when the default locale changed.
    thread_local QLocale locale;
    thread_local QCollator collator = [] {
        QCollator c{QLocale()};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    if (QLocale() != locale) {
        locale = QLocale();
        collator.setLocale(locale);
        collator.setCaseSensitivity(Qt::CaseInsensitive);
    }
    return collator.compare(a, b);
}

QString PrvniVelke(const QString& text)
{
    if (text.isEmpty())
        return text;
    // A letter outside the basic plane is a surrogate pair: upper-case both halves together.
    const qsizetype first = text.at(0).isHighSurrogate() && text.size() > 1 ? 2 : 1;
    return text.left(first).toUpper() + text.mid(first);
}

QString FillPlaceholders(const QString& format, const QStringList& args)
{
    QVariantList values;
    for (const QString& arg : args)
        values << arg;
    return FillPlaceholders(format, values);
}
