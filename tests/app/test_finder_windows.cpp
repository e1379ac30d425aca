// The database finder and the settings finder, driven through their buttons, list and keys on
// real folder trees in a temporary folder.

#include <memory>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

#include "../core/FolderTrees.h"
#include "KeyInput.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "app/TfmHledatDB.h"
#include "app/TfmHledatNastaveni.h"
#include "core/AppContext.h"
#include "core/DateFormat.h"
#include "core/Ini.h"
#include "core/TextAid.h"
#include "gui/ListLook.h"
#include "gui/MessageBoxes.h"
#include "store/Database.h"

class TestFinderWindows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void searchListsTheFiles_data();
    void searchListsTheFiles();
    void backupsFollowTheDatabases();
    void theProgramsOwnFoldersAreSearched();
    void cancelKeepsTheRowsSoFar();
    void aNewSearchShowsOnlyItsOwnRows();
    void closingEndsTheSearch();
    void choose_data();
    void choose();
    void keys();
    void deleteFile_data();
    void deleteFile();
    void deletingTheOpenDatabaseIsRefused();
    void browseOpensTheFolder();

private:
    // The database finder is for a replacement unless `purpose` says otherwise.
    void open(const QString& kind, TfmHledatDB::Purpose purpose = TfmHledatDB::Purpose::Replacement);
    void search(const QString& folder);
    void select(int row);
    QStringList column(int index) const;
    QTreeWidget* list() const { return m_window->list(); }

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<DesktopRecorder> m_desktop;
    std::unique_ptr<QTemporaryDir> m_dir;
    // Holds either finder through their common FileFinderWindow base.
    std::unique_ptr<FileFinderWindow> m_window;
    QString m_root; // with a trailing "/"
    // A large tree, made once: 20,022 folders, a database in the root and one in each "d*/e0".
    QTemporaryDir m_bigDir;
    QString m_big;
};

void TestFinderWindows::initTestCase()
{
    m_big = m_bigDir.path() + "/big";
    // makeWideTree returns the folder count. With 141 it must exceed 20,000.
    QVERIFY(FolderTrees::makeWideTree(m_big, 141) > 20000);
    for (int i = 0; i < 141; ++i)
        FolderTrees::makeFile(m_big, QStringLiteral("d%1/e0/vozlog.fdb").arg(i));
}

void TestFinderWindows::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_desktop = std::make_unique<DesktopRecorder>();
    m_dir = std::make_unique<QTemporaryDir>();
    m_root = m_dir->path() + "/r/";
    using FolderTrees::makeFile;
    // The sizes are chosen for the size columns. The KB column truncates: 1,535 and 2,047 bytes
    // both show 1, 4,096 shows 4 and 10 shows 0. The byte column shows 1,535 in full.
    makeFile(m_root, "vozlog.fdb", 1535);
    makeFile(m_root, "sub/Vozlog (01-01-2024 10-00-00) -a-.bkp", 4096);
    makeFile(m_root, "sub/old-VOZLOG.bak", 2047);
    makeFile(m_root, "sub/vozlog.ini", 1535);
    // Files in a hidden folder must not be found from the root.
    makeFile(m_root, ".hidden/vozlog.fdb");
    makeFile(m_root, ".hidden/vozlog.ini");
}

void TestFinderWindows::cleanup()
{
    // The window goes before the folder it searched is removed.
    m_window.reset();
    m_dir.reset();
    m_desktop.reset();
    m_dialogs.reset();
    m_env.reset();
}

