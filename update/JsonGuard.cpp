#include "update/JsonGuard.h"

namespace halvern::update
{
bool isSafeJsonText (const juce::String& text)
{
    int depth = 0;
    int digits = 0;
    int digitLimit = maxJsonDigits;
    juce::juce_wchar quote = 0;
    juce::juce_wchar previous = 0;
    auto afterMinus = false;

    for (auto p = text.getCharPointer(); !p.isEmpty();)
    {
        const auto c = p.getAndAdvance();

        if (quote != 0)
        {
            if (c == '\\')
            {
                if (p.isEmpty())
                    return true;
                p.getAndAdvance();
            }
            else if (c == quote)
            {
                quote = 0;
            }
            previous = 0;
            continue;
        }

        const auto isDigit = c >= '0' && c <= '9';
        digits = isDigit ? digits + 1 : 0;

        if (digits > digitLimit)
            return false;

        // A number's exponent is read into an int, so its digits have a tighter limit.
        if (!isDigit)
        {
            const auto startsExponent =
                (c == 'e' || c == 'E') && ((previous >= '0' && previous <= '9') || previous == '.');
            const auto signsExponent =
                (c == '+' || c == '-') && (previous == 'e' || previous == 'E') && digitLimit == maxJsonExponentDigits;
            digitLimit = startsExponent || signsExponent ? maxJsonExponentDigits : maxJsonDigits;
        }

        previous = c;

        // The parser reads the character after a minus sign as a digit, whatever it is.
        if (afterMinus && !juce::CharacterFunctions::isWhitespace (c))
        {
            if (!isDigit)
                return false;
            afterMinus = false;
        }

        if (c == '-')
            afterMinus = true;
        else if (c == '"' || c == '\'')
            quote = c;
        else if (c == '{' || c == '[')
        {
            if (++depth > maxJsonDepth)
                return false;
        }
        else if ((c == '}' || c == ']') && --depth <= 0)
            return true; // the parser stops after the outermost value
    }

    return true;
}
} // namespace halvern::update
