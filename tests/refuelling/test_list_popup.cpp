// The main list's pop-up menu: its preparation before it opens (the edit item, the documents of
// the focused refuelling and of the current vehicle) and the document commands, on a real
// database offscreen. The menu is built as the main window builds it: named items whose enabled
// state their commands' rules give when the menu is about to show.
#include <memory>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QItemSelectionModel>
#include <QMenu>
#include <QtTest>

#include "RefuellingFixtures.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "core/Commands.h"
#include "core/SysAid.h"
#include "core/TextAid.h"
#include "refuelling/MainListModel.h"
#include "refuelling/MainListView.h"
#include "refuelling/RefuellingCommands.h"
#include "refuelling/VehicleLogState.h"

using namespace Refuelling;
using Documents::DocumentTable;
using Fixture::Refuel;

namespace
{

// The six document items in the order documentItems reports them: three for the focused
// refuelling, then three for the vehicle. The Frame sorts each into a submenu by its "pmVeh"
// prefix, and the aboutToShow handler walks the same list.
const QStringList kDocumentItems = {Commands::pmAttDoc1,    Commands::pmAttDoc2,    Commands::pmAttDoc3,
                                    Commands::pmVehAttDoc1, Commands::pmVehAttDoc2, Commands::pmVehAttDoc3};

// The main window's controls around the list, and its pop-up menu.
struct Frame {
    // Members are built in declaration order and destroyed in reverse, so the log is built before
    // the list that takes it and is destroyed after the window.
    VehicleLogState log; // outlives the window and its list
    QWidget window;
    // The combo, menu and list are children of the window, so the window deletes them. The tests
    // reach them only through these pointers.
    QComboBox* cboAuto = new QComboBox(&window);
    QMenu* popup = new QMenu(&window);
    MainListView* list = new MainListView(log, &window);

    Frame()
    {
        // The edit item is found by this object name. The tests expect its caption to be replaced
        // when the menu opens, by the single-row or the multiple-edit text.
        popup->addAction(QStringLiteral("Edit"))->setObjectName(QStringLiteral("pmUpravitZaznam"));
        QMenu* refuelling = popup->addMenu(QStringLiteral("pmAttDocs"));
        QMenu* vehicle = popup->addMenu(QStringLiteral("pmVehAttDocs"));
        // Every document item starts with the caption "Document". The tests expect it to be
        // replaced on opening, for example by "Bill && receipt" or by the no-document text.
        for (const QString& name : kDocumentItems)
            (name.startsWith(QLatin1String("pmVeh")) ? vehicle : refuelling)
                ->addAction(QStringLiteral("Document"))
                ->setObjectName(name);
        // As the main window asks every command's rule when the menu opens.
        QObject::connect(popup, &QMenu::aboutToShow, popup, [this] {
            // Each item's enabled state is read from its command's rule at show time, so an item
            // without a document ends up disabled.
            for (const QString& name : kDocumentItems)
                item(name)->setEnabled(Commands::enabled(name));
        });
        // The list is handed the same combo and menu that the tests then drive.
        MainListFrame frame;
        frame.window = &window;
        frame.cboAuto = cboAuto;
        frame.popup = popup;
        list->attach(frame);
        list->VytvorSloupceVST();
        list->resize(900, 400);
    }
    // findChild searches recursively, so it also finds the actions held by the two submenus. It
    // returns null for an unknown name.
    QAction* item(const QString& name) const { return popup->findChild<QAction*>(name); }
    // The items' captions, "-" before a disabled one.
    QStringList documentItems() const
    {
        // Example: a disabled item captioned "Photo" gives "-Photo", and an enabled one gives
        // "Photo".
        QStringList out;
        for (const QString& name : kDocumentItems)
            out << (item(name)->isEnabled() ? QString() : QStringLiteral("-")) + item(name)->text();
        return out;
    }
    // Asks for the menu on the list; true when it opened (it is closed again).
    bool rightClick()
    {
        // The signal is emitted directly instead of sending a mouse event. Reading isVisible right
        // after the emit works only if the list shows the menu without blocking.
        emit list->customContextMenuRequested(QPoint(10, 10));
        const bool opened = popup->isVisible();
        // Hiding the menu lets the next call start closed, so its isVisible reading reflects only
        // that call.
        popup->hide();
        return opened;
    }
    // Focuses the row of refuelling `focused` and selects the rows of `selected` too.
    void select(int focused, const QList<int>& selected)
    {
        // Rows are matched to refuellings by the Id of the model's row data, not by row position.
        const MainListModel* model = list->listModel();
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, 0);
            const int id = model->rows()[row].Id;
            // Select adds to the current selection, so rows chosen earlier stay selected. Callers
            // clear the selection first when they want a single row.
            if (selected.contains(id) || id == focused)
                list->selectionModel()->select(index,
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
            // NoUpdate moves the focus to the row without changing the selection. Example:
            // select(b, {a, c}) selects three rows and focuses b.
            if (id == focused)
                list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        }
    }
};

} // namespace

