// Stored document slots: reading them by id, the safe name and the writing of the temporary copy
// that is shown, the proposal and the writing of an export, on a real database and real files.
#include <memory>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include "LongWorkRecord.h"
#include "StoreFixtures.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "core/Errors.h"
#include "core/LongOperation.h"
#include "core/Settings.h"
#include "core/SysAid.h"
#include "core/TextAid.h"
#include "gui/DocumentSlotControls.h"
#include "gui/Platform.h"
#include "store/DocumentSlots.h"

using namespace Documents;

Q_DECLARE_METATYPE(Documents::DocumentTable)

namespace
{

// A document of a few megabytes with NUL and every other byte value in it.
QByteArray bigDocument()
{
    QByteArray bytes(3 * 1024 * 1024 + 17, '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 7919) % 256);
    return bytes;
}

QString writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

// The message of the FileError that `call` throws; empty when it throws none.
QString FileErrorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const FileError& e) {
        return e.message();
    }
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

    void showOpensTheStoredDocument();
    void showTellsWhyNothingOpensIt_data();
    void showTellsWhyNothingOpensIt();
    void programOfABroaderTypeOpensAFile();
    void exportWritesTheChosenFile();
    void emptySlotIsNeitherShownNorExported();

private:
    // A record of the table with `document` in slot `slot` (name and description as given).
    int addRecord(DocumentTable table, int slot, const QVariant& name, const QByteArray& document = {},
                  const QString& description = QStringLiteral("Bill"));
    // The folder of this process's copies in the private temporary folder.
    QString temp() const { return SysAid::TemporaryCopyFolder(appContext().TempFolder); }

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<TestDatabase> m_db;
};

// One database for all: every case adds records of its own.
void TestDocumentSlots::initTestCase()
{
    m_env = std::make_unique<TestEnvironment>();
    m_db = std::make_unique<TestDatabase>();
}

void TestDocumentSlots::init()
{
    QVERIFY(QDir(temp()).removeRecursively());
    QVERIFY(QDir().mkpath(temp()));
    QFile::remove(m_env->dataFolder() + QStringLiteral("out.pdf"));
}

void TestDocumentSlots::cleanupTestCase()
{
    m_db.reset();
    m_env.reset();
}

int TestDocumentSlots::addRecord(DocumentTable table, int slot, const QVariant& name,
                                 const QByteArray& document, const QString& description)
{
    Database& db = m_db->db();
    const int vehicle =
        Scalar(db, QStringLiteral(
                       "INSERT INTO auta (id, nazev) VALUES (gen_id(gid_auta, 1), 'Car') RETURNING id"))
            .toInt();
    const QString column = QStringLiteral("dokument%1").arg(slot);
    const QString values = QStringLiteral("%1 = ?, %1_nazev = ?, %1_popis = ?").arg(column);
    const QVariantList bound = {document, name, description};
    switch (table) {
    case DocumentTable::Vehicles:
        Exec(db, QStringLiteral("UPDATE auta SET %1 WHERE id = ?").arg(values),
             bound + QVariantList{vehicle});
        return vehicle;
    case DocumentTable::Refuellings:
    case DocumentTable::Expenditures: {
        const QString insert =
            table == DocumentTable::Refuellings
                ? QStringLiteral(
                      "INSERT INTO tankovani (id, aid, datum, tachometr, celkova_cena, litru, cena_za_l) "
                      "VALUES (gen_id(gid_tankovani, 1), ?, '2024-01-01', 100, 10, 1, 10) RETURNING id")
                : QStringLiteral(
                      "INSERT INTO vydaje (id, aid) VALUES (gen_id(gid_vydaje, 1), ?) RETURNING id");
        const int id = Scalar(db, insert, {vehicle}).toInt();
        Exec(db, QStringLiteral("UPDATE %1 SET %2 WHERE id = ?").arg(TableName(table), values),
             bound + QVariantList{id});
        return id;
    }
    }
    return 0;
}

void TestDocumentSlots::readsTheStoredSlotById_data()
{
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
    const QByteArray bytes = bigDocument();
    addRecord(table, slot, QStringLiteral("/elsewhere/other.pdf"), "other");
    const int id =
        addRecord(table, slot, QStringLiteral("C:\\docs\\bill.pdf"), bytes, QStringLiteral("Bill"));

    const StoredDocument stored = ReadStoredDocument(m_db->db(), table, id, slot);
    QCOMPARE(stored.name, QStringLiteral("C:\\docs\\bill.pdf"));
    QCOMPARE(stored.description, QStringLiteral("Bill"));
    QVERIFY(stored.bytes == bytes);
    QVERIFY(!stored.isEmpty());
}

