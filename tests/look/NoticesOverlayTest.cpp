/*
 * Drives the notices overlay through direct calls in place of real input: it shows it, clicks it,
 * sends it keys, closes it and paints it, then compares bounds, visibility and pixels with fixed
 * values. Closing has two stages, and these tests keep them apart: the overlay hides at once,
 * while its text view and button are released by a call posted to the message loop. A test that
 * needs the second stage must run the loop before it looks.
 */
#include "LookTestSupport.h"

#include "editor/NoticesOverlay.h"
#include "resources/NoticesResources.h"
#include "ui/LookAndFeel.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

using looktest::describe;
using looktest::near;

namespace
{
// Runs the message loop for 30 ms so that calls posted earlier get delivered. Until a test calls
// this, a posted release or button click stays pending.
void runPostedCalls() { juce::MessageManager::getInstance()->runDispatchLoopUntil (30); }

// Builds a single press without a drag. The component is both target and originator, so the
// position is in its own coordinates.
juce::MouseEvent clickEvent (juce::Component& component, juce::Point<int> position)
{
    const auto p = position.toFloat();
    return { juce::Desktop::getInstance().getMainMouseSource(), p, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
             &component, &component, juce::Time::getCurrentTime(), p, juce::Time::getCurrentTime(), 1, false };
}

struct OverlayFixture : public ::testing::Test
{
    juce::Component window;
    hlvnotices::Overlay overlay;

    OverlayFixture()
    {
        window.setBounds (0, 0, 960, 600);
        // addChildComponent leaves the overlay hidden, so only show() can make it visible. The
        // window does not own it.
        window.addChildComponent (overlay);
        overlay.setBounds (window.getLocalBounds());
    }
};
} // namespace

