// Dialogs belong to the window that opens them: the message boxes are made over it, the
// program's one-per-run dialogs (children of the main window) are lent to it while they are
// shown, and it is the window on top when they close.

#include <memory>

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QtTest>

#include "FakeMainWindow.h"
#include "TestSupport.h"
#include "gui/DialogOwner.h"
#include "gui/MessageBoxes.h"

namespace
{

// The main window as a real window.
struct MainWithWindow : FakeMainWindow {
    QWidget window;
    QWidget* widget() override { return &window; }
};

} // namespace

class TestDialogOwner : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void ownerIsTheWindowInUse();
    void boxesStandOverTheOpener();
    void programDialogIsLentAndGivenBack();
    void openerIsOnTopWhenTheDialogCloses();

private:
    // Shows a window and makes it the active one.
    static void activate(QWidget* window)
    {
        window->show();
        window->activateWindow();
        // (A window counts as active while its transient parent is: wait for the window itself.)
        QTRY_COMPARE(QApplication::activeWindow(), window);
    }

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<MainWithWindow> m_main;
    std::unique_ptr<QWidget> m_book; // a window of its own beside the main window
    std::unique_ptr<ScriptedDialogs> m_dialogs;
};

void TestDialogOwner::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_main = std::make_unique<MainWithWindow>();
    m_book = std::make_unique<QWidget>(&m_main->window, Qt::Window);
    m_dialogs = std::make_unique<ScriptedDialogs>();
}

void TestDialogOwner::cleanup()
{
    m_dialogs.reset();
    m_book.reset();
    m_main.reset();
    m_env.reset();
}

void TestDialogOwner::ownerIsTheWindowInUse()
{
    // Nothing shown yet: the main window.
    QCOMPARE(DialogOwner(), &m_main->window);
    activate(&m_main->window);
    QCOMPARE(DialogOwner(), &m_main->window);
    activate(m_book.get());
    QCOMPARE(DialogOwner(), m_book.get());
    // A pop-up menu of the window owns nothing: the window does.
    QMenu menu(m_book.get());
    menu.addAction(QStringLiteral("item"));
    menu.popup(QPoint(0, 0));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    QCOMPARE(DialogOwner(), m_book.get());
    menu.close();
    // A modal dialog on top owns what it opens.
    QDialog dialog(m_book.get());
    dialog.setModal(true);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(DialogOwner(), &dialog);
}

void TestDialogOwner::boxesStandOverTheOpener()
{
    activate(&m_main->window);
    activate(m_book.get());
    QList<QWidget*> parents;
    const auto record = [&parents](QDialog* box) {
        parents << box->parentWidget();
        return int(ResultOk);
    };
    m_dialogs->answer(record);
    m_dialogs->answer(record);
    m_dialogs->answer(record);
    // One after another, as an operation reports, without the event loop in between.
    ShowInfo(QStringLiteral("information"));
    ShowError(QStringLiteral("error"));
    AskYesNo(QStringLiteral("caption"), QStringLiteral("question"));
    QCOMPARE(parents, (QList<QWidget*>{m_book.get(), m_book.get(), m_book.get()}));
}

void TestDialogOwner::programDialogIsLentAndGivenBack()
{
    activate(&m_main->window);
    activate(m_book.get());
    auto* made = new QDialog(&m_main->window); // made by the main window for the run
    QPointer<QDialog> dialog(made);
    QWidget* shownOver = nullptr;
    m_dialogs->answer([&shownOver](QDialog* d) {
        shownOver = d->parentWidget();
        return int(QDialog::Accepted);
    });
    QCOMPARE(execModal(made), int(QDialog::Accepted));
    QCOMPARE(shownOver, m_book.get());
    QCOMPARE(made->parentWidget(), &m_main->window);
    // Still the main window's: it goes with it.
    m_book.reset();
    QVERIFY(dialog);
    m_main.reset();
    QVERIFY(!dialog);
}

void TestDialogOwner::openerIsOnTopWhenTheDialogCloses()
{
    activate(&m_main->window);
    activate(m_book.get());
    QDialog made(&m_main->window);
    m_dialogs->answer([](QDialog* d) {
        d->show();
        if (!QTest::qWaitForWindowActive(d))
            return int(QDialog::Rejected);
        d->accept();
        return int(QDialog::Accepted);
    });
    QCOMPARE(execModal(&made), int(QDialog::Accepted));
    QTRY_COMPARE(QApplication::activeWindow(), m_book.get());
}

QTEST_MAIN(TestDialogOwner)
#include "test_dialog_owner.moc"