void TestDocumentSlots::emptySlots_data()
{
    QTest::addColumn<QVariant>("name");
    QTest::newRow("NULL") << QVariant(QMetaType::fromType<QString>());
    QTest::newRow("empty") << QVariant(QString(""));
    QTest::newRow("the text NULL") << QVariant(QStringLiteral("NULL"));
}

void TestDocumentSlots::emptySlots()
{
    QFETCH(QVariant, name);
    const int id = addRecord(DocumentTable::Vehicles, 1, name, "bytes");
    QVERIFY(ReadStoredDocument(m_db->db(), DocumentTable::Vehicles, id, 1).isEmpty());
    // A record that does not exist has only empty stored.
    QVERIFY(ReadStoredDocument(m_db->db(), DocumentTable::Vehicles, id + 100, 1).isEmpty());
    // A slot the table does not have is refused, not read from another column.
    QVERIFY(DatabaseErrorOf([&] { ReadStoredDocument(m_db->db(), DocumentTable::Expenditures, id, 2); }) !=
            QLatin1String("no error"));
}

void TestDocumentSlots::readsNamesOfAllSlots()
{
    const int id = addRecord(DocumentTable::Refuellings, 1, QStringLiteral("/a/first.pdf"), "1", "First");
    Exec(
        m_db->db(),
        QStringLiteral("UPDATE tankovani SET dokument3_nazev = 'C:\\x\\third.txt', dokument3_popis = 'Third' "
                       "WHERE id = ?"),
        {id});
    const QList<StoredDocument> stored = ReadStoredNames(m_db->db(), DocumentTable::Refuellings, id);
    QCOMPARE(stored.size(), 3);
    QCOMPARE(stored[0].description, QStringLiteral("First"));
    QVERIFY(stored[1].isEmpty());
    QCOMPARE(stored[2].name, QStringLiteral("C:\\x\\third.txt"));
    QCOMPARE(stored[2].description, QStringLiteral("Third"));
    QCOMPARE(ReadStoredNames(m_db->db(), DocumentTable::Expenditures, 999).size(), 1);
}

void TestDocumentSlots::temporaryCopyName_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected");
    QTest::newRow("Windows path") << QStringLiteral("C:\\docs\\bill.pdf") << QStringLiteral("bill.pdf");
    QTest::newRow("Linux path") << QStringLiteral("/home/a/report.pdf") << QStringLiteral("report.pdf");
    QTest::newRow("bare name") << QStringLiteral("bill.pdf") << QStringLiteral("bill.pdf");
    QTest::newRow("climbing") << QStringLiteral("../../.bashrc") << QStringLiteral("bashrc");
    QTest::newRow("mixed separators") << QStringLiteral("a\\b/..\\c.txt") << QStringLiteral("c.txt");
    QTest::newRow("parent folder") << QStringLiteral("..") << QStringLiteral("document");
    QTest::newRow("dots and blanks") << QStringLiteral("C:\\docs\\. . .") << QStringLiteral("document");
    QTest::newRow("ends with a separator") << QStringLiteral("/home/a/") << QStringLiteral("document");
    QTest::newRow("NUL") << QStringLiteral("bi") + QChar(0) + QStringLiteral("ll.pdf")
                         << QStringLiteral("bi_ll.pdf");
    QTest::newRow("control characters") << QStringLiteral("a\tb\nc.pdf") << QStringLiteral("a_b_c.pdf");
}

void TestDocumentSlots::temporaryCopyName()
{
    QFETCH(QString, stored);
    QFETCH(QString, expected);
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
    QTest::newRow("300 characters") << QStringLiteral("/d/") + QString(296, QLatin1Char('x')) +
                                           QStringLiteral(".pdf");
    QTest::newRow("300 two-byte characters") << QString(300, QChar(0x10D)) + QStringLiteral(".odt");
    QTest::newRow("NUL and controls") << QStringLiteral("x") + QChar(0) + QStringLiteral("\x01\x1f.txt");
}

void TestDocumentSlots::temporaryCopyStaysInsideItsFolder()
{
    QFETCH(QString, stored);
    const QByteArray bytes("%PDF\0\x01\xff", 7);
    const QString path = WriteTemporaryCopy(bytes, stored, temp());

    const QFileInfo copy(path);
    QCOMPARE(copy.absoluteDir(), QDir(temp()));
    QVERIFY(copy.fileName().toUtf8().size() <= 255);
    QCOMPARE(FileContent(path), bytes);
    QCOMPARE(copy.permissions() & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther | QFile::ReadOther),
             QFile::Permissions());
    // Long names keep what tells which program opens them.
    if (stored.size() > 255)
        QCOMPARE(copy.suffix(), QFileInfo(stored).suffix());
    // Nothing else appeared in the folder or beside it.
    QCOMPARE(QDir(temp()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{copy.fileName()});
    QVERIFY(!QFile::exists(QDir(temp()).absoluteFilePath(QStringLiteral("../.bashrc"))));
}

