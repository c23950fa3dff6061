#pragma once

#include <juce_core/juce_core.h>

namespace ynd
{
// The root attribute holding the current program, in host state and preset files.
extern const juce::Identifier programPropertyId;
} // namespace ynd
