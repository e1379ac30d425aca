// Repairs and first-aid kit items without windows: the links saved in list order, copy mode
// leaving the stored links alone, the price summed exactly, Disconnect, the expiry rule, and the
// documents of a repair written into a folder under their bare, safe, distinct names.

#include <memory>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include "MaintenanceFixtures.h"
#include "core/Errors.h"
#include "maintenance/RepairRecords.h"

using namespace Maintenance;
using namespace Mnt;

namespace
{

// Stores the bytes and the name in the expenditure's first document columns, replacing what was
// there. The name is a QVariant so a test can store any text, including "NULL" or an empty string,
// and the values are bound rather than spliced into the SQL.
void AttachDocument(int expenditure, const QVariant& name, const QByteArray& bytes)
{
    Exec(Database::main(), QStringLiteral("UPDATE vydaje SET dokument1=?, dokument1_nazev=? WHERE id=?"),
         {bytes, name, expenditure});
}

// An empty array stands for a file that cannot be opened, so a missing file fails any comparison
// with non-empty bytes.
QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Runs without windows. One World fixture is shared by every test, and init() empties the records
// before each test so that row counts see only that test's rows.
class TestRepairRecords : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void linksState();
    void saveAndReadRepair();
    void copyModeLeavesLinks();
    void disconnect();
    void firstAidItem();
    void expiry_data();
    void expiry();
    void runNames_data();
    void runNames();
    void exportDocuments();
    void exportAsksOnlyWithDocuments();
    void exportRefusesUnusableNamesAndFolders();
    void exportReplacesLinksInTheFolder();

private:
    // Created once in initTestCase and dropped in cleanupTestCase, so every test works on the same
    // database.
    std::unique_ptr<World> m_world;
    // The first vehicle of the fixture; every expenditure and repair in these tests belongs to it.
    int m_car = 0;
    // Handed to ExportRepairDocuments on each call, which leaves in it the step it reached. The
    // tests read it after a throw to see whether the failure was told as a read or as a write.
    DocumentExportStep m_step = DocumentExportStep::Reading;
};

void TestRepairRecords::initTestCase()
{
    m_world = std::make_unique<World>(1);
    m_car = m_world->vehicles.first();
}

void TestRepairRecords::cleanupTestCase()
{
    m_world.reset();
}

void TestRepairRecords::init()
{
    // Clearing before each test lets Count("opravy") == 1 and Count("vydaje") == 2 mean this
    // test's rows only.
    ClearRecords();
}

void TestRepairRecords::linksState()
{
    // A fresh RepairLinks has every slot empty.
    RepairLinks links;
    QVERIFY(!links.linked());
    // Any slot counts, not only the first one.
    links.ids[3] = 7;
    QVERIFY(links.linked());
    // The chosen ids fill the slots in the order given: 4 goes to slot 0, 9 to slot 1, and 3 to
    // slot 4.
    links.setChosen({4, 9, 1, 2, 3, 5, 6});
    QCOMPARE(links.ids[0], std::optional<int>(4));
    QCOMPARE(links.ids[1], std::optional<int>(9));
    QCOMPARE(links.ids[4], std::optional<int>(3));
    // A shorter choice also empties the slots it does not reach, so ids from the previous choice
    // do not linger in slots 1 and 4.
    links.setChosen({8});
    QCOMPARE(links.ids[0], std::optional<int>(8));
    QVERIFY(!links.ids[1] && !links.ids[4]);
    // clear() resets copyMode as well as the slots, as the check below shows.
    links.copyMode = true;
    links.clear();
    QVERIFY(!links.linked());
    QVERIFY(!links.copyMode);
}

