#include "core/QtTranslations.h"

#include <memory>

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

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
    auto translator = std::make_unique<QTranslator>();
    if (language.isEmpty() || language == QLatin1String("en") ||
        !translator->load(QStringLiteral("qtbase_") + language,
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(translator.get());
    installed = std::move(translator);
    installedLanguage = language;
    return true;
}
