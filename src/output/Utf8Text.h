#pragma once

#include <QStringView>

// The text exports' own UTF-16 to UTF-8 encoder: one pass straight into the caller's buffer,
// with the ASCII characters handed to the caller on the way, so quotes can be doubled or entities
// put in without a second pass or a converter per piece.
namespace Utf8Text
{

// The most bytes one UTF-16 unit takes besides what the caller writes for ASCII characters (a
// surrogate pair takes 4 for its 2 units).
constexpr qsizetype MaxBytesPerUnit = 3;

// Encodes `text` at `out`, which has room for MaxBytesPerUnit bytes per unit (or more where
// `ascii` writes more); `ascii(out, c)` writes an ASCII character and returns the end. Half a
// surrogate pair becomes the replacement character. Returns the end of what was written.
template <class Ascii> inline char* Append(char* out, QStringView text, Ascii ascii)
{
    const char16_t* p = text.utf16();
    const char16_t* const end = p + text.size();
    while (p < end) {
        const char16_t c = *p++;
        if (c < 0x80) {
            out = ascii(out, char(c));
        } else if (c < 0x800) {
            *out++ = char(0xC0 | (c >> 6));
            *out++ = char(0x80 | (c & 0x3F));
        } else if ((c & 0xF800) != 0xD800) {
            *out++ = char(0xE0 | (c >> 12));
            *out++ = char(0x80 | ((c >> 6) & 0x3F));
            *out++ = char(0x80 | (c & 0x3F));
        } else if ((c & 0xFC00) == 0xD800 && p < end && (*p & 0xFC00) == 0xDC00) {
            const char32_t u = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(*p++) - 0xDC00);
            *out++ = char(0xF0 | (u >> 18));
            *out++ = char(0x80 | ((u >> 12) & 0x3F));
            *out++ = char(0x80 | ((u >> 6) & 0x3F));
            *out++ = char(0x80 | (u & 0x3F));
        } else {
            *out++ = '\xEF';
            *out++ = '\xBF';
            *out++ = '\xBD';
        }
    }
    return out;
}

} // namespace Utf8Text
