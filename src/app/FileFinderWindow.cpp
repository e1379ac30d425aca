/*
 * Builds a modal finder with four parts: a folder picker over a few starting points, a result list
 * filled by a background thread, and Choose, Delete and Browse actions on the selected row. Each
 * search gets a new number and a new cancellation flag. The worker thread walks the tree and emits
 * every match with that number, and addRow and walkEnded drop anything whose number is no longer
 * current or that arrives after cancelling. The columns come from the Setup a subclass passes in,
 * and columnOf maps a Column back to its position so the Path and Name cells give a file's full
 * path. Subclasses supply the masks, the extra folders and the check Choose asks.
 */
#include "app/FileFinderWindow.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStorageInfo>
#include <QStyle>
#include <QTreeView>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "core/AppContext.h"
#include "core/DateFormat.h"
#include "core/Ini.h"
#include "core/TextAid.h"
#include "gui/ChosenRow.h"
#include "gui/FileOpening.h"
#include "gui/IconTable.h"
#include "gui/ListLook.h"
#include "gui/MessageBoxes.h"
#include "gui/Platform.h"
#include "gui/WindowKeys.h"
#include "store/Database.h"
#include "store/DatabaseFile.h"

namespace
{

constexpr int kLeastShownFiles = 8; // rows of the result list at the window's least size

// Gives the key of a column's caption in section "Other"; a value outside the switch gives an
// empty key.
QString columnKey(FileFinderWindow::Column column)
{
    switch (column) {
    case FileFinderWindow::Column::Name:
        return QStringLiteral("ColName");
    case FileFinderWindow::Column::Date:
        return QStringLiteral("ColDate");
    case FileFinderWindow::Column::Type:
        return QStringLiteral("ColType");
    case FileFinderWindow::Column::SizeKB:
        return QStringLiteral("ColSizeKB");
    case FileFinderWindow::Column::SizeB:
        return QStringLiteral("ColSizeB");
    case FileFinderWindow::Column::Path:
        return QStringLiteral("ColPath");
    }
    return QString();
}

// The cell text of one found file; the type is named only for the three extensions below and is
// empty for any other.
QString columnText(FileFinderWindow::Column column, const FoundFile& file)
{
    switch (column) {
    case FileFinderWindow::Column::Name:
        return file.name;
    case FileFinderWindow::Column::Date:
        return DateFormat::FormatDateTime(file.modified);
    case FileFinderWindow::Column::Type: {
        // The suffix is compared in lower case, so "DATA.FDB" counts as a database and
        // "old.fdb.bak" as a backup.
        const QString extension = QFileInfo(file.name).suffix().toLower();
        if (extension == QLatin1String("fdb"))
            return Preloz("Other", "Database");
        if (extension == QLatin1String("bkp") || extension == QLatin1String("bak"))
            return Preloz("Other", "Backup");
        return QString();
    }
    case FileFinderWindow::Column::SizeKB:
        return QString::number(file.size / 1024);
    case FileFinderWindow::Column::SizeB:
        return QString::number(file.size);
    case FileFinderWindow::Column::Path:
        return file.folder;
    }
    return QString();
}

// The starting points of the folder choice: the home folder, then the root and every mounted
// volume with files of its own (the kernel's pseudo file systems left out).
QStringList driveRoots()
{
    static const char* const kSystemFolders[] = {"/proc", "/sys", "/dev", "/run"};
    QStringList roots{QDir::homePath(), QStringLiteral("/")};
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString root = volume.rootPath();
        // Volumes that are invalid or not ready are skipped, and so are roots already listed (such
        // as "/"), so each root appears once.
        if (!volume.isValid() || !volume.isReady() || roots.contains(root))
            continue;
        const bool system =
            std::any_of(std::begin(kSystemFolders), std::end(kSystemFolders), [&](const char* folder) {
                const QString prefix = QLatin1String(folder);
                // Testing the prefix plus '/' keeps "/devdata" from counting as "/dev", while
                // "/dev/shm" does count.
                return root == prefix || root.startsWith(prefix + '/');
            });
        if (!system)
            roots << root;
    }
    return roots;
}

// A file the program holds open: Linux would unlink it without a word and the program would go
// on writing into a file nobody can reach.
bool isFileInUse(const QString& path)
{
    // Only the main database while it is open, and the settings file while one is set, count as
    // held.
    if (Database::main().isOpen() && IsSameFile(path, Database::main().params().databaseName))
        return true;
    return appContext().SettingsIni && IsSameFile(path, appContext().SettingsIni->fileName());
}

} // namespace

