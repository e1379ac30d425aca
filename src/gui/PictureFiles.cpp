/*
 * Converts a picture file to JPEG: it loads the picture, lays any transparency onto white, encodes
 * it in memory and writes the bytes whole with SaveFileWhole, turning each failure into FileError.
 */
#include "gui/PictureFiles.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include "core/Errors.h"
#include "core/TextAid.h"
#include "core/WholeFileSave.h"
bool BitmapFileToJpegFile(const QString& bitmapFile, const QString& jpegFile)
{
    QImage image;
    if (!image.load(bitmapFile))
        throw FileError(DelphiFormat(Preloz("Dialogs", "CantReadPictureFile"), {bitmapFile}));
    if (image.hasAlphaChannel()) {
        // JPEG has no transparency: lay the picture on white as a viewer would show it.
        QImage opaque(image.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        QPainter(&opaque).drawImage(0, 0, image);
        image = opaque;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Built once so that an encoding failure and a failed save share one message; the save adds
    // its reason after a space.
    const QString failed = DelphiFormat(Preloz("Dialogs", "CantWritePictureFile"), {jpegFile});
    if (!image.save(&buffer, "JPG"))
        throw FileError(failed);
    try {
        SaveFileWhole(jpegFile, bytes);
    } catch (const FileSaveError& e) {
        throw FileError(failed + QLatin1Char(' ') + e.reason());
    }
    return true;
}
