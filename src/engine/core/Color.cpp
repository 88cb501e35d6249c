/*
 * Parses hexadecimal colour text digit by digit into four bytes and converts them to a float
 * Color, writing the result only when the whole text is valid.
 */
#include "engine/core/Color.h"

#include <cstring>

namespace engine
{
namespace
{
int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

bool Color::TryParseHtml(const char* text, Color& out)
{
    if (!text) return false;
    if (*text == '#') ++text;
    size_t n = std::strlen(text);
    if (n != 6 && n != 8) return false;
    // Alpha starts at 255, so six digits give an opaque colour.
    uint8_t c[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < n / 2; ++i)
    {
        int hi = HexDigit(text[i * 2]), lo = HexDigit(text[i * 2 + 1]);
        if (hi < 0 || lo < 0) return false;
        // "80" gives 8 * 16 + 0 = 128.
        c[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    out = FromBytes(c[0], c[1], c[2], c[3]);
    return true;
}
} // namespace engine