// The thread keeps its own copies of what the walk needs, so it reads nothing of the window; the
// cancel flag is shared with the window that made it.
TVlaknoHledat::TVlaknoHledat(const QString& folder, const QStringList& masks, const QStringList& alsoWalked,
                             quint64 search, std::shared_ptr<std::atomic<bool>> cancelled)
    : m_folder(folder), m_masks(masks), m_alsoWalked(alsoWalked), m_search(search),
      m_cancelled(std::move(cancelled))
{
    // Because the object deletes itself when it finishes, the window holds it only through
    // QPointers, which turn null once it is gone.
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

void TVlaknoHledat::run()
{
    // Runs on the worker thread; the window lives on another thread, so each rowFound is queued to
    // it and carries this search's number.
    WalkFolderTree(
        m_folder, m_masks, *m_cancelled, [this](const FoundFile& file) { emit rowFound(m_search, file); },
        m_alsoWalked);
    // Emitted after a cancelled walk too; the window acts on it only when it belongs to the
    // current search.
    emit walkEnded(m_search);
}

FileFinderWindow::FileFinderWindow(const Setup& setup, QWidget* parent) : QDialog(parent), m_setup(setup)
{
    setWindowTitle(Preloz("Dialogs", setup.keyPrefix + QLatin1String("Caption")));
    // Wide enough for the list to show a file's name, date and kind beside each other.
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // The window asks for 900 by 460 but never more than the screen's available area: on a 1280 by
    // 400 area it opens at 900 by 400.
    resize(screen ? QSize(900, 460).boundedTo(screen->availableGeometry().size()) : QSize(900, 460));

    DriveComboBox1 = new QComboBox(this);
    DriveComboBox1->setObjectName(QStringLiteral("DriveComboBox1"));
    m_folders = new QFileSystemModel(this);
    // Only folders are listed, hidden ones included, without "." and ".."; the model is read-only,
    // so the tree cannot rename or move them.
    m_folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden);
    m_folders->setReadOnly(true);
    DirectoryListBox1 = new QTreeView(this);
    DirectoryListBox1->setObjectName(QStringLiteral("DirectoryListBox1"));
    DirectoryListBox1->setModel(m_folders);
    DirectoryListBox1->setHeaderHidden(true);
    // The file model's size, type and date columns are hidden, so the tree shows folder names
    // alone.
    for (int column = 1; column < m_folders->columnCount(); ++column)
        DirectoryListBox1->hideColumn(column);
    // A long folder name shows whole: the tree scrolls sideways to it.
    DirectoryListBox1->header()->setStretchLastSection(false);
    DirectoryListBox1->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    for (const QString& root : driveRoots())
        DriveComboBox1->addItem(root, root);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(setup.listName);
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Choose, Delete and Go to take the selected file: the one that shows as current.
    KeepCurrentRowChosen(m_list);

    btHledat = new QPushButton(Preloz("Buttons", "Search"), this);
    btHledat->setObjectName(QStringLiteral("btHledat"));
    btHledat->setIcon(AppIcon(32));
    Label1 = new QLabel(Preloz("Dialogs", setup.keyPrefix + QLatin1String("SearchingBePatient")), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setWordWrap(true);
    Label1->setVisible(false);
    btZvolit = new QPushButton(AppIcon(35), Preloz("Buttons", "Choose"), this);
    btZvolit->setObjectName(QStringLiteral("btZvolit"));
    btSmazat = new QPushButton(AppIcon(14), Preloz("Buttons", "Delete"), this);
    btSmazat->setObjectName(QStringLiteral("btSmazat"));
    btPrejit = new QPushButton(AppIcon(39), Preloz("Buttons", "Browse"), this);
    btPrejit->setObjectName(QStringLiteral("btPrejit"));
    btZavrit = new QPushButton(Preloz("Buttons", "Close"), this);
    btZavrit->setObjectName(QStringLiteral("btZavrit"));
    // No button becomes default when it takes focus, so Enter reaches the key preview set up below
    // instead of clicking a focused button.
    for (QPushButton* button : {btHledat, btZvolit, btSmazat, btPrejit, btZavrit})
        button->setAutoDefault(false);

    auto* left = new QVBoxLayout;
    left->addWidget(DriveComboBox1);
    left->addWidget(DirectoryListBox1, 1);
    // Controls that a subclass adds through addOptionControl go here, between the folder tree and
    // Search.
    m_options = new QVBoxLayout;
    left->addLayout(m_options);
    left->addWidget(btHledat);
    left->addWidget(Label1);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    // The list gets four parts of the width to the folder side's one.
    top->addWidget(m_list, 4);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {btZvolit, btSmazat, btPrejit})
        buttons->addWidget(button);
    buttons->addStretch(1);
    buttons->addWidget(btZavrit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);

    connect(DriveComboBox1, &QComboBox::currentIndexChanged, this, &FileFinderWindow::showDriveRoot);
    connect(btHledat, &QPushButton::clicked, this, &FileFinderWindow::btHledatClick);
    connect(btZvolit, &QPushButton::clicked, this, &FileFinderWindow::btZvolitClick);
    connect(btSmazat, &QPushButton::clicked, this, &FileFinderWindow::btSmazatClick);
    connect(btPrejit, &QPushButton::clicked, this, &FileFinderWindow::btPrejitClick);
    connect(btZavrit, &QPushButton::clicked, this, &QDialog::reject);

    // Called directly because the combo's first item was added before the connection existed, so
    // the tree was never pointed at it.
    showDriveRoot(0);
    rebuildList();
    // Enter chooses only while Choose is offered (not during a search).
    m_keys = PreviewEnterEsc(
        this,
        [this] {
            if (btZvolit->isEnabled())
                btZvolitClick();
        },
        [this] { reject(); });
}

