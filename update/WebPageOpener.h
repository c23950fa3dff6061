#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace halvern::update
{
// Opens a web page in the user's default browser; true when the browser was asked to.
// Every page the plug-in opens (the update overlay's download page, the editor's Help)
// goes through this one function, so that a test can put its own in place and no
// browser ever opens from a test. Message thread only.
using WebPageOpener = std::function<bool (const juce::URL&)>;
extern WebPageOpener openWebPage;
} // namespace halvern::update
