// The document slot buttons of the vehicle window and the refuelling window, clicked offscreen on
// a real database, with scripted file dialogs and message boxes and recorded URL opening.
#include <memory>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include "RefuellingFixtures.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "core/Commands.h"
#include "core/SysAid.h"
#include "core/TextAid.h"
#include "refuelling/RefuellingRecordCommands.h"
#include "refuelling/TfmTankovani.h"
#include "refuelling/TfmVozidla.h"

using Documents::DocumentTable;
using Fixture::Refuel;

namespace
{

// Returns an empty array when the file can't be opened. A comparison with the expected bytes then
// fails instead of crashing the test.
QByteArray content(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates the parent folders first. A failure stops the whole run, because the tests that follow
// depend on the file existing.
QString writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// A widget name with no match aborts the run instead of returning null to the caller.
template <typename T = QWidget> T* child(const QWidget* window, const QString& name)
{
    T* widget = window->findChild<T*>(name);
    if (!widget)
        qFatal("no %s", qPrintable(name));
    return widget;
}

void click(const QWidget* window, const char* name, int slot)
{
    // The slot buttons are named by a prefix followed by the slot number, such as btZobrazit2.
    child<QToolButton>(window, QLatin1String(name) + QString::number(slot))->click();
}

QString text(const QWidget* window, const char* name, int slot)
{
    return child<QLineEdit>(window, QLatin1String(name) + QString::number(slot))->text();
}

} // namespace

// Each test builds a new EditorWorld, whose scripted desktop and dialogs record every URL opened
// and every message shown.
class TestDocumentButtons : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void vehicleShowsAndExportsTheStoredDocument();
    void showRightAfterChoosing_data();
    void showRightAfterChoosing();
    void exportProposal_data();
    void exportProposal();
    void choose_data();
    void choose();
    void chosenFileGoneAtSave();
    void hostileNameStaysInTheTemporaryFolder();

    void editorShowsAndExportsTheStoredDocument();
    void editorForNewRecordShowsNothing();
    void multipleEditingDisablesTheButtons();

private:
    // The vehicle window shown, with the test's vehicle loaded by Edit.
    void openVehicle();
    // Shows the refuelling window for refuelling `id` and runs `work` inside it.
    void inEditor(int id, const std::function<void(QDialog*)>& work);

    // cleanup destroys the window before this world.
    std::unique_ptr<Fixture::EditorWorld> m_world;
    std::unique_ptr<TfmVozidla> m_window;
    QString m_proposed; // the file name the last save dialog proposed
};

void TestDocumentButtons::init()
{
    m_world = std::make_unique<Fixture::EditorWorld>();
    QVERIFY(m_world->vehicle > 0);
    m_proposed.clear();
    // Replaces the save dialog. It records the dir argument, which is the proposed file, as
    // m_proposed, then answers with the next queued path. With no path queued it answers with an
    // empty string, which counts as a cancel.
    platform().getSaveFileName = [this](QWidget*, const QString&, const QString& dir, const QString&) {
        m_proposed = dir;
        return m_world->desktop.saveFileAnswers.isEmpty() ? QString()
                                                          : m_world->desktop.saveFileAnswers.takeFirst();
    };
}

void TestDocumentButtons::cleanup()
{
    // The window is destroyed before the world it was built on.
    m_window.reset();
    m_world.reset();
}

void TestDocumentButtons::openVehicle()
{
    m_window = std::make_unique<TfmVozidla>();
    m_window->show();
    QTreeWidget* list = child<QTreeWidget>(m_window.get(), QStringLiteral("lvVozidla"));
    // EditorWorld holds exactly one vehicle. Selecting it and then calling btUpravitClick loads it
    // into the window.
    QCOMPARE(list->topLevelItemCount(), 1);
    list->setCurrentItem(list->topLevelItem(0));
    m_window->btUpravitClick();
}

