#pragma once

#include <QString>

// Qt's own texts (the file dialogs, the standard buttons of Qt's boxes, the context menus of
// text fields) in the program's language, from the Qt translations installed on the system.
// `webLanguage` is the language file's [Translation] WebLng ("cz" for Czech). Returns false when
// no translation is installed for it (English needs none); Qt then speaks English.
bool InstallQtTranslations(const QString& webLanguage);