void TestFinderWindows::open(const QString& kind, TfmHledatDB::Purpose purpose)
{
    if (kind == "database")
        m_window = std::make_unique<TfmHledatDB>(nullptr, purpose);
    else
        m_window = std::make_unique<TfmHledatNastaveni>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestFinderWindows::search(const QString& folder)
{
    m_window->setSearchFolder(folder);
    // Compared as QDir values, so a trailing "/" difference doesn't matter.
    QCOMPARE(QDir(m_window->searchFolder()), QDir(folder));
    m_window->btHledat->click();
    // Waits until the search is over. The button then reads Search again.
    QTRY_VERIFY(!m_window->searching());
    QCOMPARE(m_window->btHledat->text(), Preloz("Buttons", "Search"));
}

void TestFinderWindows::select(int row)
{
    list()->setCurrentItem(list()->topLevelItem(row));
    QVERIFY(list()->topLevelItem(row)->isSelected());
}

QStringList TestFinderWindows::column(int index) const
{
    QStringList out;
    for (int i = 0; i < list()->topLevelItemCount(); ++i)
        out << list()->topLevelItem(i)->text(index);
    return out;
}

void TestFinderWindows::searchListsTheFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("listName");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<QList<int>>("widths");
    QTest::addColumn<QStringList>("row"); // the 1,535-byte file's row

    QTest::newRow("database") << "database"
                              << "lvSeznamDB" << Preloz("Dialogs", "dlgSDBCaption")
                              << QStringList{Preloz("Other", "ColName"), Preloz("Other", "ColDate"),
                                             Preloz("Other", "ColType"), Preloz("Other", "ColSizeKB"),
                                             Preloz("Other", "ColPath")}
                              << QList<int>{150, 120, 100, 80, 200}
                              << QStringList{"vozlog.fdb", "", Preloz("Other", "Database"), "1", ""};
    QTest::newRow("settings") << "settings"
                              << "lvSeznamNastaveni" << Preloz("Dialogs", "dlgSSFCaption")
                              << QStringList{Preloz("Other", "ColName"), Preloz("Other", "ColDate"),
                                             Preloz("Other", "ColSizeB"), Preloz("Other", "ColPath")}
                              << QList<int>{120, 120, 70, 200}
                              << QStringList{"vozlog.ini", "", "1535", "sub/"};
}

void TestFinderWindows::searchListsTheFiles()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, headers);
    QFETCH(QList<int>, widths);
    QFETCH(QStringList, row);
    open(kind);
    QTEST(list()->objectName(), "listName");
    QTEST(m_window->windowTitle(), "caption");
    search(m_root);

    // The file in the hidden folder stays out of the list; the one in plain sight is its row.
    QCOMPARE(list()->topLevelItemCount(), 1);
    const QString file = row.first() == "vozlog.fdb" ? m_root + "vozlog.fdb" : m_root + "sub/vozlog.ini";
    row[1] = DateFormat::FormatDateTime(QFileInfo(file).lastModified());
    row.last() = m_root + row.last();
    QCOMPARE(column(0), QStringList{row.first()});
    for (int i = 0; i < row.size(); ++i)
        QCOMPARE(list()->topLevelItem(0)->text(i), row.at(i));
    QCOMPARE(list()->columnCount(), headers.size());
    for (int i = 0; i < headers.size(); ++i) {
        QCOMPARE(list()->headerItem()->text(i), headers.at(i));
        // The date column is at least as wide as the widest date; every column, the folder's
        // too, as its text.
        const int least = std::max(i == 1 ? DateCellWidth(list(), DateFormat::LongTimeFormat()) : 0,
                                   CellWidthFor(list(), row.at(i)));
        QCOMPARE(list()->columnWidth(i), std::max(widths.at(i), least));
    }
    QVERIFY(m_window->selectedFilePath().isEmpty());
    select(0);
    QCOMPARE(m_window->selectedFilePath(), file);

    // Searching from the hidden folder itself finds its file.
    search(m_root + ".hidden");
    QCOMPARE(column(list()->columnCount() - 1), QStringList{m_root + ".hidden/"});
}

void TestFinderWindows::backupsFollowTheDatabases()
{
    FolderTrees::makeFile(m_root, "sub/deeper/vozlog2.fdb", 10);
    open("database");
    auto* backups = m_window->findChild<QCheckBox*>("cbZalohy");
    QVERIFY(backups);
    QCOMPARE(backups->text(), Preloz("Dialogs", "dlgSDBBackupsToo"));
    search(m_root);
    // With backups off, only the two databases are listed. The 10-byte one shows 0 KB.
    QCOMPARE(column(0), (QStringList{"vozlog.fdb", "vozlog2.fdb"}));

    backups->setChecked(true);
    search(m_root);
    // The backups are matched whatever the case of the name ("old-VOZLOG.bak") and are listed
    // after the databases.
    QCOMPARE(column(0), (QStringList{"vozlog.fdb", "vozlog2.fdb", "Vozlog (01-01-2024 10-00-00) -a-.bkp",
                                     "old-VOZLOG.bak"}));
    QCOMPARE(column(2), (QStringList{Preloz("Other", "Database"), Preloz("Other", "Database"),
                                     Preloz("Other", "Backup"), Preloz("Other", "Backup")}));
    QCOMPARE(column(3), (QStringList{"1", "0", "4", "1"}));
}

