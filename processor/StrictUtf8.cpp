/*
 * Decodes one character per pass: the lead byte gives the length, the continuation bytes fill in
 * the code point, and the result is then range-checked. Empty text passes.
 */
#include "processor/StrictUtf8.h"

namespace ynd
{
bool isStrictUtf8 (const char* text, size_t numBytes)
{
    const auto* p = reinterpret_cast<const unsigned char*> (text);
    const auto* end = p + numBytes;
    while (p < end && *p != 0)
    {
        const unsigned lead = *p;
        if (lead < 0x80)
        {
            ++p;
            continue;
        }
        const int extra = (lead & 0xe0) == 0xc0 ? 1 : (lead & 0xf0) == 0xe0 ? 2 : (lead & 0xf8) == 0xf0 ? 3 : 0;
        // Refuses a sequence cut off by the end before its missing bytes are read.
        if (extra == 0 || end - p <= extra)
            return false;
        unsigned code = lead & (0x3fu >> extra);
        for (int i = 1; i <= extra; ++i)
        {
            if ((p[i] & 0xc0) != 0x80)
                return false;
            code = (code << 6) | (p[i] & 0x3fu);
        }
        const unsigned smallest[] = { 0, 0x80, 0x800, 0x10000 };
        // 0xc0 0x80 decodes to 0, below the two-byte minimum of 0x80, so it is overlong.
        if (code < smallest[extra] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return false;
        p += extra + 1;
    }
    return true;
}
} // namespace ynd
