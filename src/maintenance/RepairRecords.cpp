/*
 * Reads and saves repairs and first-aid kit items, and exports the documents of a repair's linked
 * expenditures. A repair holds up to five expenditure ids in the columns listed in kLinkColumns,
 * whose order matches the index of RepairLinks::ids. ExportRepairDocuments reads the document
 * names first, then asks for a folder. It then reads each document in its own transaction and
 * writes it under a name from ExportRunNames, which keeps the names of one run distinct.
 */
#include "maintenance/RepairRecords.h"

#include <QSqlQuery>

#include "core/Errors.h"
#include "core/FileNames.h"
#include "core/TextAid.h"
#include "maintenance/EditTexts.h"
#include "store/Database.h"
#include "store/DocumentSlots.h"
#include "store/RowValues.h"

namespace Maintenance
{

namespace
{

const char* const kLinkColumns[kRepairLinks] = {"vid", "vid2", "vid3", "vid4", "vid5"};

QVariant linkValue(const std::optional<int>& id)
{
    // An empty link binds as a NULL of int type, not an untyped null, so the column is cleared.
    return id ? QVariant(*id) : QVariant(QMetaType::fromType<int>());
}

// "name (2).ext" for the n-th use of "name.ext" in a run, within the 255 bytes of a file name.
QString numbered(const QString& name, int n)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // The dot must be past index 0 for a suffix to count, so ".env" with n 2 gives ".env (2)",
    // while "bill.pdf" gives "bill (2).pdf".
    const qsizetype at = dot > 0 ? dot : name.size();
    const QString suffix = QStringLiteral(" (%1)").arg(n) + name.mid(at);
    // Only the stem is shortened, so the number and the extension always survive. The limit is
    // counted in UTF-8 bytes because multi-byte characters make bytes exceed characters.
    return LeftUtf8Bytes(name.left(at), 255 - Utf8Size(suffix)) + suffix;
}

} // namespace

bool RepairLinks::linked() const
{
    for (const std::optional<int>& id : ids)
        if (id)
            return true;
    return false;
}

void RepairLinks::clear()
{
    ids.fill(std::nullopt);
    copyMode = false;
}

void RepairLinks::setChosen(const QList<int>& chosen)
{
    ids.fill(std::nullopt);
    // Chosen ids past the fifth are dropped; with fewer, the remaining slots stay empty.
    for (int i = 0; i < kRepairLinks && i < chosen.size(); ++i)
        ids[size_t(i)] = chosen.at(i);
}

Repair ReadRepair(Database& db, qint64 id)
{
    // The sum adds the prices of every expenditure whose id equals any of the five links, so the
    // same id in two slots counts only once. Amounts are formatted as text by the query and
    // converted back to cents below.
    const QVariantMap r = ReadRecordById(
        db,
        QStringLiteral("SELECT opravy.datum, opravy.popis, opravy.vid, opravy.vid2, opravy.vid3, "
                       "opravy.vid4, opravy.vid5, ") +
            Finance::AmountAsText(
                QStringLiteral("(SELECT SUM(vydaje.cena) FROM vydaje WHERE vydaje.id = opravy.vid OR "
                               "vydaje.id = opravy.vid2 OR vydaje.id = opravy.vid3 OR vydaje.id = "
                               "opravy.vid4 OR vydaje.id = opravy.vid5)")) +
            QStringLiteral(" AS suma FROM opravy WHERE opravy.id=?"),
        id);
    Repair repair;
    repair.datum = r.value(QStringLiteral("DATUM")).toDate();
    repair.popis = ColumnText(r.value(QStringLiteral("POPIS")));
    for (int i = 0; i < kRepairLinks; ++i) {
        const QVariant link = r.value(QString::fromLatin1(kLinkColumns[i]).toUpper());
        if (!link.isNull())
            repair.links.ids[size_t(i)] = link.toInt();
    }
    repair.sum = Finance::CentsFromColumn(r.value(QStringLiteral("SUMA")));
    return repair;
}

qint64 SaveRepair(Database& db, EditMode mode, qint64 id, int vehicleId, const QDate& datum,
                  const QString& popis, const RepairLinks& links)
{
    RowValues row;
    row.add(QStringLiteral("aid"), vehicleId);
    // In copy mode the link columns are left out of the row altogether, not written as NULL.
    if (!links.copyMode)
        for (int i = 0; i < kRepairLinks; ++i)
            row.add(QString::fromLatin1(kLinkColumns[i]), linkValue(links.ids[size_t(i)]));
    row.add(QStringLiteral("datum"), dateValue(datum));
    row.addText(QStringLiteral("popis"), popis);
    return SaveRow(db, QStringLiteral("opravy"), mode, id, row);
}

