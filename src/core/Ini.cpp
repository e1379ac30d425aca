#include "core/Ini.h"

#include <cmath>
#include <limits>

#include <QFile>
#include <QLocale>
#include <QSet>

#include "core/TextAid.h"
#include "core/TextDecoding.h"
#include "core/WholeFileSave.h"

namespace
{

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A value as read: without blanks at its ends and, like the profile functions, without one pair
// of enclosing quotes.
QString unquoted(const QString& stored)
{
    QString v = stored.trimmed();
    if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) &&
        v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v;
}

bool hasLineBreak(const QString& s)
{
    return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'));
}

// Keys are written through an escape so that any text reads back as itself: a backslash takes
// the next character literally where that character would otherwise end, trim or hide the key
// ("\\", "\=", a blank at either end, ";" or "[" at the start, which would make a comment or a
// section) or break the line ("\n", "\r"). A backslash before any other character is itself,
// so a key without escapes, as every existing file holds them, reads as before.
const QChar kEscape = QLatin1Char('\\');

bool escapedAlone(QChar c)
{
    return c == kEscape || c == QLatin1Char('=') || c == QLatin1Char(';') || c == QLatin1Char('[') ||
           (c.isSpace() && c != QLatin1Char('\n') && c != QLatin1Char('\r'));
}

QString escapeKey(const QString& key)
{
    qsizetype first = 0;
    while (first < key.size() && key.at(first).isSpace())
        ++first;
    qsizetype end = key.size();
    while (end > first && key.at(end - 1).isSpace())
        --end;
    QString written;
    written.reserve(key.size() + 4);
    for (qsizetype i = 0; i < key.size(); ++i) {
        const QChar c = key.at(i);
        if (c == QLatin1Char('\n'))
            written += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r'))
            written += QStringLiteral("\\r");
        else if (c == kEscape || c == QLatin1Char('=') || i < first || i >= end ||
                 (i == 0 && (c == QLatin1Char(';') || c == QLatin1Char('['))))
            written += kEscape + QString(c);
        else
            written += c;
    }
    return written;
}

// The key of a line, as text and as written, and where its "=" stands: the first "=" that no
// backslash escapes. A line whose every "=" is escaped keeps the plain reading (the key is all
// before the first "="), so that an old key ending in a backslash stays what it was.
struct KeyOfLine {
    QString key;
    QString written;
    qsizetype equals = -1;
};

KeyOfLine keyOfLine(const QString& line)
{
    qsizetype i = 0;
    while (i < line.size() && line.at(i).isSpace())
        ++i;
    const qsizetype start = i;
    QString key;
    qsizetype keyEnd = 0;     // escaped characters are never trimmed
    qsizetype writtenEnd = i; // in the line, after the key's last character that stays
    for (; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == QLatin1Char('='))
            break;
        if (c == kEscape && i + 1 < line.size()) {
            const QChar next = line.at(i + 1);
            if (next == QLatin1Char('n') || next == QLatin1Char('r') || escapedAlone(next)) {
                key += next == QLatin1Char('n')   ? QChar(QLatin1Char('\n'))
                       : next == QLatin1Char('r') ? QChar(QLatin1Char('\r'))
                                                  : next;
                ++i;
                keyEnd = key.size();
                writtenEnd = i + 1;
                continue;
            }
        }
        key += c;
        if (!c.isSpace()) {
            keyEnd = key.size();
            writtenEnd = i + 1;
        }
    }
    if (i >= line.size()) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            return {};
        const QString plain = line.left(eq).trimmed();
        return {plain, plain, eq};
    }
    key.truncate(keyEnd);
    return {key, line.mid(start, writtenEnd - start), i};
}

// A value reads back trimmed and without one pair of enclosing quotes; written exactly, one that
// would lose blanks or quotes that way is put between quotes.
QString exactValue(const QString& value)
{
    const bool quoted = value.size() >= 2 &&
                        (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
                        value.back() == value.front();
    if (value.trimmed() == value && !quoted)
        return value;
    return QLatin1Char('"') + value + QLatin1Char('"');
}

bool storableSection(const QString& section)
{
    return !section.trimmed().isEmpty() && !section.contains(QLatin1Char(']')) && !hasLineBreak(section);
}

} // namespace

Ini::Ini(const QString& fileName, Access access) : m_fileName(fileName), m_access(access)
{
    reload();
}

QString Ini::decode(const QByteArray& bytes)
{
    return DecodeTextFile(bytes).text;
}

void Ini::reload()
{
    m_preamble.clear();
    m_sections.clear();
    QFile file(m_fileName);
    m_loaded = file.open(QIODevice::ReadOnly);
    if (m_loaded)
        parse(decode(file.readAll()));
}

