/*
 * Opens and closes X connections of its own, sends a request that is bound to fail, and counts the
 * process's open sockets. Connections travel as void pointers, which asDisplay casts back for
 * Xlib.
 */
#include "XRequests.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <string>

#include <dirent.h>
#include <unistd.h>

namespace vst3host::xrequests
{
namespace
{
Display* asDisplay (void* d) { return static_cast<Display*> (d); }

// The ID of a window made and destroyed at once: it names no window now.
Window goneWindow (Display* d)
{
    const auto window = XCreateSimpleWindow (d, DefaultRootWindow (d), 0, 0, 1, 1, 0, 0, 0);
    XDestroyWindow (d, window);
    // Waits until the server has handled the destruction, so the ID is already invalid when
    // returned.
    XSync (d, False);
    return window;
}
} // namespace

void* openConnection() { return XOpenDisplay (nullptr); }

void closeConnection (void* display)
{
    if (display != nullptr)
        XCloseDisplay (asDisplay (display));
}

void readGoneWindow (void* display)
{
    auto* d = asDisplay (display);
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // The server answers with a BadWindow error, which goes to the process's Xlib error handler;
    // the default one ends the process.
    XGetWindowProperty (d, goneWindow (d), XA_WM_NAME, 0, 16, False, AnyPropertyType, &type, &format, &items,
                        &after, &data);
    if (data != nullptr)
        XFree (data);
}

int socketsOpen()
{
    int count = 0;
    if (auto* folder = opendir ("/proc/self/fd"))
    {
        while (auto* entry = readdir (folder))
        {
            char target[64] = {};
            const std::string path = std::string ("/proc/self/fd/") + entry->d_name;
            // Socket links read like "socket:[123]". readlink adds no terminator, so the zeroed
            // buffer keeps its last byte free.
            if (readlink (path.c_str(), target, sizeof (target) - 1) > 0 && std::string (target).rfind ("socket:", 0) == 0)
                ++count;
        }
        closedir (folder);
    }
    return count;
}
} // namespace vst3host::xrequests
