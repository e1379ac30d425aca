// Stored document slots: reading them by id, the safe name and the writing of the temporary copy
// that is shown, the proposal of an export's path, on a real database and real files. Showing and
// exporting a slot from a window: tests/gui/test_document_slot_controls.cpp.
#include <memory>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include "DocumentSlotFixture.h"
#include "StoreFixtures.h"
#include "TestDatabase.h"
#include "TestEnvironment.h"
#include "core/AppContext.h"
#include "core/Errors.h"
#include "core/LongOperation.h"
#include "core/Settings.h"
#include "core/SysAid.h"
#include "core/TextAid.h"
#include "store/DocumentSlots.h"

using namespace Documents;

// Registering DocumentTable lets it serve as a column type in addColumn and QFETCH.
Q_DECLARE_METATYPE(Documents::DocumentTable)

namespace
{

// The message of the FileError that `call` throws; empty when it throws none.
QString FileErrorOf(const std::function<void()>& call)
{
    // Only FileError is caught. Any other exception leaves the helper and fails the test instead
    // of reading as an empty message.
    try {
        call();
    } catch (const FileError& e) {
        return e.message();
    }
    // An empty result means the call returned normally, which is what the callers test with
    // isEmpty.
    return QString();
}

} // namespace

class TestDocumentSlots : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void readsTheStoredSlotById_data();
    void readsTheStoredSlotById();
    void emptySlots_data();
    void emptySlots();
    void readsNamesOfAllSlots();

    void temporaryCopyName_data();
    void temporaryCopyName();
    void temporaryCopyStaysInsideItsFolder_data();
    void temporaryCopyStaysInsideItsFolder();
    void temporaryCopyReplacesWhatIsInThePlace();
    void folderInThePlaceOfTheCopy();
    void proposedExportPath_data();
    void proposedExportPath();

private:
    // One world serves every test function. It is made once in initTestCase and prepared again in
    // init.
    std::unique_ptr<DocumentSlotWorld> m_world;
};

void TestDocumentSlots::initTestCase()
{
    m_world = std::make_unique<DocumentSlotWorld>();
}

void TestDocumentSlots::init()
{
    // If preparing the world for a test function fails, that function stops here.
    QVERIFY(m_world->beginCase());
}

void TestDocumentSlots::cleanupTestCase()
{
    m_world.reset();
}

void TestDocumentSlots::readsTheStoredSlotById_data()
{
    // The rows cover a vehicle slot beyond the first, both refuelling slots 1 and 2, and the
    // expenditure slot.
    QTest::addColumn<DocumentTable>("table");
    QTest::addColumn<int>("slot");
    QTest::newRow("vehicle, slot 3") << DocumentTable::Vehicles << 3;
    QTest::newRow("refuelling, slot 1") << DocumentTable::Refuellings << 1;
    QTest::newRow("refuelling, slot 2") << DocumentTable::Refuellings << 2;
    QTest::newRow("expenditure, slot 1") << DocumentTable::Expenditures << 1;
}

void TestDocumentSlots::readsTheStoredSlotById()
{
    QFETCH(DocumentTable, table);
    QFETCH(int, slot);
    const QByteArray bytes = BigDocument();
    // A first record with the same slot is added as a decoy, so the read must pick the record by
    // its id.
    m_world->addRecord(table, slot, QStringLiteral("/elsewhere/other.pdf"), "other");
    const int id =
        m_world->addRecord(table, slot, QStringLiteral("C:\\docs\\bill.pdf"), bytes, QStringLiteral("Bill"));

    // The read is keyed by table, record id and slot number.
    const StoredDocument stored = ReadStoredDocument(m_world->db.db(), table, id, slot);
    QCOMPARE(stored.name, QStringLiteral("C:\\docs\\bill.pdf"));
    QCOMPARE(stored.description, QStringLiteral("Bill"));
    QVERIFY(stored.bytes == bytes);
    QVERIFY(!stored.isEmpty());
}

void TestDocumentSlots::emptySlots_data()
{
    QTest::addColumn<QVariant>("name");
    // A null string, an empty string and the literal text NULL must all count as an empty slot.
    QTest::newRow("NULL") << QVariant(QMetaType::fromType<QString>());
    QTest::newRow("empty") << QVariant(QString(""));
    QTest::newRow("the text NULL") << QVariant(QStringLiteral("NULL"));
}

void TestDocumentSlots::emptySlots()
{
    QFETCH(QVariant, name);
    // The record does have bytes, so the slot counts as empty because of its name alone.
    const int id = m_world->addRecord(DocumentTable::Vehicles, 1, name, "bytes");
    QVERIFY(ReadStoredDocument(m_world->db.db(), DocumentTable::Vehicles, id, 1).isEmpty());
    // A record that does not exist has only empty stored.
    QVERIFY(ReadStoredDocument(m_world->db.db(), DocumentTable::Vehicles, id + 100, 1).isEmpty());
    // A slot the table does not have is refused, not read from another column.
    QVERIFY(DatabaseErrorOf([&] {
                // The check expects DatabaseErrorOf to return "no error" when nothing is thrown.
                // Expenditures have only slot 1, so asking for slot 2 must raise an error.
                ReadStoredDocument(m_world->db.db(), DocumentTable::Expenditures, id, 2);
            }) != QLatin1String("no error"));
}

