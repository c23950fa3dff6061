// Where the keyboard goes when one of the window's popups, alerts or file dialogs
// closes.
//
// On X11 each of them is a top-level window of its own, and the library hands it
// the X keyboard focus (a click on a popup brings its window to the front with the
// focus; an alert takes it when it opens). The window then loses its focused
// component, and when the popup's window goes away the X server gives the focus to
// the root window, or a window manager to its own empty window: nothing brings it
// back to the plug-in's window, so its shortcuts and Escape stop acting until the
// user clicks into it. Here the window takes it back, but only when the keyboard
// was with its own windows or with nobody, never from another application.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "editor/TesselEditor.h"

namespace
{
// The windows of this window's own: itself (or the desktop window holding it),
// its popups (temporary windows) and its alerts and dialogs (top-level windows).
std::vector<juce::ComponentPeer*> ownWindows (const juce::Component& window)
{
    std::vector<juce::ComponentPeer*> peers;
    for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
    {
        auto* peer = juce::ComponentPeer::getPeer (i);
        auto& top = peer->getComponent();
        if (&top == &window || top.isParentOf (&window)
            || (peer->getStyleFlags() & juce::ComponentPeer::windowIsTemporary) != 0
            || dynamic_cast<juce::TopLevelWindow*> (&top) != nullptr)
            peers.push_back (peer);
    }
    return peers;
}

bool keyboardIsWithUs (const std::vector<juce::ComponentPeer*>& own)
{
    return std::any_of (own.begin(), own.end(), [] (auto* peer) { return peer->isFocused(); });
}

// No other program has the keyboard: the X focus rests on nothing, the pointer's
// window or the root window, or a window manager names no active window or one
// of ours (it then keeps the focus on a window of its own). Only the root
// window's properties are read, so no other program's window is asked about.
bool keyboardIsFree (const std::vector<juce::ComponentPeer*>& own)
{
#if JUCE_LINUX || JUCE_BSD
    auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = system != nullptr ? system->getDisplay() : nullptr;
    if (display == nullptr)
        return false;

    auto* x = juce::X11Symbols::getInstance();
    juce::XWindowSystemUtilities::ScopedXLock lock;
    ::Window focus = 0;
    int revert = 0;
    x->xGetInputFocus (display, &focus, &revert);
    const auto root = x->xRootWindow (display, x->xDefaultScreen (display));
    if (focus == None || focus == PointerRoot || focus == root)
        return true;

    const auto activeAtom = juce::XWindowSystemUtilities::Atoms::getIfExists (display, "_NET_ACTIVE_WINDOW");
    if (activeAtom == None)
        return false;
    juce::XWindowSystemUtilities::GetXProperty active (display, root, activeAtom, 0, 1, false, XA_WINDOW);
    if (! active.success || active.data == nullptr || active.actualFormat != 32 || active.numItems != 1)
        return false;
    unsigned long activeWindow = 0;
    std::memcpy (&activeWindow, active.data, sizeof (activeWindow));
    return activeWindow == None || std::any_of (own.begin(), own.end(), [activeWindow] (auto* peer) {
               return (unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle() == activeWindow;
           });
#else
    juce::ignoreUnused (own);
    return false;
#endif
}
} // namespace

void TesselEditor::takeKeyboardBack (juce::Component* closingWindow)
{
    // Another popup or alert is still open and keeps the keyboard.
    if (! isShowing() || juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0)
        return;

    juce::Component& target = notices.isVisible() ? static_cast<juce::Component&> (notices) : *this;
    const auto within = [] (juce::Component* area, juce::Component* c) {
        return area != nullptr && (c == area || area->isParentOf (c));
    };
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    if (focused == nullptr)
    {
        const auto own = ownWindows (*this);
        if (! keyboardIsWithUs (own) && ! keyboardIsFree (own))
            return; // another program has it
    }
    else if (within (&target, focused) || ! (within (this, focused) || within (closingWindow, focused)))
        return; // already there, or in a window that is not this one
    target.grabKeyboardFocus();
}

void TesselEditor::takeKeyboardBackAfter (juce::Component* modalWindow)
{
    juce::Component::SafePointer<TesselEditor> self (this);
    juce::Component::SafePointer<juce::Component> window (modalWindow);
    juce::ModalComponentManager::getInstance()->attachCallback (
        modalWindow, juce::ModalCallbackFunction::create ([self, window] (int) {
            if (auto* editor = self.getComponent())
                editor->takeKeyboardBack (window.getComponent());
        }));
}

void TesselEditor::takeKeyboardBackFromDialog()
{
    // The library's own dialog still exists while its result comes in, and may
    // still hold the keyboard.
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    auto* top = focused != nullptr ? focused->getTopLevelComponent() : nullptr;
    takeKeyboardBack (dynamic_cast<juce::FileChooserDialogBox*> (top));
}
