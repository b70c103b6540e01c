// A run without threads of its own, as the web build's page makes it: the outside-service
// stand-ins, the watchdog and the scene loader all work on the frame loop, so the run starts
// no thread and still goes from the consent screen through the splash to the menu.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/autoplay.h"
#include "app/session.h"
#include "app/settings_file.h"
#include "engine/core/subsystem.h"
#include "platform/scenes.h"
#include "state/scene_index.h"

namespace bb {
namespace {

/// This process's threads, as Linux counts them.
long ThreadCount() {
  long count = 0;
  for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task")) ++count;
  return count;
}

TEST(SessionWithoutThreads, StartsNoThreadAndPlaysFromTheConsentScreenToTheMenu) {
  std::string pattern = (std::filesystem::temp_directory_path() / "bb-no-threads-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path dir = pattern;
  const long before = ThreadCount();
  {
    SessionOptions options;
    options.dataDir = dir;
    options.settings = LoadSettings({});
    options.threads = false;
    Session session(options);
    Engine& engine = session.engine();
    auto bot = std::make_shared<AutoplayBot>(false);
    engine.AddSubsystem(CallbackSubsystem::Make("autoplay", Phase::Input, [bot, &engine] { bot->Step(engine); }));
    session.Start(kFirstScene);
    // The splash takes its 15 seconds; a minute of frames is plenty.
    long frames = 0;
    session.RunUntil(nullptr, [&] { return Scenes::ActiveIndex() == kMenuScene || ++frames > 60 * 60; });
    EXPECT_EQ(Scenes::ActiveIndex(), kMenuScene) << "after " << frames << " frames";
    EXPECT_EQ(ThreadCount(), before) << "a thread was started";
    bot->Release();
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

}  // namespace
}  // namespace bb
