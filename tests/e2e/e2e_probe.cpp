// A Qt plug-in that the end-to-end suite loads into the program it drives
// (QT_QPA_GENERIC_PLUGINS=vozloge2eprobe): it answers the driver's questions about what the
// program shows, over a local socket named by VOZLOG_E2E_PROBE. It only reads: it changes no
// widget and sends no input; the driver sends all input through the X server. What the program's
// work stored it reads through a short attachment of its own to the program's database.
//
// One question a line, one answer a line, both JSON objects. The socket is served on the window
// thread, so a question left unanswered tells the driver that the window thread is stuck.
//   {"q": "windows", "hidden": B}         the shown top-level windows (B: the hidden ones too),
//                                         the active modal widget, the
//                                         active pop-up, the active window and the focus
//   {"q": "widget", "window": W, "name": N, "row": R, "column": C, "path": [R...], "tab": I}
//                                         a widget found by object name in the window W (object
//                                         name or class; N empty: the window itself); with row,
//                                         column or path the rectangle of that item of a list;
//                                         with tab the rectangle of that tab; "inWindow" and
//                                         "item" are rectangles in the top-level window
//   {"q": "action", "name": N}            a menu item or tool button of a shown menu, menu bar
//                                         or tool bar, by its action's object name
//   {"q": "keys"}                         the key presses and releases that widgets received
//                                         last (each by its first receiver, numbered "n" from the
//                                         program's start)
//   {"q": "watch", "names": [N...], "sql": S, "folders": [F...]}
//                                         from now on, each showing of a widget of one of these
//                                         object names or classes (a box, the main window's
//                                         notice) is recorded with what was true at that moment:
//                                         its time on the monotonic clock ("at", in seconds),
//                                         its texts, whether long work's progress showed, the rows
//                                         of the query S on the program's database and the files
//                                         of the folders F
//   {"q": "shown"}                        those records, oldest first

#include <chrono>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QGenericPlugin>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

