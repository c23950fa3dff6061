// Where the keyboard goes when one of the window's popups, alerts or file dialogs
// closes, and after a click into the window.
//
// On X11 each popup, alert and dialog is a top-level window of its own, and the
// library hands it the X keyboard focus (a click on a popup brings its window to
// the front with the focus; an alert takes it when it opens). The window then
// loses its focused component, and when the popup's window goes away the X server
// gives the focus to the root window, or a window manager to a window of its
// choice: its own empty window, or in a host with windows of its own the host's
// main window. Nothing brings the keyboard back to the plug-in's window, so its
// shortcuts and Escape stop acting (or act in the host) until the user clicks
// into it. Here the window takes it back, never from another program.
#include "editor/KeyboardHolder.h"
#include "editor/TesselEditor.h"

using yndkit::KeyboardHolder;

void TesselEditor::takeKeyboardBack (juce::Component* closingWindow, bool chosen)
{
    // Another popup or alert is still open and keeps the keyboard.
    if (! isShowing() || juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0)
        return;

    juce::Component& target = notices.isVisible() ? static_cast<juce::Component&> (notices) : *this;
    const auto within = [] (juce::Component* area, juce::Component* c) {
        return area != nullptr && (c == area || area->isParentOf (c));
    };
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    if (focused != nullptr && within (&target, focused))
        return; // already there
    if (focused == nullptr || ! (within (this, focused) || within (closingWindow, focused)))
    {
        // After a choice in the popup the user is still with this window, so the
        // keyboard comes back from the host's own windows too; a popup dismissed
        // by a click elsewhere leaves it where the user went.
        const auto holder = yndkit::findKeyboardHolder (*this);
        const bool ours = holder == KeyboardHolder::window || holder == KeyboardHolder::popup
                          || holder == KeyboardHolder::nobody;
        const bool fromHost = holder == KeyboardHolder::windowFrame || holder == KeyboardHolder::host;
        if (! ours && ! (chosen && fromHost))
            return;
    }
    target.grabKeyboardFocus();
}

void TesselEditor::takeKeyboardBackAfter (juce::Component* modalWindow)
{
    // An alert closes only through one of its buttons (or their keys): a choice.
    juce::Component::SafePointer<TesselEditor> self (this);
    juce::Component::SafePointer<juce::Component> window (modalWindow);
    juce::ModalComponentManager::getInstance()->attachCallback (
        modalWindow, juce::ModalCallbackFunction::create ([self, window] (int) {
            if (auto* editor = self.getComponent())
                editor->takeKeyboardBack (window.getComponent(), true);
        }));
}

void TesselEditor::takeKeyboardBackFromDialog()
{
    // The library's own dialog still exists while its result comes in, and may
    // still hold the keyboard. It closes through its buttons or their keys.
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    auto* top = focused != nullptr ? focused->getTopLevelComponent() : nullptr;
    takeKeyboardBack (dynamic_cast<juce::FileChooserDialogBox*> (top), true);
}

void TesselEditor::focusLost (FocusChangeType) { keepKeyboardAfterClick(); }

void TesselEditor::focusOfChildComponentChanged (FocusChangeType) { keepKeyboardAfterClick(); }

void TesselEditor::keepKeyboardAfterClick()
{
    // A click into the window gives it the keyboard. A window manager that also
    // hands that click's focus to the host's window around the view
    // (WM_TAKE_FOCUS) lets the host move the keyboard there a moment after the
    // library moved it here; the popup the click opened then closes at once, as
    // when the user goes to another program. A keyboard lost that way, right after
    // a press in the window with the pointer still on it, is taken back.
    //
    // The library may also have handed the keyboard to that popup (when the
    // window had had none before the click), where the host's grab would go
    // unnoticed; the window takes it then too. The popup needs none: the
    // window passes its keys on to whichever popup is open.
    if (hasKeyboardFocus (true) || ! isShowing())
        return;
    const auto mouse = juce::Desktop::getInstance().getMainMouseSource();
    const auto pressed = mouse.getLastMouseDownTime();
    const auto area = getScreenBounds();
    if (juce::Time::getCurrentTime() - pressed > juce::RelativeTime::seconds (1.0)
        || ! area.contains (mouse.getLastMouseDownPosition().roundToInt())
        || ! area.contains (juce::Desktop::getMousePosition()))
        return;
    const auto holder = yndkit::findKeyboardHolder (*this);
    if (holder != KeyboardHolder::windowFrame && holder != KeyboardHolder::popup)
        return;
    // From the popup, then from the host: twice at most for one press.
    if (pressed != keptAfterPress)
    {
        keptAfterPress = pressed;
        keptTimes = 0;
    }
    if (++keptTimes > 2)
        return;

    auto* peer = getPeer();
    auto* previous = peer != nullptr ? peer->getLastFocusedSubcomponent() : nullptr;
    if (previous != nullptr && (previous == this || isParentOf (previous)) && previous->getWantsKeyboardFocus())
        previous->grabKeyboardFocus();
    else
        (notices.isVisible() ? static_cast<juce::Component&> (notices) : *this).grabKeyboardFocus();
}
