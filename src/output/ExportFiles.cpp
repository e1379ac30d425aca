#include "output/ExportFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

#include "core/Errors.h"
#include "core/FileNames.h"
#include "core/MessageBoxes.h"
#include "core/Platform.h"
#include "core/Settings.h"
#include "core/TextAid.h"

namespace
{

// Hands writes on to the file and takes one that the file does not take whole as failed: the
// file reports a write that the file system stopped part way (a full disk, a file size limit) as
// a shorter count without an error, and QSaveFile would then put a cut file in place.
class WholeWrites : public QIODevice
{
public:
    explicit WholeWrites(QFileDevice& file) : m_file(file)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    bool failed() const { return m_failed; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (!m_failed && m_file.write(data, size) == size)
            return size;
        if (!m_failed) {
            m_failed = true;
            setErrorString(m_file.error() != QFileDevice::NoError
                               ? m_file.errorString()
                               : QStringLiteral("the data was written only in part"));
        }
        return -1;
    }

private:
    QFileDevice& m_file;
    bool m_failed = false;
};

} // namespace

QString ExportFileName(const ExportName& name)
{
    QString vehicle = name.vehicle;
    if (name.bracketsAsParentheses)
        vehicle.replace(QLatin1Char('['), QLatin1Char('(')).replace(QLatin1Char(']'), QLatin1Char(')'));
    const QString text = vehicle.isEmpty() ? name.title : name.title + name.separator + vehicle;
    QString suffix;
    if (name.stamp.isValid())
        suffix = QStringLiteral(" (") + name.stamp.toString(QStringLiteral("dd-MM-yyyy hh-mm-ss")) +
                 QLatin1Char(')');
    suffix += QLatin1Char('.') + name.extension;
    // Sanitised whole first, so that a cut can never bring a dot or a blank to the front.
    const QString base = SanitizeFileName(text, int(text.size()));
    return LeftUtf8Bytes(base, MaxFileNameBytes - Utf8Size(suffix)).trimmed() + suffix;
}

QString PrepareExportFolder()
{
    const QString folder = Settings::ExportFolder();
    // Without its trailing "/": a file of that name is not found through "name/".
    const QFileInfo info(QDir::cleanPath(folder));
    if (info.exists() && !info.isDir())
        throw FileError(DelphiFormat(Preloz("Dialogs", "ExportFolderIsFile"), {folder}));
    if (!EnsureFolder(folder))
        throw FileError(DelphiFormat(Preloz("Dialogs", "CantCreateExportFolder"), {folder}));
    return folder;
}

QString ExportFilePath(const ExportName& name)
{
    return JoinPath(PrepareExportFolder(), ExportFileName(name));
}

void WriteFileWhole(const QString& path, const std::function<void(QIODevice&)>& write)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw FileError(QStringLiteral("%1: %2").arg(path, file.errorString()));
    // An exception or a failed write leaves the file uncommitted: QSaveFile then removes what it
    // wrote.
    WholeWrites device(file);
    write(device);
    if (device.failed())
        throw FileError(QStringLiteral("%1: %2").arg(path, device.errorString()));
    if (!file.commit())
        throw FileError(QStringLiteral("%1: %2").arg(path, file.errorString()));
}

QString WriteExport(const ExportName& name, const std::function<void(QIODevice&)>& write,
                    const ExportOutcome& outcome, const std::function<void()>& whenWritten)
{
    Q_ASSERT(qstrcmp(outcome.failure.section, "Dialogs") == 0);
    QString path;
    try {
        path = ExportFilePath(name);
        WriteFileWhole(path, write);
    } catch (const std::exception& e) {
        if (whenWritten)
            whenWritten();
        ShowStandardError(QString::fromLatin1(outcome.failure.key), e);
        return QString();
    }
    if (whenWritten)
        whenWritten();
    if (outcome.createdInfo)
        ShowInfo(Preloz(*outcome.createdInfo));
    if (outcome.opens == ExportOpens::Nothing)
        return path;
    const QFileInfo written(path);
    platform().openUrl(QUrl::fromLocalFile(outcome.opens == ExportOpens::File ? written.absoluteFilePath()
                                                                              : written.absolutePath()));
    return path;
}