void TestDocumentButtons::inEditor(int id, const std::function<void(QDialog*)>& work)
{
    // The answer is registered before the Execute call because the editor is shown during that
    // call. Returning Rejected closes the editor without saving.
    m_world->dialogs.answer([work](QDialog* editor) {
        work(editor);
        return int(QDialog::Rejected);
    });
    Refuelling::UpravitZaznamExecute(id);
}

void TestDocumentButtons::vehicleShowsAndExportsTheStoredDocument()
{
    const QByteArray bytes = Fixture::BigDocument();
    // A Windows-style stored path. Only its file name, bill.pdf, is used for the temporary copy.
    Fixture::PutDocument(DocumentTable::Vehicles, m_world->vehicle, 2, QStringLiteral("C:\\docs\\bill.pdf"),
                         bytes);
    openVehicle();
    QCOMPARE(text(m_window.get(), "edDokument", 2), QStringLiteral("C:\\docs\\bill.pdf"));

    click(m_window.get(), "btZobrazit", 2);
    const QString copy = SysAid::TemporaryCopyFolder(appContext().TempFolder) + QStringLiteral("bill.pdf");
    QCOMPARE(m_world->desktop.openedUrls, QList<QUrl>{QUrl::fromLocalFile(copy)});
    // The copy that was opened holds exactly the stored bytes.
    QVERIFY(content(copy) == bytes);

    const QString target = m_world->env.dataFolder() + QStringLiteral("saved.pdf");
    // The queued path answers the save dialog that btUlozit opens.
    m_world->desktop.saveFileAnswers << target;
    click(m_window.get(), "btUlozit", 2);
    QVERIFY(content(target) == bytes);
    // A successful export shows one message, FileCreatedSaved.
    QCOMPARE(m_world->dialogs.texts(), QStringList{Preloz("Dialogs", "FileCreatedSaved")});

    // The other slots hold nothing: their buttons do nothing.
    click(m_window.get(), "btZobrazit", 1);
    click(m_window.get(), "btUlozit", 3);
    // The count of opened URLs and of shown dialogs is unchanged by clicks on the empty slots.
    QCOMPARE(m_world->desktop.openedUrls.size(), 1);
    QCOMPARE(m_world->dialogs.shown.size(), 1);
}

void TestDocumentButtons::showRightAfterChoosing_data()
{
    QTest::addColumn<bool>("stored");
    QTest::addColumn<bool>("selected"); // the vehicle is selected in the list
    QTest::newRow("a document stored") << true << true;
    QTest::newRow("nothing stored") << false << true;
    QTest::newRow("no vehicle selected") << true << false;
}

void TestDocumentButtons::showRightAfterChoosing()
{
    QFETCH(bool, stored);
    QFETCH(bool, selected);
    // Choosing a new file doesn't change what btZobrazit shows. It shows the stored document when
    // the vehicle is selected. With nothing stored, or with no vehicle selected, nothing opens. No
    // case shows a message.
    if (stored)
        Fixture::PutDocument(DocumentTable::Vehicles, m_world->vehicle, 1, QStringLiteral("/old/old.txt"),
                             "old");
    openVehicle();
    if (!selected)
        child<QTreeWidget>(m_window.get(), QStringLiteral("lvVozidla"))->clearSelection();
    const QString chosen = writeFile(m_world->env.dataFolder() + QStringLiteral("new.txt"), "new");
    m_world->desktop.openFileAnswers << chosen;
    click(m_window.get(), "btVybrat", 1);
    // The chosen path appears in the slot's edit field right away.
    QCOMPARE(text(m_window.get(), "edDokument", 1), chosen);

    click(m_window.get(), "btZobrazit", 1);
    if (stored && selected) {
        const QString copy = SysAid::TemporaryCopyFolder(appContext().TempFolder) + QStringLiteral("old.txt");
        QCOMPARE(m_world->desktop.openedUrls, QList<QUrl>{QUrl::fromLocalFile(copy)});
        QCOMPARE(content(copy), QByteArray("old"));
    } else {
        QVERIFY(m_world->desktop.openedUrls.isEmpty());
    }
    QVERIFY(m_world->dialogs.shown.isEmpty());
}

