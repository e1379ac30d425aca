// The visual styles: the program's own palettes chosen in the settings window, saved, applied
// again at the start, left for the platform's default, and the fall-back from names and palette
// files that cannot be used; lists keeping their texts readable under each palette.

#include <memory>
#include <optional>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QMetaEnum>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include "FakeMainWindow.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "app/TfmNastaveni.h"
#include "app/VisualStyle.h"
#include "core/AppContext.h"
#include "core/Ini.h"
#include "core/Settings.h"
#include "gui/ListLook.h"
#include "gui/StoredColor.h"
#include "gui/StylePalette.h"

namespace
{

// The three groups that keep colours of their own, checked in both the comparison and the contrast
// tests.
const QList<QPalette::ColorGroup> kGroups{QPalette::Active, QPalette::Inactive, QPalette::Disabled};

// The roles whose colours differ between two palettes, as "group role: colour, colour".
QStringList differences(const QPalette& seen, const QPalette& expected)
{
    // The enum metadata turns group and role values into their key names for the failure messages.
    const QMetaEnum roles = QMetaEnum::fromType<QPalette::ColorRole>();
    const QMetaEnum groups = QMetaEnum::fromType<QPalette::ColorGroup>();
    QStringList found;
    for (const QPalette::ColorGroup group : kGroups)
        for (int role = 0; role <= QPalette::PlaceholderText; ++role) {
            if (role == QPalette::NoRole)
                continue;
            const QColor a = seen.color(group, QPalette::ColorRole(role));
            const QColor b = expected.color(group, QPalette::ColorRole(role));
            if (a != b)
                found << QStringLiteral("%1 %2: %3, expected %4")
                             .arg(QLatin1String(groups.valueToKey(group)),
                                  QLatin1String(roles.valueToKey(role)), a.name(), b.name());
        }
    // An empty list means the palettes match. Comparing it with an empty QStringList prints every
    // difference when a test fails.
    return found;
}

// Reads a palette file from the program's styles. An unreadable one ends the whole run through
// qFatal, since every test using it would be meaningless.
StylePalette shipped(const QString& name)
{
    const std::optional<StylePalette> palette = ReadStylePalette(StylePalettePath(name));
    if (!palette)
        qFatal("the shipped palette %s cannot be read", qPrintable(name));
    return *palette;
}

// The raw bytes of a palette file, or an empty array when it cannot be opened. Callers check for
// emptiness before relying on the contents.
QByteArray shippedFile(const QString& name)
{
    QFile file(StylePalettePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The pairs of roles that carry text, text first.
const QList<std::pair<QPalette::ColorRole, QPalette::ColorRole>> kTextPairs{
    {QPalette::WindowText, QPalette::Window},       {QPalette::Text, QPalette::Base},
    {QPalette::Text, QPalette::AlternateBase},      {QPalette::ButtonText, QPalette::Button},
    {QPalette::ToolTipText, QPalette::ToolTipBase}, {QPalette::HighlightedText, QPalette::Highlight},
    {QPalette::PlaceholderText, QPalette::Base},    {QPalette::Link, QPalette::Base},
    {QPalette::LinkVisited, QPalette::Base},        {QPalette::Link, QPalette::Window},
    {QPalette::LinkVisited, QPalette::Window},      {QPalette::BrightText, QPalette::Dark},
};

} // namespace

// Drives the appearance page of TfmNastaveni and the style functions directly, and compares the
// application's style and palette against what the platform gave at the start.
class TestVisualStyles : public QObject
{
    Q_OBJECT

private slots:
    // Records the platform's style and palette once, before any test applies a style. Every "back
    // to default" check compares against these.
    void initTestCase();
    void init();
    void cleanup();

    void shippedPalettesKeepTextsReadable_data();
    void shippedPalettesKeepTextsReadable();
    void paletteChosenAppliesSavesAndComesBack_data();
    void paletteChosenAppliesSavesAndComesBack();
    void unusableStyleFallsBackToTheDefault_data();
    void unusableStyleFallsBackToTheDefault();
    void listTextsStayReadable_data();
    void listTextsStayReadable();
    void rowColourFollowsAPaletteChosenLater();

private:
    // Opens the settings window on its appearance page. The database and fake main window are
    // created on the first call only, and reused when a test opens the window again.
    void open();
    QListWidget* styles() const { return m_window->findChild<QListWidget*>(QStringLiteral("ListBox1")); }
    void click(const char* button) { m_window->findChild<QPushButton*>(QLatin1String(button))->click(); }
    // Looks rows up by their Qt::UserRole data, the style's key, not its shown caption. Returns
    // null when no row carries that key.
    QListWidgetItem* styleItem(const QString& name);
    // The application's style name and every colour of the palette must match those recorded in
    // initTestCase.
    void verifyDefaultStyle();

    QPalette m_defaultPalette;
    QString m_defaultStyle;
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<FakeMainWindow> m_main;
    std::unique_ptr<TfmNastaveni> m_window;
};

void TestVisualStyles::initTestCase()
{
    // What the platform gives the program before any style is chosen.
    m_defaultPalette = QApplication::palette();
    m_defaultStyle = QApplication::style()->name();
}

void TestVisualStyles::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_dialogs = std::make_unique<ScriptedDialogs>();
}

// The window goes before the fakes and the environment it was opened with.
void TestVisualStyles::cleanup()
{
    m_window.reset();
    m_main.reset();
    m_db.reset();
    m_dialogs.reset();
    m_env.reset();
    // The tests treat "Windows" as the platform's default, so the next test starts from the
    // platform's own style and palette.
    ApplyVisualStyle(QStringLiteral("Windows"));
}

void TestVisualStyles::open()
{
    if (!m_db) {
        m_db = std::make_unique<TestDatabase>();
        m_main = std::make_unique<FakeMainWindow>();
        m_main->connected = true;
    }
    // Reloading makes the window see values the test wrote to the settings directly.
    m_env->settings().reload();
    m_window = std::make_unique<TfmNastaveni>();
    m_window->setPage(TfmNastaveni::Appearance);
    m_window->show();
}

QListWidgetItem* TestVisualStyles::styleItem(const QString& name)
{
    QListWidget* list = styles();
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->data(Qt::UserRole).toString() == name)
            return list->item(row);
    return nullptr;
}