namespace
{

constexpr int kMaxRows = 200;

QJsonArray rectJson(const QRect& rect)
{
    return QJsonArray{rect.x(), rect.y(), rect.width(), rect.height()};
}

// A widget's rectangle on the screen.
QRect screenRect(const QWidget* widget, const QRect& local)
{
    return QRect(widget->mapToGlobal(local.topLeft()), local.size());
}

// A rectangle of a widget in its top-level window's coordinates: where the window is on the screen,
// the X server knows better than the program (which may miss a move by the window manager).
QRect windowRect(const QWidget* widget, const QRect& local)
{
    return QRect(widget->mapTo(widget->window(), local.topLeft()), local.size());
}

// A class name without its namespace: Trips::TfmJizdy answers to TfmJizdy.
QString plainClassName(const QWidget* widget)
{
    const QString name = QString::fromLatin1(widget->metaObject()->className());
    return name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
}

QJsonObject describeBrief(const QWidget* widget)
{
    if (!widget)
        return {};
    return QJsonObject{{"name", widget->objectName()},
                       {"class", plainClassName(widget)},
                       {"window", widget->window()->objectName()}};
}

QJsonObject describeWindow(const QWidget* window)
{
    const QWindow* handle = window->windowHandle();
    return QJsonObject{{"name", window->objectName()},
                       {"class", plainClassName(window)},
                       {"title", window->windowTitle()},
                       {"visible", window->isVisible()},
                       {"modal", window->isModal()},
                       {"active", window->isActiveWindow()},
                       {"enabled", window->isEnabled()},
                       {"exposed", handle && handle->isExposed()},
                       {"geometry", rectJson(window->geometry())},
                       {"frame", rectJson(window->frameGeometry())},
                       // The X window: a new window of the same name has a new one.
                       {"xid", QString::number(window->internalWinId())}};
}

QJsonArray rowTexts(const QAbstractItemModel* model, const QModelIndex& parent, int row)
{
    QJsonArray texts;
    for (int column = 0; column < model->columnCount(parent); ++column)
        texts.append(model->index(row, column, parent).data().toString());
    return texts;
}

// The value a widget shows, by its kind.
void addValue(const QWidget* widget, QJsonObject& answer)
{
    if (const auto* edit = qobject_cast<const QDateTimeEdit*>(widget)) {
        // The part the field shows: its date, its time, or both.
        const QDateTimeEdit::Sections sections = edit->displayedSections();
        answer["value"] = !(sections & QDateTimeEdit::TimeSections_Mask) ? edit->date().toString(Qt::ISODate)
                          : !(sections & QDateTimeEdit::DateSections_Mask)
                              ? edit->time().toString(Qt::ISODate)
                              : edit->dateTime().toString(Qt::ISODate);
        answer["text"] = edit->text();
        answer["format"] = edit->displayFormat();
        answer["section"] = edit->sectionText(edit->currentSection());
        answer["sectionKind"] = edit->currentSection() == QDateTimeEdit::DaySection     ? "day"
                                : edit->currentSection() == QDateTimeEdit::MonthSection ? "month"
                                : edit->currentSection() == QDateTimeEdit::YearSection  ? "year"
                                                                                        : "other";
    } else if (const auto* spin = qobject_cast<const QSpinBox*>(widget)) {
        answer["value"] = spin->value();
        answer["text"] = spin->text();
    } else if (const auto* spinBox = qobject_cast<const QAbstractSpinBox*>(widget)) {
        answer["value"] = spinBox->text();
    } else if (const auto* line = qobject_cast<const QLineEdit*>(widget)) {
        answer["value"] = line->text();
    } else if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        answer["value"] = label->text();
    } else if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
        answer["value"] = combo->currentText();
        answer["index"] = combo->currentIndex();
        QJsonArray items;
        for (int i = 0; i < combo->count() && i < kMaxRows; ++i)
            items.append(combo->itemText(i));
        answer["items"] = items;
    } else if (const auto* check = qobject_cast<const QCheckBox*>(widget)) {
        answer["value"] = check->isChecked();
        answer["text"] = check->text();
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        answer["value"] = button->text();
        answer["checked"] = button->isChecked();
    } else if (const auto* text = qobject_cast<const QTextEdit*>(widget)) {
        answer["value"] = text->toPlainText();
    } else if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget)) {
        answer["value"] = plain->toPlainText();
    } else if (const auto* bar = qobject_cast<const QProgressBar*>(widget)) {
        answer["value"] = bar->value();
        answer["maximum"] = bar->maximum();
    } else if (const auto* tabs = qobject_cast<const QTabWidget*>(widget)) {
        answer["value"] = tabs->currentIndex();
        QJsonArray names;
        for (int i = 0; i < tabs->count(); ++i)
            names.append(tabs->widget(i)->objectName());
        answer["pages"] = names;
    } else if (const auto* stack = qobject_cast<const QStackedWidget*>(widget)) {
        answer["value"] = stack->currentIndex();
        answer["page"] = stack->currentWidget() ? stack->currentWidget()->objectName() : QString();
    } else if (const auto* view = qobject_cast<const QAbstractItemView*>(widget)) {
        const QAbstractItemModel* model = view->model();
        if (!model)
            return;
        const QModelIndex root = view->rootIndex();
        const int count = model->rowCount(root);
        answer["value"] = count;
        QJsonArray rows;
        for (int row = 0; row < count && row < kMaxRows; ++row)
            rows.append(rowTexts(model, root, row));
        answer["rows"] = rows;
        const QModelIndex current = view->currentIndex();
        answer["currentRow"] = current.isValid() ? current.row() : -1;
        if (current.isValid()) {
            answer["current"] = rowTexts(model, current.parent(), current.row());
            QJsonArray path;
            for (QModelIndex index = current; index.isValid() && index != root; index = index.parent())
                path.prepend(index.row());
            answer["currentPath"] = path;
        }
        if (const QItemSelectionModel* selection = view->selectionModel())
            answer["selectedRows"] = int(selection->selectedRows().size());
    }
}

QWidget* findWindow(const QString& name)
{
    // A shown window first: a class may have a hidden instance besides the one on the screen.
    QWidget* hidden = nullptr;
    const QList<QWidget*> windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (window->objectName() != name && plainClassName(window) != name)
            continue;
        if (window->isVisible())
            return window;
        if (!hidden)
            hidden = window;
    }
    return hidden;
}

QWidget* findChildWidget(QWidget* window, const QString& name)
{
    if (name.isEmpty())
        return window;
    QWidget* hidden = nullptr;
    for (QWidget* child : window->findChildren<QWidget*>(name)) {
        if (child->isVisible())
            return child;
        if (!hidden)
            hidden = child;
    }
    return hidden;
}