void TestDocumentButtons::exportProposal_data()
{
    QTest::addColumn<QString>("stored"); // "<data>" is the data folder
    QTest::addColumn<QString>("proposed");
    // When the stored file's folder exists, the save dialog proposes the stored path itself. A
    // missing folder or a Windows path makes it propose export/ in the data folder, followed by
    // the file name.
    QTest::newRow("its folder exists")
        << QStringLiteral("<data>docs/bill.pdf") << QStringLiteral("<data>docs/bill.pdf");
    QTest::newRow("its folder is missing")
        << QStringLiteral("<data>gone/bill.pdf") << QStringLiteral("<data>export/bill.pdf");
    QTest::newRow("a Windows path") << QStringLiteral("C:\\docs\\bill.pdf")
                                    << QStringLiteral("<data>export/bill.pdf");
}

void TestDocumentButtons::exportProposal()
{
    QFETCH(QString, stored);
    QFETCH(QString, proposed);
    const QString data = m_world->env.dataFolder();
    // Only docs is created, so the gone folder is missing.
    QVERIFY(QDir().mkpath(data + QStringLiteral("docs")));
    stored.replace(QStringLiteral("<data>"), data);
    Fixture::PutDocument(DocumentTable::Vehicles, m_world->vehicle, 3, stored, "bytes");
    openVehicle();

    // No save answer is queued, so the dialog is cancelled and only its proposal is checked.
    click(m_window.get(), "btUlozit", 3); // cancelled
    QCOMPARE(m_proposed, proposed.replace(QStringLiteral("<data>"), data));
    // A cancelled export shows no message.
    QVERIFY(m_world->dialogs.shown.isEmpty());
}

void TestDocumentButtons::choose_data()
{
    QTest::addColumn<int>("nameLength");
    QTest::addColumn<bool>("taken");
    // 60 is the name length. 0 and -1 stand for names that make the path 255 or 256 characters
    // long.
    QTest::newRow("60 characters") << 60 << true;
    QTest::newRow("path of 255") << 0 << true;
    QTest::newRow("path over 255") << -1 << false;
}

void TestDocumentButtons::choose()
{
    QFETCH(int, nameLength);
    QFETCH(bool, taken);
    const QString folder = m_world->env.dataFolder() + QStringLiteral("x/");
    // 0 and -1: a name that makes the whole path 255 or 256 characters long.
    const int length = nameLength > 0 ? nameLength : int(255 - folder.size() + (nameLength < 0 ? 1 : 0));
    // length - 4 copies of n plus ".pdf" make a name of exactly `length` characters.
    const QString name = QString(length - 4, QLatin1Char('n')) + QStringLiteral(".pdf");
    const QString chosen = writeFile(folder + name, "pdf");
    openVehicle();

    m_world->desktop.openFileAnswers << chosen;
    click(m_window.get(), "btVybrat", 2);
    if (taken) {
        QCOMPARE(text(m_window.get(), "edDokument", 2), chosen);
        // The description field takes the first 50 characters of the file name, so a 60-character
        // name is cut.
        QCOMPARE(text(m_window.get(), "ledPopisDokumentu", 2), name.left(50));
        QVERIFY(m_world->dialogs.shown.isEmpty());
    } else {
        QVERIFY(text(m_window.get(), "edDokument", 2).isEmpty());
        QVERIFY(text(m_window.get(), "ledPopisDokumentu", 2).isEmpty());
        QCOMPARE(m_world->dialogs.shown.size(), 1);
        // The refusal message has 255 filled in as the limit.
        QCOMPARE(m_world->dialogs.shown[0].text,
                 FillPlaceholders(Preloz("Dialogs", "DocumentPathTooLong"), {255}));
    }
    // The slot counts as changed only when the file was taken.
    QCOMPARE(m_window->documentChanges().changed(2), taken);

    // Saved: the file and its whole path are stored.
    if (taken) {
        m_window->btUlozitClick();
        // The dokument2_nazev column stores the whole chosen path.
        QCOMPARE(Scalar(Database::main(), QStringLiteral("SELECT dokument2_nazev FROM auta WHERE id = ?"),
                        {m_world->vehicle})
                     .toString(),
                 chosen);
    }
}

