// The rule of every window that acts on a key's release: the release acts only when its press
// reached the same control, so the release of a key that closed a message box, a dialog or a
// drop-down list does nothing in the window below.

#include <memory>

#include <QKeyEvent>
#include <QtTest>

#include "gui/KeyRelease.h"

namespace
{

// Records what the rule says for every release that reaches it, and leaves the release to its
// parents, as the controls of a list window do.
class Probe : public QWidget
{
public:
    using QWidget::QWidget;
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
    Probe* named(const QString& name);

    std::unique_ptr<Probe> m_window; // a list window: a list and a search field
    std::unique_ptr<Probe> m_box;    // a message box over it
};

void TestKeyRelease::init()
{
    m_window = std::make_unique<Probe>();
    for (const char* name : {"list", "search"}) {
        auto* control = new Probe(m_window.get());
        control->setObjectName(QLatin1String(name));
    }
    m_box = std::make_unique<Probe>();
    m_box->setObjectName(QStringLiteral("box"));
}

void TestKeyRelease::cleanup()
{
    m_box.reset();
    m_window.reset();
}

Probe* TestKeyRelease::named(const QString& name)
{
    if (name == QLatin1String("window"))
        return m_window.get();
    if (name == QLatin1String("box"))
        return m_box.get();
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
    if (!pressedIn.isEmpty())
        QTest::keyPress(named(pressedIn), Qt::Key_Return);
    QTest::keyRelease(named(releasedIn), Qt::Key_Return);
    // The control and, the release travelling on, its window give the same answer.
    QCOMPARE(named(releasedIn)->answers, QList<bool>{acts});
    QCOMPARE(m_window->answers.size(), 1);
    QCOMPARE(m_window->answers.first(), acts);
}

void TestKeyRelease::onePressAnswersOneRelease()
{
    Probe* list = named(QStringLiteral("list"));
    QTest::keyPress(list, Qt::Key_Delete);
    QTest::keyRelease(list, Qt::Key_Delete);
    QTest::keyRelease(list, Qt::Key_Delete);
    // A press of another key does not stand for it either.
    QTest::keyPress(list, Qt::Key_Insert);
    QTest::keyRelease(list, Qt::Key_Delete);
    QCOMPARE(list->answers, (QList<bool>{true, false, false}));
}

QTEST_MAIN(TestKeyRelease)
#include "test_key_release.moc"