void TestVisualStyles::verifyDefaultStyle()
{
    QCOMPARE(QApplication::style()->name(), m_defaultStyle);
    QCOMPARE(differences(QApplication::palette(), m_defaultPalette), QStringList());
}

// The contrast each shipped palette must reach between text and its background. Disabled texts may
// be lower in the light and dark palettes, but the high-contrast palette asks 7 everywhere.
void TestVisualStyles::shippedPalettesKeepTextsReadable_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("minimum");         // active and inactive texts
    QTest::addColumn<double>("disabledMinimum"); // disabled texts
    QTest::newRow("light") << "Light" << 4.5 << 3.0;
    QTest::newRow("dark") << "Dark" << 4.5 << 3.0;
    QTest::newRow("high contrast") << "HighContrast" << 7.0 << 7.0;
}

void TestVisualStyles::shippedPalettesKeepTextsReadable()
{
    QFETCH(QString, name);
    QFETCH(double, minimum);
    QFETCH(double, disabledMinimum);
    QVERIFY(StylePaletteNames().contains(name));
    QString error;
    const std::optional<StylePalette> palette = ReadStylePalette(StylePalettePath(name), &error);
    QVERIFY2(palette, qPrintable(error));
    // The palette's own list-text contrast must reach at least the minimum for active texts.
    QVERIFY(palette->listTextContrast >= minimum);
    const QMetaEnum roles = QMetaEnum::fromType<QPalette::ColorRole>();
    QStringList poor;
    for (const QPalette::ColorGroup group : kGroups) {
        // Disabled texts are held to their own, possibly lower, minimum.
        const double least = group == QPalette::Disabled ? disabledMinimum : minimum;
        for (const auto& [text, background] : kTextPairs) {
            const double ratio =
                ContrastRatio(palette->palette.color(group, text), palette->palette.color(group, background));
            // Every failing pair is collected rather than stopping at the first, so one run
            // reports all of them.
            if (ratio < least)
                poor << QStringLiteral("group %1 %2 on %3: %4")
                            .arg(int(group))
                            .arg(QLatin1String(roles.valueToKey(text)),
                                 QLatin1String(roles.valueToKey(background)))
                            .arg(ratio, 0, 'f', 2);
        }
    }
    QCOMPARE(poor, QStringList());
}

