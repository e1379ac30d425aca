/*
 * Checks and writes trip documents in the doklady_jizdy table, reusing the trip module's message
 * builders and row writer. CheckDocument runs its checks in a fixed order and returns the first
 * failure as a TripMessage. The order is the evidence number, then the odometer pair, then an
 * odometer overlap with the vehicle's other documents since its last odometer change (unless shift
 * is set), then another document of the same driver in the same second. WriteDocument adds the
 * document's own columns, the issue moment and the evidence number, to the shared record columns
 * through WriteRecordRow.
 */
#include "trips/TripDocument.h"

#include <utility>

#include <QSqlQuery>

#include "core/DateFormat.h"
#include "core/FieldText.h"
#include "refuelling/MainList.h"

namespace Trips
{

std::optional<int> EvidenceNumber(const QString& text)
{
    // Signs are refused, so a signed or non-numeric text yields no value, and CheckDocument then
    // stops at dlgREENoEvidenceNo before any database read.
    return ReadTypedWholeNumber(text, TypedSign::Refused);
}

std::optional<TripMessage> CheckDocument(Database& db, const DocumentEntry& e, bool editing, bool shift)
{
    if (!EvidenceNumber(e.evidenceNo))
        return TripMessage{QStringLiteral("dlgREENoEvidenceNo"), {}};
    // Equal readings are tested before their order, so a zero-length document gets its own message
    // rather than the higher-start one.
    if (e.odometerEnd == e.odometerStart)
        return TripMessage{QStringLiteral("dlgRBESameOdometers"), {}};
    if (e.odometerEnd < e.odometerStart)
        return TripMessage{QStringLiteral("dlgRBEHigherStartingOdometer"), {}};
    // Appended last to each query, which is why the id is pushed last onto each value list; the
    // edited document is thus never its own collision.
    const QString own = editing ? QStringLiteral(" AND doklady_jizdy.id<>?") : QString();
    if (!shift) {
        const Refuelling::OdometerChange replacement = Refuelling::ReadLastOdometerChange(db, e.vehicleId);
        // Without a recorded odometer change, the lower bound falls back to day 0 of the stored
        // dates, so every document of the vehicle is compared.
        const QDate change = replacement.date.isValid() ? replacement.date : QDate(1899, 12, 30);
        // The placeholders take the vehicle, the change moment, then start and end twice. Against
        // a stored 100–200, a new 150–250 enters it and 50–250 contains it, while 200–300 only
        // touches at 200 and passes.
        QVariantList values{e.vehicleId,     QDateTime(change, QTime(0, 0)),
                            e.odometerStart, e.odometerEnd,
                            e.odometerStart, e.odometerEnd};
        if (editing)
            values << e.id;
        QSqlQuery q = Exec(
            db,
            QStringLiteral(
                "SELECT FIRST 1 odkud, pres, kam, ucel_jizdy, tachometr_start, tachometr_cil, poznamka "
                "FROM doklady_jizdy WHERE aid=? AND datum_vydeje >= ? AND ((CAST(? AS INTEGER) BETWEEN "
                "tachometr_start AND tachometr_cil-1 OR CAST(? AS INTEGER) BETWEEN tachometr_start+1 AND "
                "tachometr_cil) OR (CAST(? AS INTEGER) < tachometr_start AND CAST(? AS INTEGER) > "
                "tachometr_cil))") +
                own,
            values);
        if (q.next()) {
            QStringList args;
            // The seven columns are passed in the order OdometerOverlapMessage expects, with pres
            // at index 1 and the note last.
            for (int c = 0; c < 7; ++c)
                args << q.value(c).toString();
            return OdometerOverlapMessage(std::move(args));
        }
    }
    if (e.driverId) {
        // The same second: the stored times are whole seconds, a typed one is cut to them.
        const QDateTime second = WholeSeconds(e.issued);
        // The half-open range from this second up to the next one matches exactly the stored issue
        // times equal to it.
        QVariantList values{*e.driverId, second, second.addSecs(1)};
        if (editing)
            values << e.id;
        QSqlQuery q =
            Exec(db,
                 QStringLiteral("SELECT FIRST 1 auta.nazev, datum_vydeje, odkud, pres, kam, ucel_jizdy, "
                                "doklady_jizdy.poznamka FROM doklady_jizdy JOIN auta ON "
                                "auta.id=doklady_jizdy.aid WHERE rid=? AND datum_vydeje >= ? AND "
                                "datum_vydeje < ?") +
                     own,
                 values);
        // Index 3 is pres because the vehicle name and the issue time come before odkud in the
        // selected columns.
        if (q.next())
            return RouteMessage(QStringLiteral("dlgREEDriverCollision"),
                                {q.value(0).toString(), DateFormat::FormatDateTime(q.value(1).toDateTime()),
                                 q.value(2).toString(), q.value(3).toString(), q.value(4).toString(),
                                 q.value(5).toString(), q.value(6).toString()},
                                3);
    }
    return std::nullopt;
}

int WriteDocument(Database& db, const DocumentEntry& e, bool editing)
{
    RowValues own;
    own.add(QStringLiteral("datum_vydeje"), WholeSeconds(e.issued));
    // A text that does not parse is written as 0; CheckDocument refuses such a text before this
    // point.
    own.add(QStringLiteral("cislo_dokladu"), EvidenceNumber(e.evidenceNo).value_or(0));
    return WriteRecordRow(db, QStringLiteral("doklady_jizdy"), e, std::move(own), editing);
}

} // namespace Trips