void TestRepairRecords::saveAndReadRepair()
{
    Database& db = Database::main();
    // 100.00 + 250.50 + 49.50 make 400.00, which the read sum must give exactly as 40000 cents.
    const QList<int> parts{AddPriced(m_car, "100.00"), AddPriced(m_car, "250.50"), AddPriced(m_car, "49.50")};
    RepairLinks links;
    // The chosen order differs from the creation order, so the stored slots prove that list order
    // is kept and not id order.
    links.setChosen({parts[2], parts[0], parts[1]});
    // The quote, percent sign, underscore and accented letters must survive the round trip
    // unchanged.
    const QString text = QStringLiteral("Brzdy O'Neil 100% _ žluťoučký");
    const qint64 id = SaveRepair(db, EditMode::New, 0, m_car, QDate(2024, 3, 5), text, links);
    // Five slots are stored; the ones not chosen are NULL.
    QCOMPARE(StoredLinks(int(id)), (QList<QVariant>{parts[2], parts[0], parts[1], QVariant(), QVariant()}));

    Repair repair = ReadRepair(db, id);
    QCOMPARE(repair.datum, QDate(2024, 3, 5));
    QCOMPARE(repair.popis, text);
    // 10000 + 25050 + 4950 cents = 40000: the sum counts each linked expenditure once, whatever
    // its slot.
    QCOMPARE(repair.sum, Finance::Cents(40000));
    QCOMPARE(repair.links.ids[0], std::optional<int>(parts[2]));
    QVERIFY(!repair.links.ids[3]);

    // An edit writes the slots as they stand now; a linked expenditure gone from a database
    // without foreign keys adds nothing to the sum.
    links.setChosen({parts[1]});
    // An empty text is stored and read back as an empty QString.
    SaveRepair(db, EditMode::Edit, id, m_car, QDate(2024, 3, 6), QString(), links);
    repair = ReadRepair(db, id);
    // Only parts[1] (250.50) is linked now, so the sum drops to 25050 cents.
    QCOMPARE(repair.sum, Finance::Cents(25050));
    QCOMPARE(repair.popis, QString());
    // The edit updated the one row; it did not insert a second one.
    QCOMPARE(Count("opravy"), 1);

    // No link: no sum, none linked.
    const int bare = AddRepair(m_car, QDate(2024, 1, 1), QStringLiteral("bare"));
    repair = ReadRepair(db, bare);
    QCOMPARE(repair.sum, Finance::Cents(0));
    QVERIFY(!repair.links.linked());

    // An unknown id throws; it does not return an empty Repair.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, ReadRepair(db, 999999));
    // An edit of a repair deleted meanwhile is a failed save, not a save of nothing.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, SaveRepair(db, EditMode::Edit, 999999, m_car, QDate(2024, 3, 6),
                                                       QStringLiteral("kept"), links));
}

void TestRepairRecords::copyModeLeavesLinks()
{
    Database& db = Database::main();
    const int part = AddPriced(m_car, "80.00");
    RepairLinks copy;
    copy.copyMode = true;
    copy.setChosen({part}); // never written in copy mode
    const qint64 fresh =
        SaveRepair(db, EditMode::New, 0, m_car, QDate(2024, 2, 1), QStringLiteral("copied"), copy);
    // Copy mode wrote no links at all: all five slots are NULL although one id was chosen.
    QCOMPARE(StoredLinks(int(fresh)), QList<QVariant>(5));
    QCOMPARE(ReadRepair(db, fresh).sum, Finance::Cents(0));

    // Slot 0 is left NULL and the part is put in slot 1, so the check after the edit shows each
    // slot kept where it was.
    const int linked = AddRepair(m_car, QDate(2024, 1, 1), QStringLiteral("linked"), {QVariant(), part});
    // Emptying the chosen ids would clear every slot if they were written; in copy mode the edit
    // leaves the stored ones untouched.
    copy.ids.fill(std::nullopt);
    SaveRepair(db, EditMode::Edit, linked, m_car, QDate(2024, 2, 2), QStringLiteral("edited"), copy);
    QCOMPARE(StoredLinks(linked), (QList<QVariant>{QVariant(), part, QVariant(), QVariant(), QVariant()}));
    QCOMPARE(ReadRepair(db, linked).popis, QStringLiteral("edited"));
}

void TestRepairRecords::disconnect()
{
    const int a = AddPriced(m_car, "1.00");
    const int b = AddPriced(m_car, "2.00");
    // The NULL in the middle slot shows that disconnecting does not depend on the slots being
    // packed.
    const int repair = AddRepair(m_car, QDate(2024, 1, 1), QStringLiteral("r"), {a, QVariant(), b});
    DisconnectRepair(Database::main(), repair);
    QCOMPARE(StoredLinks(repair), QList<QVariant>(5));
    // Only the links go; both expenditures remain as rows.
    QCOMPARE(Count("vydaje"), 2);
}

