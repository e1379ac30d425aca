// The print and the exports of both books run as long work: stopped once half of it is done, by
// the window's own commands, each ends quietly (no box, no preview, nothing opened) and leaves no
// file in the export folder, hidden or whole, and the records as they were.
#include <QAction>
#include <QDir>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

#include "BookWindowSteps.h"
#include "BookWindowWorld.h"
#include "LongWorkRecord.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "core/LongOperation.h"

using namespace Trips;

namespace
{

template <class T> T* in(QObject* w, const char* name)
{
    return w->findChild<T*>(QLatin1String(name));
}

} // namespace

class TestBookLongWorkStopped : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void stoppedHalfWayLeavesNothing_data();
    void stoppedHalfWayLeavesNothing();

private:
    BookWindowWorld m_w;
    int m_long = 0; // a vehicle with three dozen trips and documents over two years
};

void TestBookLongWorkStopped::initTestCase()
{
    QVERIFY(m_w.open());
    m_long = Fixture::AddVehicle(QStringLiteral("Long"));
    for (int i = 0; i < 36; ++i) {
        const QDateTime at = QDateTime(QDate(2021, 10, 1), QTime(8, 0)).addDays(i * 5);
        Fixture::AddTrip(m_long, Fixture::Trip{at, 1000 + i * 100, 1100 + i * 100, at.addSecs(3600),
                                               QStringLiteral("Brno"), QStringLiteral("Praha")});
        Fixture::AddDocument(
            m_long, Fixture::Document{at, 1000 + i * 100, 1100 + i * 100, i + 1, QStringLiteral("Jihlava")});
    }
}

void TestBookLongWorkStopped::init()
{
    m_w.start();
    m_w.main->vehicleId = m_long;
    m_w.main->vehicleText = QStringLiteral("Long");
    setNow(QDateTime(QDate(2026, 12, 14), QTime(9, 5, 7)));
}

void TestBookLongWorkStopped::cleanup()
{
    m_w.stop();
}

void TestBookLongWorkStopped::cleanupTestCase()
{
    m_w.close();
}

void TestBookLongWorkStopped::stoppedHalfWayLeavesNothing_data()
{
    QTest::addColumn<bool>("documents");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("command"); // a tool button or an item of the export menu

    const int list = 0;
    const int tree = 1;
    QTest::newRow("trip book: print") << false << list << "btTisk";
    QTest::newRow("trip book: PDF") << false << list << "PDF1";
    QTest::newRow("trip book: CSV") << false << list << "CSV1";
    QTest::newRow("trip book: HTML") << false << list << "HTML1";
    QTest::newRow("trip book: Excel") << false << list << "Excel1";
    QTest::newRow("trip book: Excel of the tree") << false << tree << "Excel1";
    QTest::newRow("documents: CSV") << true << list << "CSV1";
    QTest::newRow("documents: HTML") << true << list << "HTML1";
    QTest::newRow("documents: Excel") << true << list << "Excel1";
}

void TestBookLongWorkStopped::stoppedHalfWayLeavesNothing()
{
    QFETCH(bool, documents);
    QFETCH(int, page);
    QFETCH(QString, command);
    QWidget* window = BookWindowSteps::OpenWindow(documents);
    in<QTabWidget>(window, "PageControl1")->setCurrentIndex(page);
    const QString records = RecordsOf({QStringLiteral("jizdy"), QStringLiteral("doklady_jizdy")});
    // The export folder is there already, as after an earlier export: nothing may be left in it.
    QVERIFY(QDir().mkpath(m_w.exportFolder()));

    const LongWorkRecord watch(StopAtHalf);
    if (command.startsWith(QLatin1String("bt")))
        in<QToolButton>(window, qPrintable(command))->click();
    else
        in<QMenu>(window, "PopupMenu2")->findChild<QAction*>(command)->trigger();

    QVERIFY(watch.stopped());
    QVERIFY2(m_w.dialogs->shown.isEmpty(), qPrintable(m_w.dialogs->texts().join(QLatin1Char('\n'))));
    QCOMPARE(m_w.desktop->openedUrls, QList<QUrl>());
    QCOMPARE(EntriesOf(m_w.exportFolder()), QStringList());
    QCOMPARE(RecordsOf({QStringLiteral("jizdy"), QStringLiteral("doklady_jizdy")}), records);
    QVERIFY(!LongOperation::running());
}

QTEST_MAIN(TestBookLongWorkStopped)
#include "test_book_long_work_stopped.moc"
