// The yardstick of the start-up benchmark (the engine's floor): the least a Qt program does to
// show a vehicle's refuellings. It attaches the database embedded through the engine's client
// library, reads every driver's name and then the vehicle's refuellings with the statement and
// the index walk of the program's first list read (its columns, its order, its FIRST), every value
// fetched straight from the engine's buffers into a plain struct, shows an empty main window and
// reports its first paint the way the program does. It ends when its standard input closes (the
// embedded engine takes over SIGTERM).
//
//     startup_bare DATABASE USER VEHICLE
//
// The embedded engine checks the user's privileges but no password.

#include <cstdio>
#include <cstdlib>
#include <unordered_map>
#include <utility>
#include <vector>

#include <ibase.h>
#include <unistd.h>

#include <QApplication>
#include <QByteArray>
#include <QDate>
#include <QMainWindow>
#include <QSocketNotifier>
#include <QString>

#include "gui/ShownNotice.h"

namespace
{

struct Row {
    int id = 0;
    QDate date;
    int odometer = 0;
    qint64 volume = 0; // in the column's smallest unit
    qint64 pricePerVolume = 0;
    qint64 totalPrice = 0;
    char full = ' ';
    int drivingKind = -1;
    int fuel = 0;
    int station = 0;
    int driver = 0;
    QString driverName;
    QString note;
    int vehicle = 0;
};

const char* const kDriversSql = "SELECT id, jmeno, prijmeni FROM ridici";
// The program's first list read, with its FIRST that makes the engine walk the vehicle's index.
const char* const kCourseSql =
    "SELECT FIRST 2147483647 id, datum, tachometr, litru, cena_za_l, celkova_cena, plna, misto_jizdy, phm, "
    "pumpa, rid, poznamky, aid FROM tankovani WHERE aid=? ORDER BY aid, datum, tachometr, id";

bool failed(const ISC_STATUS* status, const char* what)
{
    if (!(status[0] == 1 && status[1] != 0))
        return false;
    char text[512];
    const ISC_STATUS* walk = status;
    std::fprintf(stderr, "startup_bare: %s:", what);
    while (fb_interpret(text, sizeof text, &walk) > 0)
        std::fprintf(stderr, " %s", text);
    std::fprintf(stderr, "\n");
    return true;
}

// A prepared statement with its output buffers, one per column as the engine describes it.
class Statement
{
public:
    Statement(isc_db_handle* db, isc_tr_handle* tr) : m_db(db), m_tr(tr) {}
    ~Statement()
    {
        ISC_STATUS_ARRAY status{};
        if (m_handle)
            isc_dsql_free_statement(status, &m_handle, DSQL_drop);
        std::free(m_out);
    }

    bool prepare(const char* sql)
    {
        ISC_STATUS_ARRAY status{};
        isc_dsql_allocate_statement(status, m_db, &m_handle);
        if (failed(status, "allocate"))
            return false;
        m_out = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(20)));
        m_out->version = SQLDA_VERSION1;
        m_out->sqln = 20;
        isc_dsql_prepare(status, m_tr, &m_handle, 0, sql, 3, m_out);
        if (failed(status, "prepare"))
            return false;
        m_buffers.resize(m_out->sqld);
        m_nulls.resize(m_out->sqld);
        for (int i = 0; i < m_out->sqld; ++i) {
            XSQLVAR& var = m_out->sqlvar[i];
            int length = var.sqllen;
            if ((var.sqltype & ~1) == SQL_VARYING)
                length += 2;
            m_buffers[i].resize(length + 1);
            var.sqldata = m_buffers[i].data();
            var.sqlind = &m_nulls[i];
        }
        return true;
    }

    // Runs it with one integer parameter, or none.
    bool execute(const int* parameter = nullptr)
    {
        ISC_STATUS_ARRAY status{};
        XSQLDA* in = nullptr;
        std::vector<char> block;
        int value = parameter ? *parameter : 0;
        if (parameter) {
            block.resize(XSQLDA_LENGTH(1));
            in = reinterpret_cast<XSQLDA*>(block.data());
            in->version = SQLDA_VERSION1;
            in->sqln = in->sqld = 1;
            in->sqlvar[0].sqltype = SQL_LONG;
            in->sqlvar[0].sqllen = sizeof(int);
            in->sqlvar[0].sqldata = reinterpret_cast<char*>(&value);
            in->sqlvar[0].sqlind = nullptr;
        }
        isc_dsql_execute(status, m_tr, &m_handle, 1, in);
        return !failed(status, "execute");
    }

    // The next row; false after the last, or after saying why the fetch failed (fetchFailed()).
    bool next()
    {
        ISC_STATUS_ARRAY status{};
        const ISC_STATUS result = isc_dsql_fetch(status, &m_handle, 1, m_out);
        if (result == 0)
            return true;
        m_fetchFailed = result != 100 && failed(status, "fetch");
        return false;
    }
    bool fetchFailed() const { return m_fetchFailed; }

    bool isNull(int i) const { return m_nulls[i] < 0; }
    qint64 integer(int i) const
    {
        if (isNull(i))
            return 0;
        const XSQLVAR& var = m_out->sqlvar[i];
        switch (var.sqltype & ~1) {
        case SQL_SHORT:
            return *reinterpret_cast<const short*>(var.sqldata);
        case SQL_LONG:
            return *reinterpret_cast<const ISC_LONG*>(var.sqldata);
        default:
            return *reinterpret_cast<const ISC_INT64*>(var.sqldata);
        }
    }
    QDate date(int i) const
    {
        if (isNull(i))
            return {};
        tm parts{};
        isc_decode_sql_date(reinterpret_cast<const ISC_DATE*>(m_out->sqlvar[i].sqldata), &parts);
        return QDate(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday);
    }
    QString text(int i) const
    {
        if (isNull(i))
            return {};
        const XSQLVAR& var = m_out->sqlvar[i];
        if ((var.sqltype & ~1) == SQL_VARYING)
            return QString::fromUtf8(var.sqldata + 2, *reinterpret_cast<const short*>(var.sqldata));
        return QString::fromUtf8(var.sqldata, var.sqllen);
    }

