#include "update/JsonGuard.h"

#include "processor/StrictUtf8.h"

namespace halvern::update
{
namespace
{
    // The largest integer the parser reads exactly: it accumulates a number's digits in a
    // signed 64-bit integer, before it knows whether a fraction or an exponent follows.
    constexpr const char* largestInteger = "9223372036854775807";
    constexpr int largestIntegerDigits = 19;

    // The digits of one number, leading zeros aside, as far as the parser's integer holds them.
    struct DigitRun
    {
        char digits[largestIntegerDigits]{};
        int count = 0;
        int length = 0;

        void clear() { count = length = 0; }

        // False once the run no longer fits the parser's integer.
        bool add (juce::juce_wchar c)
        {
            ++length;

            if (count == 0 && c == '0')
                return true;

            if (count == largestIntegerDigits)
                return false;

            digits[count++] = (char)c;
            return count < largestIntegerDigits || std::strncmp (digits, largestInteger, largestIntegerDigits) <= 0;
        }
    };
} // namespace

bool isSafeJsonText (const juce::String& text)
{
    // A string made from outside bytes keeps them as they came.
    const auto* bytes = text.toRawUTF8();
    if (!ynd::isStrictUtf8 (bytes, std::strlen (bytes)))
        return false;

    int depth = 0;
    DigitRun run;
    auto inExponent = false;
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

        if (isDigit)
        {
            // A number's exponent is read into an int, so its digits have a tighter limit.
            if (!run.add (c) || (inExponent && run.length > maxJsonExponentDigits))
                return false;
        }
        else
        {
            run.clear();
            const auto startsExponent =
                (c == 'e' || c == 'E') && ((previous >= '0' && previous <= '9') || previous == '.');
            const auto signsExponent = (c == '+' || c == '-') && (previous == 'e' || previous == 'E') && inExponent;
            inExponent = startsExponent || signsExponent;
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

    // Nor does it stop at the end of the text there: it reads on past it.
    return !afterMinus;
}
} // namespace halvern::update
