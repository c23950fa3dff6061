// Tests that need real windows (alerts, popup menus) get a display of their
// own: an Xvfb server started before main on a free display number, so
// parallel tests never collide and no test draws on a person's desktop. The
// binary also counts as a stand-alone app, so that JUCE installs its X error
// handlers (without a window manager a window otherwise dies on a BadAtom
// error).

#include <juce_events/juce_events.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
struct XvfbDisplay
{
    XvfbDisplay()
    {
        juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return nullptr; };

        // Far from :0, which JUCE falls back to when no display is named, so that
        // headless tests running alongside never reach this server.
        const int first = 400 + (int) (getpid() % 500);
        for (int number = first; number < first + 50; ++number)
            if (start (number))
            {
                setenv ("DISPLAY", (":" + std::to_string (number)).c_str(), 1);
                return;
            }
        fail ("Xvfb did not start");
    }

    ~XvfbDisplay() { stop(); }

    // Starts a server on the display number; -displayfd reports when it is
    // ready, and the pipe closes unwritten when the number is taken.
    bool start (int number)
    {
        int fds[2];
        if (pipe (fds) != 0)
            fail ("no pipe");
        server = fork();
        if (server < 0)
            fail ("no fork");
        if (server == 0)
        {
            close (fds[0]);
            const auto display = ":" + std::to_string (number);
            const auto fd = std::to_string (fds[1]);
            execlp ("Xvfb", "Xvfb", display.c_str(), "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24",
                    "-nolisten", "tcp", (char*) nullptr);
            _exit (127);
        }
        close (fds[1]);

        std::string reported;
        pollfd wait { fds[0], POLLIN, 0 };
        char c = 0;
        while (poll (&wait, 1, 10000) > 0 && read (fds[0], &c, 1) == 1 && c != '\n')
            reported += c;
        close (fds[0]);
        if (reported == std::to_string (number))
            return true;
        stop();
        return false;
    }

    void stop()
    {
        if (server > 0)
        {
            kill (server, SIGTERM);
            waitpid (server, nullptr, 0);
        }
        server = -1;
    }

    [[noreturn]] static void fail (const char* why)
    {
        std::fprintf (stderr, "XvfbDisplay: %s\n", why);
        std::abort();
    }

    pid_t server = -1;
};

const XvfbDisplay display;
} // namespace