void TestDocumentSlots::readsNamesOfAllSlots()
{
    // Slot 1 is filled through addRecord, slot 3 through a direct UPDATE, and slot 2 is left
    // untouched.
    const int id =
        m_world->addRecord(DocumentTable::Refuellings, 1, QStringLiteral("/a/first.pdf"), "1", "First");
    Exec(
        m_world->db.db(),
        QStringLiteral("UPDATE tankovani SET dokument3_nazev = 'C:\\x\\third.txt', dokument3_popis = 'Third' "
                       "WHERE id = ?"),
        {id});
    // There is one entry per slot of the table, in slot order, and empty slots are included.
    const QList<StoredDocument> stored = ReadStoredNames(m_world->db.db(), DocumentTable::Refuellings, id);
    QCOMPARE(stored.size(), 3);
    QCOMPARE(stored[0].description, QStringLiteral("First"));
    QVERIFY(stored[1].isEmpty());
    QCOMPARE(stored[2].name, QStringLiteral("C:\\x\\third.txt"));
    QCOMPARE(stored[2].description, QStringLiteral("Third"));
    // A missing record still yields one entry for expenditures, so the length follows the table's
    // slot count, not the record.
    QCOMPARE(ReadStoredNames(m_world->db.db(), DocumentTable::Expenditures, 999).size(), 1);
}

void TestDocumentSlots::temporaryCopyName_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected");
    // Either kind of separator is cut, and only the last part of the path is kept.
    QTest::newRow("Windows path") << QStringLiteral("C:\\docs\\bill.pdf") << QStringLiteral("bill.pdf");
    QTest::newRow("Linux path") << QStringLiteral("/home/a/report.pdf") << QStringLiteral("report.pdf");
    QTest::newRow("bare name") << QStringLiteral("bill.pdf") << QStringLiteral("bill.pdf");
    // Climbing parts are dropped, and so is the leading dot of the last part.
    QTest::newRow("climbing") << QStringLiteral("../../.bashrc") << QStringLiteral("bashrc");
    QTest::newRow("mixed separators") << QStringLiteral("a\\b/..\\c.txt") << QStringLiteral("c.txt");
    // When nothing usable is left, the fallback name "document" is used.
    QTest::newRow("parent folder") << QStringLiteral("..") << QStringLiteral("document");
    QTest::newRow("dots and blanks") << QStringLiteral("C:\\docs\\. . .") << QStringLiteral("document");
    QTest::newRow("ends with a separator") << QStringLiteral("/home/a/") << QStringLiteral("document");
    // A NUL and other control characters are each replaced by an underscore.
    QTest::newRow("NUL") << QStringLiteral("bi") + QChar(0) + QStringLiteral("ll.pdf")
                         << QStringLiteral("bi_ll.pdf");
    QTest::newRow("control characters") << QStringLiteral("a\tb\nc.pdf") << QStringLiteral("a_b_c.pdf");
}

void TestDocumentSlots::temporaryCopyName()
{
    QFETCH(QString, stored);
    QFETCH(QString, expected);
    // SafeDocumentFileName has no value exactly when TemporaryCopyName falls back to "document";
    // otherwise both give the same name.
    QCOMPARE(TemporaryCopyName(stored), expected);
    // An export writes no file for a name with nothing usable in it.
    const std::optional<QString> safe = SafeDocumentFileName(stored);
    QCOMPARE(safe.has_value(), expected != QLatin1String("document"));
    if (safe)
        QCOMPARE(*safe, expected);
}

void TestDocumentSlots::temporaryCopyStaysInsideItsFolder_data()
{
    QTest::addColumn<QString>("stored");
    QTest::newRow("Windows path") << QStringLiteral("C:\\docs\\bill.pdf");
    QTest::newRow("climbing") << QStringLiteral("../../.bashrc");
    QTest::newRow("parent folder") << QStringLiteral("..");
    // The file name part has 296 x's plus ".pdf", 300 characters in all, which is over the 255
    // limit.
    QTest::newRow("300 characters") << QStringLiteral("/d/") + QString(296, QLatin1Char('x')) +
                                           QStringLiteral(".pdf");
    // U+010D takes 2 bytes in UTF-8, so the name is 604 bytes. The limit below is checked on UTF-8
    // bytes, not on characters.
    QTest::newRow("300 two-byte characters") << QString(300, QChar(0x10D)) + QStringLiteral(".odt");
    QTest::newRow("NUL and controls") << QStringLiteral("x") + QChar(0) + QStringLiteral("\x01\x1f.txt");
}

