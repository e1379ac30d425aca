// The lists sorted by header clicks: the comparisons of a list's cells, the click rules with their
// arrows (pictures or the header's indicator) on a tree widget, a model's view and a window's own
// rows, the stored sort, the record id of a row, widths kept over a reload, and the look read from the
// settings when the rows are drawn.

#include <QHeaderView>
#include <QImage>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

#include "TestSupport.h"
#include "core/DateFormat.h"
#include "core/Ini.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "gui/ListLook.h"
#include "gui/SortableList.h"

// Tests the header-click sorting of lists and the look read from the settings. Each test builds a
// QTreeWidget, a QTreeView over a QStandardItemModel, or a QTableWidget, attaches a SortableList
// with a set of arrow pictures, and then drives it with clickHeader, an emitted sectionClicked or
// a real mouse click. Afterwards it checks the row order, arrowImage for each column, and the
// header icons or indicator. The comparison functions are checked directly in both argument
// orders, so each row also proves that swapping the arguments negates the result. Each test gets a
// fresh TestEnvironment whose settings hold the shading, the stored sort, the widths and the grid.
// SortKind and SortArrows are registered as metatypes so they can be data-table columns.
Q_DECLARE_METATYPE(SortKind)
Q_DECLARE_METATYPE(SortArrows)

class TestSortableList : public QObject
{
    Q_OBJECT

private:
    // Made in init and dropped in cleanup; its Ini settings are what ShadedRowBackground, the
    // stored sort, the widths and the list look read and write.
    std::unique_ptr<TestEnvironment> m_env;
    // Owned here and replaced by each build; cleanup resets it before the environment.
    std::unique_ptr<QTreeWidget> m_tree;
    // Set by build and by widthsStoredInSettings together with m_tree, and used only while that
    // tree exists.
    SortableList* m_list = nullptr;

    // Replaces any earlier tree with a fresh three-column one headed A, B and C, so no rows or
    // sort carry over between calls; the default empty kinds list is passed on as is.
    void build(SortArrows arrows, const QList<SortKind>& kinds = {})
    {
        m_tree = std::make_unique<QTreeWidget>();
        // The column count is set before the list is attached, so arrows() reads exactly three
        // columns.
        m_tree->setColumnCount(3);
        m_tree->setHeaderLabels({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
        m_list = new SortableList(m_tree.get(), arrows);
        m_list->setColumnKinds(kinds);
    }
    // Reads column c from the top-level items in their current order, so comparing it after a
    // click checks the order the sort left.
    QStringList column(int c) const
    {
        QStringList texts;
        for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
            texts << m_tree->topLevelItem(i)->text(c);
        return texts;
    }
    // Gives one arrowImage per tree column; the tests expect -1 for every column that shows no
    // arrow.
    QList<int> arrows() const
    {
        QList<int> images;
        for (int c = 0; c < m_tree->columnCount(); ++c)
            images << m_list->arrowImage(c);
        return images;
    }

private slots:
    // Runs before each test function, so settings written by one test never reach another.
    void init() { m_env = std::make_unique<TestEnvironment>(); }
    void cleanup()
    {
        // The tree goes first, while the environment it was built under still exists.
        m_tree.reset();
        m_env.reset();
        // Several tests set the default locale, which changes both the locale comparison and the
        // date and number texts; putting C back keeps later tests independent of earlier ones.
        QLocale::setDefault(QLocale::c());
    }

    void textComparison_data()
    {
        // The expected values must be exactly -1, 0 or 1, because textComparison compares the
        // result directly and does not reduce it to its sign.
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("expected");
        QTest::newRow("a-z folded") << "abc"
                                    << "ABC" << 0;
        QTest::newRow("folded, then by letters") << "abd"
                                                 << "ABC" << 1;
        // Letters outside a to z are not folded into the alphabet, so "á" sorts after every basic
        // letter.
        QTest::newRow("accented after z") << "ábc"
                                          << "zzz" << 1;
        QTest::newRow("accented capital after z") << "Ábc"
                                                  << "zzz" << 1;
        // Accented capitals are not folded either: 'Č' is U+010C and 'č' is U+010D, so the capital
        // sorts first by code.
        QTest::newRow("accents not folded") << "Č"
                                            << "č" << -1;
        // After folding, "Nov" is a prefix of "novák", and the shorter string sorts first.
        QTest::newRow("prefix first") << "Nov"
                                      << "novák" << -1;
        QTest::newRow("empty first") << ""
                                     << "a" << -1;
        // The letters are folded to capitals before the codes are compared: 'a' becomes 'A'
        // (0x41), which is below '_' (0x5F), so "_" sorts after "a". Folding to lower case would
        // give 0x5F < 0x61 and the opposite result.
        QTest::newRow("underscore between cases by code") << "_"
                                                          << "a" << 1; // 'A' < '_' < 'a'
        QTest::newRow("digits before letters") << "9"
                                               << "A" << -1;
        // Compared by code point, U+1F600 is above U+FFFD. Its first UTF-16 unit, 0xD83D, is below
        // 0xFFFD, so this row shows that surrogate pairs are combined before comparing.
        QTest::newRow("beyond the basic plane") << "\U0001F600"
                                                << "\uFFFD" << 1;
        // An unpaired 0xD800 is compared by its own value, which is below 0xFFFD.
        QTest::newRow("lone surrogate by its code") << QString(QChar(0xD800)) << "\uFFFD" << -1;
    }
    void textComparison()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, expected);
        QCOMPARE(CompareFoldedText(a, b), expected);
        QCOMPARE(CompareFoldedText(b, a), -expected);
    }