private:
    isc_db_handle* m_db;
    isc_tr_handle* m_tr;
    isc_stmt_handle m_handle = 0;
    XSQLDA* m_out = nullptr;
    std::vector<std::vector<char>> m_buffers;
    std::vector<short> m_nulls;
    bool m_fetchFailed = false;
};

// Every driver's name, then the vehicle's rows; false after saying why.
bool readRows(isc_db_handle* db, int vehicle, std::vector<Row>& rows)
{
    ISC_STATUS_ARRAY status{};
    isc_tr_handle tr = 0;
    isc_start_transaction(status, &tr, 1, db, 0, nullptr);
    if (failed(status, "start transaction"))
        return false;
    bool ok = false;
    {
        std::unordered_map<int, QString> drivers;
        Statement names(db, &tr);
        if (names.prepare(kDriversSql) && names.execute()) {
            while (names.next())
                drivers.emplace(int(names.integer(0)), names.text(1) + QLatin1Char(' ') + names.text(2));
            Statement course(db, &tr);
            if (!names.fetchFailed() && course.prepare(kCourseSql) && course.execute(&vehicle)) {
                while (course.next()) {
                    Row row;
                    row.id = int(course.integer(0));
                    row.date = course.date(1);
                    row.odometer = int(course.integer(2));
                    row.volume = course.integer(3);
                    row.pricePerVolume = course.integer(4);
                    row.totalPrice = course.integer(5);
                    const QString full = course.text(6);
                    row.full = full.isEmpty() ? ' ' : full.at(0).toLatin1();
                    row.drivingKind = course.isNull(7) ? -1 : int(course.integer(7));
                    row.fuel = int(course.integer(8));
                    row.station = int(course.integer(9));
                    row.driver = int(course.integer(10));
                    if (const auto found = drivers.find(row.driver); found != drivers.end())
                        row.driverName = found->second;
                    row.note = course.text(11);
                    row.vehicle = int(course.integer(12));
                    rows.push_back(std::move(row));
                }
                ok = !course.fetchFailed();
            }
        }
    }
    isc_commit_transaction(status, &tr);
    return ok && !failed(status, "commit");
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    bool isNumber = false;
    const int vehicle = argc == 4 ? QByteArray(argv[3]).toInt(&isNumber) : 0;
    if (!isNumber) {
        std::fprintf(stderr, "usage: startup_bare DATABASE USER VEHICLE\n");
        return 2;
    }

    // The user, texts in UTF-8 as the program reads them, and the embedded engine: a file it
    // cannot reach is never handed to a server.
    QByteArray dpb(1, char(isc_dpb_version1));
    for (const auto& [tag, value] : {std::pair{char(isc_dpb_user_name), QByteArray(argv[2])},
                                     std::pair{char(isc_dpb_lc_ctype), QByteArray("UTF8")},
                                     std::pair{char(isc_dpb_config), QByteArray("Providers=Engine12")}}) {
        dpb += tag;
        dpb += char(value.size());
        dpb += value;
    }
    ISC_STATUS_ARRAY status{};
    isc_db_handle db = 0;
    isc_attach_database(status, 0, argv[1], &db, static_cast<short>(dpb.size()), dpb.constData());
    if (failed(status, "attach"))
        return 1;
    std::vector<Row> rows;
    if (!readRows(&db, vehicle, rows))
        return 1;
    if (rows.empty()) {
        std::fprintf(stderr, "startup_bare: vehicle %d has no refuellings\n", vehicle);
        return 1;
    }

    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&input] {
        char buffer[256];
        if (::read(0, buffer, sizeof buffer) <= 0) {
            input.setEnabled(false);
            QCoreApplication::quit();
        }
    });

    QMainWindow window;
    window.resize(775, 603);
    NotifyWhenFirstPainted(&window);
    window.show();
    const int code = app.exec();
    isc_detach_database(status, &db);
    return code;
}
