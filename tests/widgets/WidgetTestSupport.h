#pragma once

#include "ui/FontPair.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace widgettest
{
inline const tessel::FontPair& fonts()
{
    static const tessel::FontPair pair = tessel::FontPair::fromEmbeddedFonts();
    return pair;
}

// Records the rectangles a component asks to repaint. JUCE hands every repaint
// of a visible component to its cached image first; this one only listens.
class RepaintRecorder : public juce::CachedComponentImage
{
public:
    static RepaintRecorder& attachTo (juce::Component& c)
    {
        c.setVisible (true);
        auto* recorder = new RepaintRecorder();
        c.setCachedComponentImage (recorder); // the component owns it
        recorder->clear();
        return *recorder;
    }

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override
    {
        whole = true;
        return false;
    }
    bool invalidate (const juce::Rectangle<int>& area) override
    {
        areas.push_back (area);
        return false;
    }
    void releaseResources() override {}

    void clear()
    {
        areas.clear();
        whole = false;
    }

    bool any() const { return whole || ! areas.empty(); }

    std::vector<juce::Rectangle<int>> areas;
    bool whole = false;
};

// Paints a component (and its children) into an image at a pixel scale.
inline juce::Image render (juce::Component& c, float scale = 1.0f,
                           juce::Colour background = juce::Colours::transparentBlack)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) c.getWidth() * scale),
                       juce::roundToInt ((float) c.getHeight() * scale), true);
    juce::Graphics g (image);
    g.fillAll (background);
    g.addTransform (juce::AffineTransform::scale (scale));
    c.paintEntireComponent (g, true);
    return image;
}

// The pixel whose area holds the logical point (x, y).
inline juce::Colour pixelAt (const juce::Image& image, float x, float y)
{
    return image.getPixelAt ((int) std::floor (x), (int) std::floor (y));
}

// Colours equal within a rounding step or two per channel.
inline ::testing::AssertionResult sameColour (juce::Colour actual, juce::Colour expected, int tolerance = 2)
{
    const auto diff = [] (juce::uint8 a, juce::uint8 b) { return std::abs ((int) a - (int) b); };
    if (diff (actual.getRed(), expected.getRed()) <= tolerance
        && diff (actual.getGreen(), expected.getGreen()) <= tolerance
        && diff (actual.getBlue(), expected.getBlue()) <= tolerance
        && diff (actual.getAlpha(), expected.getAlpha()) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.toDisplayString (true) << " is not " << expected.toDisplayString (true);
}

// The brightest pixel of an area.
inline float brightest (const juce::Image& image, juce::Rectangle<int> area)
{
    float best = 0.0f;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            best = std::max (best, image.getPixelAt (x, y).getPerceivedBrightness());
    return best;
}

// The darkest opaque-ish pixel of an area.
inline float darkest (const juce::Image& image, juce::Rectangle<int> area)
{
    float best = 1.0f;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            best = std::min (best, image.getPixelAt (x, y).getPerceivedBrightness());
    return best;
}

// A mouse event on a component, as JUCE's mouse source would deliver it.
inline juce::MouseEvent mouseEvent (juce::Component& c, juce::Point<float> position, juce::ModifierKeys mods,
                                    juce::Time when = juce::Time::getCurrentTime())
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    return juce::MouseEvent (source, position, mods, juce::MouseInputSource::defaultPressure,
                             juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation,
                             juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY, &c, &c, when,
                             position, when, 1, false);
}

inline const juce::ModifierKeys leftButton { juce::ModifierKeys::leftButtonModifier };
inline const juce::ModifierKeys rightButton { juce::ModifierKeys::rightButtonModifier };
} // namespace widgettest
