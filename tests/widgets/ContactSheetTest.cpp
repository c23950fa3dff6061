// Writes contact sheets of every widget in its states, at pixel scales 1 and 2,
// for a person to look at: <build>/contact-sheets/widgets.png and widgets@2x.png.
#include "WidgetTestSupport.h"

#include "editor/ChoiceKeys.h"
#include "editor/DistanceStrip.h"
#include "editor/FootKey.h"
#include "editor/RoomKnob.h"
#include "processor/ValueTexts.h"
#include "resources/EditorResources.h"
#include "ui/DarkKey.h"
#include "ui/EngageKey.h"
#include "ui/LedMeter.h"
#include "ui/Palette.h"
#include "ui/PresetField.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
const juce::Colour accent = tessel::palette()[7];
const juce::Colour sheetColour (0xff141922);
// Logical size; the bitmap is this times the scale, so 2480 x 3400 pixels at scale 2.
constexpr int sheetWidth = 1240;
constexpr int sheetHeight = 1700;

using Painter = std::function<void (juce::Graphics&)>;

// The sheet: cells painted at logical positions through one scale.
class Sheet
{
public:
    // Members are built in the order they are declared, and g draws on image, so image has to stay
    // above g.
    explicit Sheet (float s)
        : scale (s), image (juce::Image::ARGB, (int) (sheetWidth * s), (int) (sheetHeight * s), true), g (image)
    {
        g.fillAll (sheetColour);
        // From here on drawing is in logical units: x = 20 lands on pixel 20 at scale 1 and on
        // pixel 40 at scale 2.
        g.addTransform (juce::AffineTransform::scale (scale));
    }

    void heading (int y, const juce::String& text)
    {
        g.setColour (tessel::palette()[5]);
        g.setFont (widgettest::fonts().font (true, 12.0f, 0.16f));
        g.drawText (text.toUpperCase(), 20, y, sheetWidth - 40, 16, juce::Justification::centredLeft);
        g.setColour (juce::Colours::white.withAlpha (0.08f));
        g.fillRect (20, y + 18, sheetWidth - 40, 1);
    }

    // Runs paint at once, clipped to the area and with the origin at its top left corner, so a
    // painter works in the widget's own coordinates. The label ends 15 units below the area, and
    // the row step has to leave room for it: a 224 high knob with its label ends at 239, and those
    // rows step 240.
    void cell (juce::Rectangle<int> area, const juce::String& label, const Painter& paint,
               juce::Colour background = juce::Colours::transparentBlack)
    {
        {
            // Undoes the clip and the translation at the end of the block. Otherwise the label,
            // which lies outside the area, would be clipped away and later cells would be shifted.
            juce::Graphics::ScopedSaveState saved (g);
            g.reduceClipRegion (area);
            g.setColour (background);
            g.fillRect (area);
            g.addTransform (juce::AffineTransform::translation ((float) area.getX(), (float) area.getY()));
            paint (g);
        }
        g.setColour (tessel::palette()[5].withAlpha (0.8f));
        g.setFont (widgettest::fonts().font (false, 10.0f, 0.04f));
        g.drawText (label, area.getX() - 10, area.getBottom() + 2, area.getWidth() + 20, 13,
                    juce::Justification::centred);
    }

    // Holding c by reference is enough because cell calls the painter before it returns, so
    // callers can pass a local component.
    void component (juce::Rectangle<int> area, const juce::String& label, juce::Component& c,
                    juce::Colour background = juce::Colours::transparentBlack)
    {
        cell (area, label, [&c] (juce::Graphics& gc) { c.paintEntireComponent (gc, true); }, background);
    }

    const float scale;
    juce::Image image;
    juce::Graphics g;
};

// A 300 x 300 piece of the scene, x 186 to 486 and y 406 to 706 in image pixels. If the resource
// is not found or cannot be decoded, the result is a null image and the sheet is still written.
juce::Image sceneBackdrop()
{
    int size = 0;
    const char* data = EditorResources::findByFileName ("scene@2x.jpg", size);
    const auto scene = data != nullptr ? juce::ImageFileFormat::loadFrom (data, (size_t) size) : juce::Image();
    if (! scene.isValid())
        return {};
    return scene.getClippedImage ({ 186, 406, 300, 300 }).createCopy();
}

