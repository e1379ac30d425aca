#pragma once

#include <cstddef>

#include <archive.h>

// libarchive's write callback onto a QIODevice, given as the callback's client data
// (archive_write_open(a, &device, nullptr, WriteArchiveToDevice, nullptr)): a write that the
// device does not take whole fails the archive with the device's reason.
la_ssize_t WriteArchiveToDevice(archive* a, void* device, const void* buffer, size_t length);
