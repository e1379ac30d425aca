// What every edit dialog shares: Enter and Esc wherever the focus is, the save as long work with
// its progress, a failed save that keeps the dialog open with its input; a record book's Save and
// Close keys; the main window's notice; the typing rule of a field; a window that may exist once.

#include <memory>
#include <stdexcept>

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include "KeyInput.h"
#include "TestSupport.h"
#include "core/Errors.h"
#include "core/LongOperation.h"
#include "core/TextAid.h"
#include "gui/BusyNotice.h"
#include "gui/EditDialog.h"
#include "gui/FieldAids.h"
#include "gui/ProgramWindow.h"

namespace
{

// An edit dialog with a field, a memo, a list and OK/Cancel; its save does what the test says.
class ProbeDialog : public EditDialog
{
public:
    ProbeDialog() : EditDialog(nullptr)
    {
        auto* layout = new QVBoxLayout(this);
        field = new QLineEdit(this);
        memo = new QPlainTextEdit(this);
        list = new QComboBox(this);
        list->addItems({QStringLiteral("one"), QStringLiteral("two")});
        static_cast<void>(list->view()); // its drop-down exists, as a window of its own
        ok = new QPushButton(QStringLiteral("OK"), this);
        cancel = new QPushButton(QStringLiteral("Cancel"), this);
        for (QWidget* w : std::initializer_list<QWidget*>{field, memo, list, ok, cancel})
            layout->addWidget(w);
        // Makes the save run as long work with its progress; saveOutcome reads that progress
        // inside the save and checks that no long operation is still running after it.
        saveAsLongWork();
        // The confirm reaction counts before it saves, so confirmed counts every attempt,
        // including one whose save then throws: each failure row of saveOutcome expects 1.
        setUpOkCancel(ok, cancel, [this] {
            ++confirmed;
            // The dialog is accepted only when this callback returns; a throwing save leaves it
            // open with a Rejected result and a box, as the rows of saveOutcome check.
            saveAndAccept([this] {
                // Read inside the save, while the work runs; read after saveAndAccept it would see
                // the ended work.
                noticeDuringSave = LongOperation::progressText();
                // Empty unless a test sets it: keysWhereverTheFocusIs never does, so confirming
                // there saves nothing and closes.
                if (save)
                    save();
            });
        });
        resize(400, 300);
    }

    QLineEdit* field;
    QPlainTextEdit* memo;
    QComboBox* list;
    QPushButton* ok;
    QPushButton* cancel;
    // Set by a test before it confirms; left empty, the save succeeds.
    std::function<void()> save;
    int confirmed = 0;
    // Stays empty until a confirmation reaches the save.
    QString noticeDuringSave;
};

// A record book: a field, a memo, a list, Save and Close (whose own reaction counts and closes);
// F2 is a key of the book's own.
class BookProbe : public EditDialog
{
public:
    // The enter mode decides whether Enter saves wherever the focus is or stays with the focused
    // control, as the rows of recordBookKeys show.
    explicit BookProbe(EnterKey enter) : EditDialog(nullptr)
    {
        auto* layout = new QVBoxLayout(this);
        field = new QLineEdit(this);
        memo = new QPlainTextEdit(this);
        list = new QComboBox(this);
        list->addItems({QStringLiteral("one"), QStringLiteral("two")});
        static_cast<void>(list->view());
        save = new QPushButton(QStringLiteral("Save"), this);
        close = new QPushButton(QStringLiteral("Close"), this);
        // As in the books' forms: no button is the dialog's default for Enter.
        save->setAutoDefault(false);
        close->setAutoDefault(false);
        for (QWidget* w : std::initializer_list<QWidget*>{field, memo, list, save, close})
            layout->addWidget(w);
        // The last argument sees the book's events first; returning true marks one as handled, so
        // it goes no further.
        setUpSaveClose(
            save, close, [this] { ++saved; }, enter,
            [this](QObject*, QEvent* event) {
                // Only a press of F2 is the book's own; anything else returns false and gets the
                // book's usual Enter and Esc handling.
                if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F2)
                    return false;
                ++own;
                return true;
            });
        // Esc reaches this reaction ("Esc clicks Close"), and accept hides the book, so the book
        // is hidden exactly when closed is not zero.
        connect(close, &QPushButton::clicked, this, [this] {
            ++closed;
            accept();
        });
        resize(400, 300);
    }

    QLineEdit* field;
    QPlainTextEdit* memo;
    QComboBox* list;
    QPushButton* save;
    QPushButton* close;
    int saved = 0;
    int closed = 0;
    int own = 0;
};

} // namespace

// Lets QTest::addColumn and QFETCH carry the enum in recordBookKeys' data.
Q_DECLARE_METATYPE(EditDialog::EnterKey)

class TestEditDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void saveOutcome_data();
    void saveOutcome();
    void keysWhereverTheFocusIs_data();
    void keysWhereverTheFocusIs();
    void recordBookKeys_data();
    void recordBookKeys();
    void typingRule_data();
    void typingRule();
    void busyPanelInTheMiddleOnTop();
    void oneWindowOfAClass();

private:
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<ScriptedDialogs> boxes;
    std::unique_ptr<ProbeDialog> dialog;
};

void TestEditDialog::init()
{
    env = std::make_unique<TestEnvironment>();
    boxes = std::make_unique<ScriptedDialogs>();
    dialog = std::make_unique<ProbeDialog>();
    // open() shows the dialog without blocking, so the test goes on to send keys; the wait makes
    // sure it is on screen before any key is sent.
    dialog->open();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
}

void TestEditDialog::cleanup()
{
    // In reverse of init's order.
    dialog.reset();
    boxes.reset();
    env.reset();
}

void TestEditDialog::saveOutcome_data()
{
    QTest::addColumn<int>("failure"); // 0 none, 1 a database error, 2 a file error, 3 any other
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QString>("shown"); // a part of the error shown; empty: nothing shown
    QTest::newRow("saved") << 0 << true << QString();
    QTest::newRow("database error") << 1 << false << QStringLiteral("lock conflict on no wait transaction");
    QTest::newRow("file error") << 2 << false << QStringLiteral("disk full");
    QTest::newRow("other error") << 3 << false << QStringLiteral("bad allocation");
}

void TestEditDialog::saveOutcome()
{
    QFETCH(int, failure);
    QFETCH(bool, closed);
    QFETCH(QString, shown);
    // Captured by value; the three failures throw three unrelated types, and each row expects the
    // same CantSaveData text plus the message of its own error.
    dialog->save = [failure] {
        switch (failure) {
        case 1:
            throw VozlogError(QStringLiteral("EIBInterBaseError"),
                              QStringLiteral("lock conflict on no wait transaction"));
        case 2:
            throw FileError(QStringLiteral("disk full"));
        case 3:
            throw std::runtime_error("bad allocation");
        default:
            break;
        }
    };
    KeyClicks(dialog->field, QStringLiteral("typed"));
    // Return in the field confirms; the text typed before it must survive a failed save.
    KeyClick(dialog->field, Qt::Key_Return);

    QCOMPARE(dialog->confirmed, 1);
    // The save runs as long work with its progress, which has ended however the save ended.
    QCOMPARE(dialog->noticeDuringSave, Preloz("Dialogs", "SavingData"));
    QVERIFY(!LongOperation::running());
    QCOMPARE(dialog->isVisible(), !closed);
    QCOMPARE(dialog->result(), closed ? int(QDialog::Accepted) : int(QDialog::Rejected));
    if (shown.isEmpty()) {
        QVERIFY(boxes->shown.isEmpty());
        return;
    }
    // One box per failed save, no more.
    QCOMPARE(boxes->shown.size(), 1);
    QVERIFY2(boxes->shown.first().text.contains(Preloz("Dialogs", "CantSaveData")),
             qPrintable(boxes->texts().join('|')));
    QVERIFY2(boxes->shown.first().text.contains(shown), qPrintable(boxes->texts().join('|')));
    // What the user typed is still there for another try.
    QCOMPARE(dialog->field->text(), QStringLiteral("typed"));
}

void TestEditDialog::keysWhereverTheFocusIs_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("confirmed");
    QTest::addColumn<bool>("open");
    QTest::newRow("Enter in a field") << "field" << int(Qt::Key_Return) << 1 << false;
    QTest::newRow("keypad Enter in a field") << "field" << int(Qt::Key_Enter) << 1 << false;
    QTest::newRow("Enter in a memo") << "memo" << int(Qt::Key_Return) << 1 << false;
    QTest::newRow("Enter on Cancel") << "cancel" << int(Qt::Key_Return) << 1 << false;
    QTest::newRow("Esc in a memo") << "memo" << int(Qt::Key_Escape) << 0 << false;
    QTest::newRow("Esc on OK") << "ok" << int(Qt::Key_Escape) << 0 << false;
    QTest::newRow("Enter in an open drop-down list") << "drop-down" << int(Qt::Key_Return) << 0 << true;
    QTest::newRow("Esc in an open drop-down list") << "drop-down" << int(Qt::Key_Escape) << 0 << true;
    QTest::newRow("another key") << "field" << int(Qt::Key_F5) << 0 << true;
}