    // The language's order without regard to case: accented letters among their base letters
    // (where the language puts them), not after z.
    void localeTextComparison_data()
    {
        // Each row sets its own locale: cs_CZ puts č between c and d and ch after h, while en_US
        // sorts ch under c and keeps Á before z.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("expected");
        QTest::newRow("case folded") << "en_US"
                                     << "apple"
                                     << "APPLE" << 0;
        QTest::newRow("case folded, then letters") << "en_US"
                                                   << "Apple"
                                                   << "banana" << -1;
        QTest::newRow("accented before z") << "en_US"
                                           << "Ábc"
                                           << "zzz" << -1;
        QTest::newRow("Czech č after c") << "cs_CZ"
                                         << "čaj"
                                         << "Cesta" << 1;
        QTest::newRow("Czech č before d") << "cs_CZ"
                                          << "Čáslav"
                                          << "dům" << -1;
        QTest::newRow("Czech ch after h") << "cs_CZ"
                                          << "chata"
                                          << "hora" << 1;
        QTest::newRow("English ch before h") << "en_US"
                                             << "chata"
                                             << "hora" << -1;
        QTest::newRow("empty first") << "cs_CZ"
                                     << ""
                                     << "a" << -1;
    }
    void localeTextComparison()
    {
        QFETCH(QString, locale);
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, expected);
        QLocale::setDefault(QLocale(locale));
        // CompareLocaleText may return any magnitude, so only the sign is checked.
        const auto sign = [](int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); };
        QCOMPARE(sign(CompareLocaleText(a, b)), expected);
        QCOMPARE(sign(CompareLocaleText(b, a)), -expected);
        // With SortKind::LocaleText and no values, CompareCells must agree with CompareLocaleText.
        QCOMPARE(sign(CompareCells(SortKind::LocaleText, a, {}, b, {})), expected);
    }

    // Odd rows among their siblings are shaded, so under each parent the shading starts anew.
    void shadingPerParent()
    {
        // Two top-level rows, each with three child rows, so the shading can be checked both at
        // the top level and under a parent.
        QStandardItemModel model;
        for (int y = 0; y < 2; ++y) {
            auto* year = new QStandardItem(QString::number(y));
            for (int m = 0; m < 3; ++m)
                year->appendRow(new QStandardItem(QString::number(m)));
            model.appendRow(year);
        }
        Ini& ini = m_env->settings();
        // The colour is stored as a BGR integer: 0x00A5FF gives red 0xFF, green 0xA5 and blue 0,
        // which is the colour compared below.
        ini.WriteInteger("obecne", "BarvaRadku", 0x00A5FF);
        const QModelIndex second = model.index(1, 0);
        // Until BarevneRadky is written true, no row is shaded, even though a colour is stored.
        QVERIFY(!ShadedRowBackground(second).isValid()); // BarevneRadky off
        ini.WriteBool("obecne", "BarevneRadky", true);
        QCOMPARE(ShadedRowBackground(second).value<QBrush>().color(), QColor(0xFF, 0xA5, 0));
        QVERIFY(!ShadedRowBackground(model.index(0, 0)).isValid());
        // Under the second parent, row 0 is unshaded again, even though the parent itself is row 1
        // and shaded. The count restarts under each parent: 0 plain, 1 shaded, 2 plain.
        QVERIFY(!ShadedRowBackground(model.index(0, 0, second)).isValid());
        QVERIFY(ShadedRowBackground(model.index(1, 0, second)).isValid());
        QVERIFY(!ShadedRowBackground(model.index(2, 0, second)).isValid());
        // An invalid index gives an invalid QVariant, not a brush.
        QVERIFY(!ShadedRowBackground(QModelIndex()).isValid());
    }

    void cellComparison_data()
    {
        QTest::addColumn<SortKind>("kind");
        QTest::addColumn<QString>("textA");
        QTest::addColumn<QVariant>("valueA");
        QTest::addColumn<QString>("textB");
        QTest::addColumn<QVariant>("valueB");
        QTest::addColumn<int>("expected");
        const QVariant none;
        // Compared as text, "10" would sort before "9"; a supplied value takes precedence over the
        // text.
        QTest::newRow("numbers by value, not text")
            << SortKind::Number << "9" << QVariant(9.0) << "10" << QVariant(10.0) << -1;
        // With no value, the text is parsed under the en_US locale that cellComparison sets:
        // "1,234.5" becomes 1234.5, which is above 999.
        QTest::newRow("numbers from text") << SortKind::Number << "1,234.5" << none << "999" << none << 1;
        // Text that is not a number counts as 0, so "x" sorts above -1.
        QTest::newRow("no number counts as 0") << SortKind::Number << "x" << none << "-1" << none << 1;
        // An int 2 and a double 2.0 compare equal.
        QTest::newRow("equal numbers")
            << SortKind::Number << "2" << QVariant(2) << "2.0" << QVariant(2.0) << 0;
        // 9007199254740993 is 2^53 + 1, and it rounds to the same double as 2^53; only a
        // comparison of the whole numbers as integers gives 1.
        QTest::newRow("whole numbers beyond a double's precision")
            << SortKind::Number << "" << QVariant(qint64(9007199254740993)) << ""
            << QVariant(qint64(9007199254740992)) << 1;
        // A whole number against a decimal is compared by value: 400 < 400.5.
        QTest::newRow("whole number against a decimal")
            << SortKind::Number << "" << QVariant(qint64(400)) << "" << QVariant(400.5) << -1;
        QTest::newRow("dates by value") << SortKind::Date << "10.01.1991" << QVariant(QDate(1991, 1, 10))
                                        << "02.02.1990" << QVariant(QDate(1990, 2, 2)) << 1;
        QTest::newRow("empty date first")
            << SortKind::Date << "" << QVariant(QDate()) << "01.01.0100" << QVariant(QDate(100, 1, 1)) << -1;
        // With a date kind the text is not parsed. A cell with no value sorts first even though
        // its text names a later date.
        QTest::newRow("no date value first")
            << SortKind::Date << "31.12.1999" << none << "01.01.1900" << QVariant(QDate(1900, 1, 1)) << -1;
        // No value and an invalid QDate count as the same empty date.
        QTest::newRow("two empty dates equal")
            << SortKind::Date << "" << none << "" << QVariant(QDate()) << 0;
    }
    void cellComparison()
    {
        QFETCH(SortKind, kind);
        QFETCH(QString, textA);
        QFETCH(QVariant, valueA);
        QFETCH(QString, textB);
        QFETCH(QVariant, valueB);
        QFETCH(int, expected);
        // The English locale makes ',' the group separator and '.' the decimal point for the
        // text-parsing rows.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(CompareCells(kind, textA, valueA, textB, valueB), expected);
        QCOMPARE(CompareCells(kind, textB, valueB, textA, valueA), -expected);
    }

    void datesSortByValueInEitherFormat_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("cs") << "cs_CZ";
        QTest::newRow("en") << "en_US";
    }
    void datesSortByValueInEitherFormat()
    {
        QFETCH(QString, locale);
        QLocale::setDefault(QLocale(locale));
        build(kOfficeSortArrows, {SortKind::Text, SortKind::Date});
        // The invalid QDate gets empty text and sorts first in ascending order.
        const QList<QDate> dates{QDate(1991, 1, 10), QDate(), QDate(1990, 2, 2)};
        for (const QDate& date : dates) {
            QTreeWidgetItem* row =
                m_list->addRow({QString(), date.isValid() ? DateFormat::FormatShortDate(date) : QString()});
            // The sort reads this stored date, not the cell text, so the order is the same under
            // both short-date formats.
            SortableList::setSortValue(row, 1, date);
        }
        const QString d1990 = DateFormat::FormatShortDate(QDate(1990, 2, 2));
        const QString d1991 = DateFormat::FormatShortDate(QDate(1991, 1, 10));
        // The first click on a column sorts it ascending; the second click reverses it, which also
        // moves the empty date to the end.
        m_list->clickHeader(1);
        QCOMPARE(column(1), QStringList({QString(), d1990, d1991}));
        QCOMPARE(arrows(), QList<int>({-1, 83, -1}));
        m_list->clickHeader(1);
        QCOMPARE(column(1), QStringList({d1991, d1990, QString()}));
        QCOMPARE(arrows(), QList<int>({-1, 82, -1}));
    }

    void headerClicks_data()
    {
        QTest::addColumn<SortArrows>("images");
        QTest::newRow("office") << kOfficeSortArrows;
        QTest::newRow("ledger") << kLedgerSortArrows;
    }
    void headerClicks()
    {
        QFETCH(SortArrows, images);
        build(images);
        m_list->addRow({"b", "2"});
        m_list->addRow({"C", "1"});
        m_list->addRow({"a", "3"});
        // Rows added before any click keep their order, and no column is sorted.
        QCOMPARE(m_list->sortColumn(), -1);

        // A real click on the header's first section.
        m_tree->show();
        // The header has no section positions or height until the window is exposed, and the click
        // point below is computed from them.
        QVERIFY(QTest::qWaitForWindowExposed(m_tree.get()));
        QHeaderView* header = m_tree->header();
        // The click lands 5 pixels into section 0, halfway down the header, so it goes through the
        // header's own click handling rather than clickHeader.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
        // Case is folded, so "C" sorts after "b".
        QCOMPARE(column(0), QStringList({"a", "b", "C"}));
        QCOMPARE(arrows(), QList<int>({images.ascending, -1, -1}));
        // On a tree widget the arrow appears as the header item's icon, and only on the sorted
        // column.
        QVERIFY(!m_tree->headerItem()->icon(0).isNull());
        QVERIFY(m_tree->headerItem()->icon(1).isNull());

        m_list->clickHeader(0);
        QCOMPARE(column(0), QStringList({"C", "b", "a"}));
        QCOMPARE(arrows(), QList<int>({images.descending, -1, -1}));

        // Another column starts ascending even though the last sort was reversed.
        m_list->clickHeader(1);
        QCOMPARE(column(1), QStringList({"1", "2", "3"}));
        QVERIFY(!m_list->sortReversed());
        QCOMPARE(arrows(), QList<int>({-1, images.ascending, -1}));
    }

    void clickOnEmptyListDoesNothing()
    {
        build(kOfficeSortArrows);
        // With no rows the click is ignored: no column is chosen and no arrow is shown.
        m_list->clickHeader(1);
        QCOMPARE(m_list->sortColumn(), -1);
        QCOMPARE(arrows(), QList<int>({-1, -1, -1}));
    }

    void sortIsStableBothWays()
    {
        build(kLedgerSortArrows);
        // Rows 1 to 4 alternate "x" and "X", which fold equal; row 5 is "a".
        for (const char* id : {"1", "2", "3", "4"})
            m_list->addRow({QString(id).toInt() % 2 ? "x" : "X", id});
        m_list->addRow({"a", "5"});
        m_list->clickHeader(0);
        // Ascending puts "a" first, then the equal rows in insertion order: 1, 2, 3, 4.
        QCOMPARE(column(1), QStringList({"5", "1", "2", "3", "4"}));
        m_list->clickHeader(0);
        // Descending does not reverse the equal rows among themselves; they stay 1 to 4, and only
        // "a" moves to the end.
        QCOMPARE(column(1), QStringList({"1", "2", "3", "4", "5"}));
    }

    void resetKeepsRowsAndNextClickAscends()
    {
        build(kOfficeSortArrows);
        m_list->addRow({"a"});
        m_list->addRow({"b"});
        m_list->clickHeader(0);
        m_list->clickHeader(0);
        QCOMPARE(column(0), QStringList({"b", "a"}));

        // A reload: the sort is reset and rows come in the order they are added.
        m_list->resetSort();
        QCOMPARE(m_list->sortColumn(), -1);
        QCOMPARE(arrows(), QList<int>({-1, -1, -1}));
        QVERIFY(m_tree->headerItem()->icon(0).isNull());
        m_tree->clear();
        m_list->addRow({"z"});
        m_list->addRow({"y"});
        // With no sort column, sort() keeps the order the rows were added in.
        m_list->sort();
        QCOMPARE(column(0), QStringList({"z", "y"}));

        m_list->clickHeader(0);
        // After the reset, the first click sorts ascending, although the last sort shown was
        // descending.
        QCOMPARE(column(0), QStringList({"y", "z"}));
        QCOMPARE(arrows(), QList<int>({83, -1, -1}));
    }

    void hiddenArrowsKeepTheSort()
    {
        build(kLedgerSortArrows);
        m_list->addRow({"b"});
        m_list->addRow({"a"});
        m_list->clickHeader(0);
        m_list->clickHeader(0);
        // The arrows go, but the sort column stays, and so does its direction, which the reload
        // below uses.
        m_list->hideArrows();
        QCOMPARE(arrows(), QList<int>({-1, -1, -1}));
        QCOMPARE(m_list->sortColumn(), 0);

        // A reload sorts as before and shows no arrow until the header is clicked.
        m_tree->clear();
        m_list->addRow({"y"});
        m_list->addRow({"z"});
        // The reload sorts descending as before (z above y) and shows no arrow.
        m_list->sortKeepingArrows();
        QCOMPARE(column(0), QStringList({"z", "y"}));
        QCOMPARE(arrows(), QList<int>({-1, -1, -1}));
        // The click turns the descending sort to ascending and shows the arrow again.
        m_list->clickHeader(0);
        QCOMPARE(column(0), QStringList({"y", "z"}));
        QCOMPARE(arrows(), QList<int>({kLedgerSortArrows.ascending, -1, -1}));
        // Arrows that show stay through such a reload.
        m_list->sortKeepingArrows();
        QCOMPARE(arrows(), QList<int>({kLedgerSortArrows.ascending, -1, -1}));
    }

    void selectionAndCurrentRowFollowTheSort()
    {
        build(kOfficeSortArrows);
        m_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
        QTreeWidgetItem* c = m_list->addRow({"c"});
        QTreeWidgetItem* a = m_list->addRow({"a"});
        m_list->addRow({"b"});
        // In extended selection, making c current also selects it, so a and c are both selected.
        m_tree->setCurrentItem(c);
        a->setSelected(true);
        m_list->clickHeader(0);
        QCOMPARE(column(0), QStringList({"a", "b", "c"}));
        // The same item objects are reordered, so the current item and the selection stay on c and
        // a.
        QCOMPARE(m_tree->currentItem(), c);
        QCOMPARE(m_tree->selectedItems().size(), 2);
        QVERIFY(a->isSelected() && c->isSelected());
    }

    void rowKeepsItsId()
    {
        build(kOfficeSortArrows);
        // The second argument is the record id, stored with the row and read back by rowId.
        QTreeWidgetItem* first = m_list->addRow({"b"}, 17);
        QTreeWidgetItem* second = m_list->addRow({"a"}, 4);
        QTreeWidgetItem* none = m_list->addRow({"c"});
        m_list->clickHeader(0);
        QCOMPARE(m_tree->topLevelItem(0), second);
        QCOMPARE(SortableList::rowId(m_tree->topLevelItem(0)).toInt(), 4);
        QCOMPARE(SortableList::rowId(first).toInt(), 17);
        // A row added without an id gives an invalid QVariant.
        QVERIFY(!SortableList::rowId(none).isValid());
        // The id does not replace the cell's text.
        QCOMPARE(m_tree->topLevelItem(0)->text(0), QStringLiteral("a")); // the id is not shown
    }

    // A model's view: the model sorts its rows, the list turns the direction and shows the arrow,
    // as pictures in the model's header or as the header's own indicator.
    void modelViewSortsThroughTheModel_data()
    {
        QTest::addColumn<SortArrows>("images");
        QTest::newRow("pictures") << kLedgerSortArrows;
        QTest::newRow("header indicator") << kHeaderIndicatorArrows;
    }
    void modelViewSortsThroughTheModel()
    {
        QFETCH(SortArrows, images);
        // Rows are added with an empty second column, so only the first column orders them.
        QStandardItemModel model(0, 2);
        for (const char* text : {"b", "c", "a"})
            model.appendRow({new QStandardItem(QString::fromLatin1(text)), new QStandardItem});
        QTreeView view;
        view.setModel(&model);
        // On a view the model does the sorting; the list only chooses the column and direction and
        // shows the arrow.
        SortableList sorting(&view, images);
        const auto firstColumn = [&model] {
            QStringList texts;
            for (int r = 0; r < model.rowCount(); ++r)
                texts << model.index(r, 0).data().toString();
            return texts;
        };
        QHeaderView* header = view.header();
        // No indicator is shown before the first click.
        QVERIFY(!header->isSortIndicatorShown());

        // Emitting the header's signal directly runs the list's click handling without needing a
        // shown window.
        emit header->sectionClicked(0);
        QCOMPARE(firstColumn(), QStringList({"a", "b", "c"}));
        emit header->sectionClicked(0);
        QCOMPARE(firstColumn(), QStringList({"c", "b", "a"}));
        QCOMPARE(sorting.sortOrder(), Qt::DescendingOrder);
        // The arrow set decides where the arrow appears: in the header's own indicator, or as a
        // picture in the model's header data.
        if (images.headerIndicator()) {
            QVERIFY(header->isSortIndicatorShown());
            QCOMPARE(header->sortIndicatorSection(), 0);
            QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
        } else {
            QCOMPARE(sorting.arrowImage(0), images.descending);
            // The picture is set as the model's DecorationRole header data, and only for the
            // sorted column.
            QVERIFY(!model.headerData(0, Qt::Horizontal, Qt::DecorationRole).value<QIcon>().isNull());
            QVERIFY(model.headerData(1, Qt::Horizontal, Qt::DecorationRole).value<QIcon>().isNull());
        }

        // The reset clears the arrow and the indicator but does not reorder the model.
        sorting.resetSort();
        QCOMPARE(sorting.arrowImage(0), -1);
        QCOMPARE(header->sortIndicatorSection(), -1);
        QCOMPARE(firstColumn(), QStringList({"c", "b", "a"})); // the rows stay
    }

    // A list whose sort outlives its rows chooses it on an empty list too; others ignore the click
    // and keep the indicator the header's own click handling would turn.
    void clickOnEmptyModel_data()
    {
        QTest::addColumn<bool>("sortsEmpty");
        QTest::newRow("ignored") << false;
        QTest::newRow("chosen") << true;
    }
    void clickOnEmptyModel()
    {
        QFETCH(bool, sortsEmpty);
        // The model has no rows, so the click lands on an empty list.
        QStandardItemModel model(0, 2);
        QTreeView view;
        view.setModel(&model);
        SortableList sorting(&view, kHeaderIndicatorArrows);
        sorting.setSortsEmptyList(sortsEmpty);
        // The list's sort is column 1 ascending before the click.
        sorting.setSort(1, false);
        // This sets the indicator to the state the header's own click would leave, which is
        // different from the list's sort.
        view.header()->setSortIndicator(0, Qt::DescendingOrder); // as the header's click leaves it
        emit view.header()->sectionClicked(0);
        // If the list sorts empty lists, column 0 is chosen; otherwise the list keeps column 1 and
        // puts the indicator back on it.
        QCOMPARE(sorting.sortColumn(), sortsEmpty ? 0 : 1);
        QCOMPARE(view.header()->sortIndicatorSection(), sortsEmpty ? 0 : 1);
        // Both outcomes show ascending: column 0 starts ascending, and the kept column 1 was set
        // ascending.
        QCOMPARE(view.header()->sortIndicatorOrder(), Qt::AscendingOrder);
    }

    // With a sort section every click stores the sort, and the click turns the stored sort (which
    // another list of the same keys may have changed), not the one this list showed last.
    void clicksStoreTheSort()
    {
        // Passing a sort section makes every click write the sort under keys.sortSection.
        const ColumnLayoutKeys keys{QStringLiteral("SloupceTest"), 150, QStringLiteral("SloupceTestRazeni")};
        QStandardItemModel model(0, 3);
        QTreeView view;
        view.setModel(&model);
        SortableList sorting(&view, kHeaderIndicatorArrows, keys);
        sorting.setSortsEmptyList(true);
        Ini& ini = m_env->settings();
        // Reads the stored column and direction, giving -1 for a value not yet written.
        const auto stored = [&ini, &keys] {
            return QList<int>{ini.ReadInteger(keys.sortSection, QStringLiteral("SloupecRazeni"), -1),
                              ini.ReadInteger(keys.sortSection, QStringLiteral("ZpusobRazeni"), -1)};
        };

        sorting.clickHeader(2);
        // Direction 0 is ascending; the second click on the same column stores 1, reversed.
        QCOMPARE(stored(), QList<int>({2, 0}));
        sorting.clickHeader(2);
        QCOMPARE(stored(), QList<int>({2, 1}));

        // Changed behind the list: the next click on that column turns the stored direction.
        QVERIFY(ini.WriteInteger(keys.sortSection, QStringLiteral("SloupecRazeni"), 1));
        QVERIFY(ini.WriteInteger(keys.sortSection, QStringLiteral("ZpusobRazeni"), 0));
        sorting.clickHeader(1);
        QCOMPARE(stored(), QList<int>({1, 1}));
        QCOMPARE(sorting.sortColumn(), 1);
        QVERIFY(sorting.sortReversed());

        // Read back by a list made afresh; a direction that is neither leaves it unsorted.
        SortableList again(&view, kHeaderIndicatorArrows, keys);
        again.applyStoredSort(ini);
        QCOMPARE(again.sortColumn(), 1);
        QCOMPARE(view.header()->sortIndicatorOrder(), Qt::DescendingOrder);
        // A direction of 2 is neither 0 nor 1, so applyStoredSort leaves the list unsorted and
        // hides the indicator.
        QVERIFY(ini.WriteInteger(keys.sortSection, QStringLiteral("ZpusobRazeni"), 2));
        again.applyStoredSort(ini);
        QCOMPARE(again.sortColumn(), -1);
        QVERIFY(!view.header()->isSortIndicatorShown());
    }

    // Rows a window keeps itself (here in a table) are ordered by its sorter. A preset sort is
    // turned by the first click on its column without an arrow before; a shown sort is only shown.
    void windowSorterAndPresetSort()
    {
        QTableWidget table(2, 2);
        table.setItem(0, 0, new QTableWidgetItem(QStringLiteral("x")));
        SortableList sorting(&table, kHeaderIndicatorArrows);
        QList<QPair<int, bool>> calls;
        // The sorter only records each call's column and direction, so the test sees exactly when
        // the list asks the window to sort.
        sorting.setSorter([&calls](int column, bool reversed) { calls.append({column, reversed}); });
        QHeaderView* header = table.horizontalHeader();

        // presetSort records a reversed sort on column 1 without calling the sorter or showing an
        // indicator.
        sorting.presetSort(1, true);
        QVERIFY(calls.isEmpty());
        QVERIFY(!header->isSortIndicatorShown());
        emit header->sectionClicked(1);
        // The first click on the preset column turns its reversed direction to ascending, and
        // shows the indicator.
        QCOMPARE(calls, (QList<QPair<int, bool>>{{1, false}}));
        QVERIFY(header->isSortIndicatorShown());
        QCOMPARE(header->sortIndicatorSection(), 1);

        calls.clear();
        // showSort sets the indicator descending on column 0 without sorting.
        sorting.showSort(0, true);
        QVERIFY(calls.isEmpty());
        QCOMPARE(header->sortIndicatorSection(), 0);
        QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
        emit header->sectionClicked(0);
        // The click turns that shown descending sort to ascending.
        QCOMPARE(calls, (QList<QPair<int, bool>>{{0, false}}));
    }

    void widthsStoredInSettings()
    {
        m_tree = std::make_unique<QTreeWidget>();
        m_tree->setColumnCount(2);
        // Only a layout section is given, so widths are stored but no sort is.
        m_list = new SortableList(m_tree.get(), kLedgerSortArrows, {QStringLiteral("SloupceTest")});
        m_list->layout().setDesigned({150, 150});
        // A user-sized width that differs from the designed 150.
        m_tree->header()->resizeSection(1, 77);
        m_list->layout().save(m_env->settings());

        // Setting the designed widths again stands for a reload; restore must then override them
        // with the stored 77.
        m_list->layout().setDesigned({150, 150});
        m_list->layout().restore(m_env->settings());
        QCOMPARE(m_tree->header()->sectionSize(1), 77);
        // The width of column 1 is stored under SirkaSloupec1 in the layout section.
        QCOMPARE(
            m_env->settings().ReadInteger(QStringLiteral("SloupceTest"), QStringLiteral("SirkaSloupec1"), 0),
            77);
    }

    void lookFollowsSettingsAtPaint()
    {
        build(kOfficeSortArrows);
        // Four empty rows, so the grabbed pixels show only the background and the grid.
        for (int i = 0; i < 4; ++i)
            m_list->addRow({QString(), QString(), QString()});
        // With this, the look follows the settings when the rows are drawn.
        FollowListLook(m_tree.get(), true);
        m_tree->resize(300, 200);
        const QColor base = m_tree->palette().color(QPalette::Base);
        auto pixelOfRow = [this](int row) {
            const QRect r = m_tree->visualItemRect(m_tree->topLevelItem(row));
            // The whole viewport is grabbed fresh on each call, and the pixel is read 40 pixels
            // into the row, halfway down; each check therefore sees a new paint.
            return m_tree->viewport()->grab().toImage().pixelColor(r.left() + 40, r.center().y());
        };
        QCOMPARE(pixelOfRow(1), base);

        // BGR integers as stored: 0x0000FF is red.
        QVERIFY(Settings::BarevneRadky.write(true));
        QVERIFY(Settings::BarvaRadku.write(0x0000FF));
        // Only rows 1 and 3 are shaded, with no call between writing the setting and painting, so
        // the setting is read at paint time.
        QCOMPARE(pixelOfRow(1), QColor(Qt::red));
        QCOMPARE(pixelOfRow(3), QColor(Qt::red));
        QCOMPARE(pixelOfRow(2), base);

        QVERIFY(Settings::BarvaRadku.write(0x00FF00));
        QCOMPARE(pixelOfRow(1), QColor(Qt::green));
        QVERIFY(Settings::BarevneRadky.write(false));
        QCOMPARE(pixelOfRow(1), base);

        // Grid lines: the bottom edge of a cell.
        auto bottomEdge = [this]() {
            const QRect r = m_tree->visualItemRect(m_tree->topLevelItem(0));
            return m_tree->viewport()->grab().toImage().pixelColor(r.left() + 40, r.bottom());
        };
        // Before Mrizka is set, the bottom pixel row of a cell is not the palette's Mid colour;
        // afterwards, it is.
        QVERIFY(bottomEdge().rgb() != m_tree->palette().color(QPalette::Mid).rgb());
        QVERIFY(Settings::Mrizka.write(true));
        QCOMPARE(bottomEdge().rgb(), m_tree->palette().color(QPalette::Mid).rgb());

        // The font size reaches the rows at their next layout.
        const int before = m_tree->visualItemRect(m_tree->topLevelItem(0)).height();
        QVERIFY(Settings::VelikostPisma.write(30));
        // A new font size changes the row height only after a new layout, so doItemsLayout is
        // needed first.
        m_tree->doItemsLayout();
        QVERIFY(m_tree->visualItemRect(m_tree->topLevelItem(0)).height() > before);
    }
};

// QTEST_MAIN sets up the application object that the widgets and the header clicks need.
QTEST_MAIN(TestSortableList)
#include "test_sortable_list.moc"