void TestDocumentSlots::temporaryCopyReplacesWhatIsInThePlace()
{
    // A copy shown before, left executable, and a link planted under the name of another.
    const QString earlier = writeFile(temp() + QStringLiteral("bill.pdf"), "earlier and longer");
    QVERIFY(QFile::setPermissions(earlier, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString target = writeFile(m_env->dataFolder() + QStringLiteral("target"), "untouched");
    QVERIFY(QFile::link(target, temp() + QStringLiteral("notes.txt")));

    QCOMPARE(WriteTemporaryCopy("new", QStringLiteral("C:\\docs\\bill.pdf"), temp()), earlier);
    QCOMPARE(FileContent(earlier), QByteArray("new"));
    QVERIFY(!(QFileInfo(earlier).permissions() & QFile::ExeOwner));

    const QString copy = WriteTemporaryCopy("copy", QStringLiteral("/x/notes.txt"), temp());
    QVERIFY(!QFileInfo(copy).isSymLink());
    QCOMPARE(FileContent(copy), QByteArray("copy"));
    QCOMPARE(FileContent(target), QByteArray("untouched"));
}

void TestDocumentSlots::folderInThePlaceOfTheCopy()
{
    QVERIFY(QDir().mkpath(temp() + QStringLiteral("bill.pdf")));
    const QString error =
        FileErrorOf([&] { WriteTemporaryCopy("x", QStringLiteral("C:\\bill.pdf"), temp()); });
    QVERIFY2(error.contains(temp() + QStringLiteral("bill.pdf")), qPrintable(error));
    QVERIFY2(error.contains(qt_error_string(EISDIR)), qPrintable(error));
    QVERIFY(QFileInfo(temp() + QStringLiteral("bill.pdf")).isDir());
    // Without a private folder nothing is written anywhere.
    QVERIFY(!FileErrorOf([&] { WriteTemporaryCopy("x", QStringLiteral("bill.pdf"), QString()); }).isEmpty());
}

void TestDocumentSlots::proposedExportPath_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected"); // "<data>" is the test's data folder
    QTest::newRow("folder exists") << QStringLiteral("<data>bill.pdf") << QStringLiteral("<data>bill.pdf");
    QTest::newRow("folder missing") << QStringLiteral("/no/such/folder/bill.pdf")
                                    << QStringLiteral("<data>export/bill.pdf");
    QTest::newRow("Windows path") << QStringLiteral("C:\\docs\\bill.pdf")
                                  << QStringLiteral("<data>export/bill.pdf");
    QTest::newRow("bare name") << QStringLiteral("bill.pdf") << QStringLiteral("<data>export/bill.pdf");
    QTest::newRow("hostile") << QStringLiteral("../../.bashrc") << QStringLiteral("<data>export/bashrc");
}

void TestDocumentSlots::proposedExportPath()
{
    QFETCH(QString, stored);
    QFETCH(QString, expected);
    const QString data = m_env->dataFolder();
    stored.replace(QStringLiteral("<data>"), data);
    expected.replace(QStringLiteral("<data>"), data);
    QCOMPARE(ProposedExportPath(stored, Settings::ExportFolder()), expected);
}

void TestDocumentSlots::showOpensTheStoredDocument()
{
    DesktopRecorder desktop;
    ScriptedDialogs dialogs;
    // What the progress of the work says at its steps.
    const LongWorkRecord busy({}, LongWorkRecord::Texts::EveryStep);
    const QByteArray bytes = bigDocument();
    const int id = addRecord(DocumentTable::Vehicles, 2, QStringLiteral("C:\\docs\\bill.pdf"), bytes);

    QVERIFY(ShowStoredDocument(nullptr, DocumentTable::Vehicles, id, 2));
    const QString copy = temp() + QStringLiteral("bill.pdf");
    QCOMPARE(desktop.openedUrls, QList<QUrl>{QUrl::fromLocalFile(copy)});
    QVERIFY(FileContent(copy) == bytes);
    QVERIFY(!busy.texts().isEmpty());
    QCOMPARE(busy.texts().last(), Preloz("Dialogs", "ReadingData"));
    QVERIFY(!LongOperation::running());
    QVERIFY(dialogs.shown.isEmpty());

    // A copy that cannot be written is told with its reason; nothing is opened.
    QVERIFY(QFile::remove(copy));
    QVERIFY(QDir().mkpath(copy));
    QVERIFY(!ShowStoredDocument(nullptr, DocumentTable::Vehicles, id, 2));
    QCOMPARE(desktop.openedUrls.size(), 1);
    QVERIFY(!LongOperation::running());
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.shown[0].className, QStringLiteral("TfmError"));
    QVERIFY(dialogs.shown[0].text.contains(qt_error_string(EISDIR)));
}

