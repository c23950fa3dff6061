/*
 * Sorts the X errors of the whole process by the connection they came on. The registration
 * functions, the traps and the handler share one mutex-guarded record of connections and open
 * traps. Xlib calls handle, which drops an error, adds it to a trap's count or ends the process. A
 * host connection has to be registered before its traps can catch anything.
 */
#include "HostErrorHandler.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <vector>

namespace vst3host::hosterrors
{
namespace
{
struct Connections
{
    // Guards the three containers below; it is not recursive.
    std::mutex lock;
    std::vector<Display*> host, ignored;
    std::map<Display*, int> traps; // open traps: their connection and its errors so far
};

Connections& connections()
{
    static Connections c;
    return c;
}

bool contains (const std::vector<Display*>& list, Display* d)
{
    return std::find (list.begin(), list.end(), d) != list.end();
}

// GDK's words, and then whose connection the request was made on.
[[noreturn]] void endTheProgram (Display* display, const XErrorEvent& error, bool onHostConnection)
{
    char text[128] = {};
    XGetErrorText (display, error.error_code, text, (int) sizeof (text) - 1);
    std::fprintf (stderr,
                  "The program '%s' received an X Window System error.\n"
                  "The error was '%s'.\n"
                  "  (Details: serial %lu error_code %d request_code %d minor_code %d)\n"
                  "It came on %s.\n",
                  program_invocation_short_name, text, error.serial, (int) error.error_code,
                  (int) error.request_code, (int) error.minor_code,
                  onHostConnection ? "one of the host's own connections, with no trap open"
                                   : "a connection that is not the host's: the plug-in's");
    // _Exit runs no atexit handlers or static destructors and need not flush streams, so the
    // message is pushed out first.
    std::fflush (stderr);
    std::_Exit (1);
}

int handle (Display* display, XErrorEvent* error)
{
    auto& c = connections();
    bool host = false;
    {
        const std::lock_guard<std::mutex> guard (c.lock);
        // Checked first, so a display in both lists is ignored rather than counted.
        if (contains (c.ignored, display))
            return 0;
        host = contains (c.host, display);
        const auto trap = c.traps.find (display);
        // A trap on a display that was not added as a host connection catches nothing, and the
        // error ends the process.
        if (host && trap != c.traps.end())
        {
            ++trap->second;
            return 0;
        }
    }
    endTheProgram (display, *error, host);
}
} // namespace

void install() { XSetErrorHandler (handle); }

void addHostConnection (void* display)
{
    auto& c = connections();
    const std::lock_guard<std::mutex> guard (c.lock);
    c.host.push_back (static_cast<Display*> (display));
}

void ignoreConnection (void* display)
{
    auto& c = connections();
    const std::lock_guard<std::mutex> guard (c.lock);
    c.ignored.push_back (static_cast<Display*> (display));
}

void forget (void* display)
{
    auto* d = static_cast<Display*> (display);
    auto& c = connections();
    const std::lock_guard<std::mutex> guard (c.lock);
    // Removes every entry for the display, so one that was added twice is gone after a single
    // call.
    c.host.erase (std::remove (c.host.begin(), c.host.end(), d), c.host.end());
    c.ignored.erase (std::remove (c.ignored.begin(), c.ignored.end(), d), c.ignored.end());
    c.traps.erase (d);
}

Trap::Trap (void* d) : display (d)
{
    // Syncing comes before locking because XSync can run handle on this thread, and handle takes
    // the same mutex: the other order would deadlock.
    XSync (static_cast<Display*> (display), False);
    auto& c = connections();
    const std::lock_guard<std::mutex> guard (c.lock);
    c.traps[static_cast<Display*> (display)] = 0;
}

Trap::~Trap()
{
    // Errors still on their way are counted while the trap is open; without this sync they would
    // arrive after the erase and end the process.
    XSync (static_cast<Display*> (display), False);
    auto& c = connections();
    const std::lock_guard<std::mutex> guard (c.lock);
    c.traps.erase (static_cast<Display*> (display));
}

int Trap::errors()
{
    XSync (static_cast<Display*> (display), False);
    auto& c = connections();
    const std::lock_guard<std::mutex> guard (c.lock);
    const auto trap = c.traps.find (static_cast<Display*> (display));
    // Reading does not reset the count: after two failed requests this gives 2, and 2 again if
    // asked once more. It gives 0 if forget has removed the trap.
    return trap != c.traps.end() ? trap->second : 0;
}
} // namespace vst3host::hosterrors
