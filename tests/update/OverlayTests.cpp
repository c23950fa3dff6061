// The update overlay: layout, texts of the progress, keys, and what its pictures show.
#include "OverlayStage.h"

#include <gtest/gtest.h>

using namespace halvern::update;
using namespace halvern::update::test;

namespace
{
// Callers pass small literal indices such as 0, 1, 4 and 9; the cast to size_t would turn a
// negative one into a huge index.
juce::Colour pal (int i) { return tessel::palette()[(size_t)i]; }

// Compares channel by channel and ignores alpha. The differences are taken as int, so they may be
// negative before std::abs: with the default tolerance, 100 against 103 is near and 100 against
// 104 is not.
bool near (juce::Colour a, juce::Colour b, int tolerance = 3)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance &&
           std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

// Pixels in an area clearly brighter than the panel: text and light fills.
int lightPixels (const juce::Image& image, juce::Rectangle<int> area)
{
    // The area must lie inside the image, because BitmapData does not check coordinates.
    // Brightness is the largest channel over 255, so a pixel counts once one of its channels is
    // above 153. Right and bottom edges are exclusive.
    int count = 0;
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (data.getPixelColour (x, y).getBrightness() > 0.6f)
                ++count;
    return count;
}

// The checker over a stand-in editor, without any network.
struct OverlayTest : public ::testing::Test
{
    // Declared before the checker, which receives its address: members are destroyed in reverse
    // order, so the editor outlives the checker.
    StandInEditor editor;
    UpdateChecker checker{ "Yondering", "1.0.0", &editor, nullptr };

    // Dereferences without a check, so a test calls show() before it uses this.
    UpdateChecker::Overlay& overlay() { return *checker.getOverlay(); }

    // Sizes the editor before staging, so that the overlay is laid out for the new size. The
    // snapshot is taken at scale 1, which lets tests use component coordinates directly as pixel
    // coordinates.
    juce::Image show (int state, int width = 960, int height = 600)
    {
        editor.setSize (width, height);
        stage (checker, state);
        return editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
    }

