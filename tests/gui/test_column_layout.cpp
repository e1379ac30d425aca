// The stored column layout of a list: restored over the designed columns, saved back, and the
// stored sort applied to a view, on a real header and a real settings file.

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTreeView>
#include <QtTest>

#include "TestSupport.h"
#include "core/Ini.h"
#include "gui/ColumnLayout.h"
#include "gui/SortableList.h"

class TestColumnLayout : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<QStandardItemModel> m_model;
    std::unique_ptr<QTreeView> m_view;
    std::unique_ptr<ColumnLayout> m_layout;
    const ColumnLayoutKeys m_keys{QStringLiteral("SloupceTest"), 150, QStringLiteral("SloupceTestRazeni")};

    QHeaderView* header() const { return m_view->header(); }
    void write(const QList<std::tuple<QString, QString>>& values)
    {
        for (const auto& [key, value] : values)
            QVERIFY(m_env->settings().WriteString(m_keys.section, key, value));
    }

private slots:
    void init()
    {
        m_env = std::make_unique<TestEnvironment>();
        m_model = std::make_unique<QStandardItemModel>(0, 4);
        m_view = std::make_unique<QTreeView>();
        m_view->setModel(m_model.get());
        m_layout = std::make_unique<ColumnLayout>(header(), m_keys);
        m_layout->setDesigned({10, 20, 30, 40});
    }
    void cleanup()
    {
        m_layout.reset();
        m_view.reset();
        m_model.reset();
        m_env.reset();
    }

    void nothingStoredKeepsTheDesign()
    {
        m_layout->restore(m_env->settings());
        // No width stored for a column means the stored default, as the settings file has it.
        QCOMPARE(header()->sectionSize(0), 150);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(header()->visualIndex(i), i);
            QVERIFY(!header()->isSectionHidden(i));
        }
    }

    // A column given a default of its own (a date needs more than the plain default) takes it
    // where nothing is stored and where its stored width is none, and also as the width a hidden
    // column comes back with; a width the user stored still wins.
    void defaultWidthOfAColumn()
    {
        m_layout->setDefaultWidth(1, 187);
        m_layout->setDefaultWidth(2, 191);
        m_layout->restore(m_env->settings());
        QCOMPARE(m_layout->widths(), (QList<int>{150, 187, 191, 150}));

        write({{"PocetSloupcu", "4"},
               {"SirkaSloupec1", "0"},
               {"SirkaSloupec2", "64"},
               {"ViditelnostSloupec1", "0"}});
        m_layout->restore(m_env->settings());
        QVERIFY(header()->isSectionHidden(1));
        QCOMPARE(m_layout->widths(), (QList<int>{150, 187, 64, 150}));
    }

    void storedLayoutIsApplied_data()
    {
        QTest::addColumn<QList<std::tuple<QString, QString>>>("stored");
        QTest::addColumn<QList<int>>("visualOrder"); // logical column at each place
        QTest::addColumn<QList<int>>("widths");
        using Values = QList<std::tuple<QString, QString>>;
        QTest::newRow("swapped and sized")
            << Values{{"PocetSloupcu", "4"},   {"PoziceSloupec0", "1"}, {"PoziceSloupec1", "0"},
                      {"SirkaSloupec0", "55"}, {"SirkaSloupec1", "66"}, {"SirkaSloupec2", "77"},
                      {"SirkaSloupec3", "88"}}
            << QList<int>{1, 0, 2, 3} << QList<int>{55, 66, 77, 88};
        // More columns stored than the list has: only the list's own are read.
        QTest::newRow("count above the columns")
            << Values{{"PocetSloupcu", "9"},   {"PoziceSloupec3", "0"}, {"PoziceSloupec0", "3"},
                      {"SirkaSloupec8", "95"}, {"SirkaSloupec0", "41"}, {"SirkaSloupec1", "42"},
                      {"SirkaSloupec2", "43"}, {"SirkaSloupec3", "44"}}
            << QList<int>{3, 1, 2, 0} << QList<int>{41, 42, 43, 44};
        // Fewer stored: the others keep the designed place and width.
        QTest::newRow("two stored") << Values{{"PocetSloupcu", "2"},
                                              {"PoziceSloupec0", "1"},
                                              {"PoziceSloupec1", "0"},
                                              {"SirkaSloupec0", "45"},
                                              {"SirkaSloupec1", "46"}}
                                    << QList<int>{1, 0, 2, 3} << QList<int>{45, 46, 30, 40};
        // Places that collide or lie outside keep their relative order; a width of 0 or less is
        // none (the default), a tiny one grows to the least restored.
        QTest::newRow("colliding places, widths that are none")
            << Values{{"PocetSloupcu", "4"},    {"PoziceSloupec0", "2"},  {"PoziceSloupec1", "2"},
                      {"PoziceSloupec2", "-7"}, {"PoziceSloupec3", "99"}, {"SirkaSloupec0", "-5"},
                      {"SirkaSloupec1", "0"},   {"SirkaSloupec2", "3"},   {"SirkaSloupec3", "51"}}
            << QList<int>{2, 0, 1, 3} << QList<int>{150, 150, ColumnLayout::kLeastWidth, 51};
    }
    void storedLayoutIsApplied()
    {
        QFETCH(QList<int>, visualOrder);
        QFETCH(QList<int>, widths);
        using Values = QList<std::tuple<QString, QString>>;
        QFETCH(Values, stored);
        write(stored);
        m_layout->restore(m_env->settings());
        for (int place = 0; place < visualOrder.size(); ++place)
            QCOMPARE(header()->logicalIndex(place), visualOrder.at(place));
        // The narrowest a header draws a column is its minimum section size.
        for (int i = 0; i < widths.size(); ++i)
            QCOMPARE(header()->sectionSize(i), std::max(widths.at(i), header()->minimumSectionSize()));
    }

    void savedLayoutReadsBackTheSame()
    {
        write({{"PocetSloupcu", "4"},
               {"PoziceSloupec2", "0"},
               {"PoziceSloupec0", "2"},
               {"SirkaSloupec1", "70"},
               {"SirkaSloupec3", "90"},
               {"ViditelnostSloupec3", "0"},
               {"Stale", "x"}});
        m_layout->restore(m_env->settings());
        QVERIFY(header()->isSectionHidden(3));
        m_layout->save(m_env->settings());
        const Ini saved(m_env->settings().fileName());
        QVERIFY(!saved.ValueExists(m_keys.section, "Stale")); // the section is written anew
        QCOMPARE(saved.ReadInteger(m_keys.section, "PocetSloupcu", -1), 4);
        QCOMPARE(saved.ReadInteger(m_keys.section, "PoziceSloupec2", -1), 0);
        QCOMPARE(saved.ReadInteger(m_keys.section, "PoziceSloupec0", -1), 2);
        QCOMPARE(saved.ReadInteger(m_keys.section, "SirkaSloupec1", -1), 70);
        // A hidden column keeps the width it had before it was hidden.
        QCOMPARE(saved.ReadInteger(m_keys.section, "SirkaSloupec3", -1), 90);
        QVERIFY(!saved.ReadBool(m_keys.section, "ViditelnostSloupec3", true));

        // The next start shows the same layout.
        QTreeView again;
        QStandardItemModel model(0, 4);
        again.setModel(&model);
        ColumnLayout layout(again.header(), m_keys);
        layout.setDesigned({10, 20, 30, 40});
        layout.restore(saved);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(again.header()->visualIndex(i), header()->visualIndex(i));
            QCOMPARE(again.header()->isSectionHidden(i), header()->isSectionHidden(i));
        }
        QCOMPARE(again.header()->sectionSize(1), 70);
    }

    void storedSort_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("direction");
        QTest::addColumn<bool>("sorted");
        QTest::addColumn<int>("firstRow"); // the value shown first
        QTest::newRow("ascending") << "1"
                                   << "0" << true << 1;
        QTest::newRow("descending") << "1"
                                    << "1" << true << 3;
        QTest::newRow("nothing stored") << ""
                                        << "" << true << 3; // column 0 ascending
        QTest::newRow("other direction leaves it") << "1"
                                                   << "2" << false << 2;
        QTest::newRow("column the list lacks") << "7"
                                               << "0" << false << 2;
    }
    void storedSort()
    {
        QFETCH(QString, column);
        QFETCH(QString, direction);
        QFETCH(bool, sorted);
        // Three rows whose column 1 shows a different first value for each order: 2 unsorted,
        // 3 sorted down column 0, 1 or 3 sorted up or down column 1.
        const QList<QList<int>> rows{{2, 2}, {3, 1}, {1, 3}};
        for (const QList<int>& row : rows) {
            QList<QStandardItem*> items;
            for (int value : row) {
                auto* item = new QStandardItem;
                item->setData(value, Qt::DisplayRole);
                items << item;
            }
            items << new QStandardItem << new QStandardItem;
            m_model->appendRow(items);
        }
        Ini& ini = m_env->settings();
        if (!column.isEmpty())
            QVERIFY(ini.WriteString(m_keys.sortSection, "SloupecRazeni", column));
        if (!direction.isEmpty())
            QVERIFY(ini.WriteString(m_keys.sortSection, "ZpusobRazeni", direction));
        QCOMPARE(m_layout->storedSort(ini).sorted, sorted);
        // The view sorted the one way lists are, with the header's indicator for its arrow.
        auto* sorting = new SortableList(m_view.get(), kHeaderIndicatorArrows, m_keys);
        sorting->applyStoredSort(ini);
        QTEST(m_model->index(0, 1).data().toInt(), "firstRow");
        QCOMPARE(header()->sortIndicatorSection(), sorted ? m_layout->storedSort(ini).column : -1);
    }

    void savedSortReadsBack()
    {
        Ini& ini = m_env->settings();
        m_layout->saveSort(ini, ColumnLayout::Sort{true, 2, Qt::DescendingOrder});
        QCOMPARE(ini.ReadInteger(m_keys.sortSection, "SloupecRazeni", -1), 2);
        QCOMPARE(ini.ReadInteger(m_keys.sortSection, "ZpusobRazeni", -1), 1);
        const ColumnLayout::Sort sort = m_layout->storedSort(ini);
        QVERIFY(sort.sorted);
        QCOMPARE(sort.column, 2);
        QCOMPARE(sort.order, Qt::DescendingOrder);
    }
};

QTEST_MAIN(TestColumnLayout)
#include "test_column_layout.moc"