void TestDocumentSlots::showTellsWhyNothingOpensIt_data()
{
    QTest::addColumn<QStringList>("programs"); // the types the desktop has a program for
    QTest::addColumn<bool>("started");         // whether that program starts
    QTest::addColumn<QString>("reason");

    QTest::newRow("no program for the type") << QStringList() << false << "DocumentNoProgram";
    QTest::newRow("the program does not start")
        << QStringList{"application/pdf"} << false << "DocumentNotOpened";
}

void TestDocumentSlots::showTellsWhyNothingOpensIt()
{
    QFETCH(QStringList, programs);
    QFETCH(bool, started);
    QFETCH(QString, reason);
    // The desktop's own seam, asking the scripted associations: without a program for the type
    // it hands nothing over (and so starts nothing here).
    resetPlatform();
    setAssociatedPrograms(programs);
    if (!programs.isEmpty())
        platform().openUrl = [started](const QUrl&) { return started; };
    ScriptedDialogs dialogs;
    const int id = addRecord(DocumentTable::Refuellings, 1, QStringLiteral("C:\\docs\\bill.pdf"), "%PDF-1.4");

    QVERIFY(!ShowStoredDocument(nullptr, DocumentTable::Refuellings, id, 1));
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.shown[0].className, QStringLiteral("TfmError"));
    const QString type =
        FileTypeOf(temp() + QStringLiteral("bill.pdf")).comment() + QStringLiteral(" (application/pdf)");
    QCOMPARE(dialogs.shown[0].text,
             DelphiFormat(Preloz("Dialogs", reason), {QStringLiteral("bill.pdf"), type}));
    resetPlatform();
    setAssociatedPrograms({});
}

void TestDocumentSlots::programOfABroaderTypeOpensAFile()
{
    const QString csv = temp() + QStringLiteral("list.csv");
    writeFile(csv, "a;b\r\n");
    setAssociatedPrograms({});
    QVERIFY(!HasProgramForFile(csv));
    // A CSV file is also plain text: a text editor opens it.
    setAssociatedPrograms({QStringLiteral("text/plain")});
    QVERIFY(HasProgramForFile(csv));
    setAssociatedPrograms({});
}

void TestDocumentSlots::exportWritesTheChosenFile()
{
    DesktopRecorder desktop;
    QString proposed;
    platform().getSaveFileName = [&](QWidget*, const QString&, const QString& dir, const QString&) {
        proposed = dir;
        return desktop.saveFileAnswers.isEmpty() ? QString() : desktop.saveFileAnswers.takeFirst();
    };
    ScriptedDialogs dialogs;
    const QByteArray bytes = bigDocument();
    const int id = addRecord(DocumentTable::Refuellings, 3, QStringLiteral("C:\\docs\\bill.pdf"), bytes);
    const QString target = m_env->dataFolder() + QStringLiteral("out.pdf");
    writeFile(target, "an older file the user chose to replace");

    desktop.saveFileAnswers << target;
    ExportStoredDocument(nullptr, DocumentTable::Refuellings, id, 3);
    QCOMPARE(proposed, m_env->dataFolder() + QStringLiteral("export/bill.pdf"));
    QVERIFY(FileContent(target) == bytes);
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.shown[0].className, QStringLiteral("TfmInfo"));
    QCOMPARE(dialogs.shown[0].text, Preloz("Dialogs", "FileCreatedSaved"));

    // Cancelled: nothing written, nothing told.
    QVERIFY(QFile::remove(target));
    ExportStoredDocument(nullptr, DocumentTable::Refuellings, id, 3);
    QVERIFY(!QFile::exists(target));
    QCOMPARE(dialogs.shown.size(), 1);
}

void TestDocumentSlots::emptySlotIsNeitherShownNorExported()
{
    DesktopRecorder desktop;
    ScriptedDialogs dialogs;
    const LongWorkRecord busy;
    const int id = addRecord(DocumentTable::Vehicles, 1, QStringLiteral("NULL"), "bytes");
    desktop.saveFileAnswers << m_env->dataFolder() + QStringLiteral("out.pdf");

    QVERIFY(!ShowStoredDocument(nullptr, DocumentTable::Vehicles, id, 1));
    ExportStoredDocument(nullptr, DocumentTable::Vehicles, id, 1);
    QVERIFY(desktop.openedUrls.isEmpty());
    QCOMPARE(desktop.saveFileAnswers.size(), 1); // never asked
    QVERIFY(dialogs.shown.isEmpty());
    QCOMPARE(busy.steps(), 0);
    QCOMPARE(QDir(temp()).entryList(QDir::Files), QStringList());
}

QTEST_MAIN(TestDocumentSlots)
#include "test_document_slots.moc"
