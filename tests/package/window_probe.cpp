// A Qt plug-in that the installed-package check loads into the program it starts
// (QT_QPA_GENERIC_PLUGINS=vozlogwindowprobe): it looks at the program from inside, without any
// hook in the program. When a top-level window shows, it writes to the file named by
// VOZLOG_WINDOW_PROBE_OUT one line "window <object name>", then, for the language choice, one
// line "language <item>" per offered language, and "icon <yes|no>" for the program's own window
// icon.

#include <QEvent>
#include <QFile>
#include <QGenericPlugin>
#include <QGuiApplication>
#include <QIcon>
#include <QListWidget>
#include <QPointer>
#include <QWidget>

namespace
{

class WindowProbe : public QObject
{
public:
    explicit WindowProbe(QString path) : m_out(std::move(path))
    {
        if (m_out.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
            QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        // Looked at once the window has filled itself in, which it does as it shows.
        if (event->type() == QEvent::Show && widget && widget->isWindow())
            QMetaObject::invokeMethod(
                this,
                [this, window = QPointer<QWidget>(widget)] {
                    if (window)
                        report(window);
                },
                Qt::QueuedConnection);
        return false;
    }

private:
    void report(const QWidget* window)
    {
        write("window " + window->objectName().toUtf8());
        if (window->objectName() == QLatin1String("TfmVyberJazyka")) {
            if (const auto* list = window->findChild<QListWidget*>(QStringLiteral("FileListBox1")))
                for (int row = 0; row < list->count(); ++row)
                    write("language " + list->item(row)->text().toUtf8());
            write(QByteArray("icon ") + (QGuiApplication::windowIcon().isNull() ? "no" : "yes"));
        }
    }

    void write(const QByteArray& line)
    {
        m_out.write(line + '\n');
        m_out.flush();
    }

    QFile m_out;
};

} // namespace

class WindowProbePlugin : public QGenericPlugin
{
    Q_OBJECT
    // The interface's id spelt out (QGenericPluginFactoryInterface_iid): moc reads this file alone.
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QGenericPluginFactoryInterface" FILE "window_probe.json")

public:
    QObject* create(const QString& key, const QString&) override
    {
        if (key.compare(QLatin1String("vozlogwindowprobe"), Qt::CaseInsensitive) != 0)
            return nullptr;
        return new WindowProbe(qEnvironmentVariable("VOZLOG_WINDOW_PROBE_OUT"));
    }
};

#include "window_probe.moc"