void Ini::parse(const QString& text)
{
    QVector<Entry>* target = &m_preamble;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (i == lines.size() - 1 && line.isEmpty())
            break; // the final newline
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.contains(QLatin1Char(']'))) {
            m_sections.append(Section{trimmed.mid(1, trimmed.indexOf(QLatin1Char(']')) - 1).trimmed(), {}});
            target = &m_sections.last().entries;
            continue;
        }
        const KeyOfLine key = trimmed.startsWith(QLatin1Char(';')) ? KeyOfLine{} : keyOfLine(line);
        if (key.key.isEmpty()) {
            target->append(Entry{QString(), line, {}});
            continue;
        }
        target->append(Entry{key.key, line.mid(key.equals + 1), key.written});
    }
}

const Ini::Section* Ini::findSection(const QString& name) const
{
    for (const Section& s : m_sections)
        if (sameName(s.name, name))
            return &s;
    return nullptr;
}

Ini::Section* Ini::findSection(const QString& name)
{
    for (Section& s : m_sections) // non-const access detaches from any saved copy
        if (sameName(s.name, name))
            return &s;
    return nullptr;
}

int Ini::findEntry(const Section& section, const QString& key)
{
    for (int i = 0; i < section.entries.size(); ++i)
        if (!section.entries[i].key.isEmpty() && sameName(section.entries[i].key, key))
            return i;
    return -1;
}

QString Ini::ReadString(const QString& section, const QString& key, const QString& def) const
{
    const Section* s = findSection(section);
    if (!s)
        return def;
    const int i = findEntry(*s, key);
    if (i < 0)
        return def;
    return unquoted(s->entries[i].value);
}

bool Ini::parseInteger(const QString& text, int* value)
{
    const QString t = text.trimmed();
    bool ok = false;
    qlonglong v = 0;
    if (t.startsWith(QLatin1Char('$')))
        v = t.mid(1).toLongLong(&ok, 16);
    else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = t.mid(2).toLongLong(&ok, 16);
    else
        v = t.toLongLong(&ok, 10);
    if (!ok)
        return false;
    // Hexadecimal colours such as $FF000005 wrap to negative like a 32-bit integer.
    if (v > std::numeric_limits<quint32>::max() || v < std::numeric_limits<qint32>::min())
        return false;
    *value = static_cast<qint32>(static_cast<quint32>(v));
    return true;
}

int Ini::ReadInteger(const QString& section, const QString& key, int def) const
{
    int v = 0;
    return parseInteger(ReadString(section, key), &v) ? v : def;
}

bool Ini::ReadBool(const QString& section, const QString& key, bool def) const
{
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

double Ini::parseFloat(const QString& text, bool* ok)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool good = false;
    const double v = QLocale::c().toDouble(t, &good);
    if (ok)
        *ok = good && std::isfinite(v);
    return good ? v : 0.0;
}

QString Ini::formatFloat(double value)
{
    // Like FloatToStr: up to 15 significant digits, no group separators, the system separator.
    QString text = QLocale::c().toString(value, 'g', 15);
    const QString sep = QLocale().decimalPoint();
    text.replace(QLatin1Char('.'), sep);
    return text;
}

double Ini::ReadFloat(const QString& section, const QString& key, double def) const
{
    bool ok = false;
    const double v = parseFloat(ReadString(section, key), &ok);
    return ok ? v : def;
}

bool Ini::Takes(const QString& section, const QString& key, const QString& value) const
{
    return m_access != Access::ReadOnly && storableSection(section) && !key.isEmpty() && !hasLineBreak(value);
}

bool Ini::WriteString(const QString& section, const QString& key, const QString& value)
{
    if (!Takes(section, key, value))
        return refuse();
    const Snapshot old = snapshot();
    Section* s = findSection(section);
    if (!s) {
        m_sections.append(Section{section, {}});
        s = &m_sections.last();
    }
    const int i = findEntry(*s, key);
    if (i >= 0) {
        s->entries[i].value = value;
    } else {
        // After the section's last key, so trailing blank lines stay between sections.
        int at = s->entries.size();
        while (at > 0 && s->entries[at - 1].key.isEmpty() && s->entries[at - 1].value.trimmed().isEmpty())
            --at;
        s->entries.insert(at, Entry{key, value, escapeKey(key)});
    }
    return saveOrRestore(old);
}

bool Ini::WriteExactString(const QString& section, const QString& key, const QString& value)
{
    return WriteString(section, key, exactValue(value));
}

bool Ini::WriteInteger(const QString& section, const QString& key, int value)
{
    return WriteString(section, key, QString::number(value));
}

