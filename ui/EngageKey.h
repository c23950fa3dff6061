#pragma once

#include "ui/FontPair.h"
#include "ui/Layout.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace tessel
{
// The ENGAGE (bypass) key: a round disc with the power glyph, its caption to
// the left. Only the square around the disc takes the mouse; a right press
// goes to `rightClick` (MIDI learn) and never clicks the key.
class EngageKey : public juce::Button
{
public:
    explicit EngageKey (const FontPair* fonts);

    void mouseDown (const juce::MouseEvent& e) override;
    bool hitTest (int x, int y) override;

    Layout layout() const;

    bool lit = true;
    std::function<void (const juce::MouseEvent&)> rightClick;
    const FontPair* fonts;

protected:
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EngageKey)
};
} // namespace tessel
