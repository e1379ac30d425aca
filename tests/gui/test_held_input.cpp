// The program's input rule for windows that are opening: keys given between the key that opens a
// window and the window system's activation of it reach that window, in their order, and none the
// window below; a click on the opening window follows the keys held before it; a window that takes
// no focus holds nothing. Input comes as the window system hands it over (queued), so that the
// window below, which a modal window blocks, would otherwise drop it.

#include <memory>

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include "WindowSystemInput.h"
#include "gui/HeldInput.h"

namespace
{

// A window with a field of its own and a button that closes it (its default button).
struct OpenedWindow {
    std::unique_ptr<QDialog> window;
    QLineEdit* field = nullptr;
    QPushButton* ok = nullptr;
    QStringList fieldAtClick;
    bool shown = false;
};

std::unique_ptr<OpenedWindow> makeWindow(QWidget* parent, Qt::WindowFlags flags)
{
    auto opened = std::make_unique<OpenedWindow>();
    opened->window = std::make_unique<QDialog>(parent, flags);
    opened->window->setWindowTitle(QStringLiteral("Opened"));
    auto* layout = new QVBoxLayout(opened->window.get());
    opened->field = new QLineEdit(opened->window.get());
    opened->ok = new QPushButton(QStringLiteral("OK"), opened->window.get());
    opened->ok->setDefault(true);
    layout->addWidget(opened->field);
    layout->addWidget(opened->ok);
    OpenedWindow* raw = opened.get();
    QObject::connect(opened->ok, &QPushButton::clicked, opened->window.get(), [raw] {
        raw->fieldAtClick << raw->field->text();
        raw->window->accept();
    });
    return opened;
}

} // namespace

class TestHeldInput : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void keysTypedAheadReachTheOpeningWindow_data();
    void keysTypedAheadReachTheOpeningWindow();
    void clickOnTheOpeningWindowFollowsTheHeldKeys();
    void windowThatTakesNoFocusHoldsNothing_data();
    void windowThatTakesNoFocusHoldsNothing();

private:
    // The owner, active, with its field focused; Ins shows `opened` (made beforehand).
    void openOnInsert(OpenedWindow& opened, bool modal);

    std::unique_ptr<QWidget> m_owner;
    QLineEdit* m_below = nullptr;
};

void TestHeldInput::init()
{
    m_owner = std::make_unique<QWidget>();
    m_owner->setWindowTitle(QStringLiteral("Owner"));
    m_owner->resize(300, 200);
    m_below = new QLineEdit(m_owner.get());
    m_owner->show();
    m_owner->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_owner.get()));
    m_below->setFocus();
}

void TestHeldInput::cleanup()
{
    HeldInput::setActivationBoundForTesting(HeldInput::kActivationBoundMilliseconds);
    m_owner.reset();
}

void TestHeldInput::openOnInsert(OpenedWindow& opened, bool modal)
{
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_Insert), m_owner.get());
    connect(shortcut, &QShortcut::activated, this, [&opened, modal] {
        opened.window->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
        opened.window->show();
        opened.shown = true;
    });
}

void TestHeldInput::keysTypedAheadReachTheOpeningWindow_data()
{
    QTest::addColumn<bool>("modal");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("lastKey");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("result"); // of the opened window; -1 while it is open
    QTest::newRow("a dialog takes the text")
        << true << QStringLiteral("98765") << 0 << QStringLiteral("98765") << -1;
    QTest::newRow("Esc closes the dialog")
        << true << QString() << int(Qt::Key_Escape) << QString() << int(QDialog::Rejected);
    QTest::newRow("Return answers the dialog") << true << QStringLiteral("12") << int(Qt::Key_Return)
                                               << QStringLiteral("12") << int(QDialog::Accepted);
    QTest::newRow("a window beside takes the text")
        << false << QStringLiteral("abc") << 0 << QStringLiteral("abc") << -1;
}

void TestHeldInput::keysTypedAheadReachTheOpeningWindow()
{
    QFETCH(bool, modal);
    QFETCH(QString, typed);
    QFETCH(int, lastKey);
    QFETCH(QString, expected);
    QFETCH(int, result);
    const std::unique_ptr<OpenedWindow> opened = makeWindow(m_owner.get(), Qt::Dialog);
    opened->window->setResult(-1);
    openOnInsert(*opened, modal);
    // All given at once, before the window system has activated the window that Ins opens: they
    // are queued for the owner, which has the keyboard until then.
    PostKeyClick(Qt::Key_Insert);
    PostKeyClicks(typed);
    if (lastKey)
        PostKeyClick(Qt::Key(lastKey));
    QTRY_VERIFY(opened->shown);
    if (result == -1) {
        QTRY_COMPARE(opened->field->text(), expected);
        QVERIFY(opened->window->isVisible());
        QVERIFY(opened->field->hasFocus());
    } else {
        QTRY_VERIFY(!opened->window->isVisible());
        QCOMPARE(opened->window->result(), result);
        QCOMPARE(opened->field->text(), expected);
    }
    QCOMPARE(m_below->text(), QString());
}

void TestHeldInput::clickOnTheOpeningWindowFollowsTheHeldKeys()
{
    const std::unique_ptr<OpenedWindow> opened = makeWindow(m_owner.get(), Qt::Dialog);
    openOnInsert(*opened, true);
    // A click on the new window's OK as soon as it shows, before the keys typed before it have
    // reached it.
    bool clicked = false;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        if (!clicked && opened->window->isVisible()) {
            clicked = true;
            PostMouseClick(opened->window->windowHandle(),
                           opened->ok->mapTo(opened->window.get(), opened->ok->rect().center()));
        }
    });
    watch.start(0);
    PostKeyClick(Qt::Key_Insert);
    PostKeyClicks(QStringLiteral("ab"));
    QTRY_VERIFY(clicked);
    QTRY_VERIFY(!opened->window->isVisible());
    QCOMPARE(opened->fieldAtClick, QStringList{QStringLiteral("ab")});
    QCOMPARE(m_below->text(), QString());
}

void TestHeldInput::windowThatTakesNoFocusHoldsNothing_data()
{
    QTest::addColumn<bool>("toolWindow");
    QTest::newRow("a tool window") << true;
    QTest::newRow("a window shown without activation") << false;
}

void TestHeldInput::windowThatTakesNoFocusHoldsNothing()
{
    QFETCH(bool, toolWindow);
    // Held input would wait far longer than the test does.
    HeldInput::setActivationBoundForTesting(60000);
    const std::unique_ptr<OpenedWindow> opened =
        makeWindow(m_owner.get(), toolWindow ? Qt::Tool : Qt::Window);
    if (!toolWindow)
        opened->window->setAttribute(Qt::WA_ShowWithoutActivating);
    openOnInsert(*opened, false);
    PostKeyClick(Qt::Key_Insert);
    PostKeyClicks(QStringLiteral("ab"));
    QTRY_VERIFY(opened->shown);
    QTRY_COMPARE(m_below->text(), QStringLiteral("ab"));
    QCOMPARE(opened->field->text(), QString());
}

QTEST_MAIN(TestHeldInput)
#include "test_held_input.moc"
