#pragma once

// The private temporary folder made impossible for the life of one object: the runtime folder
// and the temporary path both point at a folder where plain files take the names of the private
// folders, so SysAid::GetTempDirectory() finds none. The variables are restored afterwards.

#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

class UnusableTempFolder
{
public:
    UnusableTempFolder()
    {
        m_ready = m_dir.isValid();
        for (const QString& name : {QStringLiteral("vozlog"), QStringLiteral("vozlog-%1").arg(::getuid())}) {
            QFile file(m_dir.filePath(name));
            m_ready = m_ready && file.open(QIODevice::WriteOnly);
        }
        for (Variable& v : m_variables) {
            v.had = qEnvironmentVariableIsSet(v.name);
            v.old = qgetenv(v.name);
            qputenv(v.name, QFile::encodeName(m_dir.path()));
        }
    }
    ~UnusableTempFolder()
    {
        for (const Variable& v : m_variables) {
            if (v.had)
                qputenv(v.name, v.old);
            else
                qunsetenv(v.name);
        }
    }
    UnusableTempFolder(const UnusableTempFolder&) = delete;
    UnusableTempFolder& operator=(const UnusableTempFolder&) = delete;

    bool ready() const { return m_ready; }

private:
    struct Variable {
        const char* name;
        bool had = false;
        QByteArray old;
    };
    QTemporaryDir m_dir;
    bool m_ready = false;
    Variable m_variables[2] = {{"XDG_RUNTIME_DIR", false, {}}, {"TMPDIR", false, {}}};
};
