#pragma once

// Records with stored documents, for the tests of the document slots (store) and of their
// controls (gui): a record of a table with a document in one of its slots, and big documents.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QVariant>

#include "TestDatabase.h"
#include "TestEnvironment.h"
#include "core/AppContext.h"
#include "core/SysAid.h"
#include "store/Database.h"
#include "store/DocumentSlots.h"

// A document of a few megabytes with NUL and every other byte value in it.
inline QByteArray BigDocument()
{
    QByteArray bytes(3 * 1024 * 1024 + 17, '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 7919) % 256);
    return bytes;
}

inline QString WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

// A record of the table, of a new vehicle, with `document` in slot `slot` (name and description
// as given). Returns its id.
inline int AddDocumentRecord(Database& db, Documents::DocumentTable table, int slot, const QVariant& name,
                             const QByteArray& document = {},
                             const QString& description = QStringLiteral("Bill"))
{
    using Documents::DocumentTable;
    const int vehicle =
        Scalar(db, QStringLiteral(
                       "INSERT INTO auta (id, nazev) VALUES (gen_id(gid_auta, 1), 'Car') RETURNING id"))
            .toInt();
    const QString column = QStringLiteral("dokument%1").arg(slot);
    const QString values = QStringLiteral("%1 = ?, %1_nazev = ?, %1_popis = ?").arg(column);
    const QVariantList bound = {document, name, description};
    switch (table) {
    case DocumentTable::Vehicles:
        Exec(db, QStringLiteral("UPDATE auta SET %1 WHERE id = ?").arg(values),
             bound + QVariantList{vehicle});
        return vehicle;
    case DocumentTable::Refuellings:
    case DocumentTable::Expenditures: {
        const QString insert =
            table == DocumentTable::Refuellings
                ? QStringLiteral(
                      "INSERT INTO tankovani (id, aid, datum, tachometr, celkova_cena, litru, cena_za_l) "
                      "VALUES (gen_id(gid_tankovani, 1), ?, '2024-01-01', 100, 10, 1, 10) RETURNING id")
                : QStringLiteral(
                      "INSERT INTO vydaje (id, aid) VALUES (gen_id(gid_vydaje, 1), ?) RETURNING id");
        const int id = Scalar(db, insert, {vehicle}).toInt();
        Exec(db, QStringLiteral("UPDATE %1 SET %2 WHERE id = ?").arg(TableName(table), values),
             bound + QVariantList{id});
        return id;
    }
    }
    return 0;
}

// What the tests of document slots stand on: one database for all cases (each case adds records of
// its own) and the folder of this process's temporary copies.
class DocumentSlotWorld
{
public:
    // A record of the table with `document` in slot `slot` (name and description as given).
    int addRecord(Documents::DocumentTable table, int slot, const QVariant& name,
                  const QByteArray& document = {}, const QString& description = QStringLiteral("Bill"))
    {
        return AddDocumentRecord(db.db(), table, slot, name, document, description);
    }
    // The folder of this process's copies in the private temporary folder.
    QString temp() const { return SysAid::TemporaryCopyFolder(appContext().TempFolder); }
    // A case begins with an empty folder of copies and no export file: false when they cannot be made so.
    bool beginCase()
    {
        QFile::remove(env.dataFolder() + QStringLiteral("out.pdf"));
        return QDir(temp()).removeRecursively() && QDir().mkpath(temp());
    }

    TestEnvironment env;
    TestDatabase db;
};
