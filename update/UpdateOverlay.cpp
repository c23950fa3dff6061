/*
 * Draws the checker's state as a panel over the dimmed editor and passes button clicks and Escape
 * back to the checker. refresh takes the texts for the state from textsFor, shows or hides each
 * child accordingly, then updates the progress, lays out and repaints. Between state changes,
 * updateProgress alone moves the bar and its text. The overlay keeps no copy of the state: it
 * reads the checker's members directly, so these must be set before either function is called. The
 * layout depends on which children are visible, so visibility must be settled before resized runs.
 */
#include "update/UpdateOverlay.h"

namespace halvern::update
{
namespace
{
    // Built from its code point, so it does not depend on the encoding of the source file.
    const juce::String ellipsis = juce::String::charToString ((juce::juce_wchar)0x2026);

    // An empty text means that refresh hides that label or button.
    struct StateTexts
    {
        juce::String title, body, primary, secondary;
    };

    // Picks the words for the current state. The hidden state has no case and gets four empty
    // texts; a release without a name is called "this plug-in".
    StateTexts textsFor (const UpdateChecker& c)
    {
        const auto name = c.latest.name.isNotEmpty() ? c.latest.name : juce::String ("this plug-in");
        const auto v = versionToString (c.latest.version);
        const auto& current = c.currentVersion;

        switch (c.state)
        {
            case UpdateChecker::checking:
                return { "Checking for updates" + ellipsis,
                         "Asking the Halvern update server for the latest version.",
                         {},
                         "Cancel" };
            case UpdateChecker::upToDate:
                return {
                    "You're up to date (" + current + ")", "There is no newer version of " + name + ".", "OK", {}
                };
            case UpdateChecker::updateAvailable:
                return { "Version " + v + " is available",
                         "You have " + current + ". What's new:", "Download and install", "Later" };
            case UpdateChecker::downloading:
                return {
                    "Downloading " + name + " " + v + ellipsis, "You can keep working while it downloads.", {}, "Cancel"
                };
            case UpdateChecker::verifying:
                return { "Checking the download" + ellipsis, "Making sure it is exactly the signed release.", {}, {} };
            case UpdateChecker::readyToInstall:
                return { "Close your DAW to finish",
                         "The installer opens next. Save your session and quit your DAW (and any other app using " +
                             name + ") before you click Install -- a plug-in that is in use cannot be replaced.",
                         "Open the installer", "Later" };
            case UpdateChecker::installerOpen:
                return { "The installer is open",
                         "Save your work, close your DAW, then follow the installer's steps. " + name + " " + v +
                             " is ready the next time you open your DAW.",
                         "OK",
                         {} };
            case UpdateChecker::error:
                return { c.errorTitle, c.errorBody, "Open download page", "Close" };
            default:
                return {};
        }
    }

    void setUpLabel (juce::Label& label, float height, juce::Font::FontStyleFlags style, juce::Justification where)
    {
        label.setFont (juce::Font (height, style));
        label.setJustificationType (where);
        // No side border: the text runs over exactly the width it was measured at.
        label.setBorderSize ({ 2, 0, 2, 0 });
    }

    void setUpButton (juce::TextButton& button, const juce::String& id, std::function<void()> onClick)
    {
        button.setComponentID (id);
        button.setMouseCursor (juce::MouseCursor::PointingHandCursor);
        button.setWantsKeyboardFocus (true);
        button.onClick = std::move (onClick);
    }

    // Adds 24 pixels to the button's best width, with a floor of 96: a best width of 60 gives 96,
    // one of 120 gives 144.
    int buttonWidth (juce::TextButton& button, int height)
    {
        return std::max (96, button.getBestWidthForHeight (height) + 24);
    }