class TestListPopup : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void documentItemsOfTheFocusedRow();
    void severalRowsSelected();
    void noMenu_data();
    void noMenu();
    void databaseErrorOpensNoMenu();
    void documentCommandsShowTheStoredDocument();

private:
    // A fresh database with fake dialogs and desktop is made by init for every test and dropped by
    // cleanup.
    std::unique_ptr<Fixture::EditorWorld> m_world;
    std::unique_ptr<Frame> m_frame;
    // The three refuelling ids, in date order.
    QList<int> m_refuellings;
};

void TestListPopup::init()
{
    m_world = std::make_unique<Fixture::EditorWorld>();
    QVERIFY(m_world->vehicle > 0);
    m_refuellings = {Fixture::AddRefuelling(m_world->vehicle, Refuel{QDate(2021, 3, 1), 1000, 40}),
                     Fixture::AddRefuelling(m_world->vehicle, Refuel{QDate(2021, 3, 5), 1500, 30}),
                     Fixture::AddRefuelling(m_world->vehicle, Refuel{QDate(2021, 3, 9), 2000, 35})};
    // The middle refuelling gets documents in slots 1 and 3. The "&" in the caption is doubled
    // when shown, because a menu caption reads a single "&" as a mnemonic marker.
    Fixture::PutDocument(DocumentTable::Refuellings, m_refuellings[1], 1, QStringLiteral("C:\\b\\bill.pdf"),
                         "bill", QStringLiteral("Bill & receipt"));
    // Slot 2 is stored with the path "NULL" and no caption. The tests expect it to count as no
    // document.
    Fixture::PutDocument(DocumentTable::Refuellings, m_refuellings[1], 2, QStringLiteral("NULL"), "none");
    Fixture::PutDocument(DocumentTable::Refuellings, m_refuellings[1], 3, QStringLiteral("/p/photo.jpg"),
                         "photo", QStringLiteral("Photo"));
    // The vehicle has a document only in slot 2, so its menu reads none, Licence, none.
    Fixture::PutDocument(DocumentTable::Vehicles, m_world->vehicle, 2, QStringLiteral("/v/licence.pdf"),
                         "licence", QStringLiteral("Licence"));
    // The commands are registered before the frame exists, so the menu's aboutToShow handler can
    // ask their rules.
    registerCommands();

    m_frame = std::make_unique<Frame>();
    // The item data is the vehicle id. noMenu clears the current index to leave no vehicle.
    m_frame->cboAuto->addItem(QStringLiteral("Octavia"), m_world->vehicle);
    m_frame->cboAuto->setCurrentIndex(0);
    // The window is shown and exposed before any right click, because rightClick judges success by
    // the menu's visibility.
    m_frame->window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_frame->window));
    // This fills the list from the database, giving the three refuellings added above.
    m_frame->list->AktualizujSeznamVST();
    QCOMPARE(m_frame->list->listModel()->rowCount(), 3);
}

void TestListPopup::cleanup()
{
    // The frame goes first, so its widgets and log are gone before the database fixture is torn
    // down.
    m_frame.reset();
    m_world.reset();
}

void TestListPopup::documentItemsOfTheFocusedRow()
{
    // Every document command must be registered before its item's enabled state can be asked.
    for (const QString& name : kDocumentItems)
        QVERIFY2(Commands::available(name), qPrintable(name));
    // This is how documentItems renders a disabled item with no document.
    const QString none = QStringLiteral("-") + Preloz("Other", "NoDocument");

    m_frame->select(m_refuellings[1], {});
    QVERIFY(m_frame->rightClick());
    QCOMPARE(m_frame->item(QStringLiteral("pmUpravitZaznam"))->text(), Preloz("MenuEdit", "EditRecord"));
    // The middle refuelling's slot 2 ("NULL") shows as no document, like the empty vehicle slots 1
    // and 3.
    QCOMPARE(m_frame->documentItems(),
             (QStringList{QStringLiteral("Bill && receipt"), none, QStringLiteral("Photo"), none,
                          QStringLiteral("Licence"), none}));

    // Another row: its own (no) documents, the vehicle's stay.
    m_frame->list->selectionModel()->clear();
    // select only adds to the selection, hence the clear just before this.
    m_frame->select(m_refuellings[0], {});
    QVERIFY(m_frame->rightClick());
    QCOMPARE(m_frame->documentItems(),
             (QStringList{none, none, none, none, QStringLiteral("Licence"), none}));
}

