// The backup management window, driven through its list, buttons and keys on real files in a
// temporary backup folder.

#include <memory>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

#include "KeyInput.h"
#include "TestSupport.h"
#include "app/TfmZaloha.h"
#include "core/AppContext.h"
#include "core/DateFormat.h"
#include "core/Errors.h"
#include "core/Ini.h"
#include "core/TextAid.h"
#include "gui/MessageBoxes.h"
#include "store/Backup.h"

namespace
{

// A file that not even root can delete while this lives (the immutable attribute, which only
// root may set). False from make() when it cannot be had.
class UndeletableFile
{
public:
    // Clearing the attribute here means the file can be deleted again when the test returns,
    // including when a failed check returns from it early.
    ~UndeletableFile() { release(); }
    bool make(const QString& path)
    {
        m_path = path;
        // The chattr call runs only for an effective user id of 0, so other users get false
        // without a process being started. Any non-zero exit, or a process that cannot start, also
        // gives false.
        m_immutable =
            geteuid() == 0 && QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path}) == 0;
        return m_immutable;
    }
    void release()
    {
        // This undoes only what make() set. Clearing the flag means the destructor runs nothing
        // after an explicit release().
        if (m_immutable)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), m_path});
        m_immutable = false;
    }

private:
    QString m_path;
    bool m_immutable = false;
};

} // namespace

// init() gives each test a fresh environment and backup folder. The window is built only by
// open(), after the test has written its files, so its list shows the folder as it stood at
// opening.
class TestBackupWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void listsCopiesNewestFirst();
    void headerClicksSort_data();
    void headerClicksSort();
    void rowsFollowTheSettings_data();
    void rowsFollowTheSettings();
    void withoutSelectionNothingChanges_data();
    void withoutSelectionNothingChanges();
    void chooseAsksFirst_data();
    void chooseAsksFirst();
    void deleteOne_data();
    void deleteOne();
    void deleteFailureIsReported();
    void deleteAll();
    void deleteAllStopsAtAFileThatStays();
    void refreshFolderAndHelp_data();
    void refreshFolderAndHelp();
    void unreadableFolder();

private:
    // A file in the backup folder, modified `age` hours ago.
    void copy(const QString& name, int age);
    void open();
    QTableWidget* list() const { return m_window->findChild<QTableWidget*>("lvBkp"); }
    QStringList names() const;
    QStringList backupFiles() const;
    void select(int row);
    void clickHeader(int column);
    void click(const char* button);

    // cleanup() drops these in reverse order of creation, the window first.
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<DesktopRecorder> m_desktop;
    std::unique_ptr<TfmZaloha> m_window;
};

void TestBackupWindow::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_desktop = std::make_unique<DesktopRecorder>();
    // copy() writes into this folder, so it must exist before any test makes files. mkpath also
    // succeeds when the folder is already there.
    QVERIFY(QDir().mkpath(BackupFolder()));
}

void TestBackupWindow::cleanup()
{
    m_window.reset();
    m_desktop.reset();
    m_dialogs.reset();
    m_env.reset();
}

// Only the name and the modification time matter to the list; the content is four bytes. An age of
// 3 sets the time 10800 seconds back.
void TestBackupWindow::copy(const QString& name, int age)
{
    QFile file(BackupFolder() + name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("copy");
    // The write is flushed before the time is set, so buffered data written at close cannot move
    // the modification time to now.
    QVERIFY(file.flush());
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600 * age),
                             QFileDevice::FileModificationTime));
}

