#pragma once

// A desktop for the benchmarks of what a user clicks or types: a virtual X server (Xvfb) with a
// window manager (openbox), as a user's desktop has, and input given through the X server
// (XTest) from a connection of its own, so that the window manager, the server's round trips and
// the program's own reading of its X events are part of what is timed.

#include <cstdio>
#include <cstdlib>
#include <memory>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace Bench
{

// Xvfb and openbox, started by start() and ended with the object.
class VirtualDesktop
{
public:
    // False after saying why when the server or the window manager does not start within a while.
    bool start()
    {
        if (!m_folder.isValid()) {
            std::fprintf(stderr, "no temporary folder for the X server\n");
            return false;
        }
        // The server names a free display itself, on its output.
        m_server.setProgram(QStringLiteral("Xvfb"));
        m_server.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                               QStringLiteral("0"), QStringLiteral("1280x1024x24"),
                               QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                               QStringLiteral("-noreset")});
        m_server.setStandardErrorFile(QProcess::nullDevice());
        m_server.start();
        QElapsedTimer waited;
        waited.start();
        QByteArray number;
        while (!number.endsWith('\n')) {
            if (m_server.state() == QProcess::NotRunning || waited.elapsed() > kStartLimitMs) {
                std::fprintf(stderr, "the X server (Xvfb) did not start\n");
                return false;
            }
            m_server.waitForReadyRead(100);
            number += m_server.readAllStandardOutput();
        }
        m_display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());

        const QString ready = m_folder.filePath(QStringLiteral("ready"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        m_manager.setProcessEnvironment(env);
        m_manager.setProgram(QStringLiteral("openbox"));
        m_manager.setArguments(
            {QStringLiteral("--sm-disable"), QStringLiteral("--startup"), QStringLiteral("touch ") + ready});
        m_manager.setStandardOutputFile(QProcess::nullDevice());
        m_manager.setStandardErrorFile(QProcess::nullDevice());
        m_manager.start();
        while (!QFile::exists(ready)) {
            if (m_manager.state() == QProcess::NotRunning || waited.elapsed() > kStartLimitMs) {
                std::fprintf(stderr, "the window manager (openbox) did not start\n");
                return false;
            }
            QThread::msleep(20);
        }
        return true;
    }

    ~VirtualDesktop()
    {
        for (QProcess* process : {&m_manager, &m_server}) {
            if (process->state() == QProcess::NotRunning)
                continue;
            process->terminate();
            if (!process->waitForFinished(3000)) {
                process->kill();
                process->waitForFinished(3000);
            }
        }
    }

    // ":<number>", for DISPLAY.
    QString display() const { return m_display; }

private:
    static constexpr int kStartLimitMs = 20000;
    QTemporaryDir m_folder;
    QProcess m_server;
    QProcess m_manager;
    QString m_display;
};

// Keys and mouse buttons given to the X server of DISPLAY through XTest, as its input devices
// would give them, on a connection of their own. Each call returns once the server has taken it.
class XInput
{
public:
    XInput() : m_connection(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(m_connection))
            return;
        const xcb_setup_t* setup = xcb_get_setup(m_connection);
        m_root = xcb_setup_roots_iterator(setup).data->root;
        const int count = setup->max_keycode - setup->min_keycode + 1;
        m_mapping.reset(xcb_get_keyboard_mapping_reply(
            m_connection, xcb_get_keyboard_mapping(m_connection, setup->min_keycode, uint8_t(count)),
            nullptr));
        m_minKeycode = setup->min_keycode;
        // A key the server repeats while a busy machine holds its release back would be typed twice.
        const uint32_t off = XCB_AUTO_REPEAT_MODE_OFF;
        xcb_change_keyboard_control(m_connection, XCB_KB_AUTO_REPEAT_MODE, &off);
        sync();
    }
    ~XInput() { xcb_disconnect(m_connection); }
    XInput(const XInput&) = delete;
    XInput& operator=(const XInput&) = delete;

    bool isOpen() const { return !xcb_connection_has_error(m_connection) && m_mapping; }

    // The key of a keysym (X11/keysymdef.h: Latin-1 characters are their own) that types it without
    // a modifier, pressed or released; false when the keyboard has no such key.
    bool key(uint32_t keysym, bool press)
    {
        const xcb_keycode_t code = keycodeOf(keysym);
        if (code == 0)
            return false;
        xcb_test_fake_input(m_connection, press ? XCB_KEY_PRESS : XCB_KEY_RELEASE, code, XCB_CURRENT_TIME,
                            XCB_NONE, 0, 0, 0);
        sync();
        return true;
    }
    bool tap(uint32_t keysym) { return key(keysym, true) && key(keysym, false); }

    void moveTo(QPoint global)
    {
        xcb_test_fake_input(m_connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root, int16_t(global.x()),
                            int16_t(global.y()), 0);
        sync();
    }

    // The left button pressed and released where the pointer is.
    void click()
    {
        xcb_test_fake_input(m_connection, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(m_connection, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        sync();
    }

    // Keysyms of the keys used besides characters.
    static constexpr uint32_t kReturn = 0xff0d;
    static constexpr uint32_t kEnd = 0xff57;
    static constexpr uint32_t kShift = 0xffe1;
    static constexpr uint32_t kControl = 0xffe3;

private:
    struct Free {
        void operator()(void* p) const { std::free(p); }
    };

    xcb_keycode_t keycodeOf(uint32_t keysym) const
    {
        if (!m_mapping)
            return 0;
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(m_mapping.get());
        const int perKey = m_mapping->keysyms_per_keycode;
        const int count = xcb_get_keyboard_mapping_keysyms_length(m_mapping.get());
        // The key's own symbol, the one typed without a modifier.
        for (int i = 0; i < count; i += perKey)
            if (syms[i] == keysym)
                return xcb_keycode_t(m_minKeycode + i / perKey);
        return 0;
    }

    // Returns once the server has handled every request sent before.
    void sync()
    {
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

    xcb_connection_t* m_connection;
    xcb_window_t m_root = 0;
    std::unique_ptr<xcb_get_keyboard_mapping_reply_t, Free> m_mapping;
    xcb_keycode_t m_minKeycode = 0;
};

} // namespace Bench
