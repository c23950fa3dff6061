#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "editor/KeyboardHolder.h"

#include <unistd.h>

namespace yndkit
{
namespace
{
// The windows of the window's own: itself (or the desktop window holding it),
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

#if JUCE_LINUX || JUCE_BSD
::Window nativeWindow (const juce::ComponentPeer& peer)
{
    return (::Window) (juce::pointer_sized_uint) peer.getNativeHandle();
}

// Reads of another program's windows fail when one of them closes meanwhile.
// In a plug-in the host's X error handler is in force, and it may end the
// process over such an error, so errors are caught while the reads run.
class XErrorTrap
{
public:
    explicit XErrorTrap (::Display* d) : display (d)
    {
        auto* x = juce::X11Symbols::getInstance();
        x->xSync (display, False); // errors of earlier requests still reach the old handler
        failed = false;
        previous = x->xSetErrorHandler (record);
    }

    ~XErrorTrap()
    {
        auto* x = juce::X11Symbols::getInstance();
        x->xSync (display, False);
        x->xSetErrorHandler (previous);
    }

    bool ok() const { return ! failed; }

private:
    static int record (::Display*, XErrorEvent*)
    {
        failed = true;
        return 0;
    }

    ::Display* display;
    XErrorHandler previous = nullptr;
    static inline bool failed = false;
};

// One window's view of the X server: the reads the classification needs.
class XView
{
public:
    explicit XView (::Display* d) : display (d), x (juce::X11Symbols::getInstance())
    {
        root = x->xRootWindow (display, x->xDefaultScreen (display));
    }

    ::Window focus() const
    {
        ::Window window = 0;
        int revert = 0;
        x->xGetInputFocus (display, &window, &revert);
        return window;
    }

    bool isNothing (::Window window) const { return window == None || window == PointerRoot || window == root; }

    // The window's ancestor just below the root: the window manager's frame
    // around a managed window, or the top-level window itself.
    ::Window outermost (::Window window) const
    {
        for (int depth = 0; depth < 64 && window != None; ++depth)
        {
            const auto up = parentOf (window);
            if (up == None || up == root)
                return window;
            window = up;
        }
        return None;
    }

    // The process id and machine name that the window's top-level declares
    // (_NET_WM_PID and WM_CLIENT_MACHINE; some toolkits leave the machine out).
    bool belongsToThisProcess (::Window window) const
    {
        const auto pidAtom = atom ("_NET_WM_PID");
        if (pidAtom == None)
            return false;
        for (int depth = 0; depth < 64 && window != None && window != root; ++depth)
        {
            unsigned long pid = 0;
            if (cardinal (window, pidAtom, pid))
            {
                const auto machine = machineOf (window);
                return pid == (unsigned long) getpid()
                       && (machine.isEmpty() || machine == juce::SystemStats::getComputerName());
            }
            window = parentOf (window);
        }
        return false;
    }

    // The window manager's active window, when it names one.
    bool activeWindow (::Window& active) const
    {
        const auto activeAtom = atom ("_NET_ACTIVE_WINDOW");
        if (activeAtom == None)
            return false;
        juce::XWindowSystemUtilities::GetXProperty property (display, root, activeAtom, 0, 1, false, XA_WINDOW);
        if (! property.success || property.data == nullptr || property.actualFormat != 32 || property.numItems != 1)
            return false;
        unsigned long value = 0;
        std::memcpy (&value, property.data, sizeof (value));
        active = (::Window) value;
        return true;
    }

private:
    ::Atom atom (const char* name) const
    {
        return juce::XWindowSystemUtilities::Atoms::getIfExists (display, name);
    }

    ::Window parentOf (::Window window) const
    {
        ::Window windowRoot = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (x->xQueryTree (display, window, &windowRoot, &parent, &children, &count) == 0)
            return None;
        if (children != nullptr)
            x->xFree (children);
        return parent;
    }

    bool cardinal (::Window window, ::Atom property, unsigned long& value) const
    {
        juce::XWindowSystemUtilities::GetXProperty read (display, window, property, 0, 1, false, XA_CARDINAL);
        if (! read.success || read.data == nullptr || read.actualFormat != 32 || read.numItems != 1)
            return false;
        std::memcpy (&value, read.data, sizeof (value));
        return true;
    }

    juce::String machineOf (::Window window) const
    {
        juce::XWindowSystemUtilities::GetXProperty read (display, window, XA_WM_CLIENT_MACHINE, 0, 256, false,
                                                         XA_STRING);
        if (! read.success || read.data == nullptr || read.actualFormat != 8)
            return {};
        return juce::String ((const char*) read.data, (size_t) read.numItems);
    }

    ::Display* display;
    juce::X11Symbols* x;
    ::Window root = None;
};

KeyboardHolder classify (::Display* display, const juce::Component& window,
                         const std::vector<juce::ComponentPeer*>& own)
{
    juce::XWindowSystemUtilities::ScopedXLock lock;
    XErrorTrap trap (display);
    const XView view (display);
    const auto focus = view.focus();
    if (view.isNothing (focus))
        return KeyboardHolder::nobody;

    auto* peer = window.getPeer();
    const auto frame = peer != nullptr ? view.outermost (nativeWindow (*peer)) : None;
    if (frame != None && view.outermost (focus) == frame)
        return trap.ok() ? KeyboardHolder::windowFrame : KeyboardHolder::otherProgram;
    if (view.belongsToThisProcess (focus))
        return trap.ok() ? KeyboardHolder::host : KeyboardHolder::otherProgram;

    // A window manager with no active window, or one of ours, keeps the focus
    // on a window of its own.
    ::Window active = None;
    if (view.activeWindow (active)
        && (active == None
            || std::any_of (own.begin(), own.end(), [active] (auto* p) { return nativeWindow (*p) == active; })))
        return KeyboardHolder::nobody;
    return KeyboardHolder::otherProgram;
}
#endif
} // namespace

KeyboardHolder findKeyboardHolder (const juce::Component& window)
{
    const auto own = ownWindows (window);
    for (auto* peer : own)
        if (peer->isFocused())
            return (peer->getStyleFlags() & juce::ComponentPeer::windowIsTemporary) != 0 ? KeyboardHolder::popup
                                                                                         : KeyboardHolder::window;

#if JUCE_LINUX || JUCE_BSD
    auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
    if (auto* display = system != nullptr ? system->getDisplay() : nullptr)
        return classify (display, window, own);
#endif
    return KeyboardHolder::otherProgram;
}
} // namespace yndkit
