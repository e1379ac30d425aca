#include "store/FirebirdService.h"

#include <fcntl.h>
#include <ibase.h>
#include <unistd.h>

#include <QByteArray>
#include <QIODevice>

#include "core/LongOperation.h"
#include "store/Database.h"
#include "store/FirebirdStatus.h"

namespace
{

// Items of the action block: two-byte lengths (little endian), four-byte numbers.
void addActionString(QByteArray& spb, char tag, const QString& value)
{
    const QByteArray bytes = value.toLocal8Bit();
    spb.append(tag);
    spb.append(char(bytes.size() & 0xFF));
    spb.append(char((bytes.size() >> 8) & 0xFF));
    spb.append(bytes);
}

void addActionNumber(QByteArray& spb, char tag, quint32 value)
{
    spb.append(tag);
    for (int i = 0; i < 4; ++i)
        spb.append(char((value >> (8 * i)) & 0xFF));
}

// The embedded engine runs the service in this process; when a backup file ends early it asks
// for the next volume on the process's own standard input and then reports success. Standard
// input is /dev/null while a service runs, so nothing waits for a terminal; the missing last
// line of the output tells that the work was not finished.
class DetachedInput
{
public:
    DetachedInput() : m_saved(::dup(STDIN_FILENO))
    {
        const int null = ::open("/dev/null", O_RDONLY);
        if (null >= 0) {
            ::dup2(null, STDIN_FILENO);
            ::close(null);
        }
    }
    ~DetachedInput()
    {
        if (m_saved >= 0) {
            ::dup2(m_saved, STDIN_FILENO);
            ::close(m_saved);
        }
    }
    DetachedInput(const DetachedInput&) = delete;
    DetachedInput& operator=(const DetachedInput&) = delete;

private:
    int m_saved;
};

class Service
{
public:
    explicit Service(const ServiceTarget& target)
    {
        const QByteArray name = target.server.isEmpty()
                                    ? QByteArrayLiteral("service_mgr")
                                    : (target.server + QStringLiteral(":service_mgr")).toLocal8Bit();
        QByteArray spb;
        spb.append(char(isc_spb_version));
        spb.append(char(isc_spb_current_version));
        AppendParameterText(spb, char(isc_spb_user_name), target.user);
        if (!target.password.isEmpty())
            AppendParameterText(spb, char(isc_spb_password), target.password);
        ISC_STATUS_ARRAY status;
        if (isc_service_attach(status, static_cast<unsigned short>(name.size()), name.constData(), &m_handle,
                               static_cast<unsigned short>(spb.size()), spb.constData()))
            throw DatabaseError(FirebirdStatusText(status));
    }
    ~Service()
    {
        if (m_handle) {
            ISC_STATUS_ARRAY status;
            isc_service_detach(status, &m_handle);
        }
    }
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    // Starts the action and reads its output line by line until the service ends. The error of a
    // failed service comes with the last query; a service whose output lacks `lastLine` (when
    // one is given) stopped before its end.
    QStringList run(const QByteArray& action, const QString& lastLine)
    {
        // A started service cannot be broken off: a request to end the program waits for its
        // end, and the caller's next step stops (see RebuildDatabaseFile).
        const LongOperation::Scope operation;
        DetachedInput detached;
        ISC_STATUS_ARRAY status;
        start(action, status);
        QStringList lines;
        const char items[] = {char(isc_info_svc_line)};
        char buffer[2048];
        for (;;) {
            if (isc_service_query(status, &m_handle, nullptr, 0, nullptr, sizeof items, items, sizeof buffer,
                                  buffer))
                throw DatabaseError(FirebirdStatusText(status), QStringLiteral("EIBInterBaseError"));
            if (buffer[0] != isc_info_svc_line)
                break;
            const int length = isc_vax_integer(buffer + 1, 2);
            if (length <= 0)
                break;
            lines << QString::fromLocal8Bit(buffer + 3, length);
            LongOperation::noteStep();
        }
        // The end of the output: a failed service reports its error here.
        if (FirebirdCallFailed(status))
            throw DatabaseError(FirebirdStatusText(status));
        if (lastLine.isEmpty())
            return lines;
        for (const QString& line : lines)
            if (line.contains(lastLine))
                return lines;
        throw DatabaseError(QStringLiteral("The service stopped before its end: %1")
                                .arg(lines.value(lines.size() - 1).trimmed()));
    }