    // Delivers a key as the window does: to the focused component, then up its
    // parents until one takes it.
    void deliver (const juce::KeyPress& key, juce::Component& focused)
    {
        for (auto* c = &focused; c != nullptr; c = c->getParentComponent())
            if (c->keyPressed (key))
                return;
    }
};

TEST_F (OverlayTest, ButtonsStandAtTheRightOfThePanel)
{
    show (UpdateChecker::checking);
    // The panel's padding is 22 on each side. Centred in 960, a panel 460 wide spans 250 to 710,
    // and its inner area 272 to 688.
    const auto inner = overlay().getPanel().reduced (22);
    EXPECT_EQ (overlay().getPanel().getWidth(), 460);
    EXPECT_EQ (overlay().getPanel().getCentreX(), 480);
    EXPECT_FALSE (overlay().primary.isVisible());
    ASSERT_TRUE (overlay().secondary.isVisible());
    // The gap of 10 between the buttons remains when the primary is hidden, so the secondary ends
    // at 678 and not at the inner edge of 688.
    EXPECT_EQ (overlay().secondary.getRight(), inner.getRight() - 10);
    EXPECT_EQ (overlay().secondary.getBottom(), inner.getBottom());
    EXPECT_EQ (overlay().secondary.getHeight(), 34);
    EXPECT_GE (overlay().secondary.getWidth(), 96);

    show (UpdateChecker::updateAvailable);
    EXPECT_EQ (overlay().primary.getRight(), overlay().getPanel().reduced (22).getRight());
    EXPECT_EQ (overlay().secondary.getRight(), overlay().primary.getX() - 10);
    // A button is its best width plus 24, but at least 96: a best width of 60 gives 84 and is
    // raised to 96, while 100 gives 124.
    EXPECT_EQ (overlay().primary.getWidth(), std::max (96, overlay().primary.getBestWidthForHeight (34) + 24));
    EXPECT_EQ (overlay().notes.getHeight(), 140);
    EXPECT_EQ (overlay().notes.getY(), overlay().body.getBottom() + 10);
}

TEST_F (OverlayTest, WhatEachStateShows)
{
    struct Case
    {
        int state;
        bool notes, bar;
        juce::String title, primary, secondary;
    };
    // An empty button text means that the button must be hidden. Names, versions and the error
    // title come from the values stage() sets, and the 1.0.0 of state 2 from the checker's
    // constructor.
    const std::vector<Case> cases{
        { 1, false, false, "Checking for updates" + ellipsis, {}, "Cancel" },
        { 2, false, false, "You're up to date (1.0.0)", "OK", {} },
        { 3, true, false, "Version 1.2.0 is available", "Download and install", "Later" },
        { 4, false, true, "Downloading Yondering 1.2.0" + ellipsis, {}, "Cancel" },
        { 5, false, true, "Checking the download" + ellipsis, {}, {} },
        { 6, false, false, "Close your DAW to finish", "Open the installer", "Later" },
        { 7, false, false, "The installer is open", "OK", {} },
        { 8, false, false, "Couldn't check for updates", "Open download page", "Close" },
    };

    for (auto& c : cases)
    {
        show (c.state);
        auto& o = overlay();
        EXPECT_EQ (o.title.getText(), c.title) << c.state;
        EXPECT_TRUE (o.body.isVisible()) << c.state;
        EXPECT_EQ (o.notes.isVisible(), c.notes) << c.state;
        EXPECT_EQ (o.bar.isVisible(), c.bar) << c.state;
        EXPECT_EQ (o.progressText.isVisible(), c.bar) << c.state;
        // A hidden button reads as empty text, so one comparison covers both its visibility and
        // its label.
        EXPECT_EQ (o.primary.isVisible() ? o.primary.getButtonText() : juce::String(), c.primary) << c.state;
        EXPECT_EQ (o.secondary.isVisible() ? o.secondary.getButtonText() : juce::String(), c.secondary) << c.state;
        // The panel keeps a margin of 16 above and below, so in a window 600 high it lies between
        // 16 and 584.
        EXPECT_TRUE (o.getPanel().getY() >= 16 && o.getPanel().getBottom() <= 600 - 16) << c.state;
    }

    // Hiding leaves the overlay object in place and only makes it invisible, which is why it can
    // still be asked here.
    show (UpdateChecker::hidden);
    EXPECT_FALSE (overlay().isVisible());
}

TEST_F (OverlayTest, ProgressReadsInMegabytesThenTurnsIndeterminate)
{
    show (UpdateChecker::downloading);
    // A megabyte is 1000000 bytes here, printed with one decimal: 3400000 reads as 3.4. The bar
    // holds the same progress as a fraction, about 0.283.
    EXPECT_EQ (overlay().progressText.getText(), "3.4 of 12.0 MB");
    EXPECT_DOUBLE_EQ (overlay().bar.value, 3400000.0 / 12000000.0);

    // showProgress() takes the bytes received so far and updates text and bar before it returns;
    // no message loop runs in between.
    checker.showProgress (0);
    EXPECT_EQ (overlay().progressText.getText(), "0.0 of 12.0 MB");
    checker.showProgress (12000000);
    EXPECT_EQ (overlay().progressText.getText(), "12.0 of 12.0 MB");
    EXPECT_DOUBLE_EQ (overlay().bar.value, 1.0);

    show (UpdateChecker::verifying);
    EXPECT_EQ (overlay().progressText.getText(), "Checking size and checksum" + ellipsis);
    // A negative value marks the bar as indeterminate. The editor is never put on the desktop, so
    // the bar is not on screen and must not animate.
    EXPECT_LT (overlay().bar.value, 0.0);
    EXPECT_FALSE (overlay().bar.isAnimating()) << "animates only while on screen";
}

// A window too low for everything cuts the panel to the room there is; the notes keep
// at least 48 while the panel has that much, and what lies beneath gets what is left.
TEST_F (OverlayTest, ALowWindowCutsThePanel)
{
    // At height 260 the panel may be 228 high, 184 inside its padding; with 54 beneath the notes
    // and 70 for them, at most 60 is left for what stands above. At 220 there are 144 inside: if
    // 60 stand above and the notes hold their 48, only 36 remain beneath, less than 54, so the
    // panel counts as cut.
    struct Case
    {
        int width, height, notes;
        bool cut;
    };
    for (auto& c : { Case{ 960, 600, 140, false }, Case{ 720, 450, 140, false }, Case{ 720, 260, 70, false },
                     Case{ 720, 220, 48, true } })
    {
        show (UpdateChecker::updateAvailable, c.width, c.height);
        const auto panel = overlay().getPanel();
        EXPECT_EQ (overlay().notes.getHeight(), c.notes) << c.height;
        // Beneath the notes: a gap of 20 and the 34 high button row, unless the panel is cut.
        EXPECT_EQ (panel.reduced (22).getBottom() - overlay().notes.getBottom() < 54, c.cut) << c.height;
        EXPECT_LE (panel.getHeight(), c.height - 32) << c.height;
        EXPECT_EQ (panel.getWidth(), std::min (c.width - 32, 460)) << c.height;
        EXPECT_EQ (overlay().notes.getY(), overlay().body.getBottom() + 10) << c.height;
        EXPECT_LE (overlay().primary.getBottom(), panel.getBottom() - 22) << c.height;
        // Even in a cut panel the buttons start below the notes; they lose height and do not
        // overlap them.
        EXPECT_GE (overlay().primary.getY(), overlay().notes.getBottom()) << c.height;

        // Only a cut panel is sure to fill the whole room, 220 - 32 = 188; otherwise its height
        // may follow its contents.
        if (c.cut)
            EXPECT_EQ (panel.getHeight(), c.height - 32);
    }

    // Lower still, the pieces get what remains of the panel, in order.
    show (UpdateChecker::updateAvailable, 480, 150);
    // The panel is 118 high and 74 inside. The notes fall below their usual minimum of 48, and the
    // button row, last in order, gets no height at all.
    const auto inner = overlay().getPanel().reduced (22);
    EXPECT_EQ (overlay().getPanel().getHeight(), 150 - 32);
    EXPECT_LT (overlay().notes.getHeight(), 48);
    EXPECT_LE (overlay().notes.getBottom(), inner.getBottom());
    EXPECT_EQ (overlay().primary.getHeight(), 0);
}

TEST_F (OverlayTest, EscapeDismissesExceptWhileVerifying)
{
    show (UpdateChecker::verifying);
    // The key is reported as handled although nothing changes; otherwise it would travel on to the
    // editor.
    EXPECT_TRUE (overlay().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (checker.state, UpdateChecker::verifying);
    EXPECT_TRUE (overlay().isVisible());

    for (auto state : { 2, 3, 6, 7, 8 })
    {
        show (state);
        // The modified key comes first, while the overlay is still up: it has to be swallowed
        // without dismissing. The plain Escape after it then hides the overlay.
        EXPECT_TRUE (
            overlay().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0)));
        EXPECT_EQ (checker.state, state) << "Escape with a modifier is not Escape";
        EXPECT_TRUE (overlay().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
        EXPECT_EQ (checker.state, UpdateChecker::hidden) << state;
        EXPECT_FALSE (overlay().isVisible()) << state;
    }
}

TEST_F (OverlayTest, NoKeyReachesTheEditorBeneath)
{
    for (auto state : { 1, 3, 4, 5, 8 })
    {
        show (state);
        auto& o = overlay();

        // Each key is delivered from the overlay itself and from pieces within it, since focus may
        // rest on any of them and the key climbs from there.
        for (auto* focused :
             std::initializer_list<juce::Component*>{ &o, &o.primary, &o.secondary, &o.notes, &o.title })
            for (auto key : { juce::KeyPress ('a'), juce::KeyPress ('Z', juce::ModifierKeys::shiftModifier, 'Z'),
                              juce::KeyPress (juce::KeyPress::spaceKey), juce::KeyPress (juce::KeyPress::leftKey),
                              juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 0) })
                deliver (key, *focused);

        // The counter is never reset between states, so a key that slipped through in one state
        // would fail the later ones too.
        EXPECT_EQ (editor.keysReceived, 0) << state;
        EXPECT_EQ (checker.state, state) << "letters change nothing";
    }
}

