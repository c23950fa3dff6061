// Windows of shapes other than the canvas's, as a host that ignores the aspect
// ratio gives them: the whole canvas stays in view, centred, with the window's
// background beside it; windows of the canvas's shape draw as they always did.
#include "EditorTestSupport.h"

#include "ui/Palette.h"

using namespace editortest;

namespace
{
using WindowShapeTest = EditorFixture;

// The canvas alone, scaled as a whole: what the window must show of it.
juce::Image canvasAt (TesselEditor& e, float scale)
{
    const auto saved = e.content.getTransform();
    e.content.setTransform ({});
    juce::Image image (juce::Image::ARGB, (int) std::ceil (960.0f * scale), (int) std::ceil (600.0f * scale), true);
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        e.content.paintEntireComponent (g, true);
    }
    e.content.setTransform (saved);
    return image;
}

// Pixels of the window image inside the area that differ from the picture.
int differingPixels (const juce::Image& window, juce::Rectangle<int> area, const juce::Image& picture)
{
    int count = 0;
    for (int y = 0; y < area.getHeight(); ++y)
        for (int x = 0; x < area.getWidth(); ++x)
            if (window.getPixelAt (area.getX() + x, area.getY() + y) != picture.getPixelAt (x, y))
                ++count;
    return count;
}

// Pixels of the window image inside the area that differ visibly from the
// picture (by more than 8 in a colour channel). Moving a drawing by whole
// pixels changes its edges' smoothing by a few steps, and a glyph here and
// there by more; a canvas out of place by one pixel differs almost everywhere.
int visiblyDifferentPixels (const juce::Image& window, juce::Rectangle<int> area, const juce::Image& picture)
{
    int count = 0;
    for (int y = 0; y < area.getHeight(); ++y)
        for (int x = 0; x < area.getWidth(); ++x)
        {
            const auto a = window.getPixelAt (area.getX() + x, area.getY() + y), b = picture.getPixelAt (x, y);
            const int largest = std::max ({ std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                                            std::abs (a.getBlue() - b.getBlue()) });
            count += largest > 8 ? 1 : 0;
        }
    return count;
}

// Pixels beyond the area, and beyond the part-covered pixels at its edge, that are not the colour.
int strayPixels (const juce::Image& window, juce::Rectangle<int> area, juce::Colour colour)
{
    int count = 0;
    const auto edge = area.expanded (1);
    for (int y = 0; y < window.getHeight(); ++y)
        for (int x = 0; x < window.getWidth(); ++x)
            if (! edge.contains (x, y) && window.getPixelAt (x, y) != colour)
                ++count;
    return count;
}

TEST_F (WindowShapeTest, OtherShapesShowTheWholeCanvasCentredOnTheBackground)
{
    auto& e = open();
    e.setVisible (true);
    const auto background = tessel::palette()[9];
    struct Case
    {
        int width, height;
        float scale;
        juce::Rectangle<int> canvas;
    };
    const Case cases[] = {
        { 1200, 740, 740.0f / 600.0f, { 8, 0, 1184, 740 } },   // too wide: bands left and right
        { 1300, 966, 1300.0f / 960.0f, { 0, 76, 1300, 812 } }, // too tall: bands above and below
        { 720, 1200, 0.75f, { 0, 375, 720, 450 } },
        { 1920, 450, 0.75f, { 600, 0, 720, 450 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        e.setSize (c.width, c.height);
        EXPECT_FLOAT_EQ (e.canvasScale(), c.scale);
        EXPECT_EQ (e.canvasArea(), c.canvas);

        const auto window = render (e);
        const auto picture = canvasAt (e, c.scale);
        EXPECT_LE (visiblyDifferentPixels (window, c.canvas, picture), c.canvas.getWidth() * c.canvas.getHeight() / 10000)
            << "the canvas, whole and in place";
        EXPECT_EQ (strayPixels (window, c.canvas, background), 0) << "the bands beside it";

        // A click where ENGAGE's disc is drawn (canvas 917, 572) reaches it.
        const auto engage = c.canvas.getPosition().toFloat() + juce::Point<float> (917.0f, 572.0f) * c.scale;
        EXPECT_EQ (e.getComponentAt (engage.roundToInt()), &e.engageKey);
        EXPECT_FLOAT_EQ (e.lookAndFeel->menuScale, juce::jlimit (0.75f, 1.5f, c.scale));
    }
}

TEST_F (WindowShapeTest, CanvasShapedWindowsScaleByWidthWithoutBands)
{
    auto& e = open();
    // Exact shapes, and shapes a pixel's rounding off.
    for (const auto& [w, h] : { std::pair { 960, 600 }, { 720, 450 }, { 1200, 750 }, { 1920, 1200 }, { 1001, 626 },
                                { 1001, 625 }, { 722, 451 } })
    {
        SCOPED_TRACE (juce::String (w) + " x " + juce::String (h));
        e.setSize (w, h);
        const float s = (float) w / 960.0f;
        EXPECT_TRUE (e.content.getTransform() == juce::AffineTransform::scale (s));
        // Everything but a last row the canvas only part covers.
        const auto area = e.canvasArea();
        EXPECT_EQ (area.withHeight (h), e.getLocalBounds());
        EXPECT_GE (area.getHeight(), h - 1);
        EXPECT_EQ (differingPixels (render (e), area, canvasAt (e, s)), 0);
    }
}

TEST_F (WindowShapeTest, StoredScaleIsTheScaleInUse)
{
    auto& e = open();
    e.setSize (1300, 966);
    e.saveWindowScale();
    EXPECT_EQ (settings.storedScale(), "1.3542");
    e.setSize (1920, 900);
    e.saveWindowScale();
    EXPECT_EQ (settings.storedScale(), "1.5000");
}
} // namespace