TEST (NoticesOverlay, PanelGeometry)
{
    struct Case
    {
        int width, height;
        juce::Rectangle<int> panel, text, button;
    };
    // The panel is the window less 20 on each side, at most 720 x 560 and at least 200 x 160, and
    // centred. For 100 x 90 the minimum wins, so x = (100 - 200) / 2 = -50 and the panel hangs
    // over the edges. The text is inset by 16 at the sides, 44 above and 56 below; the 96 x 28
    // button ends 16 from the right and 18 from the bottom.
    const std::vector<Case> cases = {
        { 960, 600, { 120, 20, 720, 560 }, { 136, 64, 688, 460 }, { 728, 534, 96, 28 } },
        { 720, 450, { 20, 20, 680, 410 }, { 36, 64, 648, 310 }, { 588, 384, 96, 28 } },
        { 760, 600, { 20, 20, 720, 560 }, { 36, 64, 688, 460 }, { 628, 534, 96, 28 } },
        { 1920, 1200, { 600, 320, 720, 560 }, { 616, 364, 688, 460 }, { 1208, 834, 96, 28 } },
        { 100, 90, { -50, -35, 200, 160 }, { -34, 9, 168, 60 }, { 38, 79, 96, 28 } },
        { 30, 30, { -85, -65, 200, 160 }, { -69, -21, 168, 60 }, { 3, 49, 96, 28 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        hlvnotices::Overlay overlay;
        overlay.setBounds (0, 0, c.width, c.height);
        overlay.show();
        EXPECT_EQ (overlay.panelBounds(), c.panel);
        ASSERT_NE (overlay.getTextView(), nullptr);
        EXPECT_EQ (overlay.getTextView()->getBounds(), c.text);
        EXPECT_EQ (overlay.getCloseButton()->getBounds(), c.button);
    }
}

TEST_F (OverlayFixture, ShowBuildsTheTextViewWithTheNotices)
{
    EXPECT_EQ (overlay.getTextView(), nullptr);
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_TRUE (overlay.getWantsKeyboardFocus());

    overlay.show();
    EXPECT_TRUE (overlay.isVisible());
    auto* text = overlay.getTextView();
    ASSERT_NE (text, nullptr);
    EXPECT_TRUE (text->isMultiLine());
    EXPECT_TRUE (text->isReadOnly());
    EXPECT_FALSE (text->isCaretVisible());
    EXPECT_EQ (text->getCaretPosition(), 0);
    EXPECT_TRUE (text->getText().startsWith ("Brenlow Yondering Effect"));

    int size = 0;
    NoticesResources::getNamedResource ("THIRDPARTYNOTICES_txt", size);
    const auto notices = juce::String::fromUTF8 (NoticesResources::getNamedResource ("THIRDPARTYNOTICES_txt", size), size);
    EXPECT_EQ (text->getText().removeCharacters ("\r"), notices.removeCharacters ("\r")); // the view keeps lines, not CRs
    EXPECT_EQ (overlay.getCloseButton()->getButtonText(), "Close");
    EXPECT_EQ (overlay.getCloseButton()->findColour (juce::TextButton::textColourOffId), juce::Colours::white);
}

TEST_F (OverlayFixture, ClicksInsideThePanelKeepItOpen)
{
    struct Case
    {
        juce::Point<int> at;
        bool staysOpen;
    };
    const std::vector<Case> cases = {
        { { 130, 30 }, true },   // title strip
        { { 120, 20 }, true },   // top-left corner (inclusive)
        { { 839, 579 }, true },  // last pixel inside
        { { 840, 300 }, false }, // right edge is outside
        { { 300, 580 }, false }, // bottom edge is outside
        { { 60, 300 }, false },  // the dimmed area
        { { 480, 5 }, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.at.toString());
        // Shown again in each round because the case before may have closed it. No loop runs in
        // between, so releases may still be pending here.
        overlay.show();
        overlay.mouseDown (clickEvent (overlay, c.at));
        EXPECT_EQ (overlay.isVisible(), c.staysOpen);
    }
}

TEST_F (OverlayFixture, EscapeAndCloseButtonClose)
{
    overlay.show();
    // Keys the overlay does not use must return false, which lets JUCE offer them to other
    // components.
    EXPECT_FALSE (overlay.keyPressed (juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 0)));
    EXPECT_FALSE (overlay.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (overlay.isVisible());
    EXPECT_TRUE (overlay.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (overlay.isVisible());

    overlay.show();
    // triggerClick() only posts the click, so the overlay is still open until the loop has run.
    overlay.getCloseButton()->triggerClick();
    runPostedCalls();
    EXPECT_FALSE (overlay.isVisible());
}

TEST_F (OverlayFixture, ReopeningBeforeTheReleaseKeepsTheTextView)
{
    overlay.show();
    auto* first = overlay.getTextView();
    overlay.getTextView()->moveCaretToEnd();
    overlay.close();
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_EQ (overlay.getTextView(), first); // released later, not at once

    overlay.show();
    // The release posted by close() arrives here, after the overlay was shown again, and must
    // leave the visible view alone.
    runPostedCalls();
    EXPECT_EQ (overlay.getTextView(), first);
    EXPECT_TRUE (overlay.isVisible());

    overlay.close();
    runPostedCalls();
    EXPECT_EQ (overlay.getTextView(), nullptr);
    EXPECT_EQ (overlay.getCloseButton(), nullptr);
    EXPECT_EQ (overlay.getNumChildComponents(), 0);

    overlay.show();
    ASSERT_NE (overlay.getTextView(), nullptr);
    EXPECT_EQ (overlay.getTextView()->getCaretPosition(), 0);
    EXPECT_EQ (overlay.getNumChildComponents(), 2);
}

// The overlay dies with its release still pending. The posted call must notice that its target is
// gone; touching it would be a use after free, so getting past the loop is the result.
TEST (NoticesOverlay, PostedReleaseAfterDestructionDoesNothing)
{
    {
        hlvnotices::Overlay overlay;
        overlay.setBounds (0, 0, 960, 600);
        overlay.show();
        overlay.close();
    }
    runPostedCalls();
    SUCCEED();
}

TEST_F (OverlayFixture, PaintsDimmedWindowAndPanel)
{
    tessel::LookAndFeel lnf (looktest::fonts());
    window.setLookAndFeel (&lnf);
    overlay.panelColour = tessel::palette()[9];
    overlay.textColour = tessel::palette()[4];
    overlay.buttonColour = tessel::palette()[4];
    overlay.fieldColour = tessel::palette()[1];
    overlay.show();

    juce::Image image (juce::Image::RGB, 960, 600, true);
    {
        juce::Graphics g (image);
        g.fillAll (juce::Colours::white);
        overlay.paintEntireComponent (g, true);
    }
    // The white background stands in for the window: dimming lets 45% of it through, a grey of
    // about 115.
    EXPECT_TRUE (near (image.getPixelAt (60, 300), juce::Colour::greyLevel (0.45f), 2)) << describe (image.getPixelAt (60, 300));
    EXPECT_TRUE (near (image.getPixelAt (480, 40), tessel::palette()[9]) || image.getPixelAt (480, 40).getBrightness() < 0.2f);
    EXPECT_TRUE (near (image.getPixelAt (830, 30), tessel::palette()[9]));
    EXPECT_GT (looktest::ink (image, { 136, 24, 160, 28 }), 20.0);         // the title
    EXPECT_TRUE (near (image.getPixelAt (200, 400), tessel::palette()[1])); // the text field
    // The look is a local and dies before the fixture's window, so it must be detached first. JUCE
    // asserts when a look is destroyed while still in use.
    window.setLookAndFeel (nullptr);
}