void TestVisualStyles::paletteChosenAppliesSavesAndComesBack_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption"); // in Czech
    QTest::newRow("light") << "Light" << QStringLiteral("Světlé barvy");
    QTest::newRow("dark") << "Dark" << QStringLiteral("Tmavé barvy");
    QTest::newRow("high contrast") << "HighContrast" << QStringLiteral("Vysoký kontrast");
}

void TestVisualStyles::paletteChosenAppliesSavesAndComesBack()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    const StylePalette file = shipped(name);
    // The captions in the data rows are only right with the Czech language set before the window
    // opens.
    m_env->setLanguage(QStringLiteral("czech"));
    open();
    QListWidget* list = styles();
    QVERIFY(list);
    // The platform's default, stored as "Windows", is always the first row.
    QCOMPARE(list->item(0)->data(Qt::UserRole).toString(), QStringLiteral("Windows"));
    QListWidgetItem* item = styleItem(name);
    QVERIFY(item);
    QCOMPARE(item->text(), caption);
    // After every style of Qt's own.
    for (const QString& style : QStyleFactory::keys())
        if (QListWidgetItem* own = styleItem(style))
            QVERIFY(list->row(own) < list->row(item));

    // A click previews the palette at once, over Fusion.
    list->setCurrentItem(item);
    // Choosing a palette previews it immediately: the Qt style switches to fusion, the file's
    // palette is installed, and the list-text contrast follows the file.
    QCOMPARE(QApplication::style()->name(), QStringLiteral("fusion"));
    QCOMPARE(differences(QApplication::palette(), file.palette), QStringList());
    QCOMPARE(ListTextContrast(), file.listTextContrast);
    // OK saves the key under [vzhled] styl in vozlog.ini in the data folder, and the palette stays
    // in force.
    click("btOk");
    QCOMPARE(Ini(m_env->dataFolder() + "vozlog.ini", Ini::Access::ReadOnly).ReadString("vzhled", "styl"),
             name);
    QCOMPARE(differences(QApplication::palette(), file.palette), QStringList());

    // The platform's default brings its own colours back, nothing of the palette left.
    ApplyVisualStyle(QStringLiteral("Windows"));
    verifyDefaultStyle();
    // Under the platform's default, the list-text contrast goes back to 3.0.
    QCOMPARE(ListTextContrast(), 3.0);

    // The next start's style step applies the saved palette again.
    ApplyStoredVisualStyle();
    // Starting from the default, the stored key alone brings the palette back.
    QCOMPARE(differences(QApplication::palette(), file.palette), QStringList());

    // A preview of the default that is not saved is undone when the window closes.
    open();
    // Row 0 is the default. Choosing it previews the platform's look without saving anything.
    styles()->setCurrentRow(0);
    verifyDefaultStyle();
    click("btStorno");
    // Cancelling undoes the preview and restores the saved palette.
    QCOMPARE(differences(QApplication::palette(), file.palette), QStringList());
}

