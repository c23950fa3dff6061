/*
 * Reads the screen and its windows through Xlib and sends pointer input, close requests and drag
 * messages to the X server. The constructor opens the connection and the destructor closes it; the
 * methods between use it unchecked, so isOpen() must be true before they are called. X errors are
 * swallowed by a handler, which leaves a failed status or an empty result as the sign that a
 * window is gone. Methods that send something end with XSync, so the server has processed the
 * request when they return.
 */
#include "XDisplay.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace yndwindow
{
namespace
{
Display* asDisplay (void* d) { return static_cast<Display*> (d); }

// Xlib's default handler exits the process; a window that goes away while it
// is being asked about must only give no answer.
int ignoreErrors (Display*, XErrorEvent*) { return 0; }

// Extracts one colour channel and scales it to 0..255. With mask 0xf800 the shift is 11 and bits
// is 31, so a channel value of 31 becomes 255 and 16 becomes 16 * 255 / 31 = 131.
uint32_t channel (unsigned long pixel, unsigned long mask)
{
    // An empty mask has no set bit at which the loop below could stop.
    if (mask == 0)
        return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0)
        ++shift;
    const auto bits = mask >> shift;
    return (uint32_t) (((pixel & mask) >> shift) * 255 / bits);
}
} // namespace

XDisplay::XDisplay()
{
    // A null name makes Xlib take the display from DISPLAY.
    display = XOpenDisplay (nullptr);
    if (display == nullptr)
    {
        openError = "cannot open the X display (DISPLAY is not set or no X server answers)";
        return;
    }
    // The handler belongs to the whole process, not to this connection: it also receives errors
    // from JUCE's connection, until someone sets another.
    XSetErrorHandler (ignoreErrors);
    int event = 0, error = 0, major = 0, minor = 0;
    xtest = XTestQueryExtension (asDisplay (display), &event, &error, &major, &minor) != 0;
}

XDisplay::~XDisplay()
{
    if (display != nullptr)
        XCloseDisplay (asDisplay (display));
}

void XDisplay::screenSize (int& width, int& height)
{
    auto* d = asDisplay (display);
    width = DisplayWidth (d, DefaultScreen (d));
    height = DisplayHeight (d, DefaultScreen (d));
}

ScreenPixels XDisplay::capture (int x, int y, int width, int height)
{
    ScreenPixels result;
    auto* d = asDisplay (display);
    int screenWidth = 0, screenHeight = 0;
    screenSize (screenWidth, screenHeight);
    // XGetImage refuses a rectangle that reaches beyond the root window, so it is cut first. On a
    // screen 1280 wide, x = 1200 with width 100 gives x1 = 1280 and a result 80 pixels wide.
    const int x0 = x < 0 ? 0 : x, y0 = y < 0 ? 0 : y;
    const int x1 = x + width > screenWidth ? screenWidth : x + width;
    const int y1 = y + height > screenHeight ? screenHeight : y + height;
    if (x1 <= x0 || y1 <= y0)
        return result;

    // Waits for this connection's own requests only. JUCE draws over a connection of its own, so
    // the message loop must have run before the picture is taken.
    XSync (d, False);
    XImage* image = XGetImage (d, DefaultRootWindow (d), x0, y0, (unsigned) (x1 - x0), (unsigned) (y1 - y0),
                               AllPlanes, ZPixmap);
    if (image == nullptr)
        return result;

    // The size is set only once there is an image; a width of 0 tells the caller that nothing was
    // captured.
    result.width = x1 - x0;
    result.height = y1 - y0;
    result.argb.resize ((size_t) result.width * (size_t) result.height);
    for (int row = 0; row < result.height; ++row)
        for (int col = 0; col < result.width; ++col)
        {
            // XGetPixel deals with the image's byte order and depth, and the masks say where the
            // colours sit, so no pixel layout is assumed.
            const auto pixel = XGetPixel (image, col, row);
            result.argb[(size_t) row * (size_t) result.width + (size_t) col] =
                0xff000000u | (channel (pixel, image->red_mask) << 16) | (channel (pixel, image->green_mask) << 8)
                | channel (pixel, image->blue_mask);
        }
    // Frees the pixel data along with the structure.
    XDestroyImage (image);
    return result;
}

std::vector<unsigned long> XDisplay::childWindows (unsigned long window)
{
    std::vector<unsigned long> result;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree (asDisplay (display), (Window) window, &root, &parent, &children, &count) != 0)
    {
        // Xlib lists the children bottom to top, an order topWindows() passes on. A window without
        // children gives a null list and a count of 0, hence the test before XFree.
        result.assign (children, children + count);
        if (children != nullptr)
            XFree (children);
    }
    return result;
}

bool XDisplay::windowSize (unsigned long window, int& width, int& height)
{
    XWindowAttributes attributes {};
    // For a window that is gone this returns false and leaves width and height as they were.
    if (XGetWindowAttributes (asDisplay (display), (Window) window, &attributes) == 0)
        return false;
    width = attributes.width;
    height = attributes.height;
    return true;
}

bool XDisplay::windowOrigin (unsigned long window, int& x, int& y)
{
    auto* d = asDisplay (display);
    Window child = 0;
    // Translates the window's own corner (0, 0) to the root. The position in a window's attributes
    // is relative to its parent, which would be wrong for nested windows.
    return XTranslateCoordinates (d, (Window) window, DefaultRootWindow (d), 0, 0, &x, &y, &child) != 0;
}