QJsonObject answerWindows(const QJsonObject& question)
{
    QJsonArray windows;
    const bool hidden = question["hidden"].toBool();
    for (const QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() || hidden)
            windows.append(describeWindow(window));
    const QWindow* focusWindow = QGuiApplication::focusWindow();
    return QJsonObject{{"windows", windows},
                       {"activeModal", describeBrief(QApplication::activeModalWidget())},
                       {"activePopup", describeBrief(QApplication::activePopupWidget())},
                       {"activeWindow", describeBrief(QApplication::activeWindow())},
                       {"focus", describeBrief(QApplication::focusWidget())},
                       {"focusWindow", focusWindow ? focusWindow->objectName() : QString()}};
}

QJsonObject answerWidget(const QJsonObject& question)
{
    QWidget* window = findWindow(question["window"].toString());
    if (!window)
        return QJsonObject{{"found", false}, {"missing", "window"}};
    QWidget* widget = findChildWidget(window, question["name"].toString());
    if (!widget)
        return QJsonObject{{"found", false}, {"missing", "widget"}};
    QJsonObject answer{{"found", true},
                       {"name", widget->objectName()},
                       {"class", plainClassName(widget)},
                       {"geometry", rectJson(screenRect(widget, widget->rect()))},
                       {"visible", widget->isVisible()},
                       {"enabled", widget->isEnabled()},
                       {"focus", widget->hasFocus()},
                       {"windowActive", window->isActiveWindow()},
                       {"windowGeometry", rectJson(widget->window()->geometry())},
                       {"windowXid", QString::number(widget->window()->internalWinId())},
                       {"inWindow", rectJson(windowRect(widget, widget->rect()))}};
    addValue(widget, answer);
    // What the program keeps on a widget for whoever watches it (a count of its work, say).
    QJsonObject properties;
    for (const QByteArray& property : widget->dynamicPropertyNames())
        if (!property.startsWith("_q_"))
            properties[QString::fromLatin1(property)] = QJsonValue::fromVariant(widget->property(property));
    answer["properties"] = properties;
    if (question.contains("tab")) {
        const int index = question["tab"].toInt();
        const QTabBar* bar = nullptr;
        if (const auto* tabs = qobject_cast<const QTabWidget*>(widget))
            bar = tabs->tabBar();
        else
            bar = qobject_cast<const QTabBar*>(widget);
        if (bar && index >= 0 && index < bar->count())
            answer["item"] = rectJson(windowRect(bar, bar->tabRect(index)));
    }
    if (const auto* view = qobject_cast<const QAbstractItemView*>(widget);
        view && view->model() && (question.contains("row") || question.contains("path"))) {
        const QAbstractItemModel* model = view->model();
        QModelIndex index;
        QModelIndex parent = view->rootIndex();
        QJsonArray path = question["path"].toArray();
        if (path.isEmpty())
            path.append(question["row"].toInt());
        const int column = question["column"].toInt();
        for (int i = 0; i < path.size(); ++i) {
            index = model->index(path[i].toInt(), i + 1 == path.size() ? column : 0, parent);
            parent = index;
        }
        if (index.isValid()) {
            answer["item"] = rectJson(windowRect(view->viewport(), view->visualRect(index)));
            answer["itemText"] = index.data().toString();
            answer["itemShown"] = view->viewport()->rect().intersects(view->visualRect(index));
        }
    }
    if (const auto* view = qobject_cast<const QAbstractItemView*>(widget))
        answer["viewport"] = rectJson(windowRect(view->viewport(), view->viewport()->rect()));
    if (question.contains("header")) {
        const auto* table = qobject_cast<const QTableView*>(widget);
        if (table) {
            const QHeaderView* header = table->horizontalHeader();
            const int section = question["header"].toInt();
            answer["item"] =
                rectJson(windowRect(header, QRect(header->sectionViewportPosition(section), 0,
                                                  header->sectionSize(section), header->height())));
        }
    }
    return answer;
}

