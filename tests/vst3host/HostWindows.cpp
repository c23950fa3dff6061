/*
 * Plays the window side of a plug-in host over one X connection. The constructor opens the
 * connection and the main window; the plug-in's window, with a socket for its view, comes and goes
 * on demand. The host's loop calls handleEvents(), which records keys and close requests and
 * answers focus requests, at once or held back in lateRequests. A window id of 0 means there is no
 * such window.
 */
#include "HostWindows.h"

#include "HostErrorHandler.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <unistd.h>

namespace vst3host
{
namespace
{
Display* asDisplay (void* d) { return static_cast<Display*> (d); }
} // namespace

HostWindows::HostWindows()
{
    // Xlib wants this call before any other of its functions.
    XInitThreads();
    display = XOpenDisplay (nullptr);
    if (display == nullptr)
    {
        failure = "cannot open the X display (DISPLAY is not set or no X server answers)";
        return;
    }
    // The connection is registered before the first window request is made on it, so an error from
    // one is already known as the host's.
    hosterrors::addHostConnection (display);
    hosterrors::install();
    main = makeTopLevel ("Host main window", 0, 0, mainWidth, mainHeight);
    XMapWindow (asDisplay (display), (Window) main.window);
    flush();
}

HostWindows::~HostWindows()
{
    if (display == nullptr)
        return;
    // The windows go while the connection is still open, and the error handler forgets the
    // connection before Xlib frees it.
    closePluginWindow();
    destroy (main);
    hosterrors::forget (display);
    XCloseDisplay (asDisplay (display));
}

// False makes the server create an atom it does not know yet, so the name need not exist
// beforehand.
unsigned long HostWindows::atom (const char* name) const { return XInternAtom (asDisplay (display), name, False); }

HostWindows::TopLevel HostWindows::makeTopLevel (const std::string& title, int x, int y, int width, int height)
{
    auto* d = asDisplay (display);
    const int screen = DefaultScreen (d);
    TopLevel t;
    t.window = XCreateSimpleWindow (d, RootWindow (d, screen), x, y, (unsigned) width, (unsigned) height, 0,
                                    BlackPixel (d, screen), 0x404040);
    const auto w = (Window) t.window;
    XSelectInput (d, w, StructureNotifyMask | KeyPressMask | KeyReleaseMask | FocusChangeMask);

    XStoreName (d, w, title.c_str());
    XChangeProperty (d, w, atom ("_NET_WM_NAME"), atom ("UTF8_STRING"), 8, PropModeReplace,
                     reinterpret_cast<const unsigned char*> (title.c_str()), (int) title.size());
    XClassHint classHint { const_cast<char*> ("yondering-test-host"), const_cast<char*> ("YonderingTestHost") };
    XSetClassHint (d, w, &classHint);

    XWMHints hints {};
    hints.flags = InputHint | StateHint;
    hints.input = True;
    hints.initial_state = NormalState;
    XSetWMHints (d, w, &hints);

    Atom protocols[] = { (Atom) atom ("WM_DELETE_WINDOW"), (Atom) atom ("WM_TAKE_FOCUS") };
    XSetWMProtocols (d, w, protocols, 2);

    // Xlib reads format 32 properties as an array of long, even where long has 64 bits, so the pid
    // is widened first.
    const long pid = (long) getpid();
    XChangeProperty (d, w, atom ("_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace,
                     reinterpret_cast<const unsigned char*> (&pid), 1);
    char host[256] = {};
    // One byte less than the buffer is offered, so the last zero stays and ends even a name that
    // was cut.
    gethostname (host, sizeof (host) - 1);
    char* names[] = { host };
    XTextProperty machine {};
    if (XStringListToTextProperty (names, 1, &machine) != 0)
    {
        XSetWMClientMachine (d, w, &machine);
        XFree (machine.value);
    }

    // Where GTK keeps a top-level's keyboard focus: a tiny child just off its corner.
    t.focus = XCreateSimpleWindow (d, w, -1, -1, 1, 1, 0, 0, 0);
    XSelectInput (d, (Window) t.focus, KeyPressMask | KeyReleaseMask | FocusChangeMask);
    // The child is mapped at once but becomes viewable only when its top-level is mapped.
    XMapWindow (d, (Window) t.focus);
    return t;
}

void HostWindows::destroy (TopLevel& t)
{
    // Destroying a top-level takes its children along, the focus child included, so clearing both
    // ids is all that is left to do.
    if (t.window != 0)
        XDestroyWindow (asDisplay (display), (Window) t.window);
    t = {};
    flush();
}

unsigned long HostWindows::focusWindowOf (unsigned long topLevel) const
{
    // A window that is neither top-level gives 0, which the event code takes as a request to pass
    // over.
    return topLevel == main.window ? main.focus : topLevel == plugin.window ? plugin.focus : 0;
}

unsigned long HostWindows::viewWindow() const
{
    if (socket == 0)
        return 0;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    unsigned long found = 0;
    // The tree is asked afresh each time, since the plug-in makes and destroys its view on another
    // connection. XQueryTree lists children from the bottom of the stack up, so the first is the
    // lowest.
    if (XQueryTree (asDisplay (display), (Window) socket, &root, &parent, &children, &count) != 0 && count > 0)
        found = children[0];
    if (children != nullptr)
        XFree (children);
    return found;
}

void HostWindows::openPluginWindow (int viewWidth, int viewHeight)
{
    if (display == nullptr || plugin.window != 0)
        return;
    auto* d = asDisplay (display);
    // The bar's height is added to the view's: a 960 x 600 view gets a 960 x 636 window, with the
    // socket starting at y = 36.
    plugin = makeTopLevel ("Host plug-in window", 80, 60, viewWidth, viewHeight + barHeight);
    const auto w = (Window) plugin.window;
    XSetTransientForHint (d, w, (Window) main.window);
    const Atom utility = (Atom) atom ("_NET_WM_WINDOW_TYPE_UTILITY");
    XChangeProperty (d, w, atom ("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                     reinterpret_cast<const unsigned char*> (&utility), 1);

    socket = XCreateSimpleWindow (d, w, 0, barHeight, (unsigned) viewWidth, (unsigned) viewHeight, 0, 0, 0);
    XMapWindow (d, (Window) socket);
    XMapWindow (d, w);
    flush();
}

void HostWindows::resizePluginWindow (int viewWidth, int viewHeight)
{
    if (plugin.window == 0)
        return;
    auto* d = asDisplay (display);
    XResizeWindow (d, (Window) plugin.window, (unsigned) viewWidth, (unsigned) (viewHeight + barHeight));
    XResizeWindow (d, (Window) socket, (unsigned) viewWidth, (unsigned) viewHeight);
    flush();
}

void HostWindows::closePluginWindow()
{
    // The socket is a child of the plug-in's window and is destroyed with it, so only its id needs
    // clearing here.
    socket = 0;
    destroy (plugin);
}

void HostWindows::hidePluginWindow()
{
    if (plugin.window == 0)
        return;
    auto* d = asDisplay (display);
    XWithdrawWindow (d, (Window) plugin.window, DefaultScreen (d));
    // The withdrawal must have reached the server before the view is told that the keyboard left
    // it.
    XSync (d, False);
    if (const auto view = viewWindow())
    {
        XEvent message {};
        message.xclient.type = ClientMessage;
        message.xclient.window = (Window) view;
        message.xclient.message_type = (Atom) atom ("_XEMBED");
        message.xclient.format = 32;
        message.xclient.data.l[0] = CurrentTime;
        message.xclient.data.l[1] = 5; // XEMBED_FOCUS_OUT
        XSendEvent (d, (Window) view, False, NoEventMask, &message);
    }
    XFlush (d);
}

void HostWindows::showPluginWindow()
{
    if (plugin.window != 0)
        XMapWindow (asDisplay (display), (Window) plugin.window);
    flush();
}

int HostWindows::connectionFd() const { return display != nullptr ? ConnectionNumber (asDisplay (display)) : -1; }

void HostWindows::flush()
{
    // XSync waits until the server has handled the requests, where XFlush would only send them.
    // The plug-in looks at these windows over another connection and must find them made or
    // resized.
    if (display != nullptr)
        XSync (asDisplay (display), False);
}

void HostWindows::handleEvents()
{
    if (display == nullptr)
        return;
    auto* d = asDisplay (display);
    const auto protocols = atom ("WM_PROTOCOLS");
    while (XPending (d) > 0)
    {
        XEvent event {};
        XNextEvent (d, &event);
        if (event.type == ClientMessage && event.xclient.message_type == protocols)
        {
            // A WM_PROTOCOLS message carries the protocol's atom in its first long and the server
            // time of the request in the second.
            const auto request = (unsigned long) event.xclient.data.l[0];
            const auto window = (unsigned long) event.xclient.window;
            if (request == atom ("WM_TAKE_FOCUS") && focusWindowOf (window) != 0)
                answerFocusRequest (window, (unsigned long) event.xclient.data.l[1]);
            else if (request == atom ("WM_DELETE_WINDOW"))
                closeRequests.push_back (window);
        }
        else if (event.type == KeyPress)
        {
            // Index 0 names the key without its modifiers: Shift+Z is recorded as "z" with the
            // shift bit in the state. A key without a name is kept with an empty one.
            const char* name = XKeysymToString (XLookupKeysym (&event.xkey, 0));
            keys.push_back ({ (unsigned long) event.xkey.window, event.xkey.keycode, event.xkey.state,
                              name != nullptr ? name : "" });
        }
    }
    // Called even when no event came, since a held request may be due by time alone;
    // handleEvents() must therefore be called regularly.
    answerLateRequests();
    XFlush (d);
}

void HostWindows::answerFocusRequest (unsigned long topLevel, unsigned long time)
{
    if (answerFocusLate && topLevel == plugin.window)
        lateRequests.emplace_back (topLevel, std::chrono::steady_clock::now());
    else
        focus (focusWindowOf (topLevel), time);
}

void HostWindows::focus (unsigned long window, unsigned long time)
{
    // A window that was hidden meanwhile cannot take the keyboard: GTK traps the request.
    hosterrors::Trap trap (display);
    // The server ignores a focus request whose time is earlier than the last focus change, so the
    // window manager's own time is passed on when answering at once.
    XSetInputFocus (asDisplay (display), (Window) window, RevertToParent, (Time) time);
}

void HostWindows::answerLateRequests()
{
    if (lateRequests.empty())
        return;
    Window focused = 0;
    int revert = 0;
    XGetInputFocus (asDisplay (display), &focused, &revert);
    const auto view = viewWindow();
    const bool pluginTookIt = view != 0 && focused == (Window) view;
    // Requests are appended in order, so the front one has waited longest. If two came at 0 and
    // 200 ms and the view never takes the keyboard, both are answered once 300 ms have passed.
    const auto waited = std::chrono::steady_clock::now() - lateRequests.front().second;
    if (! pluginTookIt && waited < std::chrono::milliseconds (300))
        return;
    // A window closed while its request waited now gives 0 and is skipped. CurrentTime is used
    // because the request's own time would be older than the plug-in's focus change, and the
    // server would ignore it.
    for (const auto& request : lateRequests)
        if (focusWindowOf (request.first) != 0)
            focus (focusWindowOf (request.first), CurrentTime);
    lateRequests.clear();
}
} // namespace vst3host