bool Ini::WriteBool(const QString& section, const QString& key, bool value)
{
    return WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool Ini::WriteFloat(const QString& section, const QString& key, double value)
{
    return WriteString(section, key, formatFloat(value));
}

bool Ini::SectionExists(const QString& section) const
{
    return findSection(section) != nullptr;
}

bool Ini::ValueExists(const QString& section, const QString& key) const
{
    const Section* s = findSection(section);
    return s && findEntry(*s, key) >= 0;
}

QStringList Ini::ReadSections() const
{
    QStringList names;
    for (const Section& s : m_sections)
        if (!names.contains(s.name, Qt::CaseInsensitive))
            names.append(s.name);
    return names;
}

QStringList Ini::ReadSection(const QString& section) const
{
    QStringList keys;
    if (const Section* s = findSection(section))
        for (const Entry& e : s->entries)
            if (!e.key.isEmpty() && !keys.contains(e.key, Qt::CaseInsensitive))
                keys.append(e.key);
    return keys;
}

QList<std::pair<QString, QString>> Ini::ReadSectionValues(const QString& section) const
{
    QList<std::pair<QString, QString>> values;
    const Section* s = findSection(section);
    if (!s)
        return values;
    // The first occurrence of a key wins, as in ReadString; a set of the keys met keeps this
    // one pass over the section.
    QSet<QString> met;
    for (const Entry& e : s->entries) {
        if (e.key.isEmpty())
            continue;
        const QString folded = e.key.toCaseFolded();
        if (met.contains(folded))
            continue;
        met.insert(folded);
        values.append({e.key, unquoted(e.value)});
    }
    return values;
}

bool Ini::EraseSection(const QString& section)
{
    if (m_access == Access::ReadOnly)
        return refuse();
    const Snapshot old = snapshot();
    bool removed = false;
    for (int i = m_sections.size() - 1; i >= 0; --i)
        if (sameName(m_sections[i].name, section)) {
            m_sections.remove(i);
            removed = true;
        }
    return !removed || saveOrRestore(old);
}

bool Ini::DeleteKey(const QString& section, const QString& key)
{
    if (m_access == Access::ReadOnly)
        return refuse();
    Section* s = findSection(section);
    if (!s)
        return true;
    const int i = findEntry(*s, key);
    if (i < 0)
        return true;
    const Snapshot old = snapshot();
    s->entries.remove(i);
    return saveOrRestore(old);
}

bool Ini::Clear()
{
    if (m_access == Access::ReadOnly)
        return refuse();
    const Snapshot old = snapshot();
    m_preamble.clear();
    m_sections.clear();
    return saveOrRestore(old);
}

Ini::Snapshot Ini::snapshot() const
{
    return Snapshot{m_preamble, m_sections};
}

void Ini::restore(const Snapshot& old)
{
    m_preamble = old.preamble;
    m_sections = old.sections;
}

bool Ini::refuse()
{
    m_lastError = m_access == Access::ReadOnly ? Preloz("Dialogs", "IniFileReadOnly")
                                               : Preloz("Dialogs", "IniValueNotStorable");
    if (m_batch)
        m_batch->failed = true;
    return false;
}

bool Ini::saveOrRestore(const Snapshot& old)
{
    // Inside a batch the file is written once, when the batch is committed.
    if (m_batch || save())
        return true;
    restore(old);
    return false;
}

void Ini::beginBatch()
{
    Q_ASSERT(!m_batch); // batches do not nest
    m_batch = std::make_unique<Batch>(Batch{snapshot(), false});
}

bool Ini::commitBatch()
{
    if (!m_batch)
        return true;
    const std::unique_ptr<Batch> batch = std::move(m_batch);
    if (!batch->failed && save())
        return true;
    restore(batch->before);
    return false;
}

void Ini::cancelBatch()
{
    if (!m_batch)
        return;
    restore(m_batch->before);
    m_batch.reset();
}

bool Ini::save()
{
    QString text;
    auto appendEntries = [&text](const QVector<Entry>& entries) {
        for (const Entry& e : entries)
            text += (e.key.isEmpty() ? e.value : e.written + QLatin1Char('=') + e.value) + QLatin1Char('\n');
    };
    appendEntries(m_preamble);
    for (const Section& s : m_sections) {
        text += QLatin1Char('[') + s.name + QLatin1String("]\n");
        appendEntries(s.entries);
    }
    try {
        SaveFileWhole(m_fileName, text.toUtf8(),
                      m_access == Access::Private ? FileAccess::OwnerOnly : FileAccess::Normal);
    } catch (const FileSaveError& e) {
        m_lastError = e.reason();
        return false;
    }
    m_lastError.clear();
    m_loaded = true;
    return true;
}
