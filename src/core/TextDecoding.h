#pragma once

#include <QByteArray>
#include <QString>

// The text of a file whose encoding nobody declared (settings, language files, imported CSV
// files), judged on the whole file: a UTF-8 byte-order mark, then UTF-16 LE or BE with their
// marks, then valid UTF-8 without a mark; anything else is windows-1250.
struct DecodedText {
    QString text;
    // False when the bytes are no text: a NUL character outside UTF-16. The text is decoded
    // all the same, for readers that do not care.
    bool isText = true;
};

DecodedText DecodeTextFile(const QByteArray& bytes);
