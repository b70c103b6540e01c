// The stop signals' handler: the first signal is the one a run reports, more of them neither
// kill the process nor change it, and nohup's SIGHUP stays ignored. Each case runs in a child
// process of its own, since a taken signal stays taken for the rest of the process.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <vector>

#include "app/stop_signal.h"

namespace bb {
namespace {

TEST(StopSignal, TheFirstIsKeptLaterOnesDoNotKillAndNohupsHangUpStaysIgnored) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    const char* name;
    bool hangUpIgnored;  // as nohup starts a program
    std::vector<int> raised;
    int received;  // the exit code of the child: what StopSignal::Received() says at the end
  };
  const Case cases[] = {
      {"none yet", false, {}, 0},
      {"the first of several, the same again among them", false, {SIGHUP, SIGHUP, SIGINT, SIGTERM, SIGHUP}, SIGHUP},
      {"a second interrupt while stopping", false, {SIGINT, SIGINT}, SIGINT},
      {"nohup", true, {SIGHUP, SIGTERM}, SIGTERM},
  };
  for (const Case& c : cases) {
    EXPECT_EXIT(
        {
          if (c.hangUpIgnored) signal(SIGHUP, SIG_IGN);
          StopSignal::Install();
          for (int s : c.raised) raise(s);
          _exit(StopSignal::Received());
        },
        testing::ExitedWithCode(c.received), "")
        << c.name;
  }
}

}  // namespace
}  // namespace bb
