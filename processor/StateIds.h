#pragma once

#include <juce_core/juce_core.h>

namespace ynd
{
// The parameter tree's type, "Yondering": the root tag of host state and preset files.
extern const juce::Identifier stateType;
// The root attribute holding the current program, in host state and preset files.
extern const juce::Identifier programPropertyId;
} // namespace ynd
