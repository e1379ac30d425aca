#pragma once

#include <memory>

#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QTime>
#include <QVariantList>

class Database;

// The rows of a large read, fetched through the engine's client library into plain values. The
// statement is prepared and run by the driver as any other (bound values, the running
// transaction, its errors); only the fetch of its rows goes past the driver, whose QVariant per
// value costs several times what the engine's own fetch does.
class DirectRows
{
public:
    // Runs the statement; throws DatabaseError.
    DirectRows(Database& db, const QString& sql, const QVariantList& values = {});
    ~DirectRows();
    DirectRows(const DirectRows&) = delete;
    DirectRows& operator=(const DirectRows&) = delete;

    // The next row; false after the last. Throws DatabaseError when the fetch fails.
    bool next();

    bool isNull(int column) const;
    // An integer column as it is, a fixed-point one in its smallest unit (hundredths of a
    // decimal(7,2)); 0 when NULL.
    qint64 units(int column) const;
    // A date column; null when NULL.
    QDate date(int column) const;
    // A text column (a char column blank-padded as the engine gives it); empty when NULL.
    QString text(int column) const;
    // A timestamp column's day and time of day as stored, with no time zone looked up; false
    // (both left as they were) when NULL.
    bool timestamp(int column, QDate& day, QTime& time) const;
    // A text column's UTF-8 bytes as text() reads them, valid until the next fetch; empty when
    // NULL. For readers that share repeated texts without making a string of each.
    QByteArrayView bytes(int column) const;

private:
    struct Data;
    std::unique_ptr<Data> d;
};