FileFinderWindow::~FileFinderWindow()
{
    // The walks are told to stop and end at their next entry; none may outlive the window's
    // world (its folders, the test that made them).
    if (m_cancelled)
        *m_cancelled = true;
    for (const QPointer<TVlaknoHledat>& worker : std::as_const(m_workers)) {
        if (!worker)
            continue;
        // A QThread must not be destroyed while it runs, so each one is waited for first; one
        // already released by its deleteLater is null and is skipped above.
        worker->wait();
        delete worker.data();
    }
}

bool FileFinderWindow::walking() const
{
    // A released worker counts as ended, while a cancelled one still inside its walk counts until
    // its thread returns.
    return std::any_of(m_workers.cbegin(), m_workers.cend(),
                       [](const QPointer<TVlaknoHledat>& worker) { return worker && worker->isRunning(); });
}

void FileFinderWindow::addOptionControl(QWidget* control)
{
    m_options->addWidget(control);
    m_optionControls << control;
    // Controls added before the key preview exists are skipped here and get the filter when it is
    // installed in the constructor.
    if (m_keys) // a control added once the window is set up
        control->installEventFilter(m_keys);
}

void FileFinderWindow::showDriveRoot(int index)
{
    const QString root = DriveComboBox1->itemData(index).toString();
    // An item without a root in its data leaves the tree as it is.
    if (root.isEmpty())
        return;
    // The index that setRootPath returns is the one the view roots on; it also becomes the current
    // folder, so a search right after picking a root starts there.
    const QModelIndex rootIndex = m_folders->setRootPath(root);
    DirectoryListBox1->setRootIndex(rootIndex);
    DirectoryListBox1->setCurrentIndex(rootIndex);
}

QString FileFinderWindow::searchFolder() const
{
    const QModelIndex current = DirectoryListBox1->currentIndex();
    if (current.isValid())
        return m_folders->filePath(current);
    // With no current folder in the tree, the search starts from the combo's starting point.
    return DriveComboBox1->currentData().toString();
}

