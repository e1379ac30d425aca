#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

#include "PythonScript.h"
#include "output/CsvImportModel.h"

// Reads CSV files back with Python's csv module, as another program would, and as the
// program's own imports read them.
namespace CsvTools
{

// The rows of a CSV file as Python's csv module reads it, or an error text.
inline QList<QStringList> readWithPython(const QString& path, QString* error)
{
    const QString python = SystemPython();
    if (python.isEmpty()) {
        *error = QStringLiteral("python3 not found");
        return {};
    }
    const QString script = QStringLiteral("import csv, json, sys\n"
                                          "with open(sys.argv[1], encoding='utf-8-sig', newline='') as f:\n"
                                          "    print(json.dumps(list(csv.reader(f, delimiter=';'))))\n");
    QProcess process;
    process.start(python, {QStringLiteral("-c"), script, path});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        *error = QString::fromUtf8(process.readAllStandardError());
        return {};
    }
    QList<QStringList> rows;
    for (const QJsonValue& row : QJsonDocument::fromJson(process.readAllStandardOutput()).array()) {
        QStringList fields;
        for (const QJsonValue& field : row.toArray())
            fields << field.toString();
        rows << fields;
    }
    return rows;
}

// A CSV file of the program's exports read into the import engine's grid as an import window
// reads it: ";" between the cells, the captions' line skipped, column i assigned to the field
// columnFields[i] (-1 leaves it unassigned).
inline CsvTable readForImport(const QString& path, const QList<CsvField>& fields,
                              const QList<int>& columnFields)
{
    CsvImportModel grid;
    grid.setFields(fields);
    CsvReadOptions read;
    read.separator = QLatin1Char(';');
    read.skipFirstRow = true;
    grid.load(path, read);
    for (int column = 0; column < columnFields.size(); ++column)
        if (columnFields.at(column) >= 0)
            grid.assign(column, columnFields.at(column));
    return grid.table();
}

} // namespace CsvTools
