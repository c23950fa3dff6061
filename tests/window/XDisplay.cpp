/*
 * Talks to the X server over a connection of its own: it reads pixels and window sizes and injects
 * pointer events. The constructor opens the connection and notes whether XTEST is there; the other
 * calls use the connection unchecked, so isOpen() has to be true first, and hasPointerInput()
 * before any pointer call. Queries that fail give an empty result or false.
 */
#include "XDisplay.h"

#include <X11/Xlib.h>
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

// Brings one colour channel to 0..255 whatever its width in the pixel. With mask 0xf800 the shift
// is 11 and the largest value 31, so a stored 16 becomes 16 * 255 / 31 = 131 and 31 becomes 255.
uint32_t channel (unsigned long pixel, unsigned long mask)
{
    // An empty mask has no set bit, so the search below would never end.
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
    display = XOpenDisplay (nullptr);
    if (display == nullptr)
    {
        openError = "cannot open the X display (DISPLAY is not set or no X server answers)";
        return;
    }
    // Xlib keeps one error handler for the whole process, so this one also serves every other X
    // connection in the program and stays after this object is gone.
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
    // XGetImage refuses a rectangle that reaches off the screen, so it is cut first: x = -10 with
    // width 100 gives x0 = 0 and x1 = 90, a picture 90 wide. A rectangle wholly outside leaves the
    // result at width 0.
    const int x0 = x < 0 ? 0 : x, y0 = y < 0 ? 0 : y;
    const int x1 = x + width > screenWidth ? screenWidth : x + width;
    const int y1 = y + height > screenHeight ? screenHeight : y + height;
    if (x1 <= x0 || y1 <= y0)
        return result;

    XSync (d, False);
    XImage* image = XGetImage (d, DefaultRootWindow (d), x0, y0, (unsigned) (x1 - x0), (unsigned) (y1 - y0),
                               AllPlanes, ZPixmap);
    if (image == nullptr)
        return result;

    // The size is set only once the image exists, so a non-zero width guarantees that argb is
    // filled.
    result.width = x1 - x0;
    result.height = y1 - y0;
    result.argb.resize ((size_t) result.width * (size_t) result.height);
    for (int row = 0; row < result.height; ++row)
        for (int col = 0; col < result.width; ++col)
        {
            const auto pixel = XGetPixel (image, col, row);
            result.argb[(size_t) row * (size_t) result.width + (size_t) col] =
                0xff000000u | (channel (pixel, image->red_mask) << 16) | (channel (pixel, image->green_mask) << 8)
                | channel (pixel, image->blue_mask);
        }
    XDestroyImage (image);
    return result;
}

std::vector<unsigned long> XDisplay::childWindows (unsigned long window)
{
    std::vector<unsigned long> result;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    // Xlib allocates the child list and the caller has to free it; a window without children gives
    // a null list and a count of 0.
    if (XQueryTree (asDisplay (display), (Window) window, &root, &parent, &children, &count) != 0)
    {
        result.assign (children, children + count);
        if (children != nullptr)
            XFree (children);
    }
    return result;
}

bool XDisplay::windowSize (unsigned long window, int& width, int& height)
{
    XWindowAttributes attributes {};
    // With errors ignored, a window that has gone shows up here as status 0, and width and height
    // keep the caller's values.
    if (XGetWindowAttributes (asDisplay (display), (Window) window, &attributes) == 0)
        return false;
    width = attributes.width;
    height = attributes.height;
    return true;
}

void XDisplay::movePointer (int x, int y)
{
    auto* d = asDisplay (display);
    XTestFakeMotionEvent (d, DefaultScreen (d), x, y, CurrentTime);
    // Requests wait in Xlib's buffer; XSync sends them and returns once the server has processed
    // them, so the pointer has moved before the next step.
    XSync (d, False);
}

void XDisplay::pressButton (int button, bool down)
{
    auto* d = asDisplay (display);
    XTestFakeButtonEvent (d, (unsigned) button, down ? True : False, CurrentTime);
    XSync (d, False);
}
} // namespace yndwindow