void TestDocumentButtons::chosenFileGoneAtSave()
{
    openVehicle();
    const QString chosen = writeFile(m_world->env.dataFolder() + QStringLiteral("gone.pdf"), "pdf");
    m_world->desktop.openFileAnswers << chosen;
    click(m_window.get(), "btVybrat", 1);
    // The file is removed after choosing, so the save can't read it.
    QVERIFY(QFile::remove(chosen));

    m_window->btUlozitClick();
    QCOMPARE(m_world->dialogs.shown.size(), 1);
    // One message is shown. It starts with the CantSaveData text and names the missing path.
    QVERIFY(m_world->dialogs.shown[0].text.startsWith(Preloz("Dialogs", "CantSaveData")));
    QVERIFY(m_world->dialogs.shown[0].text.contains(chosen));
    QCOMPARE(text(m_window.get(), "edDokument", 1), chosen); // the input is kept
    // The window still edits the same vehicle, and the column stays NULL.
    QCOMPARE(m_window->idupr(), m_world->vehicle);
    QVERIFY(Scalar(Database::main(), QStringLiteral("SELECT dokument1_nazev FROM auta WHERE id = ?"),
                   {m_world->vehicle})
                .isNull());
}

void TestDocumentButtons::hostileNameStaysInTheTemporaryFolder()
{
    Fixture::PutDocument(DocumentTable::Vehicles, m_world->vehicle, 1, QStringLiteral("../../.bashrc"),
                         "echo owned");
    // The stored names are ../../.bashrc and a bare "..".
    Fixture::PutDocument(DocumentTable::Vehicles, m_world->vehicle, 2, QStringLiteral(".."), "dots");
    openVehicle();
    click(m_window.get(), "btZobrazit", 1);
    click(m_window.get(), "btZobrazit", 2);

    const QDir temp(SysAid::TemporaryCopyFolder(appContext().TempFolder));
    // The copies land inside the temporary folder as bashrc and document. The path parts and the
    // leading dot are dropped, and ".." falls back to document.
    QCOMPARE(m_world->desktop.openedUrls,
             (QList<QUrl>{QUrl::fromLocalFile(temp.filePath(QStringLiteral("bashrc"))),
                          QUrl::fromLocalFile(temp.filePath(QStringLiteral("document")))}));
    QCOMPARE(content(temp.filePath(QStringLiteral("bashrc"))), QByteArray("echo owned"));
    // Nothing is written into the data folder or at the place the raw relative path points to.
    QVERIFY(!QFile::exists(m_world->env.dataFolder() + QStringLiteral(".bashrc")));
    QVERIFY(!QFile::exists(QDir::cleanPath(temp.filePath(QStringLiteral("../../.bashrc")))));
}

void TestDocumentButtons::editorShowsAndExportsTheStoredDocument()
{
    const int id = Fixture::AddRefuelling(m_world->vehicle, Refuel{QDate(2021, 3, 1), 1000, 40});
    const QByteArray bytes = Fixture::BigDocument();
    // The stored folder /elsewhere doesn't exist, so the proposal is export/receipt.png in the
    // data folder.
    Fixture::PutDocument(DocumentTable::Refuellings, id, 1, QStringLiteral("/elsewhere/receipt.png"), bytes);
    const QString target = m_world->env.dataFolder() + QStringLiteral("receipt.png");
    m_world->desktop.saveFileAnswers << target;

    inEditor(id, [](QDialog* editor) {
        click(editor, "btZobrazit", 1);
        click(editor, "btUlozit", 1);
    });
    const QString copy = SysAid::TemporaryCopyFolder(appContext().TempFolder) + QStringLiteral("receipt.png");
    QCOMPARE(m_world->desktop.openedUrls, QList<QUrl>{QUrl::fromLocalFile(copy)});
    QVERIFY(content(copy) == bytes);
    QVERIFY(content(target) == bytes);
    QCOMPARE(m_proposed, m_world->env.dataFolder() + QStringLiteral("export/receipt.png"));
    // contains() is used because the editor's own showing is recorded alongside the message.
    QVERIFY(m_world->dialogs.texts().contains(Preloz("Dialogs", "FileCreatedSaved")));
}