void TestRepairRecords::firstAidItem()
{
    Database& db = Database::main();
    const qint64 id = SaveFirstAidItem(db, EditMode::New, 0, m_car,
                                       FirstAidItem{QDate(2026, 5, 1), QStringLiteral("kit 'A'")});
    FirstAidItem item = ReadFirstAidItem(db, id);
    QCOMPARE(item.datum, QDate(2026, 5, 1));
    QCOMPARE(item.popis, QStringLiteral("kit 'A'"));
    // An edit with an empty text replaces the old text; it does not keep it.
    SaveFirstAidItem(db, EditMode::Edit, id, m_car, FirstAidItem{QDate(2027, 1, 2), QString()});
    item = ReadFirstAidItem(db, id);
    QCOMPARE(item.datum, QDate(2027, 1, 2));
    QCOMPARE(item.popis, QString());
    QCOMPARE(Count("lekarnicky"), 1);
    QVERIFY_THROWS_EXCEPTION(DatabaseError, ReadFirstAidItem(db, 999999));
    // The failed edit must not fall back to an insert: the count below stays at 1.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, SaveFirstAidItem(db, EditMode::Edit, 999999, m_car,
                                                             FirstAidItem{QDate(2027, 1, 2), QString()}));
    QCOMPARE(Count("lekarnicky"), 1);
}

void TestRepairRecords::expiry_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("accepted");
    // The rows sit on the boundary around 2024-06-01: a day before it is refused, while that day
    // and later are accepted.
    QTest::newRow("yesterday") << QDate(2024, 5, 31) << false;
    QTest::newRow("today") << QDate(2024, 6, 1) << true;
    QTest::newRow("tomorrow") << QDate(2024, 6, 2) << true;
}

void TestRepairRecords::expiry()
{
    QFETCH(QDate, date);
    QFETCH(bool, accepted);
    QCOMPARE(ExpiryAccepted(date, QDate(2024, 6, 1)), accepted);
}

void TestRepairRecords::runNames_data()
{
    QTest::addColumn<QStringList>("stored");
    // The "-" stands for a name that take() refuses (an empty optional).
    QTest::addColumn<QStringList>("expected"); // "-": refused
    // Only the part after the last backslash is kept, even on a system that uses forward slashes.
    QTest::newRow("Windows path") << QStringList{"C:\\docs\\invoice.pdf"} << QStringList{"invoice.pdf"};
    // The names are numbered per run. The second invoice.pdf becomes "invoice (2).pdf" and the
    // third "(3)". The stored "invoice (2).pdf" is then already taken, so it gets its own " (2)"
    // before the extension.
    QTest::newRow("same name twice") << QStringList{"C:\\a\\invoice.pdf", "/b/invoice.pdf", "invoice.pdf",
                                                    "invoice (2).pdf"}
                                     << QStringList{"invoice.pdf", "invoice (2).pdf", "invoice (3).pdf",
                                                    "invoice (2) (2).pdf"};
    // Without an extension, the number goes at the very end.
    QTest::newRow("no extension") << QStringList{"readme", "readme"} << QStringList{"readme", "readme (2)"};
    // The climbing parts and the leading dot are dropped, so the file lands in the folder under a
    // visible name.
    QTest::newRow("climbing") << QStringList{"../../.bashrc"} << QStringList{"bashrc"};
    // No usable last part is left in any of these, so each is refused.
    QTest::newRow("nothing usable") << QStringList{"..", ".", "C:\\docs\\"} << QStringList{"-", "-", "-"};
}

void TestRepairRecords::runNames()
{
    QFETCH(QStringList, stored);
    QFETCH(QStringList, expected);
    // A new ExportRunNames for each data row, so the names counted as used are only this row's.
    ExportRunNames names;
    QStringList given;
    for (const QString& name : stored)
        given << names.take(name).value_or(QStringLiteral("-"));
    QCOMPARE(given, expected);

    // A long name keeps its extension and stays a file name when numbered.
    ExportRunNames longNames;
    // Gives 304 characters, well past the 255-byte limit checked below.
    const QString longName = QString(300, QLatin1Char('x')) + QStringLiteral(".pdf");
    // take() gives a value for this name; the second call must number it, because the first took
    // it.
    const QString first = *longNames.take(longName);
    const QString second = *longNames.take(longName);
    // The bound is counted in UTF-8 bytes, the usual limit for a file name, and not in characters.
    QVERIFY(first.toUtf8().size() <= 255 && second.toUtf8().size() <= 255);
    QVERIFY(second.endsWith(QStringLiteral(" (2).pdf")));
}

