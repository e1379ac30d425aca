#pragma once

#include <initializer_list>

#include <QString>
#include <QStringList>
#include <QVariant>

// The text of `key` in `section` of the language file "<language>.lng" (section and key
// without regard to case). A key missing from the language falls back to English, then to
// the key itself, so a missing text is visible rather than blank. "\n" in a value is a line
// break. Files are read once and cached until ResetLanguageCache().
QString Preloz(const QString& section, const QString& key, const QString& language);
// The same in the language in force (none means English).
QString Preloz(const QString& section, const QString& key);

// The language in force: the base name of the language file the program speaks, as the start,
// the language choice and the settings set it from [lokalizace] jazyk; empty until then.
QString LanguageInForce();
void SetLanguageInForce(const QString& name);
// What its file's [Translation] section said when it was put in force (see ReadLanguageFileInfo):
// the web language ("en" until set), for the program's web pages and Qt's own texts, and the
// character set ("UTF8" until set), the default of the database's.
QString WebLanguage();
void SetWebLanguage(const QString& webLanguage);
QString LanguageCharset();
void SetLanguageCharset(const QString& charset);
// The name of the language in use: the language in force, English when there is none.
QString CurrentLanguage();

// A language key kept in a table and chosen at run time (menu items, column captions, list
// entries). Write every entry with both names as string literals, in exactly this form:
//     LangKey{"MenuMain", "mmSoubor"}
// so that the language-key completeness test, which reads the sources, finds and checks it
// (a bare {"S", "K"} inside an array initialiser is not recognised).
struct LangKey {
    const char* section;
    const char* key;
};
QString Preloz(const LangKey& key);
QString Preloz(const LangKey& key, const QString& language);

// The [Translation] values of a language file, each with its default when missing: the web
// language ("en"), the character set ("UTF8") and whether the Czech code lists go with it.
// Read with the texts, and cached with them until ResetLanguageCache().
struct LanguageFileInfo {
    bool loaded = false; // the file existed and could be read
    QString webLanguage;
    QString charset;
    bool czechLists = false;
};
LanguageFileInfo ReadLanguageFileInfo(const QString& language);

// The folder that holds the language files and their flags, trailing "/".
QString LanguageFolder();
// The readable language files (*.lng) of that folder, by name.
QStringList LanguageFiles();
// The file of a language name, matched without regard to case.
QString LanguageFilePath(const QString& language);
void ResetLanguageCache();

// Fills the placeholders of a text (the language files' messages) with the values, in order:
// %s, %d, %u, %x, %f, %.Nf, %g, %e, %n, %m, %% (an index, a width and a precision as in
// %0:s, %-8s, %.2f).
// A placeholder without an argument stays as written.
QString FillPlaceholders(const QString& format, std::initializer_list<QVariant> args);
QString FillPlaceholders(const QString& format, const QVariantList& args);
QString FillPlaceholders(const QString& format, const QStringList& args);

// Texts compared as the user's language orders them (the default locale's collation), without
// regard to case, negative, zero or positive: "čaj" after "Cesta", "apple" beside "Apple", and in
// Czech "Škoda" after "Skoda" and before "Zkouška". Every list that sorts names uses it.
int CompareLocaleText(const QString& a, const QString& b);

// The text with its first letter in upper case.
QString PrvniVelke(const QString& text);

// A caption with its unit in brackets: "Amount (CZK)". A unit that is empty or blank (a currency
// or unit text cleared in the settings) leaves the caption alone rather than end it in "()".
QString CaptionWithUnit(const QString& caption, const QString& unit);

// The key (section "Other") of the word after a count of items: singularKey for one,
// "2_4_Items" for two to four, "5_More_Items" for any other count, none included.
QString CountWordKey(qint64 count, const QString& singularKey);
