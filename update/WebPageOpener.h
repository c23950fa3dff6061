#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace halvern::update
{
// Opens a web page in the user's browser. Every page the plug-in opens goes
// through this one function, so that tests can replace it and no test starts
// a browser.
extern std::function<bool (const juce::URL&)> openWebPage;
} // namespace halvern::update
