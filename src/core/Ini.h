#pragma once

#include <memory>
#include <utility>

#include <QString>
#include <QStringList>
#include <QVector>

// An INI file with the semantics the program's settings and language files rely on:
// section and key names match without regard to case, sections and keys keep their file
// order, the first occurrence of a section or key wins, and every write reaches the file
// at once through an atomic save (a failed save leaves the old file whole).
//
// Value forms: Bool is written "1"/"0" and any non-zero number reads true; Float is written
// with the system's decimal separator and read with either "." or ","; colours are signed
// decimal 0x00BBGGRR integers (system colours, high byte 0xFF, are negative).
// Files are read as UTF-8 (with or without BOM) or UTF-16 with BOM; a file that is not
// valid UTF-8 is read as windows-1250. Writes are UTF-8.
class Ini
{
public:
    enum class Access {
        Shared,   // written as the umask says
        Private,  // the file gets mode 0600 (it holds secrets)
        ReadOnly, // only read: every write is refused (a look at a file another object owns)
    };

    explicit Ini(const QString& fileName, Access access = Access::Shared);

    QString fileName() const { return m_fileName; }
    bool loaded() const { return m_loaded; } // the file existed and could be read
    void reload();

    QString ReadString(const QString& section, const QString& key, const QString& def = QString()) const;
    int ReadInteger(const QString& section, const QString& key, int def) const;
    bool ReadBool(const QString& section, const QString& key, bool def) const;
    double ReadFloat(const QString& section, const QString& key, double def) const;

    // Any key text reads back as written: the file holds it escaped where needed (blanks at
    // either end, "=", ";" or "[" at the start, the backslash, line breaks), and a key without
    // escapes reads as itself. A value is read without blanks at its ends and without one pair
    // of enclosing quotes; WriteExactString puts such a value between quotes, so that it reads
    // back as written.
    // Writers return false (and leave the file unchanged) when the name cannot be stored
    // (an empty key, a section with "]" or a line break, a line break in the value)
    // or the file cannot be saved.
    bool WriteString(const QString& section, const QString& key, const QString& value);
    bool WriteExactString(const QString& section, const QString& key, const QString& value);
    // Whether the file's own rules take a write of `value` under `key` (this file is not read-only,
    // the names are storable, the value has no line break); not whether the file can be saved.
    bool Takes(const QString& section, const QString& key, const QString& value) const;
    bool WriteInteger(const QString& section, const QString& key, int value);
    bool WriteBool(const QString& section, const QString& key, bool value);
    bool WriteFloat(const QString& section, const QString& key, double value);

    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;
    QStringList ReadSections() const;
    QStringList ReadSection(const QString& section) const; // key names in file order
    // The keys of a section in file order, each with its value as ReadString gives it.
    QList<std::pair<QString, QString>> ReadSectionValues(const QString& section) const;
    bool EraseSection(const QString& section);
    bool DeleteKey(const QString& section, const QString& key);
    // Removes every section and every line before the first one, for a file written afresh
    // (in a batch, so that the old file stays until the new one is saved whole).
    bool Clear();
    // Why the last save failed, as the file system put it; empty after a good save.
    QString lastError() const { return m_lastError; }

    // A batch of writes saved once, all or nothing: between beginBatch() and commitBatch() the
    // writers change the values in memory only (readers see them); commitBatch() saves the file
    // once. When a write of the batch was refused or the save fails, every value of the batch
    // goes back and commitBatch() returns false; cancelBatch() puts them back too. Batches do not
    // nest. SettingsBatch (core/Settings.h) is the scoped form.
    void beginBatch();
    bool commitBatch();
    void cancelBatch();
    bool inBatch() const { return m_batch != nullptr; }

    // The textual forms, shared with anything else that reads or writes settings values.
    static bool parseInteger(const QString& text, int* value);
    static double parseFloat(const QString& text, bool* ok);
    static QString formatFloat(double value);

    // Decodes a settings or language file's bytes (BOM, UTF-8, windows-1250 fallback).
    static QString decode(const QByteArray& bytes);

private:
    struct Entry {
        QString key;     // empty for a line that is not a key (comment, blank, text without "=")
        QString value;   // as in the file; the raw line for a line that is not a key
        QString written; // the key as the file holds it (escaped)
    };
    struct Section {
        QString name;
        QVector<Entry> entries;
    };

    struct Snapshot {
        QVector<Entry> preamble;
        QVector<Section> sections;
    };
    struct Batch {
        Snapshot before;
        bool failed;
    };
    Snapshot snapshot() const;
    void restore(const Snapshot& old);
    bool refuse();
    bool saveOrRestore(const Snapshot& old);

    const Section* findSection(const QString& name) const;
    Section* findSection(const QString& name);
    static int findEntry(const Section& section, const QString& key);
    bool save();
    void parse(const QString& text);

    QString m_fileName;
    Access m_access;
    bool m_loaded = false;
    QVector<Entry> m_preamble; // lines before the first section
    QVector<Section> m_sections;
    std::unique_ptr<Batch> m_batch;
    QString m_lastError;
};
