#pragma once

#include <juce_core/juce_core.h>

namespace halvern::update
{
// The one rule for every address the update checker contacts: https on a listed host
// (port 443 at most), or, only when allowLocalHttp is set, plain http on this machine.
bool isAcceptableUpdateUrl (const juce::String& url, const juce::StringArray& hosts, bool allowLocalHttp);
} // namespace halvern::update
