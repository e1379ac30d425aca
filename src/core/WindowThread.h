#pragma once

#include <type_traits>
#include <utility>

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

// Whether the caller runs on the window thread (the one that owns the application object).
inline bool OnWindowThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// Runs `call` on the window thread and gives its result: at once there, else queued to it while
// the calling worker waits (a box that long work shows: widgets live on the window thread only).
template <typename Call> auto OnWindowThread(Call&& call) -> std::invoke_result_t<Call>
{
    using Result = std::invoke_result_t<Call>;
    if (OnWindowThread())
        return call();
    if constexpr (std::is_void_v<Result>) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::forward<Call>(call),
                                  Qt::BlockingQueuedConnection);
    } else {
        Result result{};
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [&] { result = call(); }, Qt::BlockingQueuedConnection);
        return result;
    }
}
