#include "core/QtTranslations.h"

#include <memory>

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace
{

// Qt's catalogue of a language, with the texts that Qt 6 moved to a context of their own looked
// up where a catalogue not brought up to date still keeps them: the file dialogs' names of folders
// and drives ("Folder", "Drive", "Unknown") were the file dialog's up to Qt 5, and Qt 6.4's
// Czech catalogue has them only there, so the dialogs' Type column stayed English.
class QtCatalogue : public QTranslator
{
public:
    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override
    {
        const QString text = QTranslator::translate(context, sourceText, disambiguation, n);
        if (!text.isEmpty() || qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return text;
        return QTranslator::translate("QFileDialog", sourceText, disambiguation, n);
    }
};

} // namespace

bool InstallQtTranslations(const QString& webLanguage)
{
    static std::unique_ptr<QTranslator> installed;
    static QString installedLanguage;
    // The language files name Czech "cz" (a country code); Qt's files use "cs".
    const QString language = webLanguage == QLatin1String("cz") ? QStringLiteral("cs") : webLanguage;
    if (installed && installedLanguage == language)
        return true;
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
        installedLanguage.clear();
    }
    auto translator = std::make_unique<QtCatalogue>();
    if (language.isEmpty() || language == QLatin1String("en") ||
        !translator->load(QStringLiteral("qtbase_") + language,
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(translator.get());
    installed = std::move(translator);
    installedLanguage = language;
    return true;
}