// Waiting for exposure lets the later clicks by position land on laid-out cells.
void TestBackupWindow::open()
{
    m_window = std::make_unique<TfmZaloha>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

// Reads column 0 in display order, so the result reflects the current sort.
QStringList TestBackupWindow::names() const
{
    QStringList out;
    for (int i = 0; i < list()->rowCount(); ++i)
        out << list()->item(i, 0)->text();
    return out;
}

QStringList TestBackupWindow::backupFiles() const
{
    // Hidden is included so dot-files count too. The sort makes comparisons independent of
    // directory order.
    QStringList files = QDir(BackupFolder()).entryList(QDir::Files | QDir::Hidden);
    files.sort();
    return files;
}

void TestBackupWindow::select(int row)
{
    // Clicks the cell centre as a user would, so the window's own selection handling runs, then
    // checks that the chosen backup is the folder plus that row's name.
    const QRect cell = list()->visualItemRect(list()->item(row, 0));
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(m_window->chosenBackup(), BackupFolder() + list()->item(row, 0)->text());
}

void TestBackupWindow::clickHeader(int column)
{
    QHeaderView* header = list()->horizontalHeader();
    // Ten pixels into the section keeps the click off the border with the previous section.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + 10, header->height() / 2));
}

void TestBackupWindow::click(const char* button)
{
    // The button is found by object name among all descendants, whatever kind of button it is.
    auto* widget = m_window->findChild<QAbstractButton*>(QLatin1String(button));
    QVERIFY(widget);
    widget->click();
}

// Five files are made but only the .bkp, .bak and .bxy ones are listed. Newest first gives the
// .bak file (1 hour), other.bxy (2 hours), then the .bkp file (3 hours).
void TestBackupWindow::listsCopiesNewestFirst()
{
    copy("Vozlog (01-01-2024 10-00-00) -a-.bkp", 3);
    copy("Vozlog (02-01-2024 10-00-00) -b-.bak", 1);
    copy("other.bxy", 2);
    copy("notes.txt", 0);
    copy("long.bkpx", 0);
    open();

    QCOMPARE(names(), QStringList({"Vozlog (02-01-2024 10-00-00) -b-.bak", "other.bxy",
                                   "Vozlog (01-01-2024 10-00-00) -a-.bkp"}));
    QCOMPARE(m_window->windowTitle(), Preloz("Dialogs", "dlgBMCaption"));
    QCOMPARE(list()->horizontalHeaderItem(0)->text(), Preloz("Other", "ColName"));
    QCOMPARE(list()->horizontalHeaderItem(1)->text(), Preloz("Other", "ColDate"));
    QCOMPARE(list()->columnWidth(0), 320);
    QCOMPARE(list()->columnWidth(1), 130);
    // The expected text comes from the same formatter, so the check does not depend on the date
    // layout.
    const QDateTime modified = QFileInfo(BackupFolder() + "other.bxy").lastModified();
    QCOMPARE(list()->item(1, 1)->text(), DateFormat::FormatDateTime(modified));
    // The window opens sorted by the date column, descending.
    QCOMPARE(list()->horizontalHeader()->sortIndicatorSection(), 1);
    QCOMPARE(list()->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    // The copy that shows as current (the newest, once the list has the keyboard) is the one
    // chosen; none is when none shows.
    const int current = list()->currentRow();
    QCOMPARE(m_window->chosenBackup(),
             current < 0 ? QString() : BackupFolder() + list()->item(current, 0)->text());
    QVERIFY(m_dialogs->shown.isEmpty());
}

void TestBackupWindow::headerClicksSort_data()
{
    // clicks lists header sections clicked in turn; order, column and reversed are the expected
    // names and sort state afterwards.
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("reversed");

    // By age: "a old.bak" oldest, "c.bkp" middle, "B new.bkp" newest.
    const QStringList oldestFirst = {"a old.bak", "c.bkp", "B new.bkp"};
    const QStringList byName = {"a old.bak", "B new.bkp", "c.bkp"};
    // With no clicks, the opening order is newest first.
    QTest::newRow("opened") << QList<int>{} << QStringList({"B new.bkp", "c.bkp", "a old.bak"}) << 1 << true;
    // Clicking the date column it is already sorted by flips it to ascending.
    QTest::newRow("date again: oldest first") << QList<int>{1} << oldestFirst << 1 << false;
    // "B new.bkp" between "a old.bak" and "c.bkp" shows case is ignored. A code-point order would
    // put the upper-case B first.
    QTest::newRow("name, ignoring case") << QList<int>{0} << byName << 0 << false;
    QTest::newRow("name twice: reversed")
        << QList<int>{0, 0} << QStringList({"c.bkp", "B new.bkp", "a old.bak"}) << 0 << true;
    // After sorting by name, a click on the date column starts ascending, not in the opening's
    // descending order.
    QTest::newRow("name, then date ascending") << QList<int>{0, 1} << oldestFirst << 1 << false;
}

void TestBackupWindow::headerClicksSort()
{
    QFETCH(QList<int>, clicks);
    QFETCH(QStringList, order);
    QFETCH(int, column);
    QFETCH(bool, reversed);
    // Ages of 30, 20 and 10 hours make "a old.bak" the oldest and "B new.bkp" the newest.
    copy("a old.bak", 30);
    copy("c.bkp", 20);
    copy("B new.bkp", 10);
    open();
    for (int c : clicks)
        clickHeader(c);
    QCOMPARE(names(), order);
    QCOMPARE(m_window->SortColumn, column);
    QCOMPARE(m_window->SortReverse, reversed);
    QCOMPARE(list()->horizontalHeader()->sortIndicatorSection(), column);
    QCOMPARE(list()->horizontalHeader()->sortIndicatorOrder(),
             reversed ? Qt::DescendingOrder : Qt::AscendingOrder);

    // A sort keeps the chosen copy chosen.
    select(0);
    clickHeader(0);
    QCOMPARE(m_window->chosenBackup(), BackupFolder() + order.first());
}

void TestBackupWindow::rowsFollowTheSettings_data()
{
    QTest::addColumn<bool>("set");
    QTest::newRow("defaults") << false;
    QTest::newRow("grid, font size, coloured rows") << true;
}

void TestBackupWindow::rowsFollowTheSettings()
{
    QFETCH(bool, set);
    if (set) {
        // The settings are written before open(), so the window built there reads them.
        m_env->settings().WriteBool("obecne", "Mrizka", true);
        m_env->settings().WriteInteger("obecne", "VelikostPisma", 12);
        m_env->settings().WriteBool("obecne", "BarevneRadky", true);
        m_env->settings().WriteInteger("obecne", "BarvaRadku", 0x0000FF); // red, stored as BGR
    }
    // Copies c1 to c3 are aged 1 to 3 hours, so newest first lists them as c1, c2, c3.
    for (int i = 1; i <= 3; ++i)
        copy(QStringLiteral("c%1.bkp").arg(i), i);
    open();

    QCOMPARE(list()->showGrid(), set);
    // Without the setting, the list's font is 8 points.
    QCOMPARE(list()->font().pointSize(), set ? 12 : 8);
    for (int row = 0; row < 3; ++row) {
        const QBrush brush = list()->item(row, 0)->background();
        // Unset means no background brush. Set means the second row takes the stored colour and
        // the others take the palette's Base colour.
        if (!set)
            QCOMPARE(brush.style(), Qt::NoBrush);
        else if (row % 2 == 1)
            QCOMPARE(brush.color(), QColor(Qt::red));
        else
            QCOMPARE(brush.color(), QGuiApplication::palette().color(QPalette::Base));
        // Both columns of a row carry the same background.
        QCOMPARE(list()->item(row, 1)->background(), brush);
    }
}

void TestBackupWindow::withoutSelectionNothingChanges_data()
{
    QTest::addColumn<QString>("action");
    // Button rows hold the object name passed to click(); the key rows are told apart in the test.
    QTest::newRow("Choose") << "btZvolit";
    QTest::newRow("Delete") << "btSmazat";
    QTest::newRow("Enter") << "Enter";
    QTest::newRow("Del") << "Del";
}

void TestBackupWindow::withoutSelectionNothingChanges()
{
    QFETCH(QString, action);
    copy("a.bkp", 1);
    copy("b.bak", 2);
    open();
    // The copy chosen given up with Ctrl and a click: none is chosen, none shows as current.
    select(0);
    // A second click, with Ctrl, on the selected row clears the selection.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      list()->visualItemRect(list()->item(0, 0)).center());
    QVERIFY(m_window->chosenBackup().isEmpty());
    QCOMPARE(list()->currentRow(), -1);
    // Yes is queued so any confirmation would go ahead. The checks below then prove none appeared
    // and no file went.
    m_dialogs->answer(ResultYes);
    if (action == QLatin1String("Enter"))
        KeyClick(list(), Qt::Key_Return);
    else if (action == QLatin1String("Del"))
        KeyClick(list(), Qt::Key_Delete);
    else
        click(action.toLatin1().constData());

    QVERIFY(m_dialogs->shown.isEmpty());
    QVERIFY(m_window->isVisible());
    // A QDialog not yet accepted reports Rejected.
    QCOMPARE(m_window->result(), int(QDialog::Rejected));
    QCOMPARE(backupFiles(), QStringList({"a.bkp", "b.bak"}));
}

void TestBackupWindow::chooseAsksFirst_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("answer");
    // "Enter at once": Enter as the window opens takes the copy that shows as current, the newest.
    for (const char* how : {"Choose", "double click", "Enter", "Enter at once"}) {
        // Each of the four ways runs once with Yes and once with No, eight rows in all.
        QTest::newRow(qPrintable(QStringLiteral("%1, Yes").arg(how))) << how << int(ResultYes);
        QTest::newRow(qPrintable(QStringLiteral("%1, No").arg(how))) << how << int(ResultNo);
    }
}

void TestBackupWindow::chooseAsksFirst()
{
    QFETCH(QString, how);
    QFETCH(int, answer);
    copy("a.bkp", 1);
    copy("b.bak", 2);
    open();
    const bool atOnce = how == QLatin1String("Enter at once");
    // "Enter at once" skips the selection, so Enter acts on row 0, a.bkp.
    if (!atOnce)
        select(1);
    // The answer is queued before the action because the question is shown during it.
    m_dialogs->answer(answer);
    if (how == QLatin1String("double click")) {
        const QRect cell = list()->visualItemRect(list()->item(1, 0));
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, cell.center());
    } else if (how.startsWith(QLatin1String("Enter"))) {
        KeyClick(list(), Qt::Key_Return);
    } else {
        click("btZvolit");
    }

    QCOMPARE(m_dialogs->shown.size(), 1);
    QCOMPARE(m_dialogs->shown[0].className, QStringLiteral("TfmAnoNe"));
    QCOMPARE(m_dialogs->shown[0].caption, Preloz("Dialogs", "dlgBMConfirmBkpRestore"));
    QCOMPARE(m_dialogs->shown[0].text, Preloz("Dialogs", "dlgBMBkpRestoreQuestion"));
    const bool chosen = answer == ResultYes;
    QCOMPARE(m_window->isVisible(), !chosen);
    QCOMPARE(m_window->result(), chosen ? int(QDialog::Accepted) : int(QDialog::Rejected));
    // The chosen path is kept even after No. Row 1 is b.bak (2 hours), and row 0 is a.bkp (1
    // hour).
    QCOMPARE(m_window->chosenBackup(), BackupFolder() + (atOnce ? "a.bkp" : "b.bak"));
    QCOMPARE(backupFiles(), QStringList({"a.bkp", "b.bak"})); // choosing deletes nothing
}