// Each row gives a stored style key and the bytes for styles/Broken.ini. A null array writes no
// file, while an empty non-null array writes an empty file. The broken files are copies of Light
// with one change: the Highlight line removed, its value made not a colour, an unknown role added,
// or ListTextContrast set to 0.
void TestVisualStyles::unusableStyleFallsBackToTheDefault_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QByteArray>("file"); // written as styles/Broken.ini; null: none
    const QByteArray light = shippedFile(QStringLiteral("Light"));
    QByteArray missingRole = light;
    // The replacement only changes something if Light contains that exact line. The test body
    // checks this first.
    missingRole.replace("\nHighlight=#2a62c9", "\n");
    QByteArray badColour = light;
    badColour.replace("\nHighlight=#2a62c9", "\nHighlight=#2a62cz");
    QTest::newRow("unknown name") << "NoSuchStyle" << QByteArray();
    QTest::newRow("palette file gone") << "Broken" << QByteArray();
    QTest::newRow("role missing") << "Broken" << missingRole;
    QTest::newRow("no colour") << "Broken" << badColour;
    QTest::newRow("unknown role") << "Broken" << light + "\n[Active]\nGlow=#ffffff\n";
    QTest::newRow("contrast out of range")
        << "Broken" << QByteArray(light).replace("ListTextContrast=4.5", "ListTextContrast=0");
    QTest::newRow("empty file") << "Broken" << QByteArray("");
}

void TestVisualStyles::unusableStyleFallsBackToTheDefault()
{
    QFETCH(QString, stored);
    QFETCH(QByteArray, file);
    // These checks make sure the data rows really broke the file. Without that, a row could pass
    // while reading an intact palette.
    QVERIFY(!shippedFile(QStringLiteral("Light")).isEmpty());
    QVERIFY(shippedFile(QStringLiteral("Light")).contains("\nHighlight=#2a62c9"));
    QTemporaryDir resources;
    QVERIFY(QDir().mkpath(resources.filePath("styles")));
    const QByteArray dark = shippedFile(QStringLiteral("Dark"));
    // Palettes are read from a temporary resource folder. The scope guard restores the shipped
    // folder however the test ends.
    const QString shippedFolder = appContext().ResourceFolder;
    UseResourceFolder(resources.path() + "/");
    const auto restore = qScopeGuard([&] { UseResourceFolder(shippedFolder); });
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile out(resources.filePath("styles/" + name + ".ini"));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    };
    // A usable palette under a new key, a copy of Dark, to start from.
    write("Good", dark);
    if (!file.isNull())
        write("Broken", file);

    // From a palette in force, so a fall-back that kept its colours shows.
    QVERIFY(ApplyVisualStyle(QStringLiteral("Good")));
    // The palette in force must differ from the default, so that a fall-back which kept these
    // colours would be caught.
    QVERIFY(!differences(QApplication::palette(), m_defaultPalette).isEmpty());
    QVERIFY(m_env->settings().WriteString("vzhled", "styl", stored));
    // Applying an unusable stored key at start must land on the platform's default.
    ApplyStoredVisualStyle();
    verifyDefaultStyle();
    // Applying that key directly is refused and also leaves the default in force.
    QVERIFY(!ApplyVisualStyle(stored));
    verifyDefaultStyle();
}

void TestVisualStyles::listTextsStayReadable_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("platform default") << "Windows";
    QTest::newRow("light") << "Light";
    QTest::newRow("dark") << "Dark";
    QTest::newRow("high contrast") << "HighContrast";
}

