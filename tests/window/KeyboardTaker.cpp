// Another program on the test's X display: it maps a window of its own, puts
// the keyboard on it, prints "ready" and waits until it is ended. Its window
// declares this process's id, as a toolkit's windows do.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <unistd.h>

int main()
{
    Display* d = XOpenDisplay (nullptr);
    if (d == nullptr)
        return 1;
    const Window w = XCreateSimpleWindow (d, DefaultRootWindow (d), 1200, 900, 300, 120, 0, 0, 0x404040);
    const unsigned long pid = (unsigned long) getpid();
    XChangeProperty (d, w, XInternAtom (d, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                     reinterpret_cast<const unsigned char*> (&pid), 1);
    XStoreName (d, w, "Another program");
    XSelectInput (d, w, StructureNotifyMask);
    XMapWindow (d, w);
    for (XEvent e;;)
    {
        XNextEvent (d, &e);
        if (e.type == MapNotify)
            break;
    }
    XSetInputFocus (d, w, RevertToParent, CurrentTime);
    XSync (d, False);
    std::printf ("ready\n");
    std::fflush (stdout);
    for (;;)
        pause();
}