    // Counts a megabyte as 1,000,000 bytes and keeps one decimal: 12,340,000 bytes give "12.3".
    juce::String megabytes (juce::int64 bytes) { return juce::String ((double)bytes / 1000000.0, 1); }
} // namespace

UpdateChecker::Overlay::Overlay (UpdateChecker& owner) : checker (owner)
{
    setWantsKeyboardFocus (true);
    // The overlay takes clicks itself as well as letting its children have them, so a click beside
    // the panel stops here.
    setInterceptsMouseClicks (true, true);

    setUpLabel (title, 19.0f, juce::Font::bold, juce::Justification::topLeft);
    setUpLabel (body, 14.5f, juce::Font::plain, juce::Justification::topLeft);
    setUpLabel (progressText, 13.0f, juce::Font::plain, juce::Justification::centredLeft);

    notes.setMultiLine (true, true);
    notes.setReadOnly (true);
    notes.setScrollbarsShown (true);
    notes.setCaretVisible (false);
    notes.setFont (juce::Font (14.0f, juce::Font::plain));

    setUpButton (primary, "primary", [this] { checker.primaryAction(); });
    setUpButton (secondary, "secondary", [this] { checker.dismiss(); });

    // addChildComponent leaves the children invisible; refresh decides which of them appear.
    for (auto* child :
         std::initializer_list<juce::Component*>{ &title, &body, &progressText, &notes, &bar, &primary, &secondary })
        addChildComponent (child);
}

UpdateChecker::Overlay::~Overlay() = default;

void UpdateChecker::Overlay::refresh()
{
    const auto texts = textsFor (checker);

    title.setText (texts.title, juce::dontSendNotification);
    body.setText (texts.body, juce::dontSendNotification);
    // The text is set in every state, but the notes are visible only when an update is offered.
    notes.setText (checker.latest.notes.isNotEmpty() ? checker.latest.notes : juce::String ("(No release notes.)"),
                   false);
    primary.setButtonText (texts.primary);
    secondary.setButtonText (texts.secondary);

    const auto showsProgress = checker.state == downloading || checker.state == verifying;
    title.setVisible (texts.title.isNotEmpty());
    body.setVisible (texts.body.isNotEmpty());
    notes.setVisible (checker.state == updateAvailable);
    bar.setVisible (showsProgress);
    progressText.setVisible (showsProgress);
    primary.setVisible (texts.primary.isNotEmpty());
    secondary.setVisible (texts.secondary.isNotEmpty());

    updateProgress();
    // Called directly because a new state can change texts and visibility while the overlay's size
    // stays the same, and then no resize would trigger the layout.
    resized();
    repaint();

    // Focus can be taken only while showing. Without a primary button the overlay takes it itself,
    // so that Escape still arrives; keys a focused button does not use travel up to the overlay's
    // keyPressed.
    if (isShowing())
    {
        if (primary.isVisible())
            primary.grabKeyboardFocus();
        else
            grabKeyboardFocus();
    }
}

void UpdateChecker::Overlay::updateProgress()
{
    juce::String text;

    if (checker.state == verifying)
    {
        // Any negative value makes the bar animate without a percentage, as verification reports
        // no amount.
        bar.value = -1.0;
        text = "Checking size and checksum" + ellipsis;
    }
    else
    {
        bar.value = checker.progress;
        text = megabytes (checker.downloaded) + " of " + megabytes (checker.installer.size) + " MB";
    }

    progressText.setText (text, juce::dontSendNotification);
    // The value is a plain field, so changing it does not redraw the bar by itself.
    bar.repaint();
}

// Gives the height the label needs at this width, or 0 when it is hidden. The text height is
// rounded up and 4 is added for the label's 2-pixel borders at top and bottom: 17.2 gives 22.
int UpdateChecker::Overlay::textHeight (const juce::Label& label, int width) const
{
    if (!label.isVisible())
        return 0;

    // Measured in the font the label is drawn with.
    auto& drawn = const_cast<juce::Label&> (label);
    juce::AttributedString text;
    text.append (label.getText(), drawn.getLookAndFeel().getLabelFont (drawn));
    juce::TextLayout layout;
    layout.createLayout (text, (float)width);
    return (int)std::ceil (layout.getHeight()) + 4;
}

// Measures the parts first, sizes and centres the panel, then cuts the content area from the top
// down. An overlay 800 wide gets a panel of 460 and text of 416; one 400 wide gets 368 and 324.
void UpdateChecker::Overlay::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto panelWidth = std::min (w - 32, 460);
    const auto textWidth = panelWidth - 44;
    const auto titleHeight = textHeight (title, textWidth);
    const auto bodyHeight = textHeight (body, textWidth);
    const auto buttonRow = primary.isVisible() || secondary.isVisible() ? 34 : 0;