// The colours the lists set themselves: the ledger's dark red amounts, the main list's pink rows
// of checked refuellings (text in the list's own colour) and its grey rows before an odometer
// replacement; each row's text keeps the palette's contrast against the row's fill.
void TestVisualStyles::listTextsStayReadable()
{
    QFETCH(QString, name);
    QVERIFY(ApplyVisualStyle(name));
    // The setting is written before the list takes its look below.
    QVERIFY(m_env->settings().WriteInteger("obecne", "VelikostPisma", 24));
    QStandardItemModel model;
    const QColor pink(255, 228, 225);
    const QList<std::pair<QColor, QColor>> rows{// text, fill (invalid: the list's own)
                                                {QColor(0x80, 0, 0), QColor()},
                                                {QColor(), pink},
                                                {QColor(0x80, 0x80, 0x80), QColor()}};
    // Each row pairs a text colour with a fill. An invalid colour leaves that part to the list's
    // palette.
    for (const auto& [text, fill] : rows) {
        auto* item = new QStandardItem(QStringLiteral("WWW 888"));
        QFont bold;
        bold.setBold(true);
        item->setFont(bold);
        if (text.isValid())
            item->setForeground(text);
        if (fill.isValid())
            item->setBackground(fill);
        model.appendRow(item);
    }
    QTreeView view;
    view.setModel(&model);
    // With no selection and no focus, no highlight or current-row frame covers the fills being
    // measured.
    view.setSelectionMode(QAbstractItemView::NoSelection);
    view.setFocusPolicy(Qt::NoFocus); // no current row drawn over the fills
    view.setRootIsDecorated(false);
    view.resize(400, 300);
    ApplyListLook(&view, true);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Clears any current index, so that no row is drawn as current.
    view.setCurrentIndex(QModelIndex());
    const QImage image = view.viewport()->grab().toImage();
    for (int row = 0; row < rows.size(); ++row) {
        const QRect cell = view.visualRect(model.index(row, 0));
        const QColor fill =
            rows[row].second.isValid() ? rows[row].second : view.palette().color(QPalette::Base);
        // The cell's corner must show the expected fill: the row's own fill, or the view's Base
        // colour when the row sets none.
        QCOMPARE(image.pixelColor(cell.topLeft()), fill);
        // Starts at 1, the lowest possible ratio. Across every pixel in the cell, the one
        // contrasting most with the fill stands for the text.
        double best = 1;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                best = std::max(best, ContrastRatio(image.pixelColor(x, y), fill));
        // The text must reach the palette's list-text contrast, with 0.05 allowed below it.
        QVERIFY2(best >= ListTextContrast() - 0.05,
                 qPrintable(QStringLiteral("row %1: %2").arg(row).arg(best, 0, 'f', 2)));
    }
}

// The alternate rows' colour is by default a system colour: it follows a palette chosen after the
// list took its look.
void TestVisualStyles::rowColourFollowsAPaletteChosenLater()
{
    // The rows' colour setting applies only with obecne/BarevneRadky on.
    QVERIFY(m_env->settings().WriteBool("obecne", "BarevneRadky", true));
    QStandardItemModel model;
    for (const char* text : {"first", "second"})
        model.appendRow(new QStandardItem(QLatin1String(text)));
    QTreeView view;
    view.setModel(&model);
    view.setFocusPolicy(Qt::NoFocus);
    view.setRootIsDecorated(false);
    ApplyListLook(&view, true);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // The palette is applied only after the list has taken its look. Processing events lets the
    // change reach the view before it is grabbed.
    QVERIFY(ApplyVisualStyle(QStringLiteral("Dark")));
    QCoreApplication::processEvents();
    const QImage image = view.viewport()->grab().toImage();
    const QColor expected = ColorFromStored(Settings::BarvaRadku.read());
    // The stored row colour resolves to Dark's Button colour, so by default it refers to a palette
    // colour and not to a fixed value.
    QCOMPARE(expected, shipped(QStringLiteral("Dark")).palette.color(QPalette::Button));
    // Row 1 is the alternate row, painted in that colour.
    QCOMPARE(image.pixelColor(view.visualRect(model.index(1, 0)).topLeft()), expected);
}

// A full application object is needed for the widgets and the window grabs.
QTEST_MAIN(TestVisualStyles)
#include "test_visual_styles.moc"
