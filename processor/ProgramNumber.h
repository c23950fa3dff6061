#pragma once

#include <juce_core/juce_core.h>

namespace ynd
{
// The program index a stored text names (host state, preset files, undo and
// A/B identities): read as an integer is read (leading white space, an
// optional minus, the digits up to the first other character; none gives 0),
// but never wrapped, so that "4294967301" is out of range rather than 5.
// Any number outside 0..numPrograms - 1 gives 0.
int programFromText (const juce::String& text, int numPrograms);
} // namespace ynd