QJsonObject answerAction(const QJsonObject& question)
{
    const QString name = question["name"].toString();
    for (QWidget* widget : QApplication::allWidgets()) {
        if (!widget->isVisible())
            continue;
        const auto* bar = qobject_cast<QMenuBar*>(widget);
        const auto* menu = qobject_cast<QMenu*>(widget);
        const auto* tools = qobject_cast<QToolBar*>(widget);
        if (!bar && !menu && !tools)
            continue;
        for (QAction* action : widget->actions()) {
            if (action->objectName() != name)
                continue;
            QRect rect;
            if (bar)
                rect = bar->actionGeometry(action);
            else if (menu)
                rect = menu->actionGeometry(action);
            else if (const QWidget* button = tools->widgetForAction(action))
                rect = button->geometry();
            if (rect.isEmpty())
                continue;
            return QJsonObject{{"found", true},
                               {"geometry", rectJson(screenRect(widget, rect))},
                               {"inWindow", rectJson(windowRect(widget, rect))},
                               {"windowXid", QString::number(widget->window()->internalWinId())},
                               {"enabled", action->isEnabled()},
                               {"visible", action->isVisible()},
                               {"checked", action->isChecked()},
                               {"text", action->text()},
                               {"container", widget->objectName()},
                               {"containerClass", plainClassName(widget)}};
        }
    }
    return QJsonObject{{"found", false}};
}

// The key events the program's widgets received last, oldest first: a key that "did nothing"
// either never reached the program or reached it and was left unanswered. Only watched.
class KeyLog : public QObject
{
public:
    KeyLog() { QCoreApplication::instance()->installEventFilter(this); }

    QJsonArray recent() const { return m_recent; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool press = event->type() == QEvent::KeyPress;
        if ((press || event->type() == QEvent::KeyRelease) && watched->isWidgetType()) {
            const auto* key = static_cast<const QKeyEvent*>(event);
            const auto* widget = static_cast<const QWidget*>(watched);
            // A key travels from the focused control up to its parents: the first receiver is enough.
            if (!(m_last == event && m_lastType == event->type())) {
                m_recent.append(QJsonObject{{"n", ++m_count},
                                            {"type", press ? "press" : "release"},
                                            {"key", QKeySequence(key->key()).toString()},
                                            {"autoRepeat", key->isAutoRepeat()},
                                            {"widget", widget->objectName()},
                                            {"class", plainClassName(widget)},
                                            {"window", widget->window()->objectName()},
                                            {"windowClass", plainClassName(widget->window())}});
                while (m_recent.size() > 40)
                    m_recent.removeFirst();
            }
            m_last = event;
            m_lastType = event->type();
        }
        return false;
    }

private:
    QJsonArray m_recent;
    qint64 m_count = 0;             // every key event received so far: a driver asks for those after one
    const QEvent* m_last = nullptr; // compared only
    QEvent::Type m_lastType = QEvent::None;
};

// The name of the program's connection to its database (store/Database.cpp).
const QString kProgramConnection = QStringLiteral("IBDatabase1");
const QString kProbeConnection = QStringLiteral("vozloge2eprobe");

