#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <QTest>

#include "core/Errors.h"
#include "store/Database.h"

// Another user of a database on a server: an attachment on a thread of its own that changes the
// refuelling `id` and keeps its transaction open (the record locked) until it is destroyed or
// `hold` has passed, then rolls back.
class RecordLockHolder
{
public:
    RecordLockHolder(const ConnectionParams& params, int id, std::chrono::milliseconds hold)
        : m_thread([this, params, id, hold] {
              Database other(QStringLiteral("recordLockHolder"));
              try {
                  other.open(params);
                  Transaction tx(other);
                  Exec(other, QStringLiteral("UPDATE tankovani SET litru = litru + 1 WHERE id = ?"), {id});
                  m_state = State::Holding;
                  std::unique_lock lock(m_mutex);
                  m_released.wait_for(lock, hold, [this] { return m_release; });
              } catch (const VozlogError& e) {
                  qWarning("the other attachment failed: %s", qPrintable(e.message()));
              }
              m_state = State::Done;
          })
    {
    }
    ~RecordLockHolder()
    {
        release();
        m_thread.join();
    }
    RecordLockHolder(const RecordLockHolder&) = delete;
    RecordLockHolder& operator=(const RecordLockHolder&) = delete;

    // Whether it holds the record (waits for its start).
    bool waitHolding()
    {
        return QTest::qWaitFor([this] { return m_state != State::Starting; }, 20000) && holding();
    }
    bool holding() const { return m_state == State::Holding; }
    // Lets the record go now (rolls back), before `hold` has passed.
    void release()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_release = true;
        }
        m_released.notify_all();
    }
    // Whether it has let the record go within `milliseconds`.
    bool waitDone(int milliseconds)
    {
        return QTest::qWaitFor([this] { return m_state == State::Done; }, milliseconds);
    }

private:
    enum class State { Starting, Holding, Done };

    std::atomic<State> m_state{State::Starting};
    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_release = false;
    std::thread m_thread;
};
