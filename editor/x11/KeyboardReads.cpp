#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "editor/x11/KeyboardReads.h"

#include <optional>

#include <unistd.h>

namespace yndkit
{
#if JUCE_LINUX || JUCE_BSD
namespace
{
::Window nativeWindow (const juce::ComponentPeer& peer)
{
    return (::Window) (juce::pointer_sized_uint) peer.getNativeHandle();
}

// One window's view of the X server: the reads the classification needs. Each
// read of another program's window may fail, when that window has just closed.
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
    // around a managed window, or the top-level window itself. None when the
    // window or one of its ancestors is gone.
    ::Window outermost (::Window window) const
    {
        for (int depth = 0; depth < 64 && window != None; ++depth)
        {
            const auto up = parentOf (window);
            if (up == None)
                return None;
            if (up == root)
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
                return machine.has_value() && pid == (unsigned long) getpid()
                       && (machine->isEmpty() || *machine == juce::SystemStats::getComputerName());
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

    // None for a window that is gone (and for the root, which has no parent).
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

    // Empty when the window declares no machine; nothing when the window is gone.
    std::optional<juce::String> machineOf (::Window window) const
    {
        ::Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (x->xGetWindowProperty (display, window, XA_WM_CLIENT_MACHINE, 0, 256, False, XA_STRING, &type, &format,
                                   &items, &after, &data)
            != Success)
            return std::nullopt;
        juce::String machine;
        if (data != nullptr && format == 8)
            machine = juce::String ((const char*) data, (size_t) items);
        if (data != nullptr)
            x->xFree (data);
        return machine;
    }

    ::Display* display;
    juce::X11Symbols* x;
    ::Window root = None;
};
} // namespace

KeyboardHolder findOutsideHolder (const juce::Component& window, const std::vector<juce::ComponentPeer*>& own)
{
    auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = system != nullptr ? system->getDisplay() : nullptr;
    if (display == nullptr)
        return KeyboardHolder::otherProgram;

    juce::XWindowSystemUtilities::ScopedXLock lock;
    const XView view (display);
    const auto focus = view.focus();
    if (view.isNothing (focus))
        return KeyboardHolder::nobody;

    auto* peer = window.getPeer();
    const auto frame = peer != nullptr ? view.outermost (nativeWindow (*peer)) : None;
    if (frame != None && view.outermost (focus) == frame)
        return KeyboardHolder::windowFrame;
    if (view.belongsToThisProcess (focus))
        return KeyboardHolder::host;

    // A window manager with no active window, or one of ours, keeps the focus
    // on a window of its own.
    ::Window active = None;
    if (view.activeWindow (active)
        && (active == None
            || std::any_of (own.begin(), own.end(), [active] (auto* p) { return nativeWindow (*p) == active; })))
        return KeyboardHolder::nobody;
    return KeyboardHolder::otherProgram;
}
#else
KeyboardHolder findOutsideHolder (const juce::Component&, const std::vector<juce::ComponentPeer*>&)
{
    return KeyboardHolder::otherProgram;
}
#endif
} // namespace yndkit
