/*
 * Checks isStrictUtf8 against byte strings with a known verdict: well-formed text up to the
 * highest character passes, while broken, overlong, surrogate and out-of-range sequences fail.
 */
#include "processor/StrictUtf8.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
struct Case
{
    const char* what;
    std::string bytes;
    bool valid;
};

TEST (StrictUtf8, AcceptsOnlyTheShortestFormOfEachCharacter)
{
    // The zero-byte row gives its length of 4, since std::string would otherwise stop at the zero.
    // The 0xff behind it is handed over too but does not change the verdict. Overlong rows spell a
    // character in too many bytes: c0 af is the slash, 2f.
    const Case cases[] = {
        { "ASCII", "<PARAM id=\"mix\"/>", true },
        { "two, three and four bytes", "\xc3\xa9 \xe2\x80\xa6 \xf0\x9f\x8e\xb5", true },
        { "the last character", "\xf4\x8f\xbf\xbf", true },
        { "text up to a zero byte", std::string ("ok\0\xff", 4), true },
        { "a stray continuation byte", "1\xb1", false },
        { "a lead byte without its continuation", "\xe2\x80", false },
        { "a lead byte before another", "\xc3\xc3\xa9", false },
        { "five and six byte leads", "\xf8\x88\x80\x80\x80", false },
        { "an overlong slash", "\xc0\xaf", false },
        { "an overlong digit", "PAR\xc0\xb2", false },
        { "an overlong three-byte form", "\xe0\x80\xaf", false },
        { "an overlong four-byte form", "\xf0\x80\x80\xaf", false },
        { "a surrogate", "\xed\xa0\x80", false },
        { "beyond U+10FFFF", "\xf4\x90\x80\x80", false },
        { "a byte never used", "\xff", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (ynd::isStrictUtf8 (c.bytes.data(), c.bytes.size()), c.valid) << c.what;
}
} // namespace
