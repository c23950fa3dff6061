#pragma once

#include "ui/FontPair.h"
#include "ui/KnobFace.h"
#include "ui/Layout.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace tesselkit
{
// The kit's rotary control: a slider drawn entirely by its KnobFace and its
// text layout. A right press goes to `rightClick` (MIDI learn) and never moves
// the value; only the face circle (plus a 4-pixel margin) takes the mouse.
class Knob : public juce::Slider
{
public:
    Knob (const tessel::FontPair* fonts, int look, int style, const juce::String& caption, juce::Colour accent);

    void setBackdrop (const juce::Image& image);
    void setLearnMarked (bool marked);

    KnobState visualState() const;
    tessel::Layout layout() const { return layout (visualState()); }
    virtual tessel::Layout layout (const KnobState& state) const;

    // Paints the knob as it looks in the given state; paint() passes the live one.
    virtual void paintInState (juce::Graphics& g, const KnobState& state);

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    bool hitTest (int x, int y) override;
    void paint (juce::Graphics& g) override;
    void focusGained (FocusChangeType cause) override;
    void focusLost (FocusChangeType cause) override;

    KnobFace face;
    juce::String caption;
    juce::String rangeStartLabel, rangeEndLabel;
    std::function<juce::String (double)> valueToText;
    std::function<juce::String (double)> valueToDetail;
    std::function<void (const juce::MouseEvent&)> rightClick;
    const tessel::FontPair* fonts;
    int style;
    float diameter = 160.0f;
    juce::Point<float> centre;
    bool rightPressed = false;
    bool learnMarked = false;

protected:
    float valueProportion() { return (float) valueToProportionOfLength (getValue()); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Knob)
};

// Appends a run with the upper-cased text; an empty text adds nothing.
void addTextRun (tessel::Layout& layout, const juce::String& text, const juce::Font& font,
                 juce::Rectangle<float> area, juce::Justification justification, juce::Colour colour, bool halo,
                 juce::Colour haloColour = juce::Colours::black.withAlpha (0.42f));

// The value numerals inside the well: the number, and the unit under it.
void addNumeralRun (tessel::Layout& layout, const tessel::FontPair& fonts, const juce::String& valueText,
                    juce::Point<float> centre, float wellRadius, juce::Colour ink, bool darkInk);

// The large knob's texts: caption, numerals, detail line and range labels.
tessel::Layout layoutKnobText (const Knob& knob, const KnobState& state);
} // namespace tesselkit
