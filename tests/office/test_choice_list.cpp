/*
 * Checks the id-carrying choice lists of the edit dialogs on a plain combo box. A data-driven test
 * fills a list, chooses an id, refills it with another list and compares the chosen id and the
 * entry count. A second test chooses an id the list lacks. ChosenId reports 0 when nothing is
 * chosen.
 */
#include <QComboBox>
#include <QtTest>

#include "office/ChoiceList.h"
#include "office/OfficeEditDialog.h"

Q_DECLARE_METATYPE(QList<NamedId>)

// The choice lists of the edit dialogs carry ids: a refill keeps the row chosen before only while
// it still has its name, and two rows of one name stay apart.
class TestChoiceList : public QObject
{
    Q_OBJECT

private slots:
    void refillKeepingChoice_data()
    {
        QTest::addColumn<QList<NamedId>>("before");
        QTest::addColumn<int>("chosenBefore");
        QTest::addColumn<QList<NamedId>>("after");
        QTest::addColumn<int>("chosenAfter");

        // With "B" (id 2) chosen, "kept" finds id 2 again at a new index. "renamed" sees id 2 now
        // named "B2", so the first entry, id 1, is chosen instead. "empty list" leaves nothing to
        // choose and reports 0.
        const QList<NamedId> ab{{1, "A"}, {2, "B"}};
        QTest::newRow("kept") << ab << 2 << QList<NamedId>{{3, "C"}, {1, "A"}, {2, "B"}} << 2;
        QTest::newRow("renamed: first") << ab << 2 << QList<NamedId>{{1, "A"}, {2, "B2"}} << 1;
        QTest::newRow("deleted: first") << ab << 2 << QList<NamedId>{{1, "A"}} << 1;
        QTest::newRow("none before: first") << ab << 0 << QList<NamedId>{{5, "E"}, {1, "A"}} << 5;
        QTest::newRow("empty list: none") << ab << 1 << QList<NamedId>{} << 0;
        // Both rows are named "X", so only the id can tell that the second one was chosen.
        QTest::newRow("same name, other row")
            << QList<NamedId>{{1, "X"}, {2, "X"}} << 2 << QList<NamedId>{{1, "X"}, {2, "X"}, {3, "Y"}} << 2;
    }

    void refillKeepingChoice()
    {
        QFETCH(QList<NamedId>, before);
        QFETCH(int, chosenBefore);
        QFETCH(QList<NamedId>, after);
        QFETCH(int, chosenAfter);

        QComboBox combo;
        FillChoiceList(&combo, before);
        QCOMPARE(ChosenId(&combo), 0); // a fresh fill chooses nothing
        ChooseId(&combo, chosenBefore);
        QCOMPARE(ChosenId(&combo), chosenBefore);

        RefillKeepingChoice(&combo, after);
        QCOMPARE(ChosenId(&combo), chosenAfter);
        QCOMPARE(combo.count(), after.size());
    }

    void chooseMissingIdChoosesNothing()
    {
        QComboBox combo;
        FillChoiceList(&combo, {{1, "A"}});
        ChooseId(&combo, 1);
        // Choosing an id the list lacks clears the earlier choice of id 1 rather than keeping it.
        ChooseId(&combo, 7);
        QCOMPARE(combo.currentIndex(), -1);
        QCOMPARE(ChosenId(&combo), 0);
    }
};

QTEST_MAIN(TestChoiceList)
#include "test_choice_list.moc"
