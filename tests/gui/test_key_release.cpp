// The rule of every window that acts on a key's release: the release acts only when its press
// reached the same control, so the release of a key that closed a message box, a dialog, a
// drop-down list or a pop-up menu does nothing in the window below. Keys take the keyboard's path:
// the window system hands them to a window, which passes them to its focus widget and on to the
// parents.

#include <memory>

#include <QKeyEvent>
#include <QMenu>
#include <QtTest>

#include "KeyInput.h"
#include "gui/KeyRelease.h"

namespace
{

// Records what the rule says for every release that reaches it, and leaves the release to its
// parents, as the controls of a list window do.
class Probe : public QWidget
{
public:
    explicit Probe(QWidget* parent = nullptr) : QWidget(parent) { setFocusPolicy(Qt::StrongFocus); }
    QList<bool> answers;

protected:
    void keyReleaseEvent(QKeyEvent* event) override
    {
        answers << ReleasedWherePressed(event);
        event->ignore();
    }
};

} // namespace

class TestKeyRelease : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void releaseActsWherePressed_data();
    void releaseActsWherePressed();
    void onePressAnswersOneRelease();

private:
    QWidget* named(const QString& name);

    std::unique_ptr<Probe> m_window; // a list window: a list and a search field
    std::unique_ptr<Probe> m_box;    // a message box over it
    std::unique_ptr<QMenu> m_menu;   // a pop-up menu over it
};

void TestKeyRelease::init()
{
    m_window = std::make_unique<Probe>();
    m_window->setObjectName(QStringLiteral("window"));
    m_window->resize(200, 100);
    int top = 0;
    for (const char* name : {"list", "search"}) {
        auto* control = new Probe(m_window.get());
        control->setObjectName(QLatin1String(name));
        control->setGeometry(0, top, 200, 40);
        top += 50;
    }
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_box = std::make_unique<Probe>();
    m_box->setObjectName(QStringLiteral("box"));
    m_menu = std::make_unique<QMenu>();
    m_menu->setObjectName(QStringLiteral("menu"));
    m_menu->addAction(QStringLiteral("Item"));
}

void TestKeyRelease::cleanup()
{
    m_menu.reset();
    m_box.reset();
    m_window.reset();
}

QWidget* TestKeyRelease::named(const QString& name)
{
    if (name == QLatin1String("window"))
        return m_window.get();
    if (name == QLatin1String("box"))
        return m_box.get();
    if (name == QLatin1String("menu"))
        return m_menu.get();
    return m_window->findChild<Probe*>(name);
}

void TestKeyRelease::releaseActsWherePressed_data()
{
    QTest::addColumn<QString>("pressedIn"); // empty: no press
    QTest::addColumn<QString>("releasedIn");
    QTest::addColumn<bool>("acts");

    QTest::newRow("the same control") << "list"
                                      << "list" << true;
    QTest::newRow("the window itself") << "window"
                                       << "window" << true;
    QTest::newRow("a message box closed by the press") << "box"
                                                       << "list" << false;
    QTest::newRow("a pop-up menu closed by the press") << "menu"
                                                       << "list" << false;
    QTest::newRow("another control of the window") << "search"
                                                   << "list" << false;
    QTest::newRow("a release alone") << ""
                                     << "list" << false;
}

void TestKeyRelease::releaseActsWherePressed()
{
    QFETCH(QString, pressedIn);
    QFETCH(QString, releasedIn);
    QFETCH(bool, acts);
    if (pressedIn == QLatin1String("box")) {
        // Enter in the box closes it.
        m_box->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_box.get()));
        KeyPress(m_box.get(), Qt::Key_Return);
        m_box->hide();
    } else if (pressedIn == QLatin1String("menu")) {
        // Enter on the menu's item chooses it, which closes the menu.
        m_menu->popup(m_window->mapToGlobal(QPoint(10, 10)));
        QVERIFY(QTest::qWaitForWindowExposed(m_menu.get()));
        m_menu->setActiveAction(m_menu->actions().constFirst());
        KeyPress(m_menu.get(), Qt::Key_Return);
        QVERIFY(!m_menu->isVisible());
    } else if (!pressedIn.isEmpty()) {
        KeyPress(named(pressedIn), Qt::Key_Return);
    }
    KeyRelease(named(releasedIn), Qt::Key_Return);
    // The control and, the release travelling on, its window give the same answer.
    auto* released = static_cast<Probe*>(named(releasedIn));
    QCOMPARE(released->answers, QList<bool>{acts});
    QCOMPARE(m_window->answers.size(), 1);
    QCOMPARE(m_window->answers.first(), acts);
}

void TestKeyRelease::onePressAnswersOneRelease()
{
    auto* list = static_cast<Probe*>(named(QStringLiteral("list")));
    KeyPress(list, Qt::Key_Delete);
    KeyRelease(list, Qt::Key_Delete);
    KeyRelease(list, Qt::Key_Delete);
    // A press of another key does not stand for it either.
    KeyPress(list, Qt::Key_Insert);
    KeyRelease(list, Qt::Key_Delete);
    QCOMPARE(list->answers, (QList<bool>{true, false, false}));
}

QTEST_MAIN(TestKeyRelease)
#include "test_key_release.moc"
