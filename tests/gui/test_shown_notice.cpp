// The report of a window's first paint that start-up measurements wait for.

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <QMainWindow>
#include <QtTest>

#include "gui/ShownNotice.h"

namespace
{

// Whether the descriptor has something to read (or its other end closed) within the time.
bool readable(int fd, int milliseconds)
{
    pollfd ready{fd, POLLIN, 0};
    return ::poll(&ready, 1, milliseconds) == 1;
}

} // namespace

class TestShownNotice : public QObject
{
    Q_OBJECT

private slots:
    void reportsOnceAfterTheFirstPaint()
    {
        int fds[2];
        QCOMPARE(::pipe(fds), 0);
        const auto closeReadEnd = qScopeGuard([fds] { ::close(fds[0]); });
        qputenv("VOZLOG_SHOWN_FD", QByteArray::number(fds[1]));

        QMainWindow window;
        NotifyWhenFirstPainted(&window);
        // Nothing passes the descriptor or the variable on to programs started from here.
        QVERIFY(!qEnvironmentVariableIsSet("VOZLOG_SHOWN_FD"));
        QCOMPARE(::fcntl(fds[1], F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);

        QVERIFY(!readable(fds[0], 0));
        window.show();
        QVERIFY(!readable(fds[0], 0)); // not before the window is painted
        QTRY_VERIFY_WITH_TIMEOUT(readable(fds[0], 0), 10000);
        char line[16] = {};
        QCOMPARE(::read(fds[0], line, sizeof line - 1), ssize_t(6));
        QCOMPARE(QByteArray(line), QByteArray("shown\n"));

        // Later paints say nothing more, and the descriptor was closed: the reader sees its end.
        window.hide();
        window.show();
        window.repaint();
        QCoreApplication::processEvents();
        QCOMPARE(::read(fds[0], line, sizeof line - 1), ssize_t(0));
    }

    void withoutTheVariableNothingIsWatched()
    {
        qunsetenv("VOZLOG_SHOWN_FD");
        QMainWindow window;
        const qsizetype children = window.children().size();
        NotifyWhenFirstPainted(&window);
        QCOMPARE(window.children().size(), children);
    }
};

QTEST_MAIN(TestShownNotice)
#include "test_shown_notice.moc"
