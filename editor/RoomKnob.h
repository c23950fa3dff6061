#pragma once

#include "processor/UndoHistory.h"
#include "ui/Knob.h"

#include <functional>

namespace yndkit
{
// The product's knob: placed from a centre and a face size on the canvas,
// with a compact style for the small size class (caption above, value below)
// and one undo step per burst of mouse-wheel moves.
class RoomKnob : public tesselkit::Knob
{
public:
    RoomKnob (const tessel::FontPair* fonts, int look, int style, const juce::String& caption, juce::Colour accent,
              juce::Point<float> canvasCentre, float size);

    using tesselkit::Knob::layout;
    tessel::Layout layout (const tesselkit::KnobState& state) const override;
    void paintInState (juce::Graphics& g, const tesselkit::KnobState& state) override;

    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    bool hitTest (int x, int y) override;
    void valueChanged() override;

    juce::String caption;
    int style;
    float size;
    ynd::UndoHistory* undoHistory = nullptr;
    juce::Point<float> centre;
    const tessel::FontPair* fonts;
    double lastWheelMs = -1.0e9;

    // Milliseconds for the wheel-burst timing; replaceable so that tests need not wait.
    std::function<double()> clock = [] { return juce::Time::getMillisecondCounterHiRes(); };

    // Wheel moves closer together than this form one undo step.
    static constexpr double burstGapMs = 650.0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RoomKnob)
};
} // namespace yndkit
