#pragma once
/// Stopping a run from outside. SIGINT, SIGTERM and SIGHUP only note that they came; the
/// scenario runner and the headless runs look between frames, so a stopped run still writes
/// what it has, removes its temporary folder and exits with the signal's code.
#include <string>

namespace bb::StopSignal {

/// Takes SIGINT, SIGTERM and SIGHUP for the rest of the process, unblocking them on this
/// thread (one already pending is taken at once). A SIGHUP that the parent set to be ignored
/// (nohup) stays ignored. Windowed runs do not call this: the window's event loop turns SIGINT
/// and SIGTERM into a quit of its own.
void Install();
/// The first stop signal that came since Install, 0 while none has.
int Received();
/// The exit code of a run that `signal` ended: 128 + its number (129, 130, 143).
int ExitCode(int signal);
/// The reason a stopped run gives: "stopped by SIGTERM".
std::string StoppedBy(int signal);

}  // namespace bb::StopSignal