void DisconnectRepair(Database& db, qint64 id)
{
    Transaction tx(db);
    // One statement clears all five slots, so no partial disconnect can remain.
    Exec(db,
         QStringLiteral("UPDATE opravy SET vid=NULL, vid2=NULL, vid3=NULL, vid4=NULL, vid5=NULL WHERE id=?"),
         {id});
    tx.commit();
}

FirstAidItem ReadFirstAidItem(Database& db, qint64 id)
{
    const QVariantMap r =
        ReadRecordById(db, QStringLiteral("SELECT datum, popis FROM lekarnicky WHERE id=?"), id);
    return FirstAidItem{r.value(QStringLiteral("DATUM")).toDate(),
                        ColumnText(r.value(QStringLiteral("POPIS")))};
}

qint64 SaveFirstAidItem(Database& db, EditMode mode, qint64 id, int vehicleId, const FirstAidItem& item)
{
    RowValues row;
    row.add(QStringLiteral("aid"), vehicleId);
    row.add(QStringLiteral("datum"), dateValue(item.datum));
    row.addText(QStringLiteral("popis"), item.popis);
    return SaveRow(db, QStringLiteral("lekarnicky"), mode, id, row);
}

bool ExpiryAccepted(const QDate& datum, const QDate& today)
{
    // Today's date itself is accepted.
    return datum >= today;
}

QList<LinkedDocument> ReadRepairDocuments(Database& db, qint64 repairId)
{
    // All the lookups run in one transaction, so the names come from one consistent state.
    Transaction tx(db);
    const QList<QVariantMap> links =
        Rows(db, QStringLiteral("SELECT vid, vid2, vid3, vid4, vid5 FROM opravy WHERE id=?"), {repairId});
    QList<LinkedDocument> documents;
    if (!links.isEmpty()) {
        for (const char* column : kLinkColumns) {
            const QVariant link = links.first().value(QString::fromLatin1(column).toUpper());
            if (link.isNull())
                continue;
            const QVariant name =
                Scalar(db, QStringLiteral("SELECT dokument1_nazev FROM vydaje WHERE id=?"), {link.toInt()});
            const QString storedName = ColumnText(name);
            if (!Documents::IsEmptySlotName(storedName))
                documents << LinkedDocument{link.toInt(), storedName};
        }
    }
    tx.commit();
    return documents;
}

std::optional<QString> ExportRunNames::take(const QString& storedName)
{
    const std::optional<QString> safe = Documents::SafeDocumentFileName(storedName);
    if (!safe)
        return std::nullopt;
    QString name = *safe;
    // Every retry numbers the original safe name, not the previous attempt: "a.pdf" given three
    // times yields "a.pdf", "a (2).pdf" and "a (3).pdf".
    for (int n = 2; m_given.contains(name); ++n)
        name = numbered(*safe, n);
    m_given.insert(name);
    return name;
}

int ExportRepairDocuments(Database& db, qint64 repairId, const std::function<QString()>& chooseFolder,
                          DocumentExportStep& step)
{
    // The step is set before each phase, so a caller that catches the exception knows whether it
    // failed on a database read or on a file write.
    step = DocumentExportStep::Reading;
    const QList<LinkedDocument> documents = ReadRepairDocuments(db, repairId);
    if (documents.isEmpty())
        return 0;
    const QString folder = chooseFolder();
    if (folder.isEmpty())
        return 0;
    ExportRunNames names;
    int written = 0;
    for (const LinkedDocument& document : documents) {
        step = DocumentExportStep::Writing;
        // The name is taken before the document is read, so a document skipped as empty below
        // still uses up its numbered name.
        const std::optional<QString> name = names.take(document.storedName);
        if (!name)
            throw FileError(FillPlaceholders(DialogText("dlgMntUnusableFileName"), {document.storedName}));
        Documents::StoredDocument stored;
        step = DocumentExportStep::Reading;
        {
            Transaction tx(db);
            stored = Documents::ReadStoredDocument(db, Documents::DocumentTable::Expenditures,
                                                   document.expenditureId, 1);
            tx.commit();
        }
        // Deleted or emptied since the names were read: nothing to write.
        if (stored.isEmpty())
            continue;
        step = DocumentExportStep::Writing;
        Documents::WriteDocumentIntoFolder(stored.bytes, folder, *name);
        ++written;
    }
    return written;
}

} // namespace Maintenance
