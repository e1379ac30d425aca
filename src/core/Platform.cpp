/*
 * Builds the real Platform from Qt calls and keeps one instance for the run. Tests replace its
 * functions in place, and resetPlatform() rebuilds it. The shortcuts and OpenStoredUrl all go
 * through that instance, so a test's replacements reach them too.
 */
#include "core/Platform.h"

#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QProcess>

namespace {

Platform realPlatform()
{
    Platform p;
    p.execDialog = [](QDialog* dialog) { return dialog->exec(); };
    p.getOpenFileName = [](QWidget* parent, const QString& caption, const QString& dir, const QString& filter) {
        return QFileDialog::getOpenFileName(parent, caption, dir, filter);
    };
    p.getSaveFileName = [](QWidget* parent, const QString& caption, const QString& dir, const QString& filter) {
        return QFileDialog::getSaveFileName(parent, caption, dir, filter);
    };
    p.getExistingDirectory = [](QWidget* parent, const QString& caption, const QString& dir) {
        return QFileDialog::getExistingDirectory(parent, caption, dir, QFileDialog::ShowDirsOnly);
    };
    p.openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    p.startDetached = [](const QString& program, const QStringList& arguments) {
        return QProcess::startDetached(program, arguments);
    };
    p.now = [] { return QDateTime::currentDateTime(); };
    p.keyboardModifiers = [] { return QGuiApplication::queryKeyboardModifiers(); };
    return p;
}

} // namespace

Platform& platform()
{
    // Made at the first call; every later call returns the same object, which tests change in
    // place.
    static Platform instance = realPlatform();
    return instance;
}

void resetPlatform()
{
    // A fresh real set is assigned over the same object, so references already taken stay valid.
    platform() = realPlatform();
}

int execModal(QDialog* dialog)
{
    return platform().execDialog(dialog);
}

QDateTime Now()
{
    return platform().now();
}

QDate Today()
{
    return platform().now().date();
}

bool OpenStoredUrl(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    QUrl url(trimmed, QUrl::TolerantMode);
    if (url.scheme().isEmpty())
        url = QUrl(QStringLiteral("http://") + trimmed, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    // The scheme is compared in lower case, so "HTTP" passes; file and every other scheme return
    // false without opening anything.
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")
                           && scheme != QLatin1String("mailto")))
        return false;
    return platform().openUrl(url);
}
