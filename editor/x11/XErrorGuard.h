#pragma once

namespace yndkit
{
// Keeps the X errors of the library's own X connection on that connection, away
// from the error handler of the process (the host's, in a plug-in). Installed
// once on the connection, whatever number of windows use it; does nothing
// without X. Call on the message thread before a window of the plug-in shows.
void guardXErrors();
} // namespace yndkit
