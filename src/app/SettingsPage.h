#pragma once

#include <optional>

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include "core/Settings.h"

class Ini;
class QFrame;
class QSpinBox;
class QListWidgetItem;
class QWidget;
namespace Ui
{
class TfmNastaveni;
}

// A value a page cannot save, found before anything is written: what the user is told.
struct SettingsProblem {
    enum class Box {
        Error,        // an error box with the text
        SystemError,  // the system's error box with the text: the file system refused
        InvalidValue, // the standard error of a failed save, the text saying which value is wrong
        Told,         // the action that met it has shown its failure already; no text
    };
    Box box = Box::Error;
    QString text;
};

// One page of the settings window, over the controls its tab of the window's form holds. The
// window shows every page from the settings file, then checks every page, and only when none
// has a problem does it collect all of them into one batch and write that once.
class SettingsPage : public QObject
{
    Q_OBJECT

public:
    // `window` is the settings window whose form `ui` is, and owns the page.
    SettingsPage(Ui::TfmNastaveni& ui, QWidget* window);

    // Its texts in the program's language.
    virtual void translate() = 0;
    // Its controls from the settings file and what it reads for them.
    virtual void load(const Ini& ini) = 0;
    // The first value that cannot be saved; none when all can. What the save needs besides the
    // controls (read from the database, enciphered) is found here, before the first key is
    // written.
    virtual std::optional<SettingsProblem> check() { return std::nullopt; }
    // Adds its values to the window's batch.
    virtual void collect(SettingsBatch& batch) = 0;

    // Its limited fields hold what the showing put in them (called once every page is shown).
    void keepAsShown();

protected:
    // The fields whose length or range may show a stored value cut or clamped, and the passwords,
    // which the file holds enciphered: while nobody changes them, the stored value is saved.
    void setLimitedFields(const QList<QWidget*>& fields);
    // A value the window sets is saved even when it equals what the field showed.
    void setByWindow(QSpinBox* field, int value);
    void forgetShown(const QObject* field) { m_asShown.remove(field); }
    bool isAsShown(const QObject* field) const { return m_asShown.contains(field); }
    // The stored value of key while field still holds what the showing put in it, else the
    // field's value.
    template <typename T> T savedValue(const QObject* field, const SettingKey<T>& key, const T& shown) const
    {
        return isAsShown(field) ? key.read(settings()) : shown;
    }

    // Colour swatches: a left click chooses a colour, a right click takes the swatch's default.
    void watchSwatches(const QList<QFrame*>& swatches);
    bool eventFilter(QObject* watched, QEvent* event) override;

    Ui::TfmNastaveni& m_ui;
    QWidget* m_window;

private:
    QList<QWidget*> m_limited;
    QSet<const QObject*> m_asShown;
};

// The colour a swatch shows and saves, in the settings file's form.
void SetSwatch(QFrame* swatch, qint32 stored);
qint32 SwatchColour(const QFrame* swatch);
// The swatch's own default colour.
void ResetSwatch(QFrame* swatch);