void TestFinderWindows::theProgramsOwnFoldersAreSearched()
{
    // The program's data folder lies behind the home's hidden .local: a search of the home
    // finds its database and its backups there, and still nothing else that is hidden.
    const QString home = m_root;
    const QString data = home + ".local/share/Vozlog/";
    FolderTrees::makeFile(data, "vozlog.fdb", 10);
    FolderTrees::makeFile(data, "backup/Vozlog (02-01-2024 10-00-00) -b-.bkp", 10);
    FolderTrees::makeFile(home, ".cache/vozlog.fdb", 10);
    const QString savedDataFolder = appContext().DataFolder;
    SetDataFolder(data);
    // The data folder is restored by the guard even when a check fails part way.
    const auto restore = qScopeGuard([&] { SetDataFolder(savedDataFolder); });
    open("database");
    m_window->findChild<QCheckBox*>("cbZalohy")->setChecked(true);
    search(home);
    QCOMPARE(column(0), (QStringList{"vozlog.fdb", "vozlog.fdb", "Vozlog (01-01-2024 10-00-00) -a-.bkp",
                                     "Vozlog (02-01-2024 10-00-00) -b-.bkp", "old-VOZLOG.bak"}));
    // The path column shows the hidden data folder's two files among the home's, while
    // .cache/vozlog.fdb stays out.
    QCOMPARE(column(4), (QStringList{home, data, home + "sub/", data + "backup/", home + "sub/"}));

    // Searched from elsewhere, the data folder is not searched.
    search(home + "sub");
    QCOMPARE(column(0), (QStringList{"Vozlog (01-01-2024 10-00-00) -a-.bkp", "old-VOZLOG.bak"}));
}

void TestFinderWindows::cancelKeepsTheRowsSoFar()
{
    open("database");
    m_window->setSearchFolder(m_big);

    // Cancelled the moment the first row is listed.
    bool cancelled = false;
    // The first inserted row clicks the button again, which cancels while searching. The flag
    // makes sure this happens only once.
    connect(list()->model(), &QAbstractItemModel::rowsInserted, m_window.get(), [&] {
        if (!cancelled) {
            cancelled = true;
            m_window->btHledat->click();
        }
    });
    m_window->btHledat->click();
    // Straight after the click the search runs: the button offers Cancel, the notice shows and the
    // other controls are disabled.
    QVERIFY(m_window->searching());
    QCOMPARE(m_window->btHledat->text(), Preloz("Buttons", "Cancel"));
    QVERIFY(m_window->Label1->isVisible());
    QCOMPARE(m_window->Label1->text(), Preloz("Dialogs", "dlgSDBSearchingBePatient"));
    for (QWidget* control :
         QList<QWidget*>{m_window->btZvolit, m_window->btSmazat, m_window->btPrejit, m_window->DriveComboBox1,
                         m_window->DirectoryListBox1, m_window->findChild<QCheckBox*>("cbZalohy")})
        QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));

    QTRY_VERIFY(cancelled);
    QVERIFY(!m_window->searching());
    QCOMPARE(m_window->btHledat->text(), Preloz("Buttons", "Search"));
    QVERIFY(!m_window->Label1->isVisible());
    QVERIFY(m_window->btZvolit->isEnabled());
    QVERIFY(m_window->DirectoryListBox1->isEnabled());
    // The folder walk can outlast the search state, so the test waits for it and then 100 ms more
    // to give late rows time to arrive.
    QTRY_VERIFY(!m_window->walking());
    QTest::qWait(100);
    // Rows still on their way when it was cancelled are not added.
    QCOMPARE(list()->topLevelItemCount(), 1);

    // The row found so far can be chosen.
    select(0);
    // Yes answers the confirmation that Choose asks for a replacement.
    m_dialogs->answer(ResultYes);
    m_window->btZvolit->click();
    QCOMPARE(m_window->result(), int(QDialog::Accepted));
    QVERIFY(m_window->selectedFilePath().endsWith("/vozlog.fdb"));
}

