// Writes a contact sheet of the editor's look for a person to inspect: the
// scene with title and lamps, lamp states, the title at both ends of its
// level range, a tooltip, a popup menu, an alert and the notices panel.
#include "LookTestSupport.h"
#include "support/ContactSheetGrid.h"

#include "editor/FindImage.h"
#include "editor/LampLeaf.h"
#include "editor/LogoShade.h"
#include "editor/LogoView.h"
#include "editor/NoticesOverlay.h"
#include "editor/SceneAssets.h"
#include "ui/LookAndFeel.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

namespace
{
// Small pieces are drawn at twice their size so that details can be judged by eye.
constexpr float tileScale = 2.0f;

juce::Colour pal (int i) { return tessel::palette()[(size_t) i]; }

// The scale goes into the transform and not into the finished image, so text and shapes are drawn
// at full resolution. The component needs bounds but no window.
juce::Image paintComponent (juce::Component& c, float s)
{
    juce::Image image (juce::Image::RGB, juce::roundToInt (c.getWidth() * s), juce::roundToInt (c.getHeight() * s), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (s));
    c.paintEntireComponent (g, true);
    return image;
}

// The canvas as the editor composes it: bars, wordmark, scene, title, lamps.
juce::Image canvas (motion::SceneAssets& assets, const tessel::FontPair& fonts, float s)
{
    // All positions below are in the 960 x 600 canvas, and s only changes the number of pixels.
    juce::Image image (juce::Image::RGB, juce::roundToInt (960 * s), juce::roundToInt (600 * s), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (s));
    g.fillAll (pal (0));
    assets.drawScene (g, {});
    motion::drawLogoShade (g, {});
    // The height is fixed at 10 and the width follows the image's proportions, so 200 x 20 pixels
    // would become 100 x 10. If the image is not found, the canvas is drawn without it.
    if (auto wordmark = motion::findImage ("halvern-wordmark-white.png"); wordmark.isValid())
        g.drawImage (wordmark, { 24.0f, 8.0f, wordmark.getWidth() * 10.0f / wordmark.getHeight(), 10.0f });

    motion::LogoView logo (assets, fonts, "Yondering Effect");
    logo.setBounds (284, 44, 392, 110);
    logo.setLevel (0.7f);
    // The constructor and setBounds get the same canvas rectangle, so a change of place has to be
    // made in both.
    motion::LampLeaf lamps (assets, { 472, 180, 134, 172 });
    lamps.setBounds (472, 180, 134, 172);
    lamps.setState (1.5f, 0.75f, true);
    for (auto* c : std::initializer_list<juce::Component*> { &logo, &lamps })
    {
        // paintEntireComponent draws from the origin, so the origin moves to each component in
        // turn. Without the saved state the moves would add up, and the lamps would start at x =
        // 284 + 472 = 756.
        juce::Graphics::ScopedSaveState saved (g);
        g.setOrigin (c->getPosition());
        c->paintEntireComponent (g, true);
    }
    return image;
}

// Calls the look's drawing methods directly, in the order a menu needs them: measure every row,
// size the image from the sum, then draw background and rows.
juce::Image popupMenu (tessel::LookAndFeel& lnf, float s)
{
    struct Item
    {
        // The items below fill these flags by position, so their order matters. "Close Voice" is
        // ticked, "Across the Room" is highlighted and "Redo" is inactive.
        juce::String text, shortcut;
        bool separator = false, header = false, active = true, highlighted = false, ticked = false, submenu = false;
    };
    const std::vector<Item> items = {
        { "Factory", {}, false, true },
        { "Close Voice", {}, false, false, true, false, true },
        { "Across the Room", {}, false, false, true, true },
        { "Down the Hall" },
        { {}, {}, true },
        { "Window size", {}, false, false, true, false, false, true },
        { "Undo", "Ctrl+Z" },
        { "Redo", "Ctrl+Y", false, false, false },
    };
    // Keeps the measured sizes unscaled, since the transform below applies s.
    lnf.menuScale = 1.0f;
    const int width = 240, border = lnf.getPopupMenuBorderSize();
    int height = 2 * border;
    std::vector<int> heights;
    for (const auto& item : items)
    {
        int w = 0, h = 0;
        // Only the height is used, because the menu has a fixed width of 240. Headers ask for the
        // look's own height with -1 and get half as much again, so 20 would become 30.
        lnf.getIdealPopupMenuItemSize (item.text, item.separator, item.header ? -1 : 24, w, h);
        heights.push_back (item.header ? h + h / 2 : h);
        height += heights.back();
    }

    juce::Image image (juce::Image::RGB, juce::roundToInt (width * s), juce::roundToInt (height * s), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (s));
    lnf.drawPopupMenuBackground (g, width, height);
    int y = border;
    for (size_t i = 0; i < items.size(); ++i)
    {
        const auto& item = items[i];
        // Rows start inside the border on both sides and use the measured heights, so the last one
        // ends where the lower border begins.
        const juce::Rectangle<int> area (border, y, width - 2 * border, heights[i]);
        if (item.header)
            lnf.drawPopupMenuSectionHeader (g, area, item.text);
        else
            lnf.drawPopupMenuItem (g, area, item.separator, item.active, item.highlighted, item.ticked, item.submenu,
                                   item.text, item.shortcut, nullptr, nullptr);
        y += heights[i];
    }
    return image;
}

juce::Image tooltip (tessel::LookAndFeel& lnf, float s)
{
    const juce::String text = "DISTANCE\nHow far away the sound is, from half a metre to 100 metres. Further is duller, "
                              "thinner, softer, narrower and more of the place around it. 0 to 100 %.";
    // The mouse position and the canvas area are needed only to get a size. The tip is then drawn
    // at the image's own origin.
    const auto bounds = lnf.getTooltipBounds (text, { 100, 100 }, { 0, 0, 960, 600 });
    juce::Image image (juce::Image::RGB, juce::roundToInt (bounds.getWidth() * s), juce::roundToInt (bounds.getHeight() * s), true);
    juce::Graphics g (image);
    g.fillAll (pal (0));
    g.addTransform (juce::AffineTransform::scale (s));
    lnf.drawTooltip (g, text, bounds.getWidth(), bounds.getHeight());
    return image;
}

// An alert as the window draws it; a real AlertWindow needs a display.
juce::Image alert (tessel::LookAndFeel& lnf, float s)
{
    const int w = 420, h = 170;
    juce::AttributedString string;
    string.append ("Could not load the preset\n\n", lnf.getAlertWindowTitleFont(), pal (4));
    string.append ("The file is not a Yondering preset, or it was saved by a newer version.",
                   lnf.getAlertWindowMessageFont(), pal (4));
    juce::TextLayout layout;
    // 380 is the panel width of 420 less 20 on each side. It must match the text area handed to
    // drawAlertPanel, which starts at x = 20.
    layout.createLayoutWithBalancedLineLengths (string, 380.0f);

    juce::Image image (juce::Image::RGB, juce::roundToInt (w * s), juce::roundToInt (h * s), true);
    juce::Graphics g (image);
    g.fillAll (juce::Colour (0xff3a4048));
    g.addTransform (juce::AffineTransform::scale (s));
    // The text height is rounded up so that the last line is not cut off.
    lnf.drawAlertPanel (g, { 0.0f, 0.0f, (float) w, (float) h }, { 20, 36, 380, (int) std::ceil (layout.getHeight()) },
                        layout);

    juce::TextButton ok ("OK"), cancel ("Cancel");
    // Buttons are placed from the right edge inwards. OK covers 304 to 400, then x drops by 106,
    // so Cancel covers 198 to 294 with a gap of 10.
    int x = w - 20;
    for (auto* button : { &ok, &cancel })
    {
        button->setLookAndFeel (&lnf);
        button->setBounds (x - 96, h - 48, 96, 30);
        x -= 106;
        juce::Graphics::ScopedSaveState saved (g);
        g.setOrigin (button->getPosition());
        button->paintEntireComponent (g, true);
        // Cleared after painting, so no button holds on to a look that belongs to the caller.
        button->setLookAndFeel (nullptr);
    }
    return image;
}

juce::Image noticesPanel (tessel::LookAndFeel& lnf, motion::SceneAssets& assets, const tessel::FontPair& fonts, float s)
{
    // The overlay has no look of its own and takes it from this parent, which is never put on
    // screen.
    juce::Component window;
    window.setLookAndFeel (&lnf);
    window.setBounds (0, 0, 960, 600);
    hlvnotices::Overlay overlay;
    overlay.panelColour = pal (9);
    overlay.textColour = pal (4);
    overlay.buttonColour = pal (4);
    overlay.fieldColour = pal (1);
    // Added hidden, so that it appears through show() once colours and bounds are set.
    window.addChildComponent (overlay);
    overlay.setBounds (window.getLocalBounds());
    overlay.show();

    auto image = canvas (assets, fonts, s);
    {
        // Painted onto the finished canvas, so whatever the overlay leaves translucent shows the
        // scene behind it. The block ends the drawing context before the image is returned.
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (s));
        overlay.paintEntireComponent (g, true);
    }
    window.setLookAndFeel (nullptr);
    return image;
}

} // namespace