void FileFinderWindow::setSearchFolder(const QString& folder)
{
    // Finds the starting point that holds the folder, taking the longest one: with the roots "/"
    // and "/media/disk", the folder "/media/disk/db" picks "/media/disk" (11 characters against
    // 1).
    const QString path = QDir::cleanPath(QDir(folder).absolutePath());
    // The starting point that holds the folder, the deepest one when several do.
    int best = -1;
    qsizetype bestLength = -1;
    for (int i = 0; i < DriveComboBox1->count(); ++i) {
        const QString root = DriveComboBox1->itemData(i).toString();
        // A root without a trailing '/' gets one for the prefix test, so "/media/disk2" is not
        // counted as lying under "/media/disk".
        const bool holds = path == root || path.startsWith(root.endsWith('/') ? root : root + '/');
        if (holds && root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    // A folder under no starting point leaves the tree unchanged.
    if (best < 0)
        return;
    // Setting the index the combo already has emits no change, so the root is shown directly to
    // put the tree back on it.
    if (best == DriveComboBox1->currentIndex())
        showDriveRoot(best);
    else
        DriveComboBox1->setCurrentIndex(best);
    const QModelIndex index = m_folders->index(path);
    // An invalid index leaves the starting point as the current folder.
    if (index.isValid()) {
        DirectoryListBox1->setCurrentIndex(index);
        DirectoryListBox1->scrollTo(index);
    }
}

int FileFinderWindow::columnOf(Column column) const
{
    for (int i = 0; i < m_setup.columns.size(); ++i)
        if (m_setup.columns.at(i).first == column)
            return i;
    // -1 when the setup has no such column.
    return -1;
}

void FileFinderWindow::rebuildList()
{
    // Runs before each search and on each show the program asks for, so column widths widened by
    // an earlier search go back to the setup's.
    m_list->clear();
    QStringList captions;
    for (const auto& [column, width] : std::as_const(m_setup.columns))
        captions << Preloz("Other", columnKey(column));
    m_list->setColumnCount(static_cast<int>(captions.size()));
    m_list->setHeaderLabels(captions);
    ApplyListLook(m_list, true);
    FitListLeastWidthToCaptions(m_list);
    // At the window's least size the list still shows a handful of files under its captions and
    // above its scroll bar, rather than the two rows a list's own least size leaves.
    const int bar = m_list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_list);
    // Header, eight rows at the cell font's height plus 4 pixels, the scroll bar and a frame on
    // each side. With a 24-pixel header, a 16-pixel font, a 16-pixel bar and a 1-pixel frame: 24 +
    // 8 × 20 + 16 + 2 = 202.
    m_list->setMinimumHeight(m_list->header()->sizeHint().height() +
                             kLeastShownFiles * (QFontMetrics(ListCellFont(m_list)).height() + 4) + bar +
                             2 * m_list->frameWidth());
    for (int i = 0; i < m_setup.columns.size(); ++i) {
        const auto& [column, width] = m_setup.columns.at(i);
        // A date column shows every date whole, whatever the date format.
        m_list->setColumnWidth(i, column == Column::Date
                                      ? std::max(width, DateCellWidth(m_list, DateFormat::LongTimeFormat()))
                                      : width);
    }
    // Runs after the widths are reset, because the size column's place depends on them.
    keepSizeInView();
}

void FileFinderWindow::keepSizeInView()
{
    // A file's size is the figure the list is about: its column stays in view at any size of the
    // window, with the columns before it. Found names that widen those columns never widen the
    // shown window itself, though (a long backup name took it past the main window and the
    // screen): the list then scrolls sideways to the size.
    for (int i = 0; i < m_setup.columns.size(); ++i) {
        const Column column = m_setup.columns.at(i).first;
        if (column != Column::SizeKB && column != Column::SizeB)
            continue;
        const int least = m_list->minimumWidth();
        const int shown = m_list->width(); // before the helper's least width stretches it
        KeepFirstColumnsInView(m_list, i + 1);
        // While the window shows, the helper's new least width is capped at the larger of the old
        // least width and the current width. With least 300, shown 500 and the helper asking 700,
        // the list keeps 500 and scrolls instead.
        int wanted = std::max(least, m_list->minimumWidth());
        if (isVisible())
            wanted = std::min(wanted, std::max(least, shown));
        m_list->setMinimumWidth(wanted);
        // Only the first size column in the setup is handled.
        return;
    }
}

void FileFinderWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Shows the window system makes on its own do not clear the list; only a show the program asks
    // for rebuilds it and gives the list focus.
    if (event->spontaneous())
        return;
    rebuildList();
    m_list->setFocus();
}

void FileFinderWindow::setSearching(bool searching)
{
    m_searching = searching;
    btHledat->setText(Preloz("Buttons", searching ? "Cancel" : "Search"));
    // While searching, everything that could change the folder or act on the list is disabled;
    // Search stays enabled because it now reads Cancel.
    for (QWidget* control :
         {static_cast<QWidget*>(btPrejit), static_cast<QWidget*>(btSmazat), static_cast<QWidget*>(btZvolit),
          static_cast<QWidget*>(DriveComboBox1), static_cast<QWidget*>(DirectoryListBox1)})
        control->setEnabled(!searching);
    for (QWidget* control : std::as_const(m_optionControls))
        control->setEnabled(!searching);
    Label1->setVisible(searching);
}

