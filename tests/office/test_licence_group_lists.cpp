// The three lists of driving-licence groups (the groups' own window, the picker and the driver
// dialog's list) show a group's description whole however long it is, and their code column's
// caption whole, in both languages.

#include <memory>

#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include "OfficeFixtures.h"
#include "TestSupport.h"
#include "gui/ProgramWindow.h"
#include "office/TfmRidiciEdit.h"
#include "office/TfmSkupinyRO.h"
#include "office/TfmVyberSkupinyRO.h"

namespace
{

// Checks that the three licence-group lists show a long description and their code caption uncut,
// once per window and language. init replaces the stored groups with exactly two: one with this
// long text and one short. The picker and the driver dialog's list are reached by clicking BitBtn1
// in a TfmRidiciEdit. ScriptedDialogs answers that modal picker by measuring it if needed,
// selecting all rows and accepting. cutParts reports every part it finds cut, and the test fails
// with that report.
const QString kLongDescription = QStringLiteral(
    "Motorová tříkolová/čtyřkolová vozidla s max. konstrukční rychlostí > 45 km/h nebo objemu > 50 ccm, "
    "do pohotovostní hmotnosti 550 kg.");

// Picks which list a data row measures; the declaration below lets it be a QTest data column.
enum class Window { Groups, Picker, DriverDialog };

// What of `list` is not shown whole: the code column's caption, a description taller than its
// row or reaching past the list's right edge, and a horizontal scroll bar.
QStringList cutParts(QTreeWidget* list)
{
    QStringList cut;
    QHeaderView* header = list->header();
    // The caption counts as cut when column 0 is narrower than the header's size hint for that
    // section.
    if (list->columnWidth(0) < header->sectionSizeHint(0))
        cut << QStringLiteral("caption \"%1\" needs %2, has %3")
                   .arg(list->headerItem()->text(0))
                   .arg(header->sectionSizeHint(0))
                   .arg(list->columnWidth(0));
    if (list->horizontalScrollBar()->isVisible())
        cut << QStringLiteral("a horizontal scroll bar");
    // The text is measured in the cell's width less this margin on each side.
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        const QModelIndex cell = list->model()->index(row, 1);
        const QRect shown = list->visualRect(cell);
        const QString text = cell.data().toString();
        // The height of 10000 is just a high cap, so the wrapped text's full height is measured
        // rather than clipped.
        const QRect needed =
            QFontMetrics(list->font())
                .boundingRect(QRect(0, 0, shown.width() - 2 * margin, 10000), Qt::TextWordWrap, text);
        // A description is cut if its wrapped height exceeds the row's height or its cell reaches
        // past the viewport's right edge.
        if (needed.height() > shown.height() || shown.x() + shown.width() > list->viewport()->width())
            cut << QStringLiteral("\"%1\" needs %2 pixels high, has %3; ends at %4 of %5")
                       .arg(text.left(20))
                       .arg(needed.height())
                       .arg(shown.height())
                       .arg(shown.x() + shown.width())
                       .arg(list->viewport()->width());
    }
    return cut;
}

} // namespace

Q_DECLARE_METATYPE(Window)

class TestLicenceGroupLists : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { AddShapes(); }
    void init();
    void cleanup();

    void descriptionsShowWhole_data();
    void descriptionsShowWhole();

private:
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
};

void TestLicenceGroupLists::init()
{
    m_env = OpenShapedDatabase();
    m_dialogs = std::make_unique<ScriptedDialogs>();
    // With the default groups removed the lists hold just these two rows, which the driver-dialog
    // check below counts on.
    Exec(Database::main(), QStringLiteral("DELETE FROM ridicaky"));
    AddRow(QStringLiteral("ridicaky"), {QStringLiteral("skupina"), QStringLiteral("popis")},
           {QStringLiteral("B1"), kLongDescription});
    AddRow(QStringLiteral("ridicaky"), {QStringLiteral("skupina"), QStringLiteral("popis")},
           {QStringLiteral("T"), QStringLiteral("Traktor")});
}

void TestLicenceGroupLists::cleanup()
{
    // Windows that ProgramWindow kept are destroyed before the database closes.
    delete ExistingProgramWindow<TfmSkupinyRO>();
    delete ExistingProgramWindow<TfmVyberSkupinyRO>();
    m_dialogs.reset();
    Database::main().close();
    // The language is set back to english before the environment is released, whatever the data
    // row chose.
    m_env->setLanguage(QStringLiteral("english"));
    m_env.reset();
}

void TestLicenceGroupLists::descriptionsShowWhole_data()
{
    QTest::addColumn<Window>("window");
    QTest::addColumn<QString>("language");
    // Each window is run in both languages, six rows in all.
    for (const QString& language : {QStringLiteral("english"), QStringLiteral("czech")}) {
        QTest::addRow("groups, %s", qPrintable(language)) << Window::Groups << language;
        QTest::addRow("picker, %s", qPrintable(language)) << Window::Picker << language;
        QTest::addRow("driver dialog, %s", qPrintable(language)) << Window::DriverDialog << language;
    }
}

void TestLicenceGroupLists::descriptionsShowWhole()
{
    QFETCH(Window, window);
    QFETCH(QString, language);
    m_env->setLanguage(language);
    QStringList cut;
    const auto look = [&cut](QDialog* dialog, const char* listName) {
        // A window that never shows is reported as a cut instead of being measured.
        if (!QTest::qWaitForWindowExposed(dialog)) {
            cut << QStringLiteral("the window did not show");
            return;
        }
        QTest::qWait(20); // the layout that follows the showing
        cut << cutParts(dialog->findChild<QTreeWidget*>(QLatin1String(listName)));
    };
    switch (window) {
    case Window::Groups: {
        auto& groups = ProgramWindow<TfmSkupinyRO>();
        groups.show();
        look(&groups, "lvSeznam");
        break;
    }
    case Window::Picker:
    case Window::DriverDialog: {
        TfmRidiciEdit dialog;
        dialog.setAction(QStringLiteral("pridat"));
        dialog.show();
        // The answer is queued before the click so it handles the modal picker that BitBtn1 opens.
        m_dialogs->answer([&](QDialog* picker) {
            if (window == Window::Picker)
                look(picker, "lvSeznam");
            auto* list = picker->findChild<QTreeWidget*>(QStringLiteral("lvSeznam"));
            list->selectAll();
            return int(QDialog::Accepted);
        });
        dialog.findChild<QToolButton*>(QStringLiteral("BitBtn1"))->click();
        // Both selected groups have to reach the dialog's list before it is measured.
        QCOMPARE(dialog.findChild<QTreeWidget*>(QStringLiteral("lvSkupinyRO"))->topLevelItemCount(), 2);
        if (window == Window::DriverDialog)
            look(&dialog, "lvSkupinyRO");
        break;
    }
    }
    // The failure message lists every cut part, one per line.
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestLicenceGroupLists)
#include "test_licence_group_lists.moc"
