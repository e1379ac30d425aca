// A dialog kept for the run starts every modal showing on the first field of its tab order, not on
// the field its last showing ended in; a field the window chooses for the showing keeps the focus.
// The field is set before the dialog shows, so keys typed as it opens go there.

#include <functional>
#include <memory>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include "FakeMainWindow.h"
#include "TestSupport.h"
#include "gui/Platform.h"

namespace
{

// The main window as a real window: the program's dialogs are its children.
struct MainWithWindow : FakeMainWindow {
    QWidget window;
    QWidget* widget() override { return &window; }
};

// A form with two fields, a memo and OK; it notes where the focus was as it showed and may choose
// a field itself then.
class FormProbe : public QDialog
{
public:
    explicit FormProbe(QWidget* parent) : QDialog(parent)
    {
        auto* layout = new QVBoxLayout(this);
        first = new QLineEdit(this);
        first->setObjectName(QStringLiteral("first"));
        second = new QLineEdit(this);
        second->setObjectName(QStringLiteral("second"));
        memo = new QPlainTextEdit(this);
        memo->setObjectName(QStringLiteral("memo"));
        auto* ok = new QPushButton(QStringLiteral("OK"), this);
        for (QWidget* w : std::initializer_list<QWidget*>{first, second, memo, ok})
            layout->addWidget(w);
    }

    QLineEdit* first;
    QLineEdit* second;
    QPlainTextEdit* memo;
    std::function<void()> asShown;
    QString focusAtShow;

protected:
    void showEvent(QShowEvent* event) override
    {
        QDialog::showEvent(event);
        focusAtShow = focusWidget() ? focusWidget()->objectName() : QString();
        if (asShown)
            asShown();
    }
};

QString textOf(QWidget* w)
{
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    return static_cast<QPlainTextEdit*>(w)->toPlainText();
}

} // namespace

class TestDialogFocus : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void showingStartsOnItsFirstField_data();
    void showingStartsOnItsFirstField();

private:
    // A showing in which the user types `text` into whatever has the focus once the dialog is
    // active, then closes it.
    void showAndType(const QString& text);

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<MainWithWindow> m_main;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    FormProbe* m_form = nullptr; // the main window's
};

void TestDialogFocus::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_main = std::make_unique<MainWithWindow>();
    m_main->window.show();
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_form = new FormProbe(&m_main->window);
}

void TestDialogFocus::cleanup()
{
    m_dialogs.reset();
    m_main.reset();
    m_env.reset();
}

void TestDialogFocus::showAndType(const QString& text)
{
    m_dialogs->answer([text](QDialog* d) {
        d->activateWindow();
        if (!QTest::qWaitForWindowActive(d))
            return int(QDialog::Rejected);
        for (const QChar c : text)
            QTest::keyClick(d->windowHandle(), c.toLatin1());
        return int(QDialog::Rejected);
    });
    execModal(m_form);
}

void TestDialogFocus::showingStartsOnItsFirstField_data()
{
    QTest::addColumn<QString>("between"); // what the window does before its second showing
    QTest::addColumn<QString>("expected");

    QTest::newRow("nothing") << ""
                             << "first";
    QTest::newRow("first field disabled") << "disable first"
                                          << "second";
    QTest::newRow("first field hidden") << "hide first"
                                        << "second";
    QTest::newRow("tab order starting on the second field") << "tab order"
                                                            << "second";
    QTest::newRow("field chosen as the window was prepared") << "choose memo"
                                                             << "memo";
    QTest::newRow("field chosen as the window shows") << "choose memo as shown"
                                                      << "memo";
}

void TestDialogFocus::showingStartsOnItsFirstField()
{
    QFETCH(QString, between);
    QFETCH(QString, expected);

    // The first showing ends with the focus in the memo, where the user clicked last.
    m_dialogs->answer([this](QDialog* d) {
        d->activateWindow();
        if (QTest::qWaitForWindowActive(d))
            m_form->memo->setFocus(Qt::MouseFocusReason);
        return int(QDialog::Rejected);
    });
    execModal(m_form);
    QTRY_COMPARE(QApplication::activeWindow(), &m_main->window);
    const QString focusAtFirstShow = m_form->focusAtShow;
    m_form->memo->clear();

    if (between == QLatin1String("disable first"))
        m_form->first->setEnabled(false);
    else if (between == QLatin1String("hide first"))
        m_form->first->hide();
    else if (between == QLatin1String("tab order"))
        QWidget::setTabOrder(m_form->second, m_form->first);
    else if (between == QLatin1String("choose memo"))
        m_form->memo->setFocus();
    else if (between == QLatin1String("choose memo as shown"))
        m_form->asShown = [this] { m_form->memo->setFocus(); };

    showAndType(QStringLiteral("Jan"));

    QWidget* field = m_form->findChild<QWidget*>(expected);
    QVERIFY(field);
    QCOMPARE(textOf(field), QStringLiteral("Jan"));
    for (QWidget* other : std::initializer_list<QWidget*>{m_form->first, m_form->second, m_form->memo})
        if (other != field)
            QVERIFY2(textOf(other).isEmpty(), qPrintable(other->objectName()));
    // Both showings had their field before the window manager made the dialog active.
    QCOMPARE(focusAtFirstShow, QStringLiteral("first"));
    if (between != QLatin1String("choose memo as shown"))
        QCOMPARE(m_form->focusAtShow, expected);
}

QTEST_MAIN(TestDialogFocus)
#include "test_dialog_focus.moc"