void FileFinderWindow::btHledatClick()
{
    if (m_searching) {
        cancelSearch();
        return;
    }
    const QString folder = searchFolder();
    const QStringList searchMasks = masks();
    // The number is raised before the list is cleared, so rows still queued from an earlier walk
    // no longer match in addRow.
    ++m_search;
    setSearching(true);
    rebuildList();
    // Without a folder the search ends at once and leaves an empty list.
    if (folder.isEmpty()) {
        setSearching(false);
        return;
    }
    // A new flag for every search: an older walk keeps its own flag, already set if it was
    // cancelled, so starting again cannot revive it.
    m_cancelled = std::make_shared<std::atomic<bool>>(false);
    auto* worker = new TVlaknoHledat(folder, searchMasks, alsoSearched(), m_search, m_cancelled);
    connect(worker, &TVlaknoHledat::rowFound, this, &FileFinderWindow::addRow);
    connect(worker, &TVlaknoHledat::walkEnded, this, &FileFinderWindow::walkEnded);
    // Released threads are removed before the new one is added, so the list does not grow with
    // each search.
    m_workers.removeAll(nullptr);
    m_workers << worker;
    worker->start();
}

void FileFinderWindow::cancelSearch()
{
    if (m_cancelled)
        *m_cancelled = true;
    if (m_searching)
        setSearching(false);
}

void FileFinderWindow::done(int result)
{
    // Sets the flag, so the walk stops at its next entry; the destructor still waits for the
    // thread to end.
    cancelSearch();
    QDialog::done(result);
}

void FileFinderWindow::addRow(quint64 search, const FoundFile& file)
{
    // Rows still on their way from a cancelled or earlier walk are dropped.
    if (search != m_search || !m_searching)
        return;
    auto* item = new QTreeWidgetItem(m_list);
    bool widened = false;
    for (int i = 0; i < m_setup.columns.size(); ++i) {
        const Column column = m_setup.columns.at(i).first;
        const QString text = columnText(column, file);
        item->setText(i, text);
        // Every text shows whole: its column grows to the widest found so far (the list scrolls
        // sideways to a long folder).
        if (CellWidthFor(m_list, text) > m_list->columnWidth(i)) {
            m_list->setColumnWidth(i, CellWidthFor(m_list, text));
            widened = true;
        }
    }
    if (widened)
        keepSizeInView();
}

void FileFinderWindow::walkEnded(quint64 search)
{
    // A walkEnded from an older search, or one that comes after a cancel, changes nothing.
    if (search == m_search && m_searching)
        setSearching(false);
}

QString FileFinderWindow::rowFilePath(int row) const
{
    const QTreeWidgetItem* item = m_list->topLevelItem(row);
    // The folder and name cells are joined as they stand, with nothing added between them; a row
    // that does not exist gives an empty path.
    return item ? item->text(columnOf(Column::Path)) + item->text(columnOf(Column::Name)) : QString();
}

QString FileFinderWindow::selectedFilePath() const
{
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    // No selected row, or several, gives an empty path; each action treats that as nothing to do.
    if (selected.size() != 1)
        return QString();
    return rowFilePath(m_list->indexOfTopLevelItem(selected.first()));
}

void FileFinderWindow::btZvolitClick()
{
    // The subclass's confirmChoice is asked only when a file is selected; if it refuses, the
    // window stays open.
    if (selectedFilePath().isEmpty() || !confirmChoice())
        return;
    accept();
}

void FileFinderWindow::btSmazatClick()
{
    const QString path = selectedFilePath();
    if (path.isEmpty())
        return;
    // The row is taken before the question is asked, while it is still the selected one.
    QTreeWidgetItem* item = m_list->selectedItems().first();
    // Any answer other than Yes leaves both the file and its row.
    if (AskYesNo(Preloz("Dialogs", "ConfirmFileDeletion"),
                 Preloz("Dialogs", m_setup.keyPrefix + QLatin1String("DeleteFileQuestion")) +
                     QLatin1Char(' ') + path + QLatin1Char('?'),
                 14) != ResultYes)
        return;
    // A file the program holds open is refused before any removal is tried; both failures show the
    // same message and keep the row.
    if (isFileInUse(path) || !QFile::remove(path)) {
        ShowError(Preloz("Dialogs", m_setup.keyPrefix + QLatin1String("CantDeleteFileReason")));
        return;
    }
    // The row goes only once the file is gone; deleting the item takes it out of the list.
    delete item;
}

void FileFinderWindow::btPrejitClick()
{
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    if (selected.size() != 1)
        return;
    // Opens the folder in the row's Path cell, not the file itself.
    OpenFolder(selected.first()->text(columnOf(Column::Path)));
}
