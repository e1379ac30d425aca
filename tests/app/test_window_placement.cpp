// The layout arithmetic of the main window: screen-density allowance, clamping of a stored
// placement, status-bar widths, the busy notice and the control-bar rows.

#include <QtTest>

#include "TestSupport.h"
#include "app/StartupSwitches.h"
#include "core/Ini.h"
#include "gui/WindowPlacement.h"

using namespace WindowPlacement;

class TestWindowPlacement : public QObject
{
    Q_OBJECT

private slots:
    void dpiAllowance_data();
    void dpiAllowance();
    void clamping_data();
    void clamping();
    void clampingWithFrame_data();
    void clampingWithFrame();
    void storedPlacement();
    void storedNonsense_data();
    void storedNonsense();
    void windowState_data();
    void windowState();
    void infoPanel();
    void bandRows();
    void switches_data();
    void switches();
};

// The rows fit (dpi − 96) × 100 / 96 truncated toward zero: 110 gives 1400 / 96 = 14, and 72 gives
// −2400 / 96 = −25, so 96 dpi is the zero point.
void TestWindowPlacement::dpiAllowance_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("width100"); // a 100-pixel item grown by the allowance
    QTest::newRow("96") << 96 << 0 << 100;
    QTest::newRow("110") << 110 << 14 << 114;
    QTest::newRow("120") << 120 << 25 << 125;
    QTest::newRow("144") << 144 << 50 << 150;
    QTest::newRow("168") << 168 << 75 << 175;
    QTest::newRow("72") << 72 << -25 << 75;
}

// The percent from the first call feeds the second: 100 grown by 14 percent gives 114, and shrunk
// by 25 percent gives 75.
void TestWindowPlacement::dpiAllowance()
{
    QFETCH(int, dpi);
    QFETCH(int, percent);
    QFETCH(int, width100);
    QCOMPARE(DpiAddedPercent(dpi), percent);
    QCOMPARE(ScaleForDpi(100, percent), width100);
}

// On 1920×1080, a 670×530 window can start at most at 1920 − 670 = 1250 and 1080 − 530 = 550;
// places further out are pulled back to those values.
void TestWindowPlacement::clamping_data()
{
    QTest::addColumn<QRect>("wanted");
    QTest::addColumn<QRect>("available"); // the screen less its panels
    QTest::addColumn<QRect>("placed");
    const QRect screen(0, 0, 1920, 1080);
    QTest::newRow("inside") << QRect(100, 50, 670, 530) << screen << QRect(100, 50, 670, 530);
    QTest::newRow("far right and below")
        << QRect(5000, 5000, 670, 530) << screen << QRect(1250, 550, 670, 530);
    QTest::newRow("negative") << QRect(-20, -300, 670, 530) << screen << QRect(0, 0, 670, 530);
    QTest::newRow("exactly at the edge")
        << QRect(1250, 550, 670, 530) << screen << QRect(1250, 550, 670, 530);
    // Beyond by one pixel on each axis is pulled back by exactly that pixel.
    QTest::newRow("one pixel beyond") << QRect(1251, 551, 670, 530) << screen << QRect(1250, 550, 670, 530);
    // Larger than the screen: no edge may lie outside it, the title bar least of all.
    QTest::newRow("larger than the screen") << QRect(300, 200, 2500, 1500) << screen << screen;
    // Too tall: the height is cut to 1080 and the top moved to 0, while the left, 40, stays.
    QTest::newRow("taller than the screen, above it")
        << QRect(40, -2000, 670, 5000) << screen << QRect(40, 0, 670, 1080);
    // 2147483000 + 670 passes the largest int, 2147483647, yet the row expects the same 1250, 550
    // as any far place.
    QTest::newRow("beyond any integer sum")
        << QRect(2147483000, 2147483000, 670, 530) << screen << QRect(1250, 550, 670, 530);
    // A panel at the top of the screen and one at the left.
    const QRect panels(48, 32, 1872, 1048);
    QTest::newRow("under the top panel") << QRect(100, 0, 670, 530) << panels << QRect(100, 32, 670, 530);
    QTest::newRow("right of the left panel") << QRect(0, 100, 670, 530) << panels << QRect(48, 100, 670, 530);
    QTest::newRow("larger than the area") << QRect(0, 0, 2500, 1500) << panels << panels;
}

void TestWindowPlacement::clamping()
{
    QFETCH(QRect, wanted);
    QFETCH(QRect, available);
    QFETCH(QRect, placed);
    QCOMPARE(ClampToScreen(wanted, available), placed);
}