// Fails only if the image cannot be written. Whether the pieces look right is left to the person
// who opens the sheet.
TEST (ContactSheet, WritesTheLookOfEveryPiece)
{
    const auto& fonts = looktest::fonts();
    tessel::LookAndFeel lnf (fonts);
    motion::SceneAssets assets;
    ynd::test::ContactSheetGrid sheet (2000, 2900, 40);

    sheet.add (canvas (assets, fonts, 1.0f), "canvas at 1x: scene, title at level 0.7, lamp at position 1.5 level 0.75");
    sheet.add (noticesPanel (lnf, assets, fonts, 1.0f), "notices panel over the canvas (960 x 600)");
    sheet.newRow();

    struct LampState
    {
        float position, level;
        bool active;
        const char* caption;
    };
    // Covers the inactive state, a position below zero, one halfway between two whole numbers and
    // high ones, at different levels. Each caption repeats the values so the tiles can be told
    // apart.
    for (const auto& state : std::vector<LampState> { { 0, 0, false, "inactive" }, { -1, 1, true, "-1, level 1" },
                                                      { 0, 0.5f, true, "0, level 0.5" }, { 0.5f, 1, true, "0.5, level 1" },
                                                      { 2, 0.25f, true, "2, level 0.25" }, { 5, 1, true, "5, level 1" },
                                                      { 9, 1, true, "9, level 1" } })
    {
        // A new leaf for each state, so nothing carries over from the tile before.
        motion::LampLeaf lamps (assets, { 472, 180, 134, 172 });
        lamps.setBounds (472, 180, 134, 172);
        lamps.setState (state.position, state.level, state.active);
        sheet.add (paintComponent (lamps, tileScale), juce::String ("lamps ") + state.caption);
    }
    sheet.newRow();

    for (float level : { 0.0f, 1.0f })
    {
        motion::LogoView logo (assets, fonts, "Yondering Effect");
        logo.setBounds (284, 44, 392, 110);
        logo.setLevel (level);
        // The caption shows the step the view settled on, not the level that was passed in.
        sheet.add (paintComponent (logo, tileScale), "title at level step " + juce::String (logo.getLevelStep()) + ", 2x");
    }
    sheet.newRow();

    sheet.add (tooltip (lnf, tileScale), "tooltip, 2x");
    sheet.add (popupMenu (lnf, tileScale), "popup menu, 2x");
    sheet.add (alert (lnf, tileScale), "alert, 2x");

    const juce::File file (YND_CONTACT_SHEET);
    file.getParentDirectory().createDirectory();
    // FileOutputStream appends to an existing file, so an old sheet left here would keep its bytes
    // in front of the new PNG.
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    juce::PNGImageFormat png;
    // The sheet is made taller than needed and cut below the last row, with a margin of 20.
    ASSERT_TRUE (png.writeImageToStream (sheet.image.getClippedImage ({ 0, 0, 2000, sheet.y + sheet.rowHeight + 20 }), out));
    std::cout << "contact sheet: " << file.getFullPathName() << "\n";
}
