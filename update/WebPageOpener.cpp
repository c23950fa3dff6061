/*
 * Starts out launching the default browser and returning that call's result.
 */
#include "update/WebPageOpener.h"

namespace halvern::update
{
WebPageOpener openWebPage = [] (const juce::URL& page) { return page.launchInDefaultBrowser(); };
} // namespace halvern::update
