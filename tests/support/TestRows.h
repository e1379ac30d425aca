#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

// Rows written straight into the program's database (Database::main()) as a test's fixture.

// One row of `table` with its id from `generator` (gid_<table> when none is named), these columns
// and the bound values (a null QVariant is NULL), in a transaction of its own; returns the id.
int InsertRow(const QString& table, const QStringList& columns, const QVariantList& values,
              const QString& generator = QString());
