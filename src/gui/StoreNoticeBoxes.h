#pragma once

#include <QString>

#include "store/StoreNotice.h"

// Shows what a step of the store came to (store/StoreNotice.h) as the windows show everything
// else, in order: the program's message boxes and the desktop's plain boxes.
void ShowStoreNotices(const StoreNotices& notices);

// The store's backups (store/Backup.h BackupDatabase) with what they tell shown; false when the
// backup failed and has said why, for the caller to stop without a message of its own. `file`, when
// given, receives the full path of the copy made.
bool CreateDatabaseBackup(const QString& description, bool byUser, QString* file = nullptr);
bool CreateImportBackup();