// A hazy, bright sky to show the dark numerals.
juce::Image brightBackdrop()
{
    juce::Image image (juce::Image::RGB, 300, 300, true);
    juce::Graphics g (image);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffdfe6ee), 0, 0, juce::Colour (0xffc9b89c), 0, 300, false));
    g.fillAll();
    return image;
}

// Turns a state name into flags. A pressed knob also counts as hovered, and "rest", like a name
// not listed here, leaves these five false. The juce::String makes == compare text, where two
// const char* would compare addresses.
tesselkit::KnobState knobState (const char* name)
{
    tesselkit::KnobState s;
    const juce::String n (name);
    s.hover = n == "hover" || n == "pressed";
    s.pressed = n == "pressed";
    s.disabled = n == "disabled";
    s.focused = n == "focused";
    s.learn = n == "learn";
    return s;
}

// Knobs shared by many cells. A knob keeps its value, backdrop and enabled state from one cell to
// the next, which works because a cell is painted before the next one changes the knob.
struct Widgets
{
    Widgets()
    {
        for (auto* k : { &distance, &space })
        {
            k->setRange (0.0, 1.0);
            k->valueToText = [] (double v) { return ynd::percentText ((float) v); };
            k->rangeStartLabel = "0";
            k->rangeEndLabel = "100";
        }
        distance.valueToDetail = [] (double v) { return ynd::distanceValueText ((float) v); };
        // A limit belongs to the band above it: 0.05 is already SOFT, 0.35 LIVE and 0.7 VERY LIVE.
        // The 0.42 of the state row reads LIVE.
        space.valueToDetail = [] (double v) { return v < 0.05 ? "NO ROOM" : v < 0.35 ? "SOFT" : v < 0.7 ? "LIVE" : "VERY LIVE"; };
        mix.setRange (0.0, 1.0);
        mix.valueToText = [] (double v) { return ynd::percentText ((float) v); };
        mix.setValue (1.0, juce::dontSendNotification);
    }

    const tessel::FontPair* f = &widgettest::fonts();
    yndkit::RoomKnob distance { f, 5, 0, "Distance", accent, { 168.0f, 318.0f }, 150.0f };
    yndkit::RoomKnob space { f, 5, 0, "Space", accent, { 792.0f, 318.0f }, 150.0f };
    yndkit::RoomKnob mix { f, 5, 2, "Mix", accent, { 178.0f, 572.0f }, 22.0f };
};

// The value is set inside the painter, just before drawing and without telling listeners, and
// stays on the knob afterwards. The look comes from the state name, so no mouse is needed.
void paintKnob (Sheet& sheet, juce::Rectangle<int> area, const juce::String& label, yndkit::RoomKnob& knob,
                double value, const char* state)
{
    sheet.cell (area, label,
                [&knob, value, state] (juce::Graphics& g)
                {
                    knob.setValue (value, juce::dontSendNotification);
                    knob.paintInState (g, knobState (state));
                });
}

