#include "app/stop_signal.h"

#include <pthread.h>
#include <signal.h>

#include <atomic>

namespace bb::StopSignal {
namespace {

/// The first stop signal's number. A process-wide signal may land on any thread (the
/// stand-ins have their own), so the handler writes a lock-free atomic, the one kind of
/// shared state it may touch.
std::atomic<int> received{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler may only touch a lock-free atomic");

/// Only notes the signal: everything else a handler could do (log, write, free) is unsafe in
/// the middle of whatever the interrupted thread was doing. The first one wins, so the exit
/// code names what stopped the run, not what came while it stopped.
void OnStopSignal(int signal) {
  int none = 0;
  received.compare_exchange_strong(none, signal);
}

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

}  // namespace

void Install() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  // No SA_RESETHAND: a second signal while the run stops (removing its folder, writing the
  // report) must find the same handler, not the default that would kill the run halfway.
  // No SA_RESTART: the frame loop never blocks, so no call waits long enough to need it, and
  // the threads that wait (the stand-ins') do so in calls that go back to waiting by themselves.
  action.sa_flags = 0;
  sigset_t stops;
  sigemptyset(&stops);
  for (int signal : kStopSignals) {
    sigaddset(&stops, signal);
    struct sigaction before {};
    // nohup's SIGHUP is ignored on purpose: a run started that way must outlive the terminal.
    if (signal == SIGHUP && sigaction(SIGHUP, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    sigaction(signal, &action, nullptr);
  }
  // A parent may hand the signals on blocked: a run that takes them must also get them, and
  // one that came before (still pending) is taken here, so the run stops before it begins.
  // Threads started later inherit this mask.
  pthread_sigmask(SIG_UNBLOCK, &stops, nullptr);
}

int Received() { return received.load(); }

int ExitCode(int signal) { return 128 + signal; }

std::string StoppedBy(int signal) {
  switch (signal) {
    case SIGINT: return "stopped by SIGINT";
    case SIGTERM: return "stopped by SIGTERM";
    case SIGHUP: return "stopped by SIGHUP";
  }
  return "stopped by signal " + std::to_string(signal);
}

}  // namespace bb::StopSignal
