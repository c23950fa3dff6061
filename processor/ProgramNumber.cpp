#include "processor/ProgramNumber.h"

namespace ynd
{
int programFromText (const juce::String& text, int numPrograms)
{
    auto s = text.getCharPointer().findEndOfWhitespace();
    const bool negative = *s == '-';
    if (negative)
        ++s;
    int n = 0;
    for (auto c = s.getAndAdvance(); c >= '0' && c <= '9'; c = s.getAndAdvance())
    {
        n = n * 10 + (int) (c - '0');
        if (n >= numPrograms)
            return 0; // stops before the number can grow past any range
    }
    return negative && n != 0 ? 0 : n;
}
} // namespace ynd