// Like the other functions that return y, this takes the y to start from and returns the one for
// the next block: 16 + 26 + 3 * 240 + 26 + 240 = 1028.
int knobRows (Sheet& sheet, Widgets& w, int y)
{
    sheet.heading (y, "Knobs: DISTANCE and SPACE at several values, with and without a backdrop");
    y += 26;
    const std::vector<double> values { 0.0, 0.25, 0.5, 0.8, 1.0 };
    const auto scene = sceneBackdrop();
    const auto bright = brightBackdrop();
    struct Backdrop
    {
        const char* name;
        juce::Image image;
    };
    for (const auto& b : { Backdrop { "no backdrop", {} }, Backdrop { "scene", scene }, Backdrop { "bright", bright } })
    {
        w.distance.setBackdrop (b.image);
        for (size_t i = 0; i < values.size(); ++i)
            paintKnob (sheet, { 20 + (int) i * 240, y, 230, 224 },
                       juce::String (b.name) + ", " + juce::String (juce::roundToInt (values[i] * 100)) + " %",
                       w.distance, values[i], "rest");
        y += 240;
    }

    sheet.heading (y, "Knob states (SPACE on the scene)");
    y += 26;
    w.space.setBackdrop (scene);
    int x = 20;
    for (const char* state : { "rest", "hover", "pressed", "disabled", "focused", "learn" })
    {
        // Keeps the component's own enabled flag in step with the state drawn; the next name in
        // the list enables the knob again.
        w.space.setEnabled (juce::String (state) != "disabled");
        paintKnob (sheet, { x, y, 196, 224 }, state, w.space, 0.42, state);
        x += 200;
    }
    w.space.setEnabled (true);
    return y + 240;
}

// x is stepped by 70 before each cell, so the first cell lies 70 to the right of the x passed in.
// The x returned is the left edge of the last cell, not the next free place.
int smallKnobRow (Sheet& sheet, Widgets& w, int y, int x)
{
    for (const char* state : { "rest", "hover", "pressed", "disabled", "focused", "learn" })
        paintKnob (sheet, { x += 70, y, 62, 55 }, state, w.mix, 0.7, state);
    paintKnob (sheet, { x += 70, y, 62, 55 }, "0 %", w.mix, 0.0, "rest");
    paintKnob (sheet, { x += 70, y, 62, 55 }, "100 %", w.mix, 1.0, "rest");
    return x;
}

void paintButtonIn (Sheet& sheet, juce::Rectangle<int> area, const juce::String& label, juce::Button& b,
                    juce::Button::ButtonState state, bool enabled = true)
{
    b.setEnabled (enabled);
    b.setVisible (true);
    b.setSize (area.getWidth(), area.getHeight());
    // Set last, because enabling or showing a juce::Button makes it work out its state from the
    // mouse again, which would overwrite a state set earlier.
    b.setState (state);
    sheet.component (area, label, b, tessel::palette()[0]);
}

// A grid with a row for each state and a column for each key. Rows step 34 and keys are 28 high,
// too close for labels below, so the state name stands at the left and the cells get an empty
// label.
int keyRows (Sheet& sheet, int y)
{
    const auto* f = &widgettest::fonts();
    sheet.heading (y, "Toolbar keys: glyphs 1 to 8 and the text keys; rest, hover, pressed, disabled, lit");
    y += 26;
    struct Face
    {
        const char* name;
        int glyph;
        const char* text;
        int width;
    };
    const std::vector<Face> faces = { { "Menu", 1, "", 28 },   { "Save", 2, "", 28 },     { "Previous preset", 3, "", 28 },
                                      { "Next preset", 4, "", 28 }, { "Undo", 5, "", 28 }, { "Redo", 6, "", 28 },
                                      { "Settings", 7, "", 28 }, { "Help", 8, "", 28 },    { "A", 0, "A", 28 },
                                      { "A>B", 0, "A>B", 44 } };
    struct State
    {
        const char* name;
        juce::Button::ButtonState state;
        bool enabled, lit;
    };
    const std::vector<State> states = { { "rest", juce::Button::buttonNormal, true, false },
                                        { "hover", juce::Button::buttonOver, true, false },
                                        { "pressed", juce::Button::buttonDown, true, false },
                                        { "disabled", juce::Button::buttonNormal, false, false },
                                        { "lit", juce::Button::buttonNormal, true, true },
                                        { "lit, disabled", juce::Button::buttonNormal, false, true } };
    for (const auto& s : states)
    {
        int x = 110;
        sheet.g.setColour (tessel::palette()[5]);
        sheet.g.setFont (widgettest::fonts().font (false, 11.0f, 0.04f));
        sheet.g.drawText (s.name, 20, y, 86, 28, juce::Justification::centredLeft);
        for (const auto& face : faces)
        {
            tessel::DarkKey key (f, face.name, face.glyph, face.text);
            key.lit = s.lit;
            paintButtonIn (sheet, { x, y, face.width, 28 }, {}, key, s.state, s.enabled);
            x += face.width + 6;
        }
        y += 34;
    }
    return y + 4;
}

