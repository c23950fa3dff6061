// Main of the tests that open real windows: a private HOME, so the window-size
// setting and preset files land in a folder of their own and never in the
// user's, and JUCE set up as a stand-alone program, which installs its X error
// handlers (without them a window on a display with no window manager ends the
// process on the first refused X request).
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

namespace
{
juce::JUCEApplicationBase* noApplicationObject() { return nullptr; }

juce::File makePrivateHome()
{
    const juce::String realHome (std::getenv ("HOME") != nullptr ? std::getenv ("HOME") : "");
    // X authorisation is looked up under HOME: keep the real one reachable.
    if (std::getenv ("XAUTHORITY") == nullptr && realHome.isNotEmpty())
        setenv ("XAUTHORITY", (realHome + "/.Xauthority").toRawUTF8(), 1);

    char pattern[] = "/tmp/yondering-window-home-XXXXXX";
    if (mkdtemp (pattern) == nullptr)
        return {};
    setenv ("HOME", pattern, 1);
    for (auto* name : { "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_DOCUMENTS_DIR" })
        unsetenv (name);
    return juce::File (pattern);
}
} // namespace

int main (int argc, char** argv)
{
    const auto home = makePrivateHome();
    if (home == juce::File())
    {
        std::fprintf (stderr, "cannot make a private HOME folder\n");
        return 1;
    }
    juce::JUCEApplicationBase::createInstance = &noApplicationObject;
    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        ::testing::InitGoogleTest (&argc, argv);
        result = RUN_ALL_TESTS();
    }
    home.deleteRecursively();
    return result;
}