void TestEditDialog::keysWhereverTheFocusIs()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, confirmed);
    QFETCH(bool, open);
    // For the drop-down the target is the list's view, which lives in the pop-up's own window, not
    // in the dialog.
    QWidget* target = focus == QLatin1String("drop-down") ? static_cast<QWidget*>(dialog->list->view())
                      : focus == QLatin1String("memo")    ? static_cast<QWidget*>(dialog->memo)
                      : focus == QLatin1String("ok")      ? static_cast<QWidget*>(dialog->ok)
                      : focus == QLatin1String("cancel")  ? static_cast<QWidget*>(dialog->cancel)
                                                          : static_cast<QWidget*>(dialog->field);
    // The pop-up must be open and on screen, or the key would reach the dialog itself; with it
    // open, Enter and Esc stay with the list and the dialog stays open.
    if (focus == QLatin1String("drop-down")) {
        dialog->list->showPopup();
        QVERIFY(QTest::qWaitForWindowExposed(target->window()));
    }
    KeyPress(target, Qt::Key(key));
    QCOMPARE(dialog->confirmed, confirmed);
    QCOMPARE(dialog->isVisible(), open);
    // Enter answers Accepted even with Cancel focused ("Enter on Cancel"); Esc answers Rejected
    // even on OK.
    if (!open)
        QCOMPARE(dialog->result(), confirmed ? int(QDialog::Accepted) : int(QDialog::Rejected));
    // Enter in the memo answered the dialog: no line break reached the text.
    QVERIFY(dialog->memo->toPlainText().isEmpty());
}

void TestEditDialog::recordBookKeys_data()
{
    using Enter = EditDialog::EnterKey;
    QTest::addColumn<Enter>("enter");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("saved");
    QTest::addColumn<int>("closed");
    QTest::addColumn<int>("own");
    QTest::addColumn<QString>("memo"); // the memo's text afterwards
    // With Saves, Enter saves from anywhere, even with Close focused; the book stays open.
    QTest::newRow("Enter in a field saves")
        << Enter::Saves << "field" << int(Qt::Key_Return) << 1 << 0 << 0 << "";
    QTest::newRow("Enter in the memo saves")
        << Enter::Saves << "memo" << int(Qt::Key_Enter) << 1 << 0 << 0 << "";
    QTest::newRow("Enter on Close saves")
        << Enter::Saves << "close" << int(Qt::Key_Return) << 1 << 0 << 0 << "";
    // With StaysWithControl the memo takes the line break itself, so its text becomes a single
    // newline and nothing is saved.
    QTest::newRow("Enter left to the memo")
        << Enter::StaysWithControl << "memo" << int(Qt::Key_Return) << 0 << 0 << 0 << "\n";
    QTest::newRow("Enter left to a field")
        << Enter::StaysWithControl << "field" << int(Qt::Key_Return) << 0 << 0 << 0 << "";
    QTest::newRow("Esc clicks Close") << Enter::Saves << "memo" << int(Qt::Key_Escape) << 0 << 1 << 0 << "";
    QTest::newRow("Esc clicks Close, Enter left")
        << Enter::StaysWithControl << "save" << int(Qt::Key_Escape) << 0 << 1 << 0 << "";
    QTest::newRow("Enter in an open drop-down list")
        << Enter::Saves << "drop-down" << int(Qt::Key_Return) << 0 << 0 << 0 << "";
    QTest::newRow("Esc in an open drop-down list")
        << Enter::StaysWithControl << "drop-down" << int(Qt::Key_Escape) << 0 << 0 << 0 << "";
    QTest::newRow("the book's own key")
        << Enter::StaysWithControl << "field" << int(Qt::Key_F2) << 0 << 0 << 1 << "";
}

void TestEditDialog::recordBookKeys()
{
    QFETCH(EditDialog::EnterKey, enter);
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, saved);
    QFETCH(int, closed);
    QFETCH(int, own);
    QFETCH(QString, memo);
    // On the stack and shown without being modal, so a hidden book ends the test without blocking
    // it.
    BookProbe book(enter);
    book.show();
    QVERIFY(QTest::qWaitForWindowExposed(&book));
    QWidget* target = focus == QLatin1String("drop-down") ? static_cast<QWidget*>(book.list->view())
                      : focus == QLatin1String("memo")    ? static_cast<QWidget*>(book.memo)
                      : focus == QLatin1String("save")    ? static_cast<QWidget*>(book.save)
                      : focus == QLatin1String("close")   ? static_cast<QWidget*>(book.close)
                                                          : static_cast<QWidget*>(book.field);
    if (focus == QLatin1String("drop-down")) {
        book.list->showPopup();
        QVERIFY(QTest::qWaitForWindowExposed(target->window()));
    }
    KeyPress(target, Qt::Key(key));
    QCOMPARE(book.saved, saved);
    QCOMPARE(book.closed, closed);
    QCOMPARE(book.own, own);
    // Saving leaves the book open; Close's own reaction is what closes it.
    QCOMPARE(book.isVisible(), closed == 0);
    QCOMPARE(book.memo->toPlainText(), memo);
}