    // Starts the action, whose output is the data of a file, and hands that data to `out` as it
    // comes until the service ends or `out` takes no more. The error of a failed service comes
    // with the last query; a stop of long work throws LongOperation::Cancelled between the parts.
    void fetch(const QByteArray& action, QIODevice& out)
    {
        const LongOperation::Scope operation;
        DetachedInput detached;
        ISC_STATUS_ARRAY status;
        start(action, status);
        const char items[] = {char(isc_info_svc_to_eof)};
        QByteArray buffer(32 * 1024, Qt::Uninitialized);
        for (;;) {
            if (isc_service_query(status, &m_handle, nullptr, 0, nullptr, sizeof items, items,
                                  static_cast<unsigned short>(buffer.size()), buffer.data()))
                throw DatabaseError(FirebirdStatusText(status), QStringLiteral("EIBInterBaseError"));
            if (buffer[0] != isc_info_svc_to_eof)
                break;
            const int length = isc_vax_integer(buffer.constData() + 1, 2);
            if (length <= 0 || length > buffer.size() - 3)
                break;
            if (out.write(buffer.constData() + 3, length) != length)
                return; // the device keeps its failure for its owner
            // The data come through this side: a stop ends the fetch here, the service's handle is
            // detached and the caller's file is dropped, without waiting for the service's end.
            LongOperation::step();
        }
        if (FirebirdCallFailed(status))
            throw DatabaseError(FirebirdStatusText(status));
    }

private:
    // Starts the action; a refused start throws with the engine's words.
    void start(const QByteArray& action, ISC_STATUS_ARRAY status)
    {
        if (isc_service_start(status, &m_handle, nullptr, static_cast<unsigned short>(action.size()),
                              action.constData()))
            throw DatabaseError(FirebirdStatusText(status));
    }

    isc_svc_handle m_handle = 0;
};

} // namespace

QStringList BackupDatabase(const ServiceTarget& target, const QString& database, const QString& backupFile)
{
    Service service(target);
    QByteArray action;
    action.append(char(isc_action_svc_backup));
    addActionString(action, char(isc_spb_dbname), database);
    addActionString(action, char(isc_spb_bkp_file), backupFile);
    action.append(char(isc_spb_verbose));
    return service.run(action, QStringLiteral("closing file, committing, and finishing"));
}

void BackupDatabaseInto(const ServiceTarget& target, const QString& database, QIODevice& out)
{
    Service service(target);
    QByteArray action;
    action.append(char(isc_action_svc_backup));
    addActionString(action, char(isc_spb_dbname), database);
    // The service's standard output: the data come back through the query.
    addActionString(action, char(isc_spb_bkp_file), QStringLiteral("stdout"));
    service.fetch(action, out);
}

QStringList RestoreDatabase(const ServiceTarget& target, const QString& backupFile, const QString& database)
{
    Service service(target);
    QByteArray action;
    action.append(char(isc_action_svc_restore));
    addActionString(action, char(isc_spb_bkp_file), backupFile);
    addActionString(action, char(isc_spb_dbname), database);
    addActionNumber(action, char(isc_spb_options), isc_spb_res_create);
    action.append(char(isc_spb_verbose));
    return service.run(action, QStringLiteral("finishing, closing, and going home"));
}

QStringList ValidateDatabase(const ServiceTarget& target, const QString& database)
{
    Service service(target);
    QByteArray action;
    action.append(char(isc_action_svc_repair));
    addActionString(action, char(isc_spb_dbname), database);
    addActionNumber(action, char(isc_spb_options), isc_spb_rpr_validate_db | isc_spb_rpr_full);
    return service.run(action, QString());
}
