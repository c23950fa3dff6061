#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The X display the window tests run on, reached through Xlib directly: the
// screen's pixels, the real size of native windows, and a pointer that moves
// and clicks through the X server as a person's mouse would. Kept apart from
// JUCE because the X headers' macros clash with JUCE's names.
namespace yndwindow
{
struct ScreenPixels
{
    int width = 0, height = 0;
    std::vector<uint32_t> argb; // row by row, 0xffRRGGBB
};

// A window directly inside the root window, in screen coordinates.
struct TopWindow
{
    unsigned long id = 0;
    int x = 0, y = 0, width = 0, height = 0;
    bool overrideRedirect = false; // popups and tooltips, which no window manager handles
};

class XDisplay
{
public:
    XDisplay();
    ~XDisplay();
    XDisplay (const XDisplay&) = delete;
    XDisplay& operator= (const XDisplay&) = delete;

    // False (with a reason) when no X display can be opened.
    bool isOpen() const { return display != nullptr; }
    const std::string& error() const { return openError; }
    // The X connection (Display*).
    void* connection() const { return display; }

    // The screen's pixels in the rectangle, clipped to the screen: what a
    // screenshot of the root window shows.
    ScreenPixels capture (int x, int y, int width, int height);
    void screenSize (int& width, int& height);

    // The native windows directly inside a window, and a window's size.
    std::vector<unsigned long> childWindows (unsigned long window);
    bool windowSize (unsigned long window, int& width, int& height);
    // A window's top-left corner in screen coordinates.
    bool windowOrigin (unsigned long window, int& x, int& y);
    // The viewable windows directly inside the root window, bottom to top.
    std::vector<TopWindow> topWindows();
    // The window that has the keyboard: 0 for none, 1 for whichever window the pointer is in.
    unsigned long inputFocus();
    // The name a running window manager gives itself; empty when none runs.
    std::string windowManagerName();
    // Whether the window shows: it and every window around it are mapped.
    bool isViewable (unsigned long window);
    // Asks the window manager to close a top-level window, as a task bar's
    // close does (_NET_CLOSE_WINDOW): it sends the window's program the same
    // request as its own close button.
    void askToClose (unsigned long window);

    // A drag from another program enters a window and leaves it again
    // (XdndEnter, then XdndLeave), from a source window that closed just
    // before: the drag's target reads the source's list of types and answers
    // it, requests on a window that is gone.
    void dragFromClosedWindow (unsigned long target);

    // Real pointer input through the XTEST extension.
    bool hasPointerInput() const { return xtest; }
    void movePointer (int x, int y);
    void pressButton (int button, bool down);

private:
    void* display = nullptr; // Display*
    bool xtest = false;
    std::string openError;
};
} // namespace yndwindow
