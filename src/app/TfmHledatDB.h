#pragma once

#include "app/FileFinderWindow.h"

class QCheckBox;

// The database finder: database files ("*vozlog*.fdb") and, with cbZalohy, backups ("*vozlog*.bkp",
// then "*vozlog*.bak"). Choose asks before it closes with the OK result.
class TfmHledatDB : public FileFinderWindow
{
    Q_OBJECT

public:
    // What the chosen file is for: the replacement of the current database, or the start-up's
    // take-over when there is no database yet.
    enum class Purpose { Replacement, StartupTakeOver };

    explicit TfmHledatDB(QWidget* parent = nullptr, Purpose purpose = Purpose::Replacement);

    // Shows the finder modally; the chosen file, or empty when the user closed it without one.
    static QString chooseDatabase(QWidget* owner, Purpose purpose = Purpose::Replacement);

    QCheckBox* cbZalohy;

protected:
    QStringList masks() const override;
    // The program's own folders: its data folder and the folders of its database and backups.
    QStringList alsoSearched() const override;
    // Worded for the start-up's take-over, else for the replacement of the current database
    // (which is backed up first).
    bool confirmChoice() override;

private:
    Purpose m_purpose;
};
