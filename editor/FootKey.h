#pragma once

#include "ui/Key.h"

#include <functional>

namespace yndkit
{
// The LEVEL LOCK and FOLLOW keys: a kit key whose right press goes to
// `rightClick` (MIDI learn) instead of clicking it.
class FootKey : public tesselkit::Key
{
public:
    FootKey (const tessel::FontPair* fonts, int look, const juce::String& name, const juce::String& caption,
             juce::Colour accent, bool hasLed, int pictogram);

    void mouseDown (const juce::MouseEvent& e) override;

    std::function<void (const juce::MouseEvent&)> rightClick;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FootKey)
};
} // namespace yndkit
