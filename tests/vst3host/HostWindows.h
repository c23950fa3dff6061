#pragma once

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace vst3host
{
// A key that reached one of the host's own windows.
struct KeyRecord
{
    unsigned long window = 0; // the window the X server delivered it to
    unsigned keycode = 0;
    unsigned modifiers = 0; // X modifier state: ShiftMask 1, ControlMask 4, ...
    std::string key;        // the key's X name, such as "z" or "Escape"
};

// The host's windows, laid out as Ardour lays out a plug-in's: a main window,
// and the plug-in's own top-level window (a utility window transient for the
// main one) with a bar of the host's at its top and, below it, the socket into
// which the plug-in's view is embedded. Both top-levels take the keyboard as
// GTK's do: input hint on, WM_TAKE_FOCUS answered by focusing a 1 x 1 child
// window. The windows live on an X connection of the host's own, apart from
// the plug-in's, and the host's X error handler is GDK's (hosterrors).
class HostWindows
{
public:
    HostWindows();
    ~HostWindows();
    HostWindows (const HostWindows&) = delete;
    HostWindows& operator= (const HostWindows&) = delete;

    // False (with a reason) when no X display could be opened.
    bool isOpen() const { return display != nullptr; }
    const std::string& error() const { return failure; }

    static constexpr int mainWidth = 1000, mainHeight = 700, barHeight = 36;

    unsigned long mainWindow() const { return main.window; }
    unsigned long pluginWindow() const { return plugin.window; }
    unsigned long socketWindow() const { return socket; }
    // The 1 x 1 child that holds a top-level's keyboard focus.
    unsigned long focusWindowOf (unsigned long topLevel) const;
    // The plug-in's own window inside the socket, 0 while there is none.
    unsigned long viewWindow() const;

    // The plug-in's window around a view of this size; resized to a new size.
    void openPluginWindow (int viewWidth, int viewHeight);
    void resizePluginWindow (int viewWidth, int viewHeight);
    void closePluginWindow();
    // Hides the plug-in's window, with the view still in it, as a GTK host does
    // when the user closes it: withdrawn from the screen, then the view told
    // through XEmbed that the keyboard left it. Shown again as it was.
    void hidePluginWindow();
    void showPluginWindow();
    // The host's X connection (Display*).
    void* connection() const { return display; }

    // The X connection's descriptor, for the host's run loop.
    int connectionFd() const;
    // Handles every event that has arrived: focus requests, close requests, keys.
    void handleEvents();
    void flush();

    std::vector<KeyRecord> keys;
    // Top-levels the window manager asked to close (WM_DELETE_WINDOW).
    std::vector<unsigned long> closeRequests;

    // When set, the window manager's request to focus the plug-in's window
    // (WM_TAKE_FOCUS, sent for a click into it) is answered only after the
    // plug-in has taken the keyboard for the same click, and then at once:
    // the order in which GTK's hosts answer when the plug-in comes first.
    bool answerFocusLate = false;

private:
    struct TopLevel
    {
        unsigned long window = 0;
        unsigned long focus = 0;
    };

    TopLevel makeTopLevel (const std::string& title, int x, int y, int width, int height);
    void answerFocusRequest (unsigned long topLevel, unsigned long time);
    void answerLateRequests();
    void focus (unsigned long window, unsigned long time);
    void destroy (TopLevel& topLevel);
    unsigned long atom (const char* name) const;

    void* display = nullptr; // Display*
    std::string failure;
    TopLevel main, plugin;
    unsigned long socket = 0;
    // Late focus requests not answered yet: the top-level and when it came.
    std::vector<std::pair<unsigned long, std::chrono::steady_clock::time_point>> lateRequests;
};
} // namespace vst3host