// Draws three rows, stepping 52, 64 and 50. Each step covers the height of the cells plus the 15
// units their labels take.
int footRows (Sheet& sheet, Widgets& w, int y)
{
    const auto* f = &widgettest::fonts();
    sheet.heading (y, "LEVEL LOCK / FOLLOW, ENGAGE, preset field and MIX");
    y += 26;
    int x = 20;
    struct State
    {
        const char* name;
        juce::Button::ButtonState state;
        bool enabled, on;
    };
    for (const auto& s : std::vector<State> { { "off", juce::Button::buttonNormal, true, false },
                                              { "off, hover", juce::Button::buttonOver, true, false },
                                              { "on", juce::Button::buttonNormal, true, true },
                                              { "on, hover", juce::Button::buttonOver, true, true },
                                              { "on, pressed", juce::Button::buttonDown, true, true },
                                              { "off, disabled", juce::Button::buttonNormal, false, false },
                                              { "on, disabled", juce::Button::buttonNormal, false, true } })
    {
        yndkit::FootKey key (f, 5, "Level Lock", "LEVEL LOCK", accent, true, 0);
        key.syncToggleState (s.on);
        paintButtonIn (sheet, { x, y, 120, 28 }, s.name, key, s.state, s.enabled);
        x += 130;
    }
    yndkit::FootKey follow (f, 5, "Follow", "FOLLOW", accent, true, 0);
    follow.syncToggleState (true);
    paintButtonIn (sheet, { x, y, 96, 28 }, "FOLLOW on", follow, juce::Button::buttonNormal);
    tesselkit::Key twoLines (f, 5, "LEVEL\nLOCK", accent, false, 0);
    // This key is 40 high in a row of 28, so it starts 6 higher to share the row's middle line.
    paintButtonIn (sheet, { x + 106, y - 6, 90, 40 }, "two lines", twoLines, juce::Button::buttonNormal);
    y += 52;

    x = 20;
    for (const auto& s : std::vector<State> { { "engaged", juce::Button::buttonNormal, true, true },
                                              { "engaged, pressed", juce::Button::buttonDown, true, true },
                                              { "bypassed", juce::Button::buttonNormal, true, false },
                                              { "bypassed, hover", juce::Button::buttonOver, true, false } })
    {
        tessel::EngageKey engage (f);
        engage.lit = s.on;
        paintButtonIn (sheet, { x, y, 136, 40 }, s.name, engage, s.state);
        x += 150;
    }
    // After four ENGAGE cells x is 620, so the first MIX cell lands at 620 - 60 + 70 = 630.
    // Starting 8 higher brings the middle of the 55 high cells level with the 40 high keys, to
    // within half a unit.
    x = smallKnobRow (sheet, w, y - 8, x - 60);
    y += 64;

    x = 20;
    struct Preset
    {
        const char* label;
        const char* name;
        const char* tag;
        juce::Button::ButtonState state;
    };
    for (const auto& p : std::vector<Preset> { { "factory", "Hall / Corridor", "FACTORY", juce::Button::buttonNormal },
                                               { "user, hover", "my dusk take", "USER", juce::Button::buttonOver },
                                               { "pressed", "Outdoors / Field", "FACTORY", juce::Button::buttonDown },
                                               { "long name", "Outdoors / Across the wide valley at dusk", "USER",
                                                 juce::Button::buttonNormal } })
    {
        tessel::PresetField field (f);
        field.name = p.name;
        field.tag = p.tag;
        paintButtonIn (sheet, { x, y, 216, 28 }, p.label, field, p.state);
        x += 230;
    }
    return y + 50;
}

