// A Qt plug-in that bench_startup loads into the program on one untimed start
// (QT_QPA_GENERIC_PLUGINS=vozloglistprobe): at the first paint of the main list (the tree view
// VSTS) it writes the line "rows <count>" to the file named by VOZLOG_LIST_PROBE_OUT, so the
// benchmark knows that the start it times shows the list filled, and with which vehicle's rows.

#include <QAbstractItemModel>
#include <QEvent>
#include <QFile>
#include <QGenericPlugin>
#include <QGuiApplication>
#include <QTreeView>

namespace
{

class ListProbe : public QObject
{
public:
    explicit ListProbe(const QString& path) : m_out(path)
    {
        if (m_out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
            QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        // The list paints on its viewport.
        const auto* list = watched->parent() ? qobject_cast<const QTreeView*>(watched->parent()) : nullptr;
        if (!list || list->objectName() != QLatin1String("VSTS") || watched != list->viewport())
            return false;
        m_out.write("rows " + QByteArray::number(list->model() ? list->model()->rowCount() : -1) + '\n');
        m_out.close();
        QCoreApplication::instance()->removeEventFilter(this);
        return false;
    }

private:
    QFile m_out;
};

} // namespace

class ListProbePlugin : public QGenericPlugin
{
    Q_OBJECT
    // The interface's id spelt out (QGenericPluginFactoryInterface_iid): moc reads this file alone.
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QGenericPluginFactoryInterface" FILE "list_probe.json")

public:
    QObject* create(const QString& key, const QString&) override
    {
        if (key.compare(QLatin1String("vozloglistprobe"), Qt::CaseInsensitive) != 0)
            return nullptr;
        return new ListProbe(qEnvironmentVariable("VOZLOG_LIST_PROBE_OUT"));
    }
};

#include "list_probe.moc"
