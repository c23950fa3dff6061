#pragma once

namespace vst3host
{
// The host's X error handler, made as GDK's is. Xlib keeps one handler for the
// whole process, so this one is also where the errors of every other X
// connection in it go, the plug-in's included, unless that connection keeps
// them to itself.
// - An error on one of the host's connections while a trap is open on it is
//   counted by the trap, as GDK's error traps count the errors of requests a
//   host expects may fail.
// - An error on a connection the tests use as a person's eyes and hands is
//   ignored: it is no part of the host.
// - Any other error prints GDK's message, saying whose connection it came on,
//   and ends the process at once with status 1.
namespace hosterrors
{
// Makes the handler the process's handler, again if something replaced it.
void install();

// Displays (Display*) the handler knows: the host's own connections, and the
// tests' connections whose errors it ignores. A connection is forgotten before
// it closes, as a display opened later may get its address.
void addHostConnection (void* display);
void ignoreConnection (void* display);
void forget (void* display);

// Counts the errors of a host connection's requests made while it is open.
// One trap at a time on a connection.
class Trap
{
public:
    // Syncs first: errors of earlier requests are not the trap's.
    explicit Trap (void* display);
    ~Trap();
    Trap (const Trap&) = delete;
    Trap& operator= (const Trap&) = delete;

    // Syncs, then tells how many errors came on the connection since the trap opened.
    int errors();

private:
    void* display;
};
} // namespace hosterrors
} // namespace vst3host
