// The route menus of the trip windows on a real database, offscreen, with the opened addresses
// recorded: the trip book's list and tree sub-menus (the focused trip; a year or month row and
// no selection open nothing), the trip documents window's four items (its list takes the first
// selected document), the sub-menus' caption and image, and the route buttons of both editors
// (image on the right, the menu dropped down just below the button).

#include <memory>

#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeView>
#include <QtTest>

#include "../refuelling/RefuellingFixtures.h"
#include "BookRecordFixture.h"
#include "FakeMainWindow.h"
#include "TestSupport.h"
#include "core/TextAid.h"
#include "gui/IconTable.h"
#include "gui/ProgramWindow.h"
#include "trips/TfmDokladyJizdy.h"
#include "trips/TfmJizdy.h"
#include "trips/TfmJizdyDokladyEdit.h"
#include "trips/TfmJizdyEdit.h"
#include "trips/TripBookModels.h"

using namespace Trips;

namespace
{

// Exercises the route menus of the trip book, the trip documents window and the two editors. Trips
// and documents are added once in initTestCase to a vehicle set up by Fixture::OpenEditorWorld.
// Per test, a new DesktopRecorder collects the addresses the items open, and opened() writes them
// fully encoded. The windows come from ProgramWindow, and cleanup deletes any that exist, so each
// test builds them anew. Rows are made current and selected straight through the selection model,
// and items fire through trigger(). Only checkRouteButton presses a button. An empty recording
// means nothing was opened.
QStringList captions(const QMenu* menu)
{
    QStringList out;
    for (const QAction* action : menu->actions())
        out << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return out;
}

// Looks an action up by object name anywhere under the window; the result is nullptr when no
// action has that name.
QAction* item(const QObject* window, const char* name)
{
    return window->findChild<QAction*>(QLatin1String(name));
}

// Makes index the current row and the only selected one, clearing any earlier selection, which is
// how the menus find the trip to act on.
void selectOnly(QTreeView* view, const QModelIndex& index)
{
    view->selectionModel()->setCurrentIndex(index,
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Icons compare as pixels: each is drawn at 16×16, device pixel ratio 1, in one image format, so
// two different QIcon objects with the same picture compare equal.
QImage pictureOf(const QIcon& icon)
{
    return icon.pixmap(QSize(16, 16), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
}

// A dialog's route button shows its image on the right and drops its menu down 3 pixels in from
// the button's left edge, overlapping the button's bottom edge by 3: nothing opens before an
// item is chosen.
void checkRouteButton(QWidget* dialog, const QStringList& opened)
{
    // The dialog is placed and shown so the button has a real on-screen position for mapToGlobal.
    dialog->move(40, 30);
    dialog->show();
    auto* button = dialog->findChild<QPushButton*>(QStringLiteral("btVyletInfo"));
    auto* menu = dialog->findChild<QMenu*>(QStringLiteral("PopupMenu1"));
    QVERIFY(button && menu);
    // Right-to-left layout is what puts the button's image on its right.
    QCOMPARE(button->layoutDirection(), Qt::RightToLeft);
    button->click();
    QVERIFY(menu->isVisible());
    // The menu's top-left must be the button's bottom-left moved 3 right and 3 up. A 25-pixel-high
    // button gives local point (3, 22), mapped to the screen.
    QCOMPARE(menu->pos(), button->mapToGlobal(QPoint(3, button->height() - 3)));
    QVERIFY(opened.isEmpty());
    // Hidden again so the open menu does not linger into the item triggers that follow.
    menu->hide();
}

} // namespace

class TestRouteMenus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void tripBookList_data();
    void tripBookList();
    void tripBookTree();
    void documentsWindow_data();
    void documentsWindow();
    void documentsTree();
    void subMenuCaptionAndImage_data();
    void subMenuCaptionAndImage();
    void tripEditor();
    void documentEditor();

private:
    QStringList opened() const;
    int listRowOf(const TripBookListModel* model, int id) const;

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<FakeMainWindow> m_main;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<DesktopRecorder> m_desktop;
    int m_vehicle = 0;
    // Trip ids, one per combination of places the menus must handle.
    int m_viaJihlava = 0; // Praha > Jihlava > Brno
    int m_noOver = 0;     // Praha > Brno
    int m_noFrom = 0;     // (none) > Brno
    // The fourth number of each document (1, 2, 3) only separates them. The list shows them by
    // issue time, so m_docs[0] is the first row.
    QList<int> m_docs;    // issued in this order: Praha > Brno, "Brno & okolí" > "a/b" over "50%", "" > Brno
};

void TestRouteMenus::initTestCase()
{
    m_env = std::make_unique<TestEnvironment>();
    m_main = std::make_unique<FakeMainWindow>();
    m_vehicle = Fixture::OpenEditorWorld(m_env->dataFolder(), *m_main);
    QVERIFY(m_vehicle);
    m_main->vehicleText = QStringLiteral("Octavia");
    const auto at = [](int month) { return QDateTime(QDate(2022, month, 10), QTime(8, 0)); };
    // The trips fall in March, February and January 2022. Places are passed as from, to, over, so
    // this one runs Praha > Jihlava > Brno.
    m_viaJihlava = Fixture::AddTrip(
        m_vehicle,
        {at(3), 100, 200, {}, QStringLiteral("Praha"), QStringLiteral("Brno"), QStringLiteral("Jihlava")});
    m_noOver =
        Fixture::AddTrip(m_vehicle, {at(2), 50, 100, {}, QStringLiteral("Praha"), QStringLiteral("Brno")});
    m_noFrom = Fixture::AddTrip(m_vehicle, {at(1), 10, 50, {}, QString(), QStringLiteral("Brno")});
    m_docs = {
        Fixture::AddDocument(m_vehicle, {at(1), 10, 20, 1, QStringLiteral("Praha"), QStringLiteral("Brno")}),
        Fixture::AddDocument(m_vehicle, {at(2), 20, 30, 2, QStringLiteral("Brno & okolí"),
                                         QStringLiteral("a/b"), QStringLiteral("50%")}),
        Fixture::AddDocument(m_vehicle, {at(3), 30, 40, 3, QString(), QStringLiteral("Brno")})};
}

void TestRouteMenus::init()
{
    // A fresh recorder per test, so opened() holds only that test's addresses.
    m_main->vehicleIndex = 0;
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_desktop = std::make_unique<DesktopRecorder>();
}

void TestRouteMenus::cleanup()
{
    // Deleting every window that exists makes the next ProgramWindow call build a new one with no
    // selection left over.
    delete ExistingProgramWindow<TfmJizdy>();
    delete ExistingProgramWindow<TfmDokladyJizdy>();
    delete ExistingProgramWindow<TfmJizdyEdit>();
    delete ExistingProgramWindow<TfmJizdyDokladyEdit>();
    m_desktop.reset();
    m_dialogs.reset();
}

void TestRouteMenus::cleanupTestCase()
{
    // The connection is closed before the fake main window and the environment are released, and
    // the default locale goes back to C.
    Database::main().close();
    m_main.reset();
    m_env.reset();
    QLocale::setDefault(QLocale::c());
}

QStringList TestRouteMenus::opened() const
{
    QStringList out;
    for (const QUrl& url : m_desktop->openedUrls)
        out << url.toString(QUrl::FullyEncoded);
    return out;
}

// A linear search by record Index. The result is -1 when the id is absent, and model->index(-1, 0)
// is then an invalid index.
int TestRouteMenus::listRowOf(const TripBookListModel* model, int id) const
{
    for (int r = 0; r < model->rowCount(); ++r)
        if (model->rowAt(model->index(r, 0))->Index == id)
            return r;
    return -1;
}

// trip names one of the stored trips, or none. An empty address means nothing must be opened. The
// trip without a from place opens nothing because the directions form needs one.
void TestRouteMenus::tripBookList_data()
{
    QTest::addColumn<QString>("trip");
    QTest::addColumn<QString>("address");
    QTest::newRow("three places") << "viaJihlava"
                                  << "https://www.google.com/maps/dir/Praha/Jihlava/Brno/";
    QTest::newRow("no over") << "noOver"
                             << "https://www.google.com/maps/dir/Praha/Brno/";
    QTest::newRow("no from") << "noFrom"
                             << "";
    QTest::newRow("no selection") << ""
                                  << "";
}

void TestRouteMenus::tripBookList()
{
    QFETCH(QString, trip);
    QFETCH(QString, address);
    TfmJizdy& book = ProgramWindow<TfmJizdy>();
    book.showBook();
    const QHash<QString, int> ids{{"viaJihlava", m_viaJihlava}, {"noOver", m_noOver}, {"noFrom", m_noFrom}};
    // Row 0 becomes current while the Clear flag empties the selection. Since nothing opens, a
    // current row without a selection is not enough.
    if (trip.isEmpty()) {
        book.VSTS()->selectionModel()->setCurrentIndex(book.listModel()->index(0, 0),
                                                       QItemSelectionModel::Clear);
    } else {
        selectOnly(book.VSTS(), book.listModel()->index(listRowOf(book.listModel(), ids.value(trip)), 0));
    }
    // The sub-menu sits in the list's pop-up menu, captioned when that opens.
    auto* sub = book.findChild<QMenu*>(QStringLiteral("pmVyletInfo"));
    QVERIFY(sub);
    QVERIFY(book.listMenu()->actions().contains(sub->menuAction()));
    // Emitting aboutToShow stands in for opening the pop-up menu, which is when the sub-menu gets
    // its caption.
    emit book.listMenu()->aboutToShow();
    QCOMPARE(sub->menuAction()->text(), Preloz("Dialogs", "dlgRBEWebTripInfo"));
    QCOMPARE(captions(sub), QStringList{"Google maps"});
    QVERIFY(sub->menuAction()->isEnabled());
    item(&book, "pmGoogleMaps")->trigger();
    QCOMPARE(opened(), address.isEmpty() ? QStringList() : QStringList{address});
}

// On the tree page the month rows are found by number under the first year. March holds only the
// three-place trip, and its first child is that trip.
void TestRouteMenus::tripBookTree()
{
    TfmJizdy& book = ProgramWindow<TfmJizdy>();
    book.showBook();
    book.findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(1);
    QVERIFY(book.findChild<QMenu*>(QStringLiteral("pmVyletInfo2")));
    TripBookTreeModel* tree = book.treeModel();
    const QModelIndex year = tree->index(0, 0);
    book.VST()->expand(year);
    QModelIndex march;
    for (int r = 0; r < tree->rowCount(year); ++r)
        if (tree->rowAt(tree->index(r, 0, year))->Mesic == 3)
            march = tree->index(r, 0, year);
    QVERIFY(march.isValid());
    book.VST()->expand(march);

    // A year or a month row carries no places.
    for (const QModelIndex& row : {year, march}) {
        selectOnly(book.VST(), row);
        item(&book, "pmGoogleMaps2")->trigger();
        QVERIFY(opened().isEmpty());
    }
    selectOnly(book.VST(), tree->index(0, 0, march));
    item(&book, "pmGoogleMaps2")->trigger();
    // The list's item acts on the page on top as well.
    item(&book, "pmGoogleMaps")->trigger();
    const QString address = QStringLiteral("https://www.google.com/maps/dir/Praha/Jihlava/Brno/");
    QCOMPARE(opened(), (QStringList{address, address}));
}

// Each row names one of the four items. All must open the first document, Praha > Brno, whose
// empty over shows as Mapy's double separator and as no stop1 for Amapy.
void TestRouteMenus::documentsWindow_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("address");
    // The first selected document in the list's order (issue time): Praha > Brno.
    QTest::newRow("Mapy") << "pmMapy"
                          << "https://mapy.cz/#mm=ZP@sa=r@st=r@srq=route%28fast,toll%29:Praha%3E%3EBrno";
    QTest::newRow("Amapy")
        << "pmAmapy"
        << "https://amapy.atlas.cz/#x=3481675@y=5587950@cs=2@sidx=4@pg=1,5@pl=@app=0@rf=Praha@rt=Brno";
    QTest::newRow("Google, Czech")
        << "pmGoogleMapyCesky"
        << "https://maps.google.cz/maps?hl=cs&f=d&source=s_d&saddr=Praha&daddr=Brno&btnG=Get+Directions";
    QTest::newRow("Google, English")
        << "pmGoogleMapsEnglish"
        << "https://maps.google.com/maps?hl=en&f=d&source=s_d&saddr=Praha&daddr=Brno&btnG=Get+Directions";
}

void TestRouteMenus::documentsWindow()
{
    QFETCH(QString, name);
    QFETCH(QString, address);
    TfmDokladyJizdy& window = ProgramWindow<TfmDokladyJizdy>();
    window.FormShow();
    window.show();
    auto* sub = window.findChild<QMenu*>(QStringLiteral("pmVyletInfo"));
    QCOMPARE(captions(sub), (QStringList{"Mapy.cz (Seznam) / česky", "Amapy (Atlas) / česky",
                                         "Google mapy / česky", "-", "Google maps / english"}));
    QTreeView* list = window.lvDokladyJizdy();
    TripBookListModel* model = window.listModel();
    // All three selected, the last one focused: the first selected in the list's order counts.
    for (int r = 0; r < model->rowCount(); ++r)
        list->selectionModel()->select(model->index(r, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    list->selectionModel()->setCurrentIndex(model->index(listRowOf(model, m_docs.at(2)), 0),
                                            QItemSelectionModel::NoUpdate);
    // Confirms the list's first row is the first document, so "first selected" and "first issued"
    // agree here.
    QCOMPARE(model->rowAt(model->index(0, 0))->Index, m_docs.at(0));
    // findChild takes a char pointer, so the data row's QString is converted.
    item(&window, name.toLatin1().constData())->trigger();
    QCOMPARE(opened(), QStringList{address});

    // The second document alone: its places stay inside their parts of the address.
    m_desktop->openedUrls.clear();
    selectOnly(list, model->index(listRowOf(model, m_docs.at(1)), 0));
    item(&window, "pmAmapy")->trigger();
    // Amapy puts from in rf, to in rf's neighbour rt and over in stop1, each encoded so "&", "/"
    // and "%" stay inside their part.
    QCOMPARE(opened(), QStringList{"https://amapy.atlas.cz/#x=3481675@y=5587950@cs=2@sidx=4@pg=1,5@pl=@app=0"
                                   "@rf=Brno%20%26%20okol%C3%AD@rt=a%2Fb@stop1=50%25"});
}

void TestRouteMenus::documentsTree()
{
    TfmDokladyJizdy& window = ProgramWindow<TfmDokladyJizdy>();
    window.FormShow();
    window.show();
    window.findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(1);
    TripBookTreeModel* tree = window.treeModel();
    const QModelIndex year = tree->index(0, 0);
    window.VST()->expand(year);
    QModelIndex march;
    for (int r = 0; r < tree->rowCount(year); ++r)
        if (tree->rowAt(tree->index(r, 0, year))->Mesic == 3)
            march = tree->index(r, 0, year);
    window.VST()->expand(march);
    // A year or a month row carries no places.
    for (const QModelIndex& row : {year, march}) {
        selectOnly(window.VST(), row);
        item(&window, "pmMapy2")->trigger();
        QVERIFY(opened().isEmpty());
    }
    // The March document has no from place: nothing either.
    selectOnly(window.VST(), tree->index(0, 0, march));
    item(&window, "pmMapy2")->trigger();
    QVERIFY(opened().isEmpty());
    QModelIndex january;
    for (int r = 0; r < tree->rowCount(year); ++r)
        if (tree->rowAt(tree->index(r, 0, year))->Mesic == 1)
            january = tree->index(r, 0, year);
    window.VST()->expand(january);
    // January's first row is the first document, Praha > Brno.
    selectOnly(window.VST(), tree->index(0, 0, january));
    item(&window, "pmGoogleMapsEnglish2")->trigger();
    QCOMPARE(opened(), QStringList{"https://maps.google.com/maps?hl=en&f=d&source=s_d&saddr=Praha&daddr=Brno"
                                   "&btnG=Get+Directions"});
}

void TestRouteMenus::tripEditor()
{
    TfmJizdyEdit& editor = ProgramWindow<TfmJizdyEdit>();
    // Filling the editor's from, over and to boxes gives the route item its places.
    editor.findChild<QComboBox*>(QStringLiteral("cboOdkud"))->setEditText(QStringLiteral("Praha"));
    editor.findChild<QComboBox*>(QStringLiteral("cboPres"))->setEditText(QStringLiteral("Jihlava"));
    editor.findChild<QComboBox*>(QStringLiteral("cboKam"))->setEditText(QStringLiteral("Brno"));
    auto* button = editor.findChild<QPushButton*>(QStringLiteral("btVyletInfo"));
    auto* menu = editor.findChild<QMenu*>(QStringLiteral("PopupMenu1"));
    QCOMPARE(captions(menu), QStringList{"Google maps"});
    QVERIFY(button->isEnabled());
    checkRouteButton(&editor, opened());
    // A failing QVERIFY inside checkRouteButton returns only from the helper, so the test stops
    // here itself.
    if (QTest::currentTestFailed())
        return;
    menu->actions().at(0)->trigger();
    QCOMPARE(opened(), QStringList{"https://www.google.com/maps/dir/Praha/Jihlava/Brno/"});
    // A multiple edit has no places of its own.
    editor.prepareMultiEdit({});
    QVERIFY(!button->isEnabled());
    editor.enableSingleRecordControls();
    QVERIFY(button->isEnabled());
    editor.hide();
}

void TestRouteMenus::documentEditor()
{
    TfmJizdyDokladyEdit& editor = ProgramWindow<TfmJizdyDokladyEdit>();
    editor.findChild<QComboBox*>(QStringLiteral("cboOdkud"))->setEditText(QStringLiteral("Praha"));
    editor.findChild<QComboBox*>(QStringLiteral("cboPres"))->setEditText(QStringLiteral("Jihlava"));
    editor.findChild<QComboBox*>(QStringLiteral("cboKam"))->setEditText(QStringLiteral("Brno"));
    auto* menu = editor.findChild<QMenu*>(QStringLiteral("PopupMenu1"));
    // The document editor offers only the two Google directions forms, with a separator between
    // them.
    QCOMPARE(captions(menu), (QStringList{"Google mapy / česky", "-", "Google maps / english"}));
    checkRouteButton(&editor, opened());
    if (QTest::currentTestFailed())
        return;
    item(&editor, "pmGoogleMapyCesky")->trigger();
    item(&editor, "pmGoogleMapsEnglish")->trigger();
    // The over place is not used here.
    QCOMPARE(opened(), (QStringList{"https://www.google.cz/maps/dir/Praha/Brno/",
                                    "https://www.google.com/maps/dir/Praha/Brno/"}));
    // With the from box cleared the English item opens nothing, so the count stays at 2.
    editor.findChild<QComboBox*>(QStringLiteral("cboOdkud"))->setEditText(QString());
    item(&editor, "pmGoogleMapsEnglish")->trigger();
    QCOMPARE(opened().size(), 2);
    editor.hide();
}

// The four combinations of window (trip book or documents) and page (list or tree).
void TestRouteMenus::subMenuCaptionAndImage_data()
{
    QTest::addColumn<bool>("documents");
    QTest::addColumn<bool>("tree");
    QTest::newRow("trip book, list") << false << false;
    QTest::newRow("trip book, tree") << false << true;
    QTest::newRow("documents, list") << true << false;
    QTest::newRow("documents, tree") << true << true;
}

void TestRouteMenus::subMenuCaptionAndImage()
{
    QFETCH(bool, documents);
    QFETCH(bool, tree);
    QMenu* popup = nullptr;
    QObject* window = nullptr;
    if (documents) {
        TfmDokladyJizdy& w = ProgramWindow<TfmDokladyJizdy>();
        w.FormShow();
        popup = tree ? w.treeMenu() : w.listMenu();
        window = &w;
    } else {
        TfmJizdy& w = ProgramWindow<TfmJizdy>();
        w.showBook();
        popup = tree ? w.treeMenu() : w.listMenu();
        window = &w;
    }
    QVERIFY(popup);
    auto* sub =
        window->findChild<QMenu*>(tree ? QStringLiteral("pmVyletInfo2") : QStringLiteral("pmVyletInfo"));
    QVERIFY(sub);
    QVERIFY(popup->actions().contains(sub->menuAction()));
    // The caption comes from the language file whenever the pop-up menu opens.
    sub->menuAction()->setText(QString());
    emit popup->aboutToShow();
    QCOMPARE(sub->menuAction()->text(), Preloz("Dialogs", "dlgRBEWebTripInfo"));
    QCOMPARE(pictureOf(sub->icon()), pictureOf(AppIcon(57)));
    // The picture must not be null, so two empty images cannot match by chance.
    QVERIFY(!pictureOf(AppIcon(57)).isNull());
}

// A full application object is needed for the windows, menus and buttons shown here.
QTEST_MAIN(TestRouteMenus)
#include "test_route_menus.moc"