// Screen 1280×1024, frame 1 + 1 wide and 22 + 4 high: the inside may start at most at 1280 − 670 −
// 2 = 608 across and 1024 − 530 − 26 = 468 down.
void TestWindowPlacement::clampingWithFrame_data()
{
    // The place is the frame's top left, the size the inside; the frame must end on the screen.
    QTest::addColumn<QRect>("wanted");
    QTest::addColumn<QMargins>("frame"); // left, title bar, right, bottom border
    QTest::addColumn<QRect>("placed");
    const QMargins frame(1, 22, 1, 4);
    QTest::newRow("inside") << QRect(100, 50, 670, 530) << frame << QRect(100, 50, 670, 530);
    // The inside alone would end at the bottom edge; with the title bar it would not.
    QTest::newRow("far below") << QRect(100, 99999, 670, 530) << frame << QRect(100, 468, 670, 530);
    QTest::newRow("far right") << QRect(5000, 50, 670, 530) << frame << QRect(608, 50, 670, 530);
    // The width of 30000 is cut to 1280 − 2 = 1278 and the left raised from −5000 to 0.
    QTest::newRow("wider than the screen, far below, left of it")
        << QRect(-5000, 99999, 30000, 530) << frame << QRect(0, 468, 1278, 530);
    // The inside shrinks to 1278 × (1024 − 26) = 998 at the origin, so that the frame fills the
    // screen exactly.
    QTest::newRow("larger than the screen") << QRect(300, 200, 2500, 1500) << frame << QRect(0, 0, 1278, 998);
    QTest::newRow("no frame") << QRect(300, 200, 2500, 1500) << QMargins() << QRect(0, 0, 1280, 1024);
}

void TestWindowPlacement::clampingWithFrame()
{
    QFETCH(QRect, wanted);
    QFETCH(QMargins, frame);
    QFETCH(QRect, placed);
    const QRect screen(0, 0, 1280, 1024);
    QCOMPARE(ClampToScreen(wanted, screen, frame), placed);
    // Checks each row independently of its expected value: the placed inside grown by the frame
    // must fit on the screen.
    const QRect outer = placed.adjusted(0, 0, frame.left() + frame.right(), frame.top() + frame.bottom());
    QVERIFY(screen.contains(outer));
}

// Each TestEnvironment starts with its own settings, so the first reads below find nothing stored.
void TestWindowPlacement::storedPlacement()
{
    TestEnvironment env;
    Ini& ini = env.settings();
    const QRect screen(0, 0, 1920, 1080);
    // Nothing stored: the default size, centred (halves truncated).
    QCOMPARE(ReadNormalGeometry(ini, "okno", QSize(670, 530), screen), QRect(625, 275, 670, 530));
    // Odd leftovers truncate: (1365 − 671) / 2 = 347 and (767 − 531) / 2 = 118.
    QCOMPARE(ReadNormalGeometry(ini, "okno", QSize(671, 531), QRect(0, 0, 1365, 767)),
             QRect(347, 118, 671, 531));
    // Centring is within the area, not the whole screen: 100 + (1820 − 670) / 2 = 675 and 20 +
    // (1060 − 530) / 2 = 285.
    QCOMPARE(ReadNormalGeometry(ini, "okno", QSize(670, 530), QRect(100, 20, 1820, 1060)),
             QRect(675, 285, 670, 530));
    // Only a size: centred for that size.
    ini.WriteInteger("okno", "width", 1000);
    ini.WriteInteger("okno", "height", 800);
    // (1920 − 1000) / 2 = 460 and (1080 − 800) / 2 = 140.
    QCOMPARE(ReadNormalGeometry(ini, "okno", QSize(670, 530), screen), QRect(460, 140, 1000, 800));
    // A stored place beyond the screen is pulled back; text that is no number reads as the default.
    ini.WriteString("okno", "LEFT", "99999");
    ini.WriteString("okno", "top", "nonsense");
    // Left 99999 is pulled back to 1920 − 1000 = 920; the unreadable top falls back to the centred
    // 140.
    QCOMPARE(ReadNormalGeometry(ini, "okno", QSize(670, 530), screen), QRect(920, 140, 1000, 800));
}

void TestWindowPlacement::storedNonsense_data()
{
    // The four stored strings are written to the keys in this order by storedNonsense.
    QTest::addColumn<QStringList>("stored"); // width, height, left, top
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QRect>("placed");
    QTest::newRow("huge size") << QStringList{"99999", "88888", "10", "10"} << QSize()
                               << QRect(0, 0, 1920, 1080);
    // A height of 5000 is cut to 1080 and a top of −2000 raised to 0; the left, 10, is kept.
    QTest::newRow("tall, far above") << QStringList{"670", "5000", "10", "-2000"} << QSize()
                                     << QRect(10, 0, 670, 1080);
    // A width of −5 and a height of 0 give the default 670×530, while the stored place is kept.
    QTest::newRow("no size at all") << QStringList{"-5", "0", "40", "30"} << QSize()
                                    << QRect(40, 30, 670, 530);
    QTest::newRow("negative place and size")
        << QStringList{"-670", "-530", "-9999", "-9999"} << QSize() << QRect(0, 0, 670, 530);
    // The window cannot be smaller than its least size: placed as that size.
    QTest::newRow("below the least size")
        << QStringList{"100", "100", "99999", "99999"} << QSize(600, 500) << QRect(1320, 580, 600, 500);
}