// Each widget here is built, sized and set for a single cell, so nothing carries over from the
// cell before.
int selectorAndMeterRows (Sheet& sheet, int y)
{
    const auto* f = &widgettest::fonts();
    sheet.heading (y, "TYPE selector; IN / OUT meters; DISTANCE NOW");
    y += 26;
    int x = 20;
    struct Type
    {
        const char* label;
        int selected, hover;
        bool enabled;
    };
    // selected and hover are indices into ROOM, HALL, OUTDOORS, and a hover of -1 is no key.
    for (const auto& t : std::vector<Type> { { "ROOM", 0, -1, true },
                                             { "HALL, hover OUTDOORS", 1, 2, true },
                                             { "OUTDOORS, hover ROOM", 2, 0, true },
                                             { "disabled", 1, -1, false } })
    {
        yndkit::ChoiceKeys type (f, 5, "Type", { "ROOM", "HALL", "OUTDOORS" }, accent);
        type.setSize (300, 32);
        type.setSelected (t.selected);
        type.hover = t.hover;
        type.setEnabled (t.enabled);
        sheet.component ({ x, y, 300, 32 }, t.label, type);
        x += 306;
    }
    y += 54;

    x = 20;
    struct Level
    {
        const char* label;
        float left, right;
    };
    // Linear gains, from 10 ^ (dB / 20): -40 dB is 0.01, -12 dB is 0.251 and +6 dB is about 2. In
    // the last entry the right channel stays at 0 dB.
    for (const auto& l : std::vector<Level> { { "silence", 0.0f, 0.0f },
                                              { "-40 / -30 dB", 0.01f, 0.0316f },
                                              { "-12 / -18 dB", 0.251f, 0.126f },
                                              { "-1 / -3 dB", 0.891f, 0.708f },
                                              { "0 dB", 1.0f, 1.0f },
                                              { "+6 dB", 2.0f, 1.0f } })
    {
        // The cells at x = 20 and 150 are IN; those from x = 280 on are OUT.
        tessel::LedMeter meter (f, x < 200 ? "IN" : "OUT");
        meter.setSize (120, 56);
        meter.update (l.left, l.right, 0.0f);
        sheet.component ({ x, y, 120, 56 }, l.label, meter);
        x += 130;
    }
    y += 76;
    x = 20;
    for (float metres : { 0.5f, 1.0f, 8.0f, 16.0f, 100.0f })
    {
        DistanceStrip strip (f);
        strip.setSize (164, 56);
        strip.setDistance (metres);
        sheet.component ({ x, y, 164, 56 }, ynd::metresText (metres), strip);
        x += 172;
    }
    return y + 76;
}

// Comparing floats exactly works because the scale comes from the literal 1.0f. Any other scale
// gets the @2x name, so a third scale would need its own name or it would replace that file.
juce::File sheetFile (float scale)
{
    return juce::File (YND_CONTACT_SHEET_DIR).getChildFile (scale == 1.0f ? "widgets.png" : "widgets@2x.png");
}
} // namespace

// Checks that the rows fit and that a file of some size is written; how the widgets look is left
// to the viewer. Widgets and sheet are new for each scale, so no knob state passes from one sheet
// to the next.
TEST (ContactSheet, WritesEveryWidgetInItsStates)
{
    for (float scale : { 1.0f, 2.0f })
    {
        Widgets widgets;
        Sheet sheet (scale);
        int y = 16;
        y = knobRows (sheet, widgets, y);
        y = keyRows (sheet, y);
        y = footRows (sheet, widgets, y);
        y = selectorAndMeterRows (sheet, y);
        // The four blocks end at 1028, 1262, 1454 and 1686, so 14 units are left before the sheet
        // has to grow.
        EXPECT_LE (y, sheetHeight);

        const auto file = sheetFile (scale);
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        // A juce::FileOutputStream opens an existing file at its end, so without this a second run
        // would append its PNG to the old one.
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        juce::PNGImageFormat png;
        ASSERT_TRUE (png.writeImageToStream (sheet.image, out));
        // The stream is buffered and still open here, so without the flush getSize could miss the
        // last bytes.
        out.flush();
        EXPECT_GT (file.getSize(), 10000) << file.getFullPathName();
    }
}
