#pragma once

// Trip documents for the tests of both books' commands.

#include "../refuelling/RefuellingFixtures.h"

namespace Fixture
{

struct Document {
    QDateTime issued;
    int start = 0;
    int end = 0;
    QVariant number = 1; // cislo_dokladu
    QString from = {};
    QString to = {};
    QString via = {};
    QVariant driver = {};
    QString purpose = {};
    QString note = {};
};

inline int AddDocument(int vehicle, const Document& d)
{
    const int id = NextId(QStringLiteral("doklady_jizdy"));
    Exec(Database::main(),
         QStringLiteral(
             "INSERT INTO doklady_jizdy (id, aid, rid, datum_vydeje, cislo_dokladu, tachometr_start, "
             "tachometr_cil, odkud, kam, pres, ucel_jizdy, typ_jizdy, poznamka) "
             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?)"),
         {id, vehicle, d.driver, d.issued, d.number, d.start, d.end, d.from, d.to, d.via, d.purpose, d.note});
    return id;
}

// Every column of a row as text, to compare a row before and after a change.
inline QStringList RowText(const QString& table, int id)
{
    const QList<QVariantMap> rows =
        Rows(Database::main(), QStringLiteral("SELECT * FROM %1 WHERE id=?").arg(table), {id});
    QStringList values;
    if (!rows.isEmpty())
        for (auto it = rows.first().cbegin(); it != rows.first().cend(); ++it)
            values << it.key() + QLatin1Char('=') +
                          (it.value().isNull() ? QStringLiteral("<null>") : it.value().toString());
    return values;
}

} // namespace Fixture
