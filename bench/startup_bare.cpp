// The yardstick of the start-up benchmark: the least a Qt program does to show a window on the
// program's database. It attaches the database embedded through QtSql's QIBASE driver, shows an
// empty main window and reports its first paint the way the program does. It ends when its
// standard input closes (the embedded engine takes over SIGTERM).
//
//     startup_bare DATABASE USER
//
// The embedded engine checks the user's privileges but no password.

#include <cstdio>

#include <unistd.h>

#include <QApplication>
#include <QMainWindow>
#include <QSocketNotifier>
#include <QSqlDatabase>
#include <QSqlError>

#include "gui/ShownNotice.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: startup_bare DATABASE USER\n");
        return 2;
    }

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"));
    db.setDatabaseName(QString::fromLocal8Bit(argv[1]));
    db.setUserName(QString::fromLocal8Bit(argv[2]));
    if (!db.open()) {
        std::fprintf(stderr, "startup_bare: %s\n", qPrintable(db.lastError().text()));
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
