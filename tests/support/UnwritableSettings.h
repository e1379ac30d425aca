#pragma once

// The settings file made impossible to save for the life of one object, also for the root user
// (whom file permissions do not stop): a folder takes the file's name. The values stay in memory,
// so every read goes on as before; afterwards the folder goes and the file's bytes come back.

#include <QByteArray>
#include <QDir>
#include <QFile>

#include "core/Ini.h"

class UnwritableSettings
{
public:
    explicit UnwritableSettings(const Ini& ini) : m_path(ini.fileName())
    {
        QFile file(m_path);
        if (file.open(QIODevice::ReadOnly))
            m_bytes = file.readAll();
        file.close();
        m_ready = (!QFile::exists(m_path) || QFile::remove(m_path)) && QDir().mkdir(m_path);
    }
    ~UnwritableSettings()
    {
        QDir(m_path).removeRecursively();
        QFile file(m_path);
        if (file.open(QIODevice::WriteOnly))
            file.write(m_bytes);
    }
    UnwritableSettings(const UnwritableSettings&) = delete;
    UnwritableSettings& operator=(const UnwritableSettings&) = delete;

    bool ready() const { return m_ready; }

private:
    QString m_path;
    QByteArray m_bytes;
    bool m_ready = false;
};