void TestListPopup::severalRowsSelected()
{
    // Three rows are selected but the middle one has the focus. The document items follow the
    // focused row, which is why its bill and photo appear.
    m_frame->select(m_refuellings[1], {m_refuellings[0], m_refuellings[2]});
    QCOMPARE(m_frame->list->selectedIds().size(), 3);
    QVERIFY(m_frame->rightClick());
    // With more than one row selected, the edit item switches to the multiple-edit caption.
    QCOMPARE(m_frame->item(QStringLiteral("pmUpravitZaznam"))->text(), Preloz("MenuEdit", "MultipleEditing"));
    QCOMPARE(m_frame->documentItems().at(0), QStringLiteral("Bill && receipt"));
    QCOMPARE(m_frame->documentItems().at(2), QStringLiteral("Photo"));
}

void TestListPopup::noMenu_data()
{
    QTest::addColumn<bool>("emptyList");
    QTest::addColumn<bool>("vehicle");
    // An empty list with a vehicle, and a filled list without one. Neither opens a menu.
    QTest::newRow("empty list") << true << true;
    QTest::newRow("no vehicle") << false << false;
}

void TestListPopup::noMenu()
{
    QFETCH(bool, emptyList);
    QFETCH(bool, vehicle);
    if (emptyList) {
        // Every refuelling is deleted and the list reloaded, so the model has no rows.
        Exec(Database::main(), QStringLiteral("DELETE FROM tankovani"));
        m_frame->list->AktualizujSeznamVST();
        QCOMPARE(m_frame->list->listModel()->rowCount(), 0);
    } else {
        m_frame->select(m_refuellings[1], {});
    }
    // Index -1 leaves the combo with no current vehicle.
    if (!vehicle)
        m_frame->cboAuto->setCurrentIndex(-1);
    QVERIFY(!m_frame->rightClick());
    // Unlike a database error, a missing menu here shows no dialog.
    QVERIFY(m_world->dialogs.shown.isEmpty());
}

void TestListPopup::databaseErrorOpensNoMenu()
{
    m_frame->select(m_refuellings[1], {});
    // Closing the connection makes preparing the menu fail to read its data.
    Database::main().close();
    QVERIFY(!m_frame->rightClick());
    // Exactly one error dialog is shown, and every document command is left disabled.
    QCOMPARE(m_world->dialogs.shown.size(), 1);
    QVERIFY(m_world->dialogs.shown[0].text.startsWith(Preloz("Dialogs", "CantObtainData")));
    for (const QString& name : kDocumentItems)
        QVERIFY2(!Commands::enabled(name), qPrintable(name));
}

void TestListPopup::documentCommandsShowTheStoredDocument()
{
    m_frame->select(m_refuellings[1], {});
    QVERIFY(m_frame->rightClick());
    // The commands read the focused refuelling from the main state, which is set here apart from
    // the list's focus.
    m_world->main.focusedRefuelling = m_refuellings[1];

    // Slot 3 is the photo and vehicle slot 2 is the licence. Slot 2 of the refuelling holds
    // "NULL", so its command does not run.
    QVERIFY(Commands::run(Commands::pmAttDoc3));
    QVERIFY(!Commands::run(Commands::pmAttDoc2)); // no document: disabled
    QVERIFY(Commands::run(Commands::pmVehAttDoc2));
    // Each opened document is a copy in the temporary copy folder under its stored file name. The
    // URLs are listed in the order the commands ran.
    const QString temp = SysAid::TemporaryCopyFolder(appContext().TempFolder);
    QCOMPARE(m_world->desktop.openedUrls,
             (QList<QUrl>{QUrl::fromLocalFile(temp + QStringLiteral("photo.jpg")),
                          QUrl::fromLocalFile(temp + QStringLiteral("licence.pdf"))}));
    QFile photo(temp + QStringLiteral("photo.jpg"));
    QVERIFY(photo.open(QIODevice::ReadOnly));
    // The copy holds the bytes stored in the database, here "photo".
    QCOMPARE(photo.readAll(), QByteArray("photo"));
    QVERIFY(m_world->dialogs.shown.isEmpty());
}

QTEST_MAIN(TestListPopup)
#include "test_list_popup.moc"
