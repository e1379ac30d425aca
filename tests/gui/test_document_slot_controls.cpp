// Showing and exporting a stored document from a window: the temporary copy opened with the
// desktop's program (or why none opens it), the export written where the user chose and told,
// an empty slot doing neither; on a real database and real files.
#include <memory>

#include <QDir>
#include <QFile>
#include <QtTest>

#include "../store/DocumentSlotFixture.h"
#include "../store/StoreFixtures.h"
#include "LongWorkRecord.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "core/LongOperation.h"
#include "core/SysAid.h"
#include "core/TextAid.h"
#include "gui/DocumentSlotControls.h"
#include "gui/Platform.h"

using namespace Documents;

class TestDocumentSlotControls : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void showOpensTheStoredDocument();
    void showTellsWhyNothingOpensIt_data();
    void showTellsWhyNothingOpensIt();
    void programOfABroaderTypeOpensAFile();
    void exportWritesTheChosenFile();
    void emptySlotIsNeitherShownNorExported();

private:
    std::unique_ptr<DocumentSlotWorld> m_world;
};

void TestDocumentSlotControls::initTestCase()
{
    m_world = std::make_unique<DocumentSlotWorld>();
}

void TestDocumentSlotControls::init()
{
    QVERIFY(m_world->beginCase());
}

void TestDocumentSlotControls::cleanupTestCase()
{
    m_world.reset();
}

void TestDocumentSlotControls::showOpensTheStoredDocument()
{
    DesktopRecorder desktop;
    ScriptedDialogs dialogs;
    // What the progress of the work says at its steps.
    const LongWorkRecord busy({}, LongWorkRecord::Texts::EveryStep);
    const QByteArray bytes = BigDocument();
    const int id =
        m_world->addRecord(DocumentTable::Vehicles, 2, QStringLiteral("C:\\docs\\bill.pdf"), bytes);

    QVERIFY(ShowStoredDocument(nullptr, DocumentTable::Vehicles, id, 2));
    const QString copy = m_world->temp() + QStringLiteral("bill.pdf");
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

void TestDocumentSlotControls::showTellsWhyNothingOpensIt_data()
{
    QTest::addColumn<QStringList>("programs"); // the types the desktop has a program for
    QTest::addColumn<bool>("started");         // whether that program starts
    QTest::addColumn<QString>("reason");

    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("type"); // the type as the box names it

    for (const char* language : {"english", "czech"}) {
        // The type is named in the program's language, whatever the system's locale names it.
        const QString type =
            Preloz("Other", "FileTypeDocument", language).replace("%s", "PDF") + " (application/pdf)";
        QTest::addRow("%s, no program for the type", language)
            << QStringList() << false << "DocumentNoProgram" << language << type;
        QTest::addRow("%s, the program does not start", language)
            << QStringList{"application/pdf"} << false << "DocumentNotOpened" << language << type;
    }
}

void TestDocumentSlotControls::showTellsWhyNothingOpensIt()
{
    QFETCH(QStringList, programs);
    QFETCH(bool, started);
    QFETCH(QString, reason);
    QFETCH(QString, language);
    QFETCH(QString, type);
    m_world->env.setLanguage(language);
    // The desktop's own seam, asking the scripted associations: without a program for the type
    // it hands nothing over (and so starts nothing here).
    resetPlatform();
    setAssociatedPrograms(programs);
    if (!programs.isEmpty())
        platform().openUrl = [started](const QUrl&) { return started; };
    ScriptedDialogs dialogs;
    const int id =
        m_world->addRecord(DocumentTable::Refuellings, 1, QStringLiteral("C:\\docs\\bill.pdf"), "%PDF-1.4");

    QVERIFY(!ShowStoredDocument(nullptr, DocumentTable::Refuellings, id, 1));
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.shown[0].className, QStringLiteral("TfmError"));
    QCOMPARE(dialogs.shown[0].text,
             FillPlaceholders(Preloz("Dialogs", reason), {QStringLiteral("bill.pdf"), type}));
    resetPlatform();
    setAssociatedPrograms({});
}

void TestDocumentSlotControls::programOfABroaderTypeOpensAFile()
{
    const QString csv = m_world->temp() + QStringLiteral("list.csv");
    WriteFile(csv, "a;b\r\n");
    setAssociatedPrograms({});
    QVERIFY(!HasProgramForFile(csv));
    // A CSV file is also plain text: a text editor opens it.
    setAssociatedPrograms({QStringLiteral("text/plain")});
    QVERIFY(HasProgramForFile(csv));
    setAssociatedPrograms({});
}

void TestDocumentSlotControls::exportWritesTheChosenFile()
{
    DesktopRecorder desktop;
    QString proposed;
    platform().getSaveFileName = [&](QWidget*, const QString&, const QString& dir, const QString&) {
        proposed = dir;
        return desktop.saveFileAnswers.isEmpty() ? QString() : desktop.saveFileAnswers.takeFirst();
    };
    ScriptedDialogs dialogs;
    const QByteArray bytes = BigDocument();
    const int id =
        m_world->addRecord(DocumentTable::Refuellings, 3, QStringLiteral("C:\\docs\\bill.pdf"), bytes);
    const QString target = m_world->env.dataFolder() + QStringLiteral("out.pdf");
    WriteFile(target, "an older file the user chose to replace");

    desktop.saveFileAnswers << target;
    ExportStoredDocument(nullptr, DocumentTable::Refuellings, id, 3);
    QCOMPARE(proposed, m_world->env.dataFolder() + QStringLiteral("export/bill.pdf"));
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

void TestDocumentSlotControls::emptySlotIsNeitherShownNorExported()
{
    DesktopRecorder desktop;
    ScriptedDialogs dialogs;
    const LongWorkRecord busy;
    const int id = m_world->addRecord(DocumentTable::Vehicles, 1, QStringLiteral("NULL"), "bytes");
    desktop.saveFileAnswers << m_world->env.dataFolder() + QStringLiteral("out.pdf");

    QVERIFY(!ShowStoredDocument(nullptr, DocumentTable::Vehicles, id, 1));
    ExportStoredDocument(nullptr, DocumentTable::Vehicles, id, 1);
    QVERIFY(desktop.openedUrls.isEmpty());
    QCOMPARE(desktop.saveFileAnswers.size(), 1); // never asked
    QVERIFY(dialogs.shown.isEmpty());
    QCOMPARE(busy.steps(), 0);
    QCOMPARE(QDir(m_world->temp()).entryList(QDir::Files), QStringList());
}

QTEST_MAIN(TestDocumentSlotControls)
#include "test_document_slot_controls.moc"