TEST_F (OverlayTest, ClicksBeneathTheOverlayReachOnlyIt)
{
    // A component starts out invisible, and getComponentAt() finds nothing in an invisible one.
    editor.setVisible (true);
    show (UpdateChecker::upToDate);
    // The point (10, 10) is outside the panel, which starts at least 16 from the top, so the
    // dimmed surround must catch clicks as well.
    EXPECT_EQ (editor.getComponentAt (10, 10), &overlay());
    EXPECT_EQ (editor.getComponentAt (overlay().primary.getBounds().getCentre()), &overlay().primary);
    EXPECT_TRUE (overlay().getWantsKeyboardFocus());
    EXPECT_EQ (overlay().primary.getComponentID(), "primary");
    EXPECT_EQ (overlay().secondary.getComponentID(), "secondary");
}

// What the picture of each state shows: the dimmed editor, the panel in the window
// colour, light title text, the light primary button, the notes box and the bar.
TEST_F (OverlayTest, PicturesShowThePanelAndItsPieces)
{
    for (auto [w, h] : { std::pair{ 960, 600 }, std::pair{ 720, 450 } })
    {
        for (int state = 1; state <= 8; ++state)
        {
            SCOPED_TRACE (juce::String (w) + " x " + juce::String (h) + ", state " + juce::String (state));
            const auto image = show (state, w, h);
            auto& o = overlay();
            const auto panel = o.getPanel();

            // The backdrop's stripes are 40 wide and repeat every 80, so x = 60 falls between two
            // and x = 20 on one. Row 4 is above the panel. Dimming mixes in 55 % black, which
            // takes a channel of 200 to 90.
            EXPECT_TRUE (near (image.getPixelAt (60, 4), pal (0).interpolatedWith (juce::Colours::black, 0.55f)));
            EXPECT_TRUE (near (image.getPixelAt (20, 4), pal (1).interpolatedWith (juce::Colours::black, 0.55f)));
            // Eight pixels in is still within the padding of 22, so no text can cover the sampled
            // point.
            EXPECT_TRUE (near (image.getPixelAt (panel.getX() + 8, panel.getCentreY()), pal (9)));
            EXPECT_GT (lightPixels (image, o.title.getBounds()), 60);
            EXPECT_GT (lightPixels (image, o.body.getBounds()), 60);

            // The sample is taken 4 from the button's left edge, ahead of its centred label, so it
            // meets the fill and not the text.
            if (o.primary.isVisible())
                EXPECT_TRUE (
                    near (image.getPixelAt (o.primary.getX() + 4, o.primary.getBounds().getCentreY()), pal (4)));

            if (o.secondary.isVisible())
                EXPECT_TRUE (
                    near (image.getPixelAt (o.secondary.getX() + 4, o.secondary.getBounds().getCentreY()), pal (1)));

            if (o.notes.isVisible())
            {
                // Near the lower right corner the two short lines of notes leave the box empty, so
                // its own fill shows.
                EXPECT_TRUE (near (image.getPixelAt (o.notes.getRight() - 30, o.notes.getBottom() - 6), pal (1)));
                EXPECT_GT (lightPixels (image, o.notes.getBounds()), 60);
            }

            if (o.bar.isVisible())
            {
                // Asks only that the bar stands out from the panel, by more than 12 in at least
                // one channel, because its look differs between a known and an indeterminate
                // progress.
                EXPECT_FALSE (near (image.getPixelAt (o.bar.getX() + 3, o.bar.getBounds().getCentreY()), pal (9), 12));
                EXPECT_GT (lightPixels (image, o.progressText.getBounds()), 30);
            }
        }
    }
}
} // namespace
