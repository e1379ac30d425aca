/*
 * Passes each block libarchive writes to the QIODevice given as client data; a short write records
 * EIO with the device's message and returns -1.
 */
#include "store/ArchiveOutput.h"

#include <cerrno>

#include <QIODevice>

la_ssize_t WriteArchiveToDevice(archive* a, void* device, const void* buffer, size_t length)
{
    auto* out = static_cast<QIODevice*>(device);
    if (out->write(static_cast<const char*>(buffer), qint64(length)) != qint64(length)) {
        archive_set_error(a, EIO, "%s", out->errorString().toLocal8Bit().constData());
        return -1;
    }
    return la_ssize_t(length);
}