void TestFinderWindows::aNewSearchShowsOnlyItsOwnRows()
{
    open("database");
    m_window->setSearchFolder(m_big);
    m_window->btHledat->click();
    // The first search of the big tree is cancelled at once, so only the second search's row, in
    // m_root, may be listed.
    m_window->btHledat->click(); // cancel at once
    search(m_root);
    QTRY_VERIFY(!m_window->walking());
    QTest::qWait(100);
    QCOMPARE(column(4), QStringList{m_root});
}

void TestFinderWindows::closingEndsTheSearch()
{
    open("settings");
    m_window->setSearchFolder(m_big);
    m_window->btHledat->click();
    QVERIFY(m_window->searching());
    // Escape rejects the window in the middle of a search. The search stops, and the walk ends
    // after it.
    KeyClick(list(), Qt::Key_Escape);
    QVERIFY(!m_window->isVisible());
    QCOMPARE(m_window->result(), int(QDialog::Rejected));
    QVERIFY(!m_window->searching());
    QTRY_VERIFY(!m_window->walking());
}

void TestFinderWindows::choose_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QString>("noDatabaseChoice");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("question"); // empty: none asked
    QTest::addColumn<bool>("accepted");

    const QString replace = Preloz("Dialogs", "dlgSDBDBGetConfirmationBackup");
    const QString startUp = Preloz("Dialogs", "dlgSDBDBGetConfirmation");
    // With nothing selected, Choose asks nothing and leaves the window open.
    QTest::newRow("database, nothing selected") << "database" << false << "" << int(ResultYes) << "" << false;
    QTest::newRow("database, No") << "database" << true << "" << int(ResultNo) << replace << false;
    QTest::newRow("database, Yes") << "database" << true << "" << int(ResultYes) << replace << true;
    // The start-up's take-over asks a different question, because there is no current database to
    // back up.
    QTest::newRow("database at start-up")
        << "database" << true << "prevzit" << int(ResultYes) << startUp << true;
    QTest::newRow("settings, nothing selected") << "settings" << false << "" << int(ResultYes) << "" << false;
    QTest::newRow("settings") << "settings" << true << "" << int(ResultYes) << "" << true;
}

void TestFinderWindows::choose()
{
    QFETCH(QString, kind);
    QFETCH(bool, selected);
    QFETCH(QString, question);
    QFETCH(bool, accepted);
    QFETCH(QString, noDatabaseChoice);
    QFETCH(int, answer);
    // "prevzit": the start-up's take-over, chosen in the no-database window.
    open(kind, noDatabaseChoice.isEmpty() ? TfmHledatDB::Purpose::Replacement
                                          : TfmHledatDB::Purpose::StartupTakeOver);
    search(m_root);
    if (selected)
        select(0);
    m_dialogs->answer(answer);
    m_window->btZvolit->click();

    QCOMPARE(m_window->isVisible(), !accepted);
    // A window that isn't accepted keeps a result of 0, which is QDialog::Rejected.
    QCOMPARE(m_window->result(), accepted ? int(QDialog::Accepted) : 0);
    if (question.isEmpty()) {
        QVERIFY(m_dialogs->shown.isEmpty());
    } else {
        QCOMPARE(m_dialogs->shown.size(), 1);
        QCOMPARE(m_dialogs->shown.first().caption, Preloz("Dialogs", "dlgSDBConfirmDBGet"));
        QCOMPARE(m_dialogs->shown.first().text, question);
    }
}

void TestFinderWindows::keys()
{
    open("settings");
    search(m_root);
    select(0);
    // Enter is Choose; while a search runs Choose is not offered and Enter does nothing.
    m_window->setSearchFolder(m_dir->path());
    m_window->btHledat->click();
    KeyClick(list(), Qt::Key_Return);
    QVERIFY(m_window->isVisible());
    QTRY_VERIFY(!m_window->searching());
    select(0);
    // After the search the settings finder takes Return as Choose and asks no question.
    KeyClick(list(), Qt::Key_Return);
    QVERIFY(!m_window->isVisible());
    QCOMPARE(m_window->result(), int(QDialog::Accepted));
    QCOMPARE(m_window->selectedFilePath(), m_root + "sub/vozlog.ini");

    m_window->show();
    // Escape in the folder list also rejects the window.
    KeyClick(m_window->DirectoryListBox1, Qt::Key_Escape);
    QVERIFY(!m_window->isVisible());
    QCOMPARE(m_window->result(), int(QDialog::Rejected));
}

