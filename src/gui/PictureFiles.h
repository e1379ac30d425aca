#pragma once

#include <QString>

// Picture files the program converts.

// Loads a picture file and saves it as JPEG (the encoder's defaults). Throws FileError when the
// picture cannot be read or the JPEG file cannot be written. Returns true.
bool BitmapFileToJpegFile(const QString& bitmapFile, const QString& jpegFile);
