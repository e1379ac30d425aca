// The check that finds two items of one level sharing an accelerator (Accelerators.h), on small
// windows built for each case: what a user can reach at once clashes, what never shows together
// does not.

#include <functional>
#include <memory>

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtTest>

#include "Accelerators.h"

class TestAcceleratorCheck : public QObject
{
    Q_OBJECT

private slots:
    void clashes_data();
    void clashes();
};

// Each row gives a builder of a fresh window and the number of clashes expected from it.
void TestAcceleratorCheck::clashes_data()
{
    using Build = std::function<QWidget*()>;
    QTest::addColumn<Build>("build");
    QTest::addColumn<int>("found"); // clashes reported

    // Wraps a fill function into a builder of a dialog with a vertical layout. The window is only
    // made when the test calls the builder, so each row gets its own.
    const auto dialogWith = [](const std::function<void(QDialog*, QVBoxLayout*)>& fill) {
        return Build([fill] {
            auto* dialog = new QDialog;
            auto* layout = new QVBoxLayout(dialog);
            fill(dialog, layout);
            return static_cast<QWidget*>(dialog);
        });
    };
    // Both buttons use S, which is one clash.
    QTest::newRow("two buttons") << dialogWith([](QDialog* d, QVBoxLayout* l) {
        l->addWidget(new QPushButton("&Save", d));
        l->addWidget(new QPushButton("&Stop", d));
    }) << 1;
    // "&Save" and "&show" clash because case is ignored. "&&" shows an ampersand and is no
    // accelerator, so "Fish && &Chips" uses C and clashes with "&Cancel". Two in all.
    QTest::newRow("letters differ only in case, and a shown ampersand")
        << dialogWith([](QDialog* d, QVBoxLayout* l) {
               l->addWidget(new QPushButton("&Save", d));
               l->addWidget(new QCheckBox("&show", d));
               l->addWidget(new QPushButton("Fish && &Chips", d));
               l->addWidget(new QPushButton("&Cancel", d));
           })
        << 2;
    // The group box's N clashes with the buddied "&Name" label. The label without a buddy is not
    // counted.
    QTest::newRow("a label with a buddy, one without") << dialogWith([](QDialog* d, QVBoxLayout* l) {
        auto* name = new QLabel("&Name", d);
        name->setBuddy(new QLineEdit(d));
        l->addWidget(name);
        l->addWidget(new QLabel("&Notes", d)); // no buddy: the key does nothing
        l->addWidget(new QGroupBox("&Number", d));
    }) << 1;
    // The hidden "&Other" is not counted, so O is used once.
    QTest::newRow("a hidden button") << dialogWith([](QDialog* d, QVBoxLayout* l) {
        l->addWidget(new QPushButton("&Open", d));
        auto* hidden = new QPushButton("&Other", d);
        hidden->hide();
        l->addWidget(hidden);
    }) << 0;
    // The two buttons sit on different pages and never show together. Only the tab titles G clash.
    QTest::newRow("pages of one tab widget, and its tabs") << dialogWith([](QDialog* d, QVBoxLayout* l) {
        auto* tabs = new QTabWidget(d);
        tabs->addTab(new QPushButton("&Print"), "&General");
        tabs->addTab(new QPushButton("&Preview"), "&Graphs"); // clashes with the first tab only
        l->addWidget(tabs);
    }) << 1;
    // A button below the tabs shows with the first page, so "&Done" clashes with that page's
    // "&Delete".
    QTest::newRow("a page's button and a button below the pages")
        << dialogWith([](QDialog* d, QVBoxLayout* l) {
               auto* tabs = new QTabWidget(d);
               tabs->addTab(new QPushButton("&Delete"), "One");
               tabs->addTab(new QWidget, "Two");
               l->addWidget(tabs);
               l->addWidget(new QPushButton("&Done", d));
           })
        << 1;
    // "&File" and "&Format" clash in the bar, and "&Open" and "&Options" clash in the file menu.
    // The hidden "&Quit" does not clash with "&Quick save", and the submenu is its own level. Two
    // in all.
    QTest::newRow("menu bar titles, items of one menu, a submenu of its own") << Build([] {
        auto* window = new QMainWindow;
        QMenu* file = window->menuBar()->addMenu("&File");
        window->menuBar()->addMenu("&Format");
        file->addAction("&Open");
        file->addAction("&Options");
        QAction* hidden = file->addAction("&Quit");
        file->addAction("&Quick save")->setVisible(true);
        hidden->setVisible(false);
        QMenu* more = file->addMenu("&More");
        more->addAction("&Open again"); // another level than the file menu's "Open"
        return static_cast<QWidget*>(window);
    }) << 2;
}

void TestAcceleratorCheck::clashes()
{
    QFETCH(std::function<QWidget*()>, build);
    QFETCH(int, found);
    // The window and its children are deleted when each row ends.
    const std::unique_ptr<QWidget> window(build());
    // The window is shown before checking, since what is visible decides what can clash.
    window->show();
    const QStringList clashes = ClashingAccelerators(window.get());
    // On failure the message lists each clash found.
    QVERIFY2(clashes.size() == found, qPrintable(clashes.join('\n')));
}

QTEST_MAIN(TestAcceleratorCheck)
#include "test_accelerator_check.moc"
