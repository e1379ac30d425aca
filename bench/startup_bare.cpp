// The yardstick of the start-up benchmark: the least a Qt program does to show a vehicle's
// refuellings on the program's database. It attaches the database embedded through QtSql's QIBASE
// driver, reads the vehicle's rows as the main list's yardstick does (ListRead.h: one plain ordered
// read, every value fetched), shows an empty main window and reports its first paint the way the
// program does. It ends when its standard input closes (the embedded engine takes over SIGTERM).
//
//     startup_bare DATABASE USER VEHICLE
//
// The embedded engine checks the user's privileges but no password.

#include <cstdio>
#include <vector>

#include <unistd.h>

#include <QApplication>
#include <QMainWindow>
#include <QSocketNotifier>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "ListRead.h"
#include "gui/ShownNotice.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    bool isNumber = false;
    const int vehicle = argc == 4 ? QByteArray(argv[3]).toInt(&isNumber) : 0;
    if (!isNumber) {
        std::fprintf(stderr, "usage: startup_bare DATABASE USER VEHICLE\n");
        return 2;
    }

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"));
    db.setDatabaseName(QString::fromLocal8Bit(argv[1]));
    db.setUserName(QString::fromLocal8Bit(argv[2]));
    if (!db.open()) {
        std::fprintf(stderr, "startup_bare: %s\n", qPrintable(db.lastError().text()));
        return 1;
    }
    std::vector<Bench::ListRow> rows;
    {
        db.transaction();
        QSqlQuery query(db);
        query.setForwardOnly(true);
        query.prepare(QString::fromLatin1(Bench::kListReadSql));
        query.addBindValue(vehicle);
        if (!query.exec()) {
            std::fprintf(stderr, "startup_bare: %s\n", qPrintable(query.lastError().text()));
            return 1;
        }
        rows = Bench::ReadListRows(query);
        db.commit();
    }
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
    db.close();
    return code;
}