void TestFinderWindows::deleteFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("deleted");

    QTest::newRow("No") << "database"
                        << "vozlog.fdb" << int(ResultNo) << false;
    QTest::newRow("Yes") << "database"
                         << "vozlog.fdb" << int(ResultYes) << true;
    QTest::newRow("settings file, Yes") << "settings"
                                        << "sub/vozlog.ini" << int(ResultYes) << true;
}

void TestFinderWindows::deleteFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, file);
    QFETCH(int, answer);
    QFETCH(bool, deleted);
    open(kind);
    search(m_root);
    select(0);
    m_dialogs->answer(answer);
    m_window->btSmazat->click();

    const QString prefix = kind == "database" ? "dlgSDB" : "dlgSSF";
    QCOMPARE(m_dialogs->shown.first().caption, Preloz("Dialogs", "ConfirmFileDeletion"));
    // The question is the prefix's text, a space, the full path and "?". For the settings row this
    // is "dlgSSFDeleteFileQuestion", then m_root plus "sub/vozlog.ini" and "?".
    QCOMPARE(m_dialogs->shown.first().text,
             Preloz("Dialogs", prefix + "DeleteFileQuestion") + " " + m_root + file + "?");
    QCOMPARE(QFileInfo::exists(m_root + file), !deleted);
    // A deleted file's row leaves the list as well.
    QCOMPARE(list()->topLevelItemCount(), deleted ? 0 : 1);
    QCOMPARE(m_dialogs->shown.size(), 1);
}

void TestFinderWindows::deletingTheOpenDatabaseIsRefused()
{
    // Linux would unlink the open file without a word; the program refuses, as the locked file
    // would be refused elsewhere. Likewise the settings file in use.
    TestDatabase database(TestDatabase::Fill::Tables);
    // Written so the settings file exists in the data folder and can be found there.
    QVERIFY(m_env->settings().WriteString("obecne", "Mrizka", "1"));
    const QString folders[] = {QFileInfo(database.path()).absolutePath(), m_env->dataFolder()};
    for (const QString& kind : {QString("database"), QString("settings")}) {
        open(kind);
        search(folders[kind == "database" ? 0 : 1]);
        QCOMPARE(list()->topLevelItemCount(), 1);
        select(0);
        const QString path = m_window->selectedFilePath();
        // Cleared so that the two dialogs counted below are this delete's confirmation and its
        // error.
        m_dialogs->shown.clear();
        m_dialogs->answer(ResultYes);
        m_window->btSmazat->click();
        QVERIFY(QFileInfo::exists(path));
        QCOMPARE(list()->topLevelItemCount(), 1);
        QCOMPARE(m_dialogs->shown.size(), 2);
        QCOMPARE(m_dialogs->shown.last().className, QString("TfmError"));
        QCOMPARE(m_dialogs->shown.last().text,
                 Preloz("Dialogs",
                        kind == "database" ? "dlgSDBCantDeleteFileReason" : "dlgSSFCantDeleteFileReason"));
    }
    // The database is still readable afterwards: its system table of relations has rows.
    QCOMPARE(Scalar(database.db(), "SELECT COUNT(*) FROM rdb$relations").toInt() > 0, true);
}

void TestFinderWindows::browseOpensTheFolder()
{
    open("database");
    search(m_root);
    m_window->btPrejit->click();
    // With nothing selected, Browse opens nothing.
    QVERIFY(m_desktop->openedUrls.isEmpty());
    select(0);
    m_window->btPrejit->click();
    // It opens the folder of the selected file, here m_root itself.
    QCOMPARE(m_desktop->openedUrls, QList<QUrl>{QUrl::fromLocalFile(m_root)});
}

QTEST_MAIN(TestFinderWindows)
#include "test_finder_windows.moc"