void TestDocumentSlots::temporaryCopyStaysInsideItsFolder()
{
    QFETCH(QString, stored);
    // The length 7 is given explicitly, so the NUL and the 0xff byte are part of the content.
    const QByteArray bytes("%PDF\0\x01\xff", 7);
    const QString path = WriteTemporaryCopy(bytes, stored, m_world->temp());

    const QFileInfo copy(path);
    // The copy lands in the given folder itself, not in a parent or a subfolder.
    QCOMPARE(copy.absoluteDir(), QDir(m_world->temp()));
    QVERIFY(copy.fileName().toUtf8().size() <= 255);
    QCOMPARE(FileContent(path), bytes);
    // The copy must have no execute bit for anyone and must not be readable by others.
    QCOMPARE(copy.permissions() & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther | QFile::ReadOther),
             QFile::Permissions());
    // Long names keep what tells which program opens them.
    if (stored.size() > 255)
        QCOMPARE(copy.suffix(), QFileInfo(stored).suffix());
    // Nothing else appeared in the folder or beside it.
    QCOMPARE(QDir(m_world->temp()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{copy.fileName()});
    // The climbing name must not have created a file beside the folder.
    QVERIFY(!QFile::exists(QDir(m_world->temp()).absoluteFilePath(QStringLiteral("../.bashrc"))));
}

void TestDocumentSlots::temporaryCopyReplacesWhatIsInThePlace()
{
    // A copy shown before, left executable, and a link planted under the name of another.
    const QString earlier = WriteFile(m_world->temp() + QStringLiteral("bill.pdf"), "earlier and longer");
    QVERIFY(QFile::setPermissions(earlier, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString target = WriteFile(m_world->env.dataFolder() + QStringLiteral("target"), "untouched");
    // A link in the folder points to a file outside it.
    QVERIFY(QFile::link(target, m_world->temp() + QStringLiteral("notes.txt")));

    // The same safe name maps to the same path, and that file is overwritten.
    QCOMPARE(WriteTemporaryCopy("new", QStringLiteral("C:\\docs\\bill.pdf"), m_world->temp()), earlier);
    QCOMPARE(FileContent(earlier), QByteArray("new"));
    // Overwriting also drops the execute bit that was set earlier.
    QVERIFY(!(QFileInfo(earlier).permissions() & QFile::ExeOwner));

    const QString copy = WriteTemporaryCopy("copy", QStringLiteral("/x/notes.txt"), m_world->temp());
    // The link is replaced by a regular file, and the file it pointed to keeps its content.
    QVERIFY(!QFileInfo(copy).isSymLink());
    QCOMPARE(FileContent(copy), QByteArray("copy"));
    QCOMPARE(FileContent(target), QByteArray("untouched"));
}

void TestDocumentSlots::folderInThePlaceOfTheCopy()
{
    // A folder occupies the path the copy would take.
    QVERIFY(QDir().mkpath(m_world->temp() + QStringLiteral("bill.pdf")));
    const QString error =
        FileErrorOf([&] { WriteTemporaryCopy("x", QStringLiteral("C:\\bill.pdf"), m_world->temp()); });
    QVERIFY2(error.contains(m_world->temp() + QStringLiteral("bill.pdf")), qPrintable(error));
    // The message gives both the path and the system's text for EISDIR.
    QVERIFY2(error.contains(qt_error_string(EISDIR)), qPrintable(error));
    // The folder in the way is left in place.
    QVERIFY(QFileInfo(m_world->temp() + QStringLiteral("bill.pdf")).isDir());
    // Without a private folder nothing is written anywhere.
    QVERIFY(!FileErrorOf([&] { WriteTemporaryCopy("x", QStringLiteral("bill.pdf"), QString()); }).isEmpty());
}

void TestDocumentSlots::proposedExportPath_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected"); // "<data>" is the test's data folder
    // When the stored folder exists, the stored path is proposed as it is.
    QTest::newRow("folder exists") << QStringLiteral("<data>bill.pdf") << QStringLiteral("<data>bill.pdf");
    // Otherwise the safe name is placed in the export folder from Settings, which these
    // expectations take to be the data folder plus export/.
    QTest::newRow("folder missing") << QStringLiteral("/no/such/folder/bill.pdf")
                                    << QStringLiteral("<data>export/bill.pdf");
    QTest::newRow("Windows path") << QStringLiteral("C:\\docs\\bill.pdf")
                                  << QStringLiteral("<data>export/bill.pdf");
    QTest::newRow("bare name") << QStringLiteral("bill.pdf") << QStringLiteral("<data>export/bill.pdf");
    // The hostile name is reduced the same way as in TemporaryCopyName.
    QTest::newRow("hostile") << QStringLiteral("../../.bashrc") << QStringLiteral("<data>export/bashrc");
}

void TestDocumentSlots::proposedExportPath()
{
    QFETCH(QString, stored);
    QFETCH(QString, expected);
    const QString data = m_world->env.dataFolder();
    // The placeholder is replaced at run time, because the data folder is known only then.
    stored.replace(QStringLiteral("<data>"), data);
    expected.replace(QStringLiteral("<data>"), data);
    QCOMPARE(ProposedExportPath(stored, Settings::ExportFolder()), expected);
}

QTEST_GUILESS_MAIN(TestDocumentSlots)
#include "test_document_slots.moc"
