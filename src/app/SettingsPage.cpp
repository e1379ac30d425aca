/*
 * Keeps the base page's record of which limited fields still hold their shown values, and runs its
 * colour swatches. A limited field counts as shown from keepAsShown until its value changes,
 * whether the user edits it or setByWindow sets it, and savedValue uses that record to choose
 * between the stored value and the shown one. Each swatch keeps its colour in a dynamic property,
 * in the settings file's form. The page's event filter opens a colour dialog on a left click and
 * restores the default on a right click.
 */
#include "app/SettingsPage.h"

#include <QColorDialog>
#include <QFrame>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSpinBox>

#include "gui/Platform.h"
#include "gui/StoredColor.h"

namespace
{

// The property lets SwatchColour read back exactly what SetSwatch stored, rather than a colour
// taken from the palette.
const char* const kStoredColour = "storedColour";

// The default is chosen by object name, and any name other than Panel3 or Panel1 gets the last
// value.
qint32 defaultColourOf(const QString& swatch)
{
    if (swatch == QLatin1String("Panel3"))
        return 0x00A5FF;
    if (swatch == QLatin1String("Panel1"))
        return 0xF0F0F0;
    return 0x0045FF; // Panel2, Panel4
}

} // namespace

SettingsPage::SettingsPage(Ui::TfmNastaveni& ui, QWidget* window)
    : QObject(window), m_ui(ui), m_window(window)
{
}

void SettingsPage::setLimitedFields(const QList<QWidget*>& fields)
{
    // Replaces any earlier list, so keepAsShown marks exactly these fields.
    m_limited = fields;
    for (QWidget* field : fields) {
        // Only spin boxes and line edits get a change hook, so a field of any other type stays
        // marked as shown until forgetShown removes it.
        if (auto* number = qobject_cast<QSpinBox*>(field))
            connect(number, &QSpinBox::valueChanged, this, [this, number] { m_asShown.remove(number); });
        else if (auto* text = qobject_cast<QLineEdit*>(field))
            connect(text, &QLineEdit::textChanged, this, [this, text] { m_asShown.remove(text); });
    }
}

void SettingsPage::keepAsShown()
{
    // This runs after load, so the changes load itself made do not count as edits.
    m_asShown = QSet<const QObject*>(m_limited.cbegin(), m_limited.cend());
}

void SettingsPage::setByWindow(QSpinBox* field, int value)
{
    // Removed before setting, so the field counts as changed even when value equals what it shows
    // and no valueChanged is emitted.
    m_asShown.remove(field);
    field->setValue(value);
}

void SettingsPage::watchSwatches(const QList<QFrame*>& swatches)
{
    for (QFrame* swatch : swatches) {
        swatch->installEventFilter(this);
        swatch->setCursor(Qt::PointingHandCursor);
        ResetSwatch(swatch);
    }
}

bool SettingsPage::eventFilter(QObject* watched, QEvent* event)
{
    auto* swatch = qobject_cast<QFrame*>(watched);
    // Only mouse releases on frames whose name starts with "Panel" are handled here; every other
    // event goes to the default filter.
    if (event->type() != QEvent::MouseButtonRelease || !swatch || !watched->objectName().startsWith(u"Panel"))
        return QObject::eventFilter(watched, event);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton) {
        QColorDialog dialog(ColorFromStored(SwatchColour(swatch)), m_window);
        if (execModal(&dialog) == QDialog::Accepted)
            SetSwatch(swatch, ColorToStored(dialog.currentColor()));
    } else if (mouse->button() == Qt::RightButton) {
        ResetSwatch(swatch);
    }
    // The release is consumed for every button, including those that do nothing here.
    return true;
}

void SetSwatch(QFrame* swatch, qint32 stored)
{
    swatch->setProperty(kStoredColour, stored);
    QPalette palette = swatch->palette();
    palette.setColor(QPalette::Window, ColorFromStored(stored));
    swatch->setPalette(palette);
}

qint32 SwatchColour(const QFrame* swatch)
{
    return swatch->property(kStoredColour).toInt();
}

void ResetSwatch(QFrame* swatch)
{
    SetSwatch(swatch, defaultColourOf(swatch->objectName()));
}
