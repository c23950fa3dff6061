#pragma once

// A stand-in for the editor window and the checker's states set up directly, for
// looking at the overlay without a network.
#include "update/UpdateOverlay.h"
#include "ui/FontPair.h"
#include "ui/LookAndFeel.h"
#include "ui/Palette.h"

namespace halvern::update::test
{
inline const tessel::FontPair& kitFonts()
{
    static const tessel::FontPair pair = tessel::FontPair::fromEmbeddedFonts();
    return pair;
}

// What the editor is to the checker: a 960 x 600 component with the editor's
// look-and-feel, painting a backdrop and counting the keys that reach it.
struct StandInEditor : public juce::Component
{
    StandInEditor()
    {
        setLookAndFeel (&lookAndFeel);
        setWantsKeyboardFocus (true);
        setBounds (0, 0, 960, 600);
    }

    ~StandInEditor() override { setLookAndFeel (nullptr); }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (tessel::palette()[0]);
        g.setColour (tessel::palette()[1]);
        for (int x = 0; x < getWidth(); x += 80)
            g.fillRect (x, 0, 40, getHeight());
    }

    bool keyPressed (const juce::KeyPress&) override
    {
        ++keysReceived;
        return true;
    }

    tessel::LookAndFeel lookAndFeel{ kitFonts() };
    int keysReceived = 0;
};

inline const juce::String ellipsis = juce::String::charToString ((juce::juce_wchar)0x2026);

// Puts the checker in a state as a real flow would leave it, and shows it.
inline void stage (UpdateChecker& checker, int state, const juce::String& notes = "Better rooms.\nQuieter tails.")
{
    checker.latest.name = "Yondering";
    checker.latest.version = { 1, 2, 0 };
    checker.latest.notes = notes;
    checker.latest.page = "https://example.com/yondering";
    checker.installer.size = 12000000;
    checker.downloaded = 3400000;
    checker.progress = 3400000.0 / 12000000.0;
    checker.errorTitle = "Couldn't check for updates";
    checker.errorBody = "No answer from the update server (no answer from the update server (are you online?)). "
                        "Check your internet connection and try again, or get the latest version from the download "
                        "page.";
    checker.state = state;
    checker.showOverlay();
}
} // namespace halvern::update::test