void TestBackupWindow::deleteOne_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<int>("answer");
    QTest::newRow("button, Yes") << false << int(ResultYes);
    QTest::newRow("Del key, Yes") << true << int(ResultYes);
    QTest::newRow("button, No") << false << int(ResultNo);
}

void TestBackupWindow::deleteOne()
{
    QFETCH(bool, byKey);
    QFETCH(int, answer);
    // Asked whatever the confirmation setting says.
    m_env->settings().WriteBool("obecne", "PotvrzovatSmazani", false);
    copy("a.bkp", 1);
    copy("b.bak", 2);
    copy("c.bkp", 3);
    open();
    // With ages 1, 2 and 3 hours, row 1 is b.bak, the file Yes removes.
    select(1);
    m_dialogs->answer(answer);
    if (byKey)
        KeyClick(list(), Qt::Key_Delete);
    else
        click("btSmazat");

    QCOMPARE(m_dialogs->shown.size(), 1);
    QCOMPARE(m_dialogs->shown[0].caption, Preloz("Dialogs", "dlgBMConfirmBkpDeletion"));
    QCOMPARE(m_dialogs->shown[0].text, Preloz("Dialogs", "dlgBMBkpDeletionQuestion"));
    const QStringList left =
        answer == ResultYes ? QStringList({"a.bkp", "c.bkp"}) : QStringList({"a.bkp", "b.bak", "c.bkp"});
    QCOMPARE(backupFiles(), left);
    // The list is refreshed after the delete, so it shrinks with the folder.
    QCOMPARE(names().size(), left.size());
    QVERIFY(m_window->isVisible());
}