void TestDocumentButtons::editorForNewRecordShowsNothing()
{
    // The editor's id label still names a refuelling with a document from an earlier edit.
    const int id = Fixture::AddRefuelling(m_world->vehicle, Refuel{QDate(2021, 3, 1), 1000, 40});
    Fixture::PutDocument(DocumentTable::Refuellings, id, 1, QStringLiteral("/a/old.pdf"), "old");
    // Opening and cancelling this editor leaves the refuelling's id in it, as the comment above
    // describes.
    inEditor(id, [](QDialog*) {});
    const QString chosen = writeFile(m_world->env.dataFolder() + QStringLiteral("new.pdf"), "new");
    m_world->desktop.openFileAnswers << chosen;
    m_world->desktop.saveFileAnswers << m_world->env.dataFolder() + QStringLiteral("out.pdf");

    // For a new record, the choose, show and export clicks do nothing. No URL opens, the queued
    // save answer is never taken and no message appears.
    m_world->dialogs.answer([](QDialog* editor) {
        click(editor, "btVybrat", 1);
        click(editor, "btZobrazit", 1);
        click(editor, "btUlozit", 1);
        return int(QDialog::Rejected);
    });
    Refuelling::PridatZaznamExecute();
    // The last showing is the new-record editor.
    QCOMPARE(m_world->dialogs.shown.last().caption, Preloz("Dialogs", "RefuelingNewRecord"));
    QVERIFY(m_world->desktop.openedUrls.isEmpty());
    QCOMPARE(m_world->desktop.saveFileAnswers.size(), 1); // never asked
    QCOMPARE(m_world->dialogs.shown.size(), 2);           // the two editor showings, no message
}

void TestDocumentButtons::multipleEditingDisablesTheButtons()
{
    const int first = Fixture::AddRefuelling(m_world->vehicle, Refuel{QDate(2021, 3, 1), 1000, 40});
    const int second = Fixture::AddRefuelling(m_world->vehicle, Refuel{QDate(2021, 3, 5), 1500, 30});
    Fixture::PutDocument(DocumentTable::Refuellings, first, 1, QStringLiteral("/a/first.pdf"), "first");
    inEditor(first, [](QDialog*) {}); // leaves the id of `first` in the editor

    QStringList enabled;
    // Collects the names of the enabled buttons that start with any of the four slot-button
    // prefixes.
    const auto enabledButtons = [&enabled](QDialog* editor) {
        enabled.clear();
        for (QToolButton* button : editor->findChildren<QToolButton*>())
            for (const char* prefix : {"btVybrat", "btSmazat", "btZobrazit", "btUlozit"})
                if (button->objectName().startsWith(QLatin1String(prefix)) && button->isEnabled())
                    enabled << button->objectName();
    };
    m_world->dialogs.answer([&](QDialog* editor) {
        enabledButtons(editor);
        click(editor, "btZobrazit", 1);
        return int(QDialog::Rejected);
    });
    // When two records are edited together, none of those buttons is enabled. btZobrazit opens
    // nothing, even though the first record has a document.
    Refuelling::HromadneUpravitZaznamExecute({first, second});
    QCOMPARE(enabled, QStringList());
    QVERIFY(m_world->desktop.openedUrls.isEmpty());

    inEditor(second, enabledButtons);
    // Editing one record enables 12 such buttons.
    QCOMPARE(enabled.size(), 12);
}

// The windows here are real widgets, so a full application is created.
QTEST_MAIN(TestDocumentButtons)
#include "test_document_buttons.moc"
