#pragma once

#include <juce_core/juce_core.h>

namespace halvern::update
{
// True when text is safe to hand to juce::JSON::parse: strict UTF-8, nesting no
// deeper than maxJsonDepth, and no number that would overflow the parser's integer
// arithmetic. The parser steps through other bytes in two ways that disagree, so
// that a stray byte can read as a digit where the screening saw none.
// The JSON parser recurses per level, accumulates digits in a signed 64-bit integer
// and a number's exponent in an int, so downloaded text is screened before parsing.
// Every integer the parser reads exactly passes, up to 9223372036854775807, so that
// the reader's own range checks judge it.
bool isSafeJsonText (const juce::String& text);

inline constexpr int maxJsonDepth = 32;
inline constexpr int maxJsonExponentDigits = 9;
} // namespace halvern::update