void TestBackupWindow::deleteFailureIsReported()
{
    copy("a.bkp", 1);
    copy("b.bak", 2);
    open();
    select(1);
    // Gone by the time the user says Yes.
    QVERIFY(QFile::remove(BackupFolder() + "b.bak"));
    m_dialogs->answer(ResultYes);
    click("btSmazat");

    // The confirmation comes first, then the warning that the file could not be deleted.
    QCOMPARE(m_dialogs->shown.size(), 2);
    QCOMPARE(m_dialogs->shown[1].className, QStringLiteral("TfmWarn"));
    QCOMPARE(m_dialogs->shown[1].text, Preloz("Dialogs", "dlgBMCantDelBkp"));
    // The list is re-read from the folder, so the vanished b.bak drops out.
    QCOMPARE(names(), QStringList{"a.bkp"}); // listed again
}

void TestBackupWindow::deleteAll()
{
    copy("a.bkp", 1);
    copy("b.bak", 2);
    copy("other.bxy", 3);
    copy("notes.txt", 4);
    open();
    // No leaves all four files. The second click's question is the second dialog shown.
    m_dialogs->answer(ResultNo);
    click("btSmazatVse");
    QCOMPARE(backupFiles().size(), 4);

    m_dialogs->answer(ResultYes);
    click("btSmazatVse");
    QCOMPARE(m_dialogs->shown.size(), 2);
    QCOMPARE(m_dialogs->shown[1].caption, Preloz("Dialogs", "dlgBMConfirmBkpsDeletion"));
    QCOMPARE(m_dialogs->shown[1].text, Preloz("Dialogs", "dlgBMBkpsDeletionQuestion"));
    // other.bxy is deleted along with the .bkp and .bak files; notes.txt was never listed, so it
    // stays.
    QCOMPARE(backupFiles(), QStringList{"notes.txt"});
    QCOMPARE(list()->rowCount(), 0);
}