void TestWindowPlacement::storedNonsense()
{
    QFETCH(QStringList, stored);
    QFETCH(QSize, minimum);
    QFETCH(QRect, placed);
    TestEnvironment env;
    Ini& ini = env.settings();
    const QStringList keys{"width", "height", "left", "top"};
    for (int i = 0; i < keys.size(); ++i)
        QVERIFY(ini.WriteString("okno", keys.at(i), stored.at(i)));
    // An invalid QSize() as minimum leaves the stored size unraised.
    QCOMPARE(ReadNormalGeometry(ini, "okno", QSize(670, 530), QRect(0, 0, 1920, 1080), minimum), placed);
}

void TestWindowPlacement::windowState_data()
{
    // Only the exact lowercase "max" counts as maximised; "MAX", other text and empty text do not.
    QTest::addColumn<QString>("stav");
    QTest::addColumn<bool>("maximized");
    QTest::newRow("normal") << "normal" << false;
    QTest::newRow("min") << "min" << false;
    QTest::newRow("max") << "max" << true;
    QTest::newRow("MAX") << "MAX" << false;
    QTest::newRow("other") << "foo" << false;
    QTest::newRow("empty") << "" << false;
}

void TestWindowPlacement::windowState()
{
    QFETCH(QString, stav);
    QFETCH(bool, maximized);
    QCOMPARE(StateIsMaximized(stav), maximized);
}

void TestWindowPlacement::infoPanel()
{
    // A 300×40 panel centred with truncation: (775 − 300) / 2 = 237 and (603 − 40) / 2 = 281.
    QCOMPARE(InfoPanelRect(QSize(775, 603)), QRect(237, 281, 300, 40));
    QCOMPARE(InfoPanelRect(QSize(1000, 700)), QRect(350, 330, 300, 40));
}

void TestWindowPlacement::bandRows()
{
    // Nothing stored: one row in index order.
    QList<Band> same;
    for (int i = 0; i < 7; ++i)
        same.append({i, true, 0, 0});
    QCOMPARE(BandRows(same), (QList<QList<int>>{{0, 1, 2, 3, 4, 5, 6}}));
    // Two rows, each ordered by left; hidden items keep their place too.
    const QList<Band> stored = {{0, true, 0, 26},  {1, true, 300, 0},  {2, false, 150, 0}, {3, true, 0, 0},
                                {4, true, 90, 26}, {5, true, 400, 26}, {6, true, 200, 26}};
    // Top 0 holds items 3, 2 and 1 at lefts 0, 150 and 300, including hidden item 2; top 26 holds
    // items 0, 4, 6 and 5 at lefts 0, 90, 200 and 400.
    QCOMPARE(BandRows(stored), (QList<QList<int>>{{3, 2, 1}, {0, 4, 6, 5}}));
}

void TestWindowPlacement::switches_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("delayed");
    QTest::addColumn<bool>("net");
    QTest::addColumn<bool>("flash");
    QTest::addColumn<bool>("diag");
    QTest::newRow("none") << QStringList{"vozlog"} << false << false << false << false;
    QTest::newRow("delayed first") << QStringList{"vozlog", "-delayed"} << true << false << false << false;
    // -delayed counts only right after the program name; here -net takes that place, so only net
    // is set.
    QTest::newRow("delayed second") << QStringList{"vozlog", "-net", "-delayed"} << false << true << false
                                    << false;
    QTest::newRow("any position") << QStringList{"vozlog", "x", "-diag", "-flash"} << false << false << true
                                  << true;
    // Switches are matched case-sensitively, so none of these is recognised.
    QTest::newRow("wrong case") << QStringList{"vozlog", "-NET", "-Delayed", "-Diag"} << false << false
                                << false << false;
    // The first argument is checked too, so -net in the program name's place still sets net.
    QTest::newRow("program name counts") << QStringList{"-net"} << false << true << false << false;
}

void TestWindowPlacement::switches()
{
    QFETCH(QStringList, arguments);
    const StartupSwitches s = StartupSwitches::parse(arguments);
    QTEST(s.delayed, "delayed");
    QTEST(s.net, "net");
    QTEST(s.flash, "flash");
    QTEST(s.diag, "diag");
}

QTEST_GUILESS_MAIN(TestWindowPlacement)
#include "test_window_placement.moc"