void TestEditDialog::typingRule_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("held");
    // The rule lets a key through while the field holds fewer than two characters and the key
    // types a digit.
    QTest::newRow("digits") << "12"
                            << "12";
    QTest::newRow("a letter among digits") << "1a2"
                                           << "12";
    QTest::newRow("a third digit over the limit") << "123"
                                                  << "12";
    QTest::newRow("blank") << " "
                           << "";
}

void TestEditDialog::typingRule()
{
    QFETCH(QString, typed);
    QFETCH(QString, held);
    // Digits only, at most two typed.
    FilterTyping(dialog->field, [](const QLineEdit* field, const QString& text) {
        // Traced for "1a2": '1' with an empty field passes, 'a' is no digit, '2' with one
        // character held passes, giving "12"; for "123" the '3' meets a field of two and is
        // dropped.
        return field->text().size() < 2 && text.at(0).isDigit();
    });
    KeyClicks(dialog->field, typed);
    QCOMPARE(dialog->field->text(), held);
    // Control keys pass: Backspace removes the last character.
    if (!held.isEmpty()) {
        KeyClick(dialog->field, Qt::Key_Backspace);
        // chopped(1) drops the last character: "12" becomes "1".
        QCOMPARE(dialog->field->text(), held.chopped(1));
    }
}

void TestEditDialog::busyPanelInTheMiddleOnTop()
{
    QWidget window;
    // Odd sizes check the rounding of the middle: (501 - 300) / 2 = 100 and (301 - 40) / 2 = 130,
    // both rounded down.
    window.resize(501, 301);
    auto* control = new QPushButton(QStringLiteral("A control"), &window);
    auto* panel = new BusyPanel(&window, QStringLiteral("InfoPanel"));
    QVERIFY(panel->isHidden());
    // Raising the control puts it last among the window's children, so the panel must raise itself
    // when shown to be last again.
    control->raise();
    panel->showText(QStringLiteral("Working"));
    QVERIFY(!panel->isHidden());
    QCOMPARE(panel->text(), QStringLiteral("Working"));
    QCOMPARE(panel->geometry(), QRect(100, 130, 300, 40));
    // Above the window's controls.
    QCOMPARE(window.children().last(), panel);

    // A line that names a file widens the panel up to the window and wraps within it, all of it
    // shown; the next short text has the usual panel again.
    const QString line =
        QStringLiteral("The work was stopped; nothing was changed. The backup made before it was "
                       "kept: /home/someone/.local/share/Vozlog/backup/Vozlog (17-12-2026 "
                       "03-04-14) -Before the conversion-.bkp");
    panel->showText(line);
    const QRect wide = panel->geometry();
    QVERIFY2(wide.width() > 300 && QRect(QPoint(), window.size()).contains(wide),
             qPrintable(QDebug::toString(wide)));
    // The wrapped text needs no more height than the panel has at its width, so none of it is cut
    // off.
    QVERIFY(panel->heightForWidth(wide.width()) <= wide.height());
    QCOMPARE(panel->text(), line);
    panel->showText(QStringLiteral("Working"));
    // Back to the usual 300 by 40 in the middle, not the wide rectangle of the long line.
    QCOMPARE(panel->geometry(), QRect(100, 130, 300, 40));
}

void TestEditDialog::oneWindowOfAClass()
{
    // The window comes back by reference: the caller does not own it.
    QPlainTextEdit& first = ShowProgramWindowInFront<QPlainTextEdit>();
    QVERIFY(first.isVisible());
    first.setPlainText(QStringLiteral("kept"));
    // Closing only hides it; the same object is found and shown by the next call.
    first.close();
    // A second opening shows the same window again, with what it showed last.
    QPlainTextEdit& second = ShowProgramWindowInFront<QPlainTextEdit>();
    QCOMPARE(&second, &first);
    QVERIFY(second.isVisible());
    QCOMPARE(second.toPlainText(), QStringLiteral("kept"));
    QCOMPARE(ExistingProgramWindow<QPlainTextEdit>(), &first);
    // Deleting the window drops it from the program's windows, so the lookup then finds none.
    delete &first;
    QVERIFY(!ExistingProgramWindow<QPlainTextEdit>());
}

// Builds the application the widgets need and runs each private slot in turn, init and cleanup
// around every test.
QTEST_MAIN(TestEditDialog)
#include "test_edit_dialog.moc"
