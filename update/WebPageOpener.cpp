#include "update/WebPageOpener.h"

namespace halvern::update
{
std::function<bool (const juce::URL&)> openWebPage = [] (const juce::URL& url) { return url.launchInDefaultBrowser(); };
} // namespace halvern::update
