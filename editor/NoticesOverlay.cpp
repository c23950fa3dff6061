/*
 * Covers the parent window with a dimmed panel that shows the embedded third-party notices text
 * and a Close button. The text view and button are created by show() and released in a later
 * message after close(), so code here has to cope with both being null. While the panel is open it
 * listens to the desktop's focus changes and to its parent's key presses, which keeps the keyboard
 * away from the controls it covers. It needs a parent before show(), or no key listener is
 * attached.
 */
#include "editor/NoticesOverlay.h"

#include "resources/NoticesResources.h"

namespace hlvnotices
{
namespace
{
    juce::String noticesText()
    {
        int size = 0;
        const char* data = NoticesResources::findByFileName ("THIRD-PARTY-NOTICES.txt", size);
        // The length is passed explicitly, and a missing resource gives an empty text rather than
        // a failure.
        return data != nullptr ? juce::String::fromUTF8 (data, size) : juce::String();
    }
} // namespace

Overlay::Overlay()
{
    setWantsKeyboardFocus (true);
    setInterceptsMouseClicks (true, true);
}

Overlay::~Overlay()
{
    // The desktop and the parent hold plain pointers to this listener, so it is detached before it
    // goes.
    watchWindow (false);
    closeButton.reset();
    textView.reset();
}

void Overlay::makeChildren()
{
    textView = std::make_unique<juce::TextEditor>();
    textView->setMultiLine (true, false);
    textView->setReadOnly (true);
    textView->setCaretVisible (false);
    textView->setScrollbarsShown (true);
    textView->setColour (juce::TextEditor::backgroundColourId, fieldColour);
    textView->setColour (juce::TextEditor::textColourId, textColour);
    textView->setColour (juce::TextEditor::outlineColourId, textColour.withAlpha (0.2f));
    textView->setColour (juce::TextEditor::focusedOutlineColourId, textColour.withAlpha (0.2f));
    // Font and text colour apply to text inserted afterwards, so both are set before setText().
    textView->setFont (juce::Font (juce::Font::getDefaultMonospacedFontName(), 12.0f, juce::Font::plain));
    textView->setText (noticesText(), false);
    textView->moveCaretToTop (false);
    addAndMakeVisible (*textView);

    closeButton = std::make_unique<juce::TextButton> ("Close");
    closeButton->setColour (juce::TextButton::buttonColourId, buttonColour);
    closeButton->setColour (juce::TextButton::textColourOffId, juce::Colours::white);
    closeButton->setMouseCursor (juce::MouseCursor::PointingHandCursor);
    closeButton->onClick = [this] { close(); };
    addAndMakeVisible (*closeButton);
}

void Overlay::show()
{
    if (textView == nullptr)
        makeChildren();

    // An earlier resized() returned without children to place, and showing does not change the
    // bounds, so the layout is run by hand.
    resized();
    setVisible (true);
    toFront (true);
    grabKeyboardFocus();
    watchWindow (true);
}

void Overlay::close()
{
    watchWindow (false);
    setVisible (false);

    // Released later, and only if nobody reopened the panel in the meantime.
    juce::Component::SafePointer<Overlay> overlay (this);
    // close() can be running inside the button's own onClick, and deleting the button there would
    // destroy it during its callback.
    juce::MessageManager::callAsync ([overlay]
                                     {
                                         if (overlay == nullptr || overlay->isVisible())
                                             return;
                                         overlay->textView.reset();
                                         overlay->closeButton.reset();
                                     });
}

void Overlay::watchWindow (bool shouldWatch)
{
    auto& desktop = juce::Desktop::getInstance();
    // The parent is looked up on each call, so it must be the same when watching starts and stops.
    auto* window = getParentComponent();
    if (shouldWatch)
    {
        desktop.addFocusChangeListener (this);
        if (window != nullptr)
            window->addKeyListener (this);
    }
    else
    {
        desktop.removeFocusChangeListener (this);
        if (window != nullptr)
            window->removeKeyListener (this);
    }
}

// When the window gets the keyboard back from a popup, the library gives it to
// the control that had it before, which the panel covers; until the panel takes
// it back here, Escape pressed there still reaches the panel through the window.
bool Overlay::keyPressed (const juce::KeyPress& key, juce::Component*) { return keyPressed (key); }

void Overlay::globalFocusChanged (juce::Component* focused)
{
    // Controls above the panel (added to the window later) keep the keyboard.
    auto* parent = getParentComponent();
    if (! isVisible() || focused == nullptr || parent == nullptr || focused == this || isParentOf (focused))
        return;
    if (focused != parent && ! parent->isParentOf (focused))
        return;
    // Climbs to the parent's direct child that holds the focus, because z-order can only be
    // compared between siblings.
    auto* under = focused;
    while (under != parent && under->getParentComponent() != parent)
        under = under->getParentComponent();
    // A lower index is further back: with the panel at 5, focus in child 3 is taken back and focus
    // in child 6 stays.
    if (under == parent || parent->getIndexOfChildComponent (under) < parent->getIndexOfChildComponent (this))
        grabKeyboardFocus();
}

juce::Rectangle<int> Overlay::panelBounds() const
{
    const auto b = getLocalBounds();
    // A 960 by 600 window gives a 720 by 560 panel at (120, 20). The lower limits win in tiny
    // windows, where the panel may overhang the edges.
    const int pw = std::max (std::min (b.getWidth() - 40, 720), 200);
    const int ph = std::max (std::min (b.getHeight() - 40, 560), 160);
    return { b.getX() + (b.getWidth() - pw) / 2, b.getY() + (b.getHeight() - ph) / 2, pw, ph };
}

void Overlay::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black.withAlpha (0.55f));

    const auto panel = panelBounds();
    g.setColour (panelColour);
    g.fillRoundedRectangle (panel.toFloat(), 8.0f);

    g.setColour (textColour);
    g.setFont (juce::Font (15.0f, juce::Font::bold));
    g.drawText ("Third-party notices",
                juce::Rectangle<int> (panel.getX() + 16, panel.getY(), std::max (panel.getWidth() - 32, 0),
                                      std::min (panel.getHeight(), 40)),
                juce::Justification::centredLeft, true);
}

void Overlay::resized()
{
    if (textView == nullptr || closeButton == nullptr)
        return;

    const auto panel = panelBounds();
    const int ix = panel.getX() + 16, iw = std::max (panel.getWidth() - 32, 0), ih = std::max (panel.getHeight() - 32, 0);
    // For that panel the text starts at y 64 and is 460 high, and the button sits at (728, 534),
    // 96 by 28.
    const int title = std::min (ih, 28);
    const int y0 = panel.getY() + 16 + title, rest = ih - title;
    const int buttons = std::min (rest, 32);
    const int buttonWidth = std::min (iw, 96);

    closeButton->setBounds (ix + iw - buttonWidth, y0 + rest - buttons + 2, buttonWidth, std::max (buttons - 4, 0));
    textView->setBounds (ix, y0, iw, (rest - buttons) - std::min (rest - buttons, 8));
}

void Overlay::mouseDown (const juce::MouseEvent& e) { clickAt (e.getPosition()); }

void Overlay::clickAt (juce::Point<int> position)
{
    if (! panelBounds().contains (position))
        close();
}

bool Overlay::keyPressed (const juce::KeyPress& key)
{
    if (key != juce::KeyPress::escapeKey)
        return false; // the editor's own shortcuts still act

    close();
    return true;
}
} // namespace hlvnotices
