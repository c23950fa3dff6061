// Xlib has one error handler per process, and in a plug-in it is the host's: the
// library installs its own only in programs of its own. So a request of the
// plug-in's that fails (a property, geometry or focus read of a window that
// another program has just closed, say) reaches the host's handler, and GDK's,
// for one, ends the process over it.
//
// Xlib also lets each connection convert the errors of each error code before
// any handler sees them (XESetWireToError, which extensions use for their own
// codes), and an error whose conversion answers False is dropped. Here every
// code of the library's connection gets a conversion that drops: a failed
// request still returns its failure to its caller, as under a handler that
// carries on, and no handler hears of it.
//
// Nothing of the process changes: its handler stays in force for every other
// connection, the host's traps included, whatever handlers the host or another
// plug-in installs before or after, and nothing here ever calls one of theirs.
// The conversions live in the connection's own table, which goes when the
// library closes the connection at its shutdown, when the module's last
// instance is released; a host can only unload the module after that, so no
// pointer into an unloaded module is left behind anywhere.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "editor/x11/XErrorGuard.h"

#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_LINUX || JUCE_BSD
#include <X11/Xproto.h>
#include <dlfcn.h>
#endif

namespace yndkit
{
#if JUCE_LINUX || JUCE_BSD
namespace
{
// Xlib's conversion of one error code on one connection (declared in Xlibint.h).
using Conversion = Bool (*) (Display*, XErrorEvent*, xError*);
using SetConversion = Conversion (*) (Display*, int, Conversion);

// The conversions in place before, which still do their part. The library has
// one connection at a time, and these are its connection's.
Conversion previous[256] {};

Bool dropError (Display* display, XErrorEvent* error, xError* wire)
{
    if (auto convert = previous[wire->errorCode])
        convert (display, error, wire);
    return False;
}

SetConversion findSetConversion()
{
    // The libX11 the library opened for its connection, and keeps open while it lasts.
    void* xlib = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (xlib == nullptr)
        return nullptr;
    auto set = reinterpret_cast<SetConversion> (dlsym (xlib, "XESetWireToError"));
    dlclose (xlib);
    return set;
}
} // namespace

void guardXErrors()
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    const auto set = display != nullptr ? findSetConversion() : nullptr;
    if (set == nullptr)
        return;
    // Error code 0 is never sent, and Xlib leaves its entry unset.
    const auto first = set (display, 1, dropError);
    if (first == dropError)
        return; // another window's guard is on this connection already
    previous[1] = first;
    for (int code = 2; code < 256; ++code)
        previous[code] = set (display, code, dropError);
}
#else
void guardXErrors() {}
#endif
} // namespace yndkit