// The rows of a query on the program's database, each value as text, through an attachment of
// the probe's own that is closed again at once: the program never waits for it. Run on the window
// thread while the program shows a box, so it sees what the program's work had committed then.
QJsonObject queryProgramDatabase(const QString& statement)
{
    if (!QSqlDatabase::contains(kProgramConnection))
        return QJsonObject{{"sqlError", "the program has no database connection"}};
    const QSqlDatabase program = QSqlDatabase::database(kProgramConnection, false);
    if (!program.isOpen())
        return QJsonObject{{"sqlError", "the program's database is not connected"}};
    QJsonObject answer;
    {
        QSqlDatabase db = QSqlDatabase::cloneDatabase(program, kProbeConnection);
        // An attachment whose transaction is still open is not detached and would stay, holding
        // the file when the program replaces it: the query reads in a transaction of its own,
        // which ends with the query before the attachment closes.
        if (!db.open() || !db.transaction()) {
            answer["sqlError"] = db.lastError().text();
        } else {
            {
                QSqlQuery query(db);
                if (!query.exec(statement)) {
                    answer["sqlError"] = query.lastError().text();
                } else {
                    QJsonArray rows;
                    while (query.next()) {
                        QJsonArray row;
                        for (int column = 0; column < query.record().count(); ++column)
                            row.append(query.value(column).toString());
                        rows.append(row);
                    }
                    answer["sql"] = rows;
                }
            }
            db.rollback();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(kProbeConnection);
    return answer;
}

// What was true each time a watched widget showed (see "watch" above). Only watched: the query
// reads, and nothing of the widget changes.
class ShowLog : public QObject
{
public:
    ShowLog() { QCoreApplication::instance()->installEventFilter(this); }

    void watch(const QJsonObject& question)
    {
        m_names.clear();
        for (const QJsonValue& name : question["names"].toArray())
            m_names << name.toString();
        m_statement = question["sql"].toString();
        m_folders.clear();
        for (const QJsonValue& folder : question["folders"].toArray())
            m_folders << folder.toString();
    }

    QJsonArray shown() const { return m_shown; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType() || m_names.isEmpty())
            return false;
        const auto* widget = static_cast<const QWidget*>(watched);
        if (!m_names.contains(widget->objectName()) && !m_names.contains(plainClassName(widget)))
            return false;
        // When it showed, in seconds of the system's monotonic clock, which a driver reads too.
        const double at =
            std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        QJsonObject record{
            {"n", ++m_count}, {"name", widget->objectName()}, {"class", plainClassName(widget)}, {"at", at}};
        QJsonObject texts;
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            texts[widget->objectName()] = label->text();
        for (const QLabel* label : widget->findChildren<QLabel*>())
            if (!label->objectName().isEmpty())
                texts[label->objectName()] = label->text();
        record["texts"] = texts;
        bool progress = false;
        for (const QWidget* window : QApplication::topLevelWidgets())
            progress = progress ||
                       (window->isVisible() && window->objectName() == QLatin1String("LongWorkProgress"));
        record["progress"] = progress;
        if (!m_statement.isEmpty()) {
            const QJsonObject rows = queryProgramDatabase(m_statement);
            for (auto it = rows.begin(); it != rows.end(); ++it)
                record[it.key()] = it.value();
        }
        QJsonObject folders;
        for (const QString& folder : m_folders)
            folders[folder] =
                QJsonArray::fromStringList(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name));
        record["folders"] = folders;
        m_shown.append(record);
        return false;
    }

private:
    QStringList m_names;
    QString m_statement;
    QStringList m_folders;
    QJsonArray m_shown;
    qint64 m_count = 0;
};

class Probe : public QObject
{
public:
    explicit Probe(const QString& socketName)
    {
        m_server.setSocketOptions(QLocalServer::UserAccessOption);
        if (!m_server.listen(socketName)) {
            qWarning("e2e probe: cannot listen on %s: %s", qPrintable(socketName),
                     qPrintable(m_server.errorString()));
            return;
        }
        connect(&m_server, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket* socket = m_server.nextPendingConnection()) {
                connect(socket, &QLocalSocket::readyRead, this, [this, socket] { answer(socket); });
                connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

private:
    void answer(QLocalSocket* socket)
    {
        while (socket->canReadLine()) {
            const QJsonObject question = QJsonDocument::fromJson(socket->readLine()).object();
            const QString kind = question["q"].toString();
            QJsonObject reply;
            if (kind == QLatin1String("windows"))
                reply = answerWindows(question);
            else if (kind == QLatin1String("widget"))
                reply = answerWidget(question);
            else if (kind == QLatin1String("action"))
                reply = answerAction(question);
            else if (kind == QLatin1String("keys"))
                reply = QJsonObject{{"keys", m_keys.recent()}};
            else if (kind == QLatin1String("watch")) {
                m_shows.watch(question);
                reply = QJsonObject{{"watching", true}};
            } else if (kind == QLatin1String("shown"))
                reply = QJsonObject{{"shown", m_shows.shown()}};
            else
                reply = QJsonObject{{"error", "unknown question"}};
            socket->write(QJsonDocument(reply).toJson(QJsonDocument::Compact) + '\n');
            socket->flush();
        }
    }

    QLocalServer m_server;
    KeyLog m_keys;
    ShowLog m_shows;
};

} // namespace

class E2eProbePlugin : public QGenericPlugin
{
    Q_OBJECT
    // The interface's id spelt out (QGenericPluginFactoryInterface_iid): moc reads this file alone.
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QGenericPluginFactoryInterface" FILE "e2e_probe.json")

public:
    QObject* create(const QString& key, const QString&) override
    {
        if (key.compare(QLatin1String("vozloge2eprobe"), Qt::CaseInsensitive) != 0)
            return nullptr;
        return new Probe(qEnvironmentVariable("VOZLOG_E2E_PROBE"));
    }
};

#include "e2e_probe.moc"
