#pragma once

#include <juce_core/juce_core.h>

namespace halvern::update
{
// True when text is safe to hand to juce::JSON::parse: nesting no deeper than
// maxJsonDepth, and no number long enough to overflow the parser's integer
// arithmetic. The JSON parser recurses per level, accumulates digits in a 64-bit
// integer and a number's exponent in an int, so downloaded text is screened
// before parsing.
bool isSafeJsonText (const juce::String& text);

inline constexpr int maxJsonDepth = 32;
inline constexpr int maxJsonDigits = 18;
inline constexpr int maxJsonExponentDigits = 9;
} // namespace halvern::update