std::vector<TopWindow> XDisplay::topWindows()
{
    std::vector<TopWindow> result;
    auto* d = asDisplay (display);
    for (const auto window : childWindows (DefaultRootWindow (d)))
    {
        XWindowAttributes a {};
        // The parent here is the root, so a.x and a.y are already screen coordinates. A window
        // that closes after the listing fails the query and is left out.
        if (XGetWindowAttributes (d, (Window) window, &a) != 0 && a.map_state == IsViewable)
            result.push_back ({ window, a.x, a.y, a.width, a.height, a.override_redirect != 0 });
    }
    return result;
}

unsigned long XDisplay::inputFocus()
{
    Window focus = 0;
    int revert = 0;
    XGetInputFocus (asDisplay (display), &focus, &revert);
    return (unsigned long) focus;
}

namespace
{
// A window property of one window id (format 32), or 0.
unsigned long windowProperty (Display* d, Window w, const char* name)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    unsigned long value = 0;
    // Asks for a single item of type WINDOW; a property of another type comes back with a count of
    // 0. Xlib delivers format 32 items as C longs, even where a long has 64 bits, hence the cast
    // below.
    if (XGetWindowProperty (d, w, XInternAtom (d, name, False), 0, 1, False, XA_WINDOW, &type, &format, &count,
                            &after, &data)
            == Success
        && data != nullptr && format == 32 && count == 1)
        value = *reinterpret_cast<unsigned long*> (data);
    // Xlib may have allocated data even when the checks above reject it.
    if (data != nullptr)
        XFree (data);
    return value;
}
} // namespace

std::string XDisplay::windowManagerName()
{
    // A window manager that follows the desktop conventions names a check window
    // on the root, which names itself back and carries the manager's name.
    auto* d = asDisplay (display);
    const auto check = windowProperty (d, DefaultRootWindow (d), "_NET_SUPPORTING_WM_CHECK");
    if (check == 0 || windowProperty (d, (Window) check, "_NET_SUPPORTING_WM_CHECK") != check)
        return {};

    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Stands in when a manager runs but gives no readable name, since an empty result means that
    // none runs.
    std::string name = "unnamed";
    // The length counts units of 32 bits, so 64 reads up to 256 bytes of the name.
    if (XGetWindowProperty (d, (Window) check, XInternAtom (d, "_NET_WM_NAME", False), 0, 64, False, AnyPropertyType,
                            &type, &format, &count, &after, &data)
            == Success
        && data != nullptr && format == 8 && count > 0)
        name.assign (reinterpret_cast<const char*> (data), count);
    if (data != nullptr)
        XFree (data);
    return name;
}

bool XDisplay::isViewable (unsigned long window)
{
    XWindowAttributes attributes {};
    // A mapped window inside an unmapped one reports IsUnviewable, so this one comparison covers
    // its ancestors too.
    return window != 0 && XGetWindowAttributes (asDisplay (display), (Window) window, &attributes) != 0
           && attributes.map_state == IsViewable;
}

void XDisplay::askToClose (unsigned long window)
{
    auto* d = asDisplay (display);
    XEvent message {};
    message.xclient.type = ClientMessage;
    message.xclient.window = (Window) window;
    message.xclient.message_type = XInternAtom (d, "_NET_CLOSE_WINDOW", False);
    message.xclient.format = 32;
    message.xclient.data.l[0] = CurrentTime;
    message.xclient.data.l[1] = 2; // from a pager or task bar: the user's own request
    // Goes to the root, where a window manager listens with these two masks; xclient.window says
    // which window is meant. Without a manager nobody acts on it.
    XSendEvent (d, DefaultRootWindow (d), False, SubstructureRedirectMask | SubstructureNotifyMask, &message);
    XSync (d, False);
}

void XDisplay::dragFromClosedWindow (unsigned long target)
{
    auto* d = asDisplay (display);
    // Creating and destroying a window yields a well-formed id that no longer refers to anything.
    const auto source = XCreateSimpleWindow (d, DefaultRootWindow (d), 0, 0, 1, 1, 0, 0, 0);
    XDestroyWindow (d, source);
    // With NoEventMask the event goes to the client that created the target. The flags of the
    // enter message come to 0x03000001, with the version in the top byte.
    const auto send = [&] (const char* type, long flags, long firstType) {
        XEvent message {};
        message.xclient.type = ClientMessage;
        message.xclient.window = (Window) target;
        message.xclient.message_type = XInternAtom (d, type, False);
        message.xclient.format = 32;
        message.xclient.data.l[0] = (long) source;
        message.xclient.data.l[1] = flags;
        message.xclient.data.l[2] = firstType;
        XSendEvent (d, (Window) target, False, NoEventMask, &message);
    };
    // Version 3; bit 0: more than three types, listed in the source's XdndTypeList.
    send ("XdndEnter", (3L << 24) | 1, (long) XInternAtom (d, "text/uri-list", False));
    send ("XdndLeave", 0, 0);
    XSync (d, False);
}

void XDisplay::movePointer (int x, int y)
{
    auto* d = asDisplay (display);
    // The last argument is a delay in milliseconds; CurrentTime is 0, so the move happens at once.
    XTestFakeMotionEvent (d, DefaultScreen (d), x, y, CurrentTime);
    XSync (d, False);
}

void XDisplay::pressButton (int button, bool down)
{
    auto* d = asDisplay (display);
    // Acts wherever the pointer is, so movePointer comes first. The server holds the button down
    // until a matching call with down = false.
    XTestFakeButtonEvent (d, (unsigned) button, down ? True : False, CurrentTime);
    XSync (d, False);
}
} // namespace yndwindow