    // These sums must match the gaps cut off below: 44 is the 22-pixel margin twice, 8 the gap
    // above the body, and 56 the bar's 14 + 18 + 6 + 18. The buttons get 20 pixels of space above
    // them.
    auto needed = titleHeight + 44 + (bodyHeight > 0 ? bodyHeight + 8 : 0) + (bar.isVisible() ? 56 : 0) +
                  (buttonRow > 0 ? buttonRow + 20 : 0);
    const auto room = h - 32;
    // The notes take the room left over, between 48 and 140 pixels. With 155 needed and a height
    // of 600, room is 568 and they get 140; at a height of 300, room is 268 and they get 103.
    const auto notesHeight = notes.isVisible() ? juce::jlimit (48, 140, room - needed - 10) : 0;

    if (notesHeight > 0)
        needed += notesHeight + 10;

    // When even the smallest notes do not fit, the panel stops at the available room and the
    // content gets less than it asked for.
    const auto panelHeight = std::min (needed, room);
    panel = { w / 2 - panelWidth / 2, h / 2 - panelHeight / 2, panelWidth, panelHeight };

    auto content = juce::Rectangle<int> (panel.getX() + 22, panel.getY() + 22, std::max (panel.getWidth() - 44, 0),
                                         std::max (panel.getHeight() - 44, 0));
    title.setBounds (content.removeFromTop (titleHeight));

    if (bodyHeight > 0)
    {
        content.removeFromTop (8);
        body.setBounds (content.removeFromTop (bodyHeight));
    }

    if (notesHeight > 0)
    {
        content.removeFromTop (10);
        notes.setBounds (content.removeFromTop (notesHeight));
    }

    if (bar.isVisible())
    {
        content.removeFromTop (14);
        bar.setBounds (content.removeFromTop (18));
        content.removeFromTop (6);
        progressText.setBounds (content.removeFromTop (18));
    }

    if (buttonRow == 0)
        return;

    // Right-aligned, the primary button rightmost.
    auto row = content.removeFromBottom (buttonRow);

    // The row was cut from the bottom, so the buttons stay at the panel's lower edge. The
    // rightmost piece goes first.
    if (primary.isVisible())
        primary.setBounds (row.removeFromRight (buttonWidth (primary, buttonRow)));

    if (secondary.isVisible())
    {
        row.removeFromRight (10);
        secondary.setBounds (row.removeFromRight (buttonWidth (secondary, buttonRow)));
    }
}

void UpdateChecker::Overlay::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black.withAlpha (0.55f));

    const auto background = getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId);
    const auto p = panel.toFloat();
    g.setColour (background);
    g.fillRoundedRectangle (p, 10.0f);
    g.setColour (background.contrasting (0.18f));
    // The half-pixel inset puts the one-pixel outline on pixel centres, inside the filled panel;
    // the maxima keep a tiny panel from giving negative sizes.
    g.drawRoundedRectangle (p.getX() + 0.5f, p.getY() + 0.5f, std::max (p.getWidth() - 1.0f, 0.0f),
                            std::max (p.getHeight() - 1.0f, 0.0f), 10.0f, 1.0f);
}

// Escape counts only without modifier keys. Every key is reported as used, even when it does
// nothing.
bool UpdateChecker::Overlay::keyPressed (const juce::KeyPress& key)
{
    // Verifying always ends by itself; it cannot be dismissed.
    if (key.isKeyCode (juce::KeyPress::escapeKey) && !key.getModifiers().isAnyModifierKeyDown() &&
        checker.state != verifying)
        checker.dismiss();

    return true; // nothing typed here reaches the editor beneath
}

UpdateChecker::Overlay::Bar::Bar() = default;

void UpdateChecker::Overlay::Bar::paint (juce::Graphics& g)
{
    // The timer is started from paint, so the animation begins once the bar is really being drawn,
    // and starts again if it was hidden meanwhile.
    if (value < 0.0 && isShowing() && !isTimerRunning())
        startTimerHz (framesPerSecond);

    // 0.256 is shown as "26%"; a negative value has no text.
    const auto text = value < 0.0 ? juce::String() : juce::String (juce::roundToInt (value * 100.0)) + "%";
    getLookAndFeel().drawProgressBar (g, lookAndFeelBar, getWidth(), getHeight(), value, text);
}

void UpdateChecker::Overlay::Bar::resized() { lookAndFeelBar.setBounds (getLocalBounds()); }

void UpdateChecker::Overlay::Bar::timerCallback()
{
    // The timer ends itself once the amount is known or the bar is out of sight. The repaint below
    // still runs once more.
    if (value >= 0.0 || !isShowing())
        stopTimer();

    repaint();
}
} // namespace halvern::update