void TestRepairRecords::exportDocuments()
{
    QTemporaryDir folder;
    // The length of 18 is given so the array keeps the bytes after the embedded zero. The
    // comparison later shows the bytes were written unchanged.
    const QByteArray invoice("%PDF-1.4\0\xff binary", 18);
    const QByteArray other("second invoice");
    const int none = AddPriced(m_car, "1.00");
    const int first = AddPriced(m_car, "2.00");
    const int nullText = AddPriced(m_car, "3.00");
    const int second = AddPriced(m_car, "4.00");
    AttachDocument(first, QStringLiteral("C:\\docs\\invoice.pdf"), invoice);
    // A name stored as the text NULL counts as no document, so this expenditure is left out of the
    // list below.
    AttachDocument(nullText, QStringLiteral("NULL"), QByteArray("never"));
    AttachDocument(second, QStringLiteral("/home/u/invoice.pdf"), other);
    // The slot order is none, first, nullText, second. Only first and second carry usable
    // documents.
    const int repair =
        AddRepair(m_car, QDate(2024, 1, 1), QStringLiteral("r"), {none, first, nullText, second});

    // A file of that name from before is replaced.
    QFile old(folder.filePath(QStringLiteral("invoice.pdf")));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old content that is longer than the new one");
    old.close();

    const QList<LinkedDocument> documents = ReadRepairDocuments(Database::main(), repair);
    // Only the two expenditures with a usable document are listed, in slot order.
    QCOMPARE(documents.size(), 2);
    QCOMPARE(documents.at(0).expenditureId, first);
    QCOMPARE(documents.at(1).expenditureId, second);

    int asked = 0;
    const int written = ExportRepairDocuments(
        Database::main(), repair,
        [&] {
            ++asked;
            return folder.path();
        },
        m_step);
    QCOMPARE(asked, 1);
    QCOMPARE(written, 2);
    // Both stored names end in invoice.pdf, so the second one written is numbered.
    QCOMPARE(FileBytes(folder.filePath(QStringLiteral("invoice.pdf"))), invoice);
    QCOMPARE(FileBytes(folder.filePath(QStringLiteral("invoice (2).pdf"))), other);
    // Hidden files are counted too, so a stray dot-file would also raise the count.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

void TestRepairRecords::exportAsksOnlyWithDocuments()
{
    QTemporaryDir folder;
    const int plain = AddPriced(m_car, "1.00");
    const int empty = AddPriced(m_car, "1.00");
    // A document with an empty name counts as no document, although bytes are stored.
    AttachDocument(empty, QStringLiteral(""), QByteArray("x"));
    const int withDocument = AddPriced(m_car, "1.00");
    AttachDocument(withDocument, QStringLiteral("bill.txt"), QByteArray("bill"));
    int asked = 0;
    // An empty folder path means the user cancelled.
    const auto cancel = [&] {
        ++asked;
        return QString();
    };
    const int unlinked = AddRepair(m_car, QDate(2024, 1, 1), QStringLiteral("none"));
    const int noDocuments = AddRepair(m_car, QDate(2024, 1, 1), QStringLiteral("plain"), {plain, empty});
    QCOMPARE(ExportRepairDocuments(Database::main(), unlinked, cancel, m_step), 0);
    QCOMPARE(ExportRepairDocuments(Database::main(), noDocuments, cancel, m_step), 0);
    // A repair that does not exist gives 0 and throws nothing, unlike ReadRepair.
    QCOMPARE(ExportRepairDocuments(Database::main(), 999999, cancel, m_step), 0);
    // None of these three had a document, so the folder was never asked for.
    QCOMPARE(asked, 0);

    // Cancel writes nothing; an expenditure deleted once the names are read is passed over.
    const int documented = AddRepair(m_car, QDate(2024, 1, 1), QStringLiteral("doc"), {withDocument});
    QCOMPARE(ExportRepairDocuments(Database::main(), documented, cancel, m_step), 0);
    QCOMPARE(asked, 1);
    // The lambda deletes the expenditure after the document names were read but before anything is
    // written. The export then writes nothing and reports 0 instead of failing.
    QCOMPARE(ExportRepairDocuments(
                 Database::main(), documented,
                 [&] {
                     // The links are cleared before the delete, so the row can go while a repair
                     // still refers to it.
                     Exec(Database::main(), QStringLiteral("UPDATE opravy SET vid=NULL"));
                     Exec(Database::main(), QStringLiteral("DELETE FROM vydaje WHERE id=?"), {withDocument});
                     return folder.path();
                 },
                 m_step),
             0);
    QVERIFY(QDir(folder.path()).isEmpty());
}

void TestRepairRecords::exportRefusesUnusableNamesAndFolders()
{
    QTemporaryDir root;
    // An inner folder, so a name that climbs out would land in root, which the check below shows
    // empty.
    const QString folder = root.filePath(QStringLiteral("inner"));
    QVERIFY(QDir().mkpath(folder));
    const int climbing = AddPriced(m_car, "1.00");
    AttachDocument(climbing, QStringLiteral("../../.bashrc"), QByteArray("climb"));
    const int parent = AddPriced(m_car, "1.00");
    AttachDocument(parent, QStringLiteral(".."), QByteArray("parent"));
    const int repair = AddRepair(m_car, QDate(2024, 1, 1), QStringLiteral("r"), {climbing, parent});
    const auto inFolder = [&] { return folder; };

    // The first lands inside the folder under a safe name; the second is refused by name.
    QVERIFY_THROWS_EXCEPTION(FileError, ExportRepairDocuments(Database::main(), repair, inFolder, m_step));
    // The failure is told as the file's, not as a read of the database.
    QCOMPARE(m_step, DocumentExportStep::Writing);
    // The climbing name was turned into bashrc inside the folder; nothing reached the parent
    // folder.
    QCOMPARE(FileBytes(folder + QStringLiteral("/bashrc")), QByteArray("climb"));
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"bashrc"});
    QCOMPARE(QDir(root.path()).entryList(QDir::Files | QDir::Hidden), QStringList());

    // A folder that cannot be written to (a file in its place fails for every user).
    const QString notAFolder = root.filePath(QStringLiteral("file"));
    QFile placeholder(notAFolder);
    QVERIFY(placeholder.open(QIODevice::WriteOnly));
    placeholder.close();
    const int plain = AddPriced(m_car, "1.00");
    AttachDocument(plain, QStringLiteral("a.txt"), QByteArray("a"));
    const int single = AddRepair(m_car, QDate(2024, 1, 1), QStringLiteral("s"), {plain});
    QVERIFY_THROWS_EXCEPTION(FileError, ExportRepairDocuments(
                                            Database::main(), single, [&] { return notAFolder; }, m_step));
    QCOMPARE(m_step, DocumentExportStep::Writing);
}

