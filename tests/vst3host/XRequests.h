#pragma once

// X requests the error tests make on a connection of the host's (a Display*),
// kept apart from the tests because the X headers' macros clash with the
// SDK's and the test framework's names.
namespace vst3host::xrequests
{
// Opens a connection of its own to the tests' X display; null when none answers.
void* openConnection();
void closeConnection (void* display);

// Reads a property of a window that is gone: exactly one request that fails.
void readGoneWindow (void* display);

// How many sockets the process holds: its X connections among them.
int socketsOpen();
} // namespace vst3host::xrequests