void TestBackupWindow::deleteAllStopsAtAFileThatStays()
{
    // Deleted from the last row up: the oldest first, so the newest is never reached.
    copy("new.bkp", 1);
    copy("stays.bak", 2);
    copy("old.bkp", 3);
    open();
    UndeletableFile stays;
    // The attribute is set after open(), so stays.bak is listed and reached by the deletion.
    if (!stays.make(BackupFolder() + "stays.bak"))
        QSKIP("Needs root and a file system with the immutable attribute");
    m_dialogs->answer(ResultYes);
    click("btSmazatVse");
    stays.release();

    // old.bkp, in the last row, goes first; stays.bak fails, so new.bkp above it is never tried.
    QCOMPARE(backupFiles(), QStringList({"new.bkp", "stays.bak"}));
    QCOMPARE(names(), QStringList({"new.bkp", "stays.bak"}));
}

void TestBackupWindow::refreshFolderAndHelp_data()
{
    // The language set per row decides which help page both help actions open.
    QTest::addColumn<QString>("webLanguage");
    QTest::addColumn<QString>("helpPage");
    QTest::newRow("Czech") << "cz"
                           << "https://www.vozlog.org/vozlog-napoveda/sprava-zaloh/";
    QTest::newRow("English") << "en"
                             << "https://www.vozlog.org/vozlog-en/";
}

void TestBackupWindow::refreshFolderAndHelp()
{
    QFETCH(QString, webLanguage);
    QFETCH(QString, helpPage);
    SetWebLanguage(webLanguage);
    copy("a.bkp", 2);
    open();
    clickHeader(0); // by name, so the refresh shows its own order
    // Files added after opening are not listed until a refresh.
    copy("b.bkp", 1);
    copy("c.bkp", 3);
    QCOMPARE(names(), QStringList{"a.bkp"});
    KeyClick(list(), Qt::Key_F5);
    // F5 re-lists the folder newest first, b (1 hour), a (2), c (3), not in the name order clicked
    // earlier.
    QCOMPARE(names(), QStringList({"b.bkp", "a.bkp", "c.bkp"}));
    QVERIFY(QFile::remove(BackupFolder() + "b.bkp"));
    click("btRefresh");
    QCOMPARE(names(), QStringList({"a.bkp", "c.bkp"}));

    // The folder button opens the folder as a local file URL; F1 and the help button each open the
    // help page, so three URLs are recorded in order.
    click("btKAdr");
    KeyClick(list(), Qt::Key_F1);
    click("btNapoveda");
    QCOMPARE(m_desktop->openedUrls,
             QList<QUrl>({QUrl::fromLocalFile(BackupFolder()), QUrl(helpPage), QUrl(helpPage)}));

    // Escape closes the window as Rejected without asking anything.
    KeyClick(list(), Qt::Key_Escape);
    QVERIFY(!m_window->isVisible());
    QCOMPARE(m_window->result(), int(QDialog::Rejected));
    QVERIFY(m_dialogs->shown.isEmpty());
}

void TestBackupWindow::unreadableFolder()
{
    // Permission bits do not stop root from reading, so the listing would not fail.
    if (geteuid() == 0)
        QSKIP("Read rights do not bind root");
    copy("a.bkp", 1);
    // The read bit is removed just before opening, so listing the folder fails while the window is
    // built.
    QVERIFY(QFile::setPermissions(BackupFolder(), QFile::WriteOwner | QFile::ExeOwner));
    open();
    // Read rights are restored straight away, so the folder can be listed and emptied after the
    // test.
    QVERIFY(QFile::setPermissions(BackupFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    QCOMPARE(m_dialogs->shown.size(), 1);
    QCOMPARE(m_dialogs->shown[0].className, QStringLiteral("TfmError"));
    const QString text = m_dialogs->shown[0].text;
    // The error message starts with the program's own text, carries the system's reason and ends
    // with the closing line.
    QVERIFY2(text.startsWith(Preloz("Dialogs", "dlgCantObtainBkpData")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Permission denied")), qPrintable(text));
    QVERIFY(text.endsWith(Preloz("Dialogs", "RepeatOrContactAuthor")));
    QCOMPARE(list()->rowCount(), 0);
}

// QTEST_MAIN builds the application and runs each test slot between init() and cleanup().
QTEST_MAIN(TestBackupWindow)
#include "test_backup_window.moc"
