#pragma once

#include <atomic>
#include <memory>

#include <QDialog>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QStringList>
#include <QThread>

#include "core/FileFinder.h"
#include "gui/Platform.h"

class QBoxLayout;
class QComboBox;
class QFileSystemModel;
class QLabel;
class QPushButton;
class QTreeView;
class QTreeWidget;

// The thread of one search: it only walks the folder tree and hands each match to the window
// through a queued signal, marked with the search it belongs to. It ends, and releases itself,
// when the walk is done or has been cancelled.
class TVlaknoHledat : public QThread
{
    Q_OBJECT

public:
    TVlaknoHledat(const QString& folder, const QStringList& masks, const QStringList& alsoWalked,
                  quint64 search, std::shared_ptr<std::atomic<bool>> cancelled);

signals:
    void rowFound(quint64 search, const FoundFile& file);
    void walkEnded(quint64 search);

protected:
    void run() override;

private:
    const QString m_folder;
    const QStringList m_masks;
    const QStringList m_alsoWalked;
    const quint64 m_search;
    const std::shared_ptr<std::atomic<bool>> m_cancelled;
};

// What the database finder and the settings finder share: the folder choice (a combo of
// starting points — the home folder, the root and the mounted volumes — over a tree of their
// folders, hidden ones included), the result list, Search/Cancel, Choose, Delete, Browse, Close,
// Enter = Choose and Esc = Close. One search runs at a time; a cancelled or abandoned walk never
// adds rows to the list of a later search.
class FileFinderWindow : public QDialog
{
    Q_OBJECT

public:
    enum class Column { Name, Date, Type, SizeKB, SizeB, Path };
    struct Setup {
        QString listName;  // object name of the result list
        QString keyPrefix; // of the window's texts in section "Dialogs": prefix + "Caption", …
        QList<QPair<Column, int>> columns; // in order, with their widths
    };

    ~FileFinderWindow() override;

    // The folder the search starts from: the folder tree's current folder.
    QString searchFolder() const;
    void setSearchFolder(const QString& folder);
    bool searching() const { return m_searching; }
    // Whether a walk, also a cancelled one that has not reached its next entry yet, still runs.
    bool walking() const;
    // The chosen file: the selected row's folder followed by its name; empty without one row
    // selected.
    QString selectedFilePath() const;

    QTreeWidget* list() const { return m_list; }

    QComboBox* DriveComboBox1;
    QTreeView* DirectoryListBox1;
    QPushButton* btHledat;
    QLabel* Label1;
    QPushButton* btZvolit;
    QPushButton* btSmazat;
    QPushButton* btPrejit;
    QPushButton* btZavrit;

public slots:
    void btHledatClick();
    void btZvolitClick();
    void btSmazatClick();
    void btPrejitClick();
    // Closing in any way ends a running search first.
    void done(int result) override;

protected:
    FileFinderWindow(const Setup& setup, QWidget* parent);
    // The masks of one search, in the order they are walked; read before the walk starts.
    virtual QStringList masks() const = 0;
    // Folders searched too when they lie below the search folder, although hidden folders on
    // the way keep the walk out of them (WalkFolderTree); read before the walk starts.
    virtual QStringList alsoSearched() const { return {}; }
    // Asked by Choose before the window closes with the OK result.
    virtual bool confirmChoice() { return true; }
    // A window's own controls that rest while a search runs; added below the folder tree.
    void addOptionControl(QWidget* control);

    void showEvent(QShowEvent* event) override;

private:
    void showDriveRoot(int index);
    void rebuildList();
    void keepSizeInView();
    void setSearching(bool searching);
    void cancelSearch();
    void addRow(quint64 search, const FoundFile& file);
    void walkEnded(quint64 search);
    int columnOf(Column column) const;
    QString rowFilePath(int row) const;

    Setup m_setup;
    QTreeWidget* m_list;
    QFileSystemModel* m_folders;
    QBoxLayout* m_options;
    QList<QWidget*> m_optionControls;
    QObject* m_keys = nullptr; // the window's key preview
    bool m_searching = false;
    quint64 m_search = 0; // the search whose rows the list shows
    std::shared_ptr<std::atomic<bool>> m_cancelled;
    QList<QPointer<TVlaknoHledat>> m_workers;
};

// Shows a finder modally; the chosen file, or empty when the user closed it without one.
template <class Finder, class... Options> QString ChooseWithFinder(QWidget* owner, Options... options)
{
    Finder finder(owner, options...);
    if (execModal(&finder) != QDialog::Accepted)
        return QString();
    return finder.selectedFilePath();
}
