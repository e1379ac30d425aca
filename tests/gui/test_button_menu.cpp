// A button's menu opens on the press, by mouse or keyboard, at its place under the button; the
// release that follows keeps it open, and the button comes up when it closes. A button whose
// opening step refuses opens nothing.

#include <memory>

#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include "KeyInput.h"
#include "TestSupport.h"
#include "gui/ButtonMenu.h"

// Each test function gets a fresh window from init, holding one button and a menu with one action,
// and cleanup destroys it.
class TestButtonMenu : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void opensOnThePress_data();
    void opensOnThePress();
    void refusedOpeningOpensNothing();

private:
    // The button's centre in window coordinates, because the mouse events below are sent to the
    // window handle rather than to the button.
    QPoint buttonCentre() const { return m_button->mapTo(m_window.get(), m_button->rect().center()); }

    // The button and the menu are children of this window, so resetting it in cleanup deletes them
    // and leaves the two raw pointers dangling until the next init.
    std::unique_ptr<QWidget> m_window;
    QPushButton* m_button = nullptr;
    QMenu* m_menu = nullptr;
};

void TestButtonMenu::init()
{
    m_window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(m_window.get());
    m_button = new QPushButton(QStringLiteral("&Export"), m_window.get());
    layout->addWidget(m_button);
    m_menu = new QMenu(m_window.get());
    m_menu->addAction(QStringLiteral("PDF"));
    m_window->show();
    m_window->activateWindow();
    // Key events reach the focused button only in an active window, so init fails the test here if
    // the window never becomes active.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void TestButtonMenu::cleanup()
{
    m_window.reset();
}

void TestButtonMenu::opensOnThePress_data()
{
    QTest::addColumn<QString>("input");
    QTest::newRow("mouse") << "mouse";
    QTest::newRow("space") << "space";
}

void TestButtonMenu::opensOnThePress()
{
    QFETCH(QString, input);
    // With a button height of 30, the offset (0, 3) puts the menu at the button's global (0, 33),
    // as the check after the press expects.
    OpenMenuOnPress(m_button, m_menu, QPoint(0, 3));
    if (input == QLatin1String("mouse"))
        QTest::mousePress(m_window->windowHandle(), Qt::LeftButton, {}, buttonCentre());
    else
        KeyPress(m_button, Qt::Key_Space);
    QVERIFY(m_menu->isVisible());
    QCOMPARE(m_menu->pos(), m_button->mapToGlobal(QPoint(0, m_button->height() + 3)));
    QVERIFY(m_button->isDown());
    if (input == QLatin1String("mouse"))
        QTest::mouseRelease(m_window->windowHandle(), Qt::LeftButton, {}, buttonCentre());
    else
        KeyRelease(m_menu, Qt::Key_Space);
    QVERIFY(m_menu->isVisible());
    KeyClick(m_menu, Qt::Key_Escape);
    QVERIFY(!m_menu->isVisible());
    QVERIFY(!m_button->isDown());
}

void TestButtonMenu::refusedOpeningOpensNothing()
{
    int asked = 0;
    // A refusing callback: it counts how often it is asked and blocks each opening.
    OpenMenuOnPress(m_button, m_menu, QPoint(0, 3), [&asked] {
        ++asked;
        return false;
    });
    QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, buttonCentre());
    // One click asks exactly once, so the release neither asks again nor opens the menu.
    QCOMPARE(asked, 1);
    QVERIFY(!m_menu->isVisible());
    QVERIFY(!m_button->isDown());
}

QTEST_MAIN(TestButtonMenu)
#include "test_button_menu.moc"
