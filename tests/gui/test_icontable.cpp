/*
 * Checks how the icon table fits its 16-pixel pictures to the screen density: the layout chosen
 * for each DPI, the pixels of a scaled test picture, a painted icon for every number, theme
 * pictures for named numbers, and icon sizes that follow setScreenDpi. Each test reads the DPI
 * that cleanup puts back to 96, so every test function starts from the 16-pixel base.
 */
#include <QPainter>
#include <QtTest>

#include "ThemeIcons.h"
#include "gui/IconTable.h"

namespace
{

// A 16-pixel picture: red top-left quarter, blue elsewhere, fully opaque.
QPixmap quarters()
{
    // ARGB32 keeps an alpha channel, so the tests can tell the scaled picture's transparent border
    // from its opaque pixels.
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    QPainter painter(&image);
    painter.fillRect(0, 0, 8, 8, Qt::red);
    painter.end();
    return QPixmap::fromImage(image);
}

} // namespace

class TestIconTable : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls cleanup after every test function, so a DPI set in iconsFollowTheDensity
    // cannot reach the next test.
    void cleanup() { IconTable::setScreenDpi(96); }

    void layoutForDensity_data();
    void layoutForDensity();
    void pictureForDensity_data();
    void pictureForDensity();
    void everyNumberHasAPicture();
    void namedPicturesComeFromTheTheme();
    void iconsFollowTheDensity();
};

void TestIconTable::layoutForDensity_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("offset");
    QTest::addColumn<bool>("stretch");
    // The rows expect the size to be 16 * dpi / 96 rounded up (100 gives 16.67, so 17) and the
    // offset to be half the leftover, (17 - 16) / 2 = 0 and (20 - 16) / 2 = 2. At 72 the size is
    // 12 and the offset is (12 - 16) / 2 = -2. Stretching begins only above 144.
    QTest::newRow("96: unchanged") << 96 << 16 << 0 << false;
    QTest::newRow("100: rounded up, no room to centre") << 100 << 17 << 0 << false;
    QTest::newRow("120: centred") << 120 << 20 << 2 << false;
    QTest::newRow("144: exactly 150 % is still centred") << 144 << 24 << 4 << false;
    QTest::newRow("145: above 150 % stretches") << 145 << 24 << 0 << true;
    QTest::newRow("168: stretched") << 168 << 28 << 0 << true;
    QTest::newRow("192: stretched") << 192 << 32 << 0 << true;
    QTest::newRow("72: smaller, centred inside") << 72 << 12 << -2 << false;
}

void TestIconTable::layoutForDensity()
{
    QFETCH(int, dpi);
    QFETCH(int, size);
    QFETCH(int, offset);
    QFETCH(bool, stretch);
    const IconTable::HighDpiLayout layout = IconTable::highDpiIconLayout(dpi);
    QCOMPARE(layout.size, size);
    QCOMPARE(layout.offset, offset);
    QCOMPARE(layout.stretch, stretch);
}

void TestIconTable::pictureForDensity_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("size");
    QTest::addColumn<QPoint>("red");         // a point that shows the red quarter
    QTest::addColumn<QPoint>("blue");        // a point that shows the blue part
    QTest::addColumn<QPoint>("transparent"); // a point outside the picture, (-1,-1) for none
    QTest::newRow("96") << 96 << 16 << QPoint(0, 0) << QPoint(15, 15) << QPoint(-1, -1);
    // At 120 the picture sits 2 pixels in, so red shows at (2, 2) and blue at (17, 17), while (1,
    // 1) lies in the empty border.
    QTest::newRow("120 centred") << 120 << 20 << QPoint(2, 2) << QPoint(17, 17) << QPoint(1, 1);
    // At 144 the offset is 4, so the picture's last pixel is at 4 + 15 = 19 and (20, 20) is
    // border.
    QTest::newRow("144 centred") << 144 << 24 << QPoint(4, 4) << QPoint(19, 19) << QPoint(20, 20);
    QTest::newRow("168 stretched") << 168 << 28 << QPoint(0, 0) << QPoint(27, 27) << QPoint(-1, -1);
}

void TestIconTable::pictureForDensity()
{
    QFETCH(int, dpi);
    QFETCH(int, size);
    QFETCH(QPoint, red);
    QFETCH(QPoint, blue);
    QFETCH(QPoint, transparent);
    const QImage image =
        IconTable::highDpiPixmap(quarters(), dpi).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(size, size));
    QCOMPARE(QColor(image.pixel(red)), QColor(Qt::red));
    QCOMPARE(QColor(image.pixel(blue)), QColor(Qt::blue));
    // When a row has no border, the opaque bottom-left pixel shows that the picture fills the
    // whole canvas.
    if (transparent.x() >= 0)
        QCOMPARE(qAlpha(image.pixel(transparent)), 0);
    else
        QCOMPARE(qAlpha(image.pixel(0, size - 1)), 255);
}

void TestIconTable::everyNumberHasAPicture()
{
    // The loop runs from -1 through kImageCount inclusive, one number past each end, so numbers
    // out of range must still give a painted icon.
    for (int index = -1; index <= IconTable::kImageCount; ++index) {
        const QIcon icon = AppIcon(index);
        QVERIFY2(!icon.isNull(), qPrintable(QString::number(index)));
        const QImage image = icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
        // The scan stops at the first pixel with any alpha, because one such pixel is enough to
        // prove that something was drawn.
        bool painted = false;
        for (int y = 0; y < image.height() && !painted; ++y)
            for (int x = 0; x < image.width() && !painted; ++x)
                painted = qAlpha(image.pixel(x, y)) > 0;
        QVERIFY2(painted, qPrintable(QString::number(index)));
    }
}

void TestIconTable::namedPicturesComeFromTheTheme()
{
    // Each named number shows breeze's own picture, not the drawn stand-in: a misspelt name or
    // one breeze lacks would leave a button with a frame and a dot.
    for (int index = 0; index < IconTable::kImageCount; ++index) {
        const QString name = IconTable::iconName(index);
        // Numbers without a name are skipped, because they have no theme picture to check.
        if (!name.isEmpty()) {
            const QString problem = NotAThemePicture(AppIcon(index));
            QVERIFY2(problem.isEmpty(), qPrintable(QString::number(index) + " " + name + ": " + problem));
        }
    }
    // The numbers the main window's commands use all have a picture of their own.
    for (int index : {7,  8,  9,  10, 11, 15, 19, 20, 24, 25, 26, 27, 28, 30, 31, 32, 33, 34, 36, 37, 38,
                      40, 41, 42, 44, 45, 54, 56, 57, 58, 59, 63, 64, 65, 66, 67, 70, 71, 73, 95, 97})
        QVERIFY2(!IconTable::iconName(index).isEmpty(), qPrintable(QString::number(index)));
}

void TestIconTable::iconsFollowTheDensity()
{
    // The size is 16 here only because cleanup restored 96 DPI. After the switch to 120 DPI the
    // icon offers that one 20-pixel size.
    QCOMPARE(IconTable::imageSize(), 16);
    IconTable::setScreenDpi(120);
    QCOMPARE(IconTable::imageSize(), 20);
    QCOMPARE(AppIcon(7).availableSizes(), QList<QSize>{QSize(20, 20)});
}

QTEST_MAIN(TestIconTable)
#include "test_icontable.moc"