void TestRepairRecords::exportReplacesLinksInTheFolder()
{
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("export"));
    QVERIFY(QDir().mkpath(folder));
    // The target lies outside the export folder, so a write that followed a link would show up in
    // it.
    const QString outside = root.filePath(QStringLiteral("outside.txt"));
    QFile target(outside);
    QVERIFY(target.open(QIODevice::WriteOnly));
    target.write("untouched");
    target.close();
    // Links planted under the names of the documents: one to a file, one to a folder outside.
    QVERIFY(QFile::link(outside, folder + QStringLiteral("/invoice.pdf")));
    QVERIFY(QFile::link(root.path(), folder + QStringLiteral("/bill.txt")));
    const int invoice = AddPriced(m_car, "1.00");
    AttachDocument(invoice, QStringLiteral("C:\\docs\\invoice.pdf"), QByteArray("invoice"));
    const int bill = AddPriced(m_car, "2.00");
    AttachDocument(bill, QStringLiteral("bill.txt"), QByteArray("bill"));
    const int repair = AddRepair(m_car, QDate(2024, 1, 1), QStringLiteral("r"), {invoice, bill});

    // Both documents are written, despite the links in their place.
    QCOMPARE(ExportRepairDocuments(
                 Database::main(), repair, [&] { return folder; }, m_step),
             2);
    // The link to the file was not followed: the file outside keeps its content.
    QCOMPARE(FileBytes(outside), QByteArray("untouched"));
    // Nothing was written through the link to root: it still holds only outside.txt.
    QCOMPARE(QDir(root.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"outside.txt"});
    for (const QString& name : {QStringLiteral("invoice.pdf"), QStringLiteral("bill.txt")})
        QVERIFY(!QFileInfo(folder + QLatin1Char('/') + name).isSymLink());
    QCOMPARE(FileBytes(folder + QStringLiteral("/invoice.pdf")), QByteArray("invoice"));
    QCOMPARE(FileBytes(folder + QStringLiteral("/bill.txt")), QByteArray("bill"));
}

// No QApplication is needed, since these tests open no windows.
QTEST_GUILESS_MAIN(TestRepairRecords)
#include "test_repair_records.moc"
