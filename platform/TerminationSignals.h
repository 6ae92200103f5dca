// The requests to end that reach a process from outside (the session ending,
// a terminal's Ctrl+C): SIGTERM, SIGINT and SIGHUP are turned into a byte on
// a pipe, so the program can end through its event loop and keep its
// settings instead of dying mid-way.
#pragma once

namespace platform {

// Installs the handlers once and returns the pipe's read end, which becomes
// readable when one of the signals arrives; -1 when it cannot be set up.
int terminationSignalDescriptor();

// Empties the pipe after a request has been seen.
void drainTerminationSignals();

}  // namespace platform
