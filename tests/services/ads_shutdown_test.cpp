// The rewarded video door while the mediation calls back on its own thread and the game goes
// away under it: callbacks only ever run on the frame loop, a component destroyed in between
// is never reached, and shutting down with callbacks in flight is clean. Meant for the thread
// sanitizer build as much as for the plain one.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/services_fixture.h"

namespace bb::test {
namespace {

class AdsShutdownTest : public ServicesTest {
 protected:
  AdsShutdownTest() {
    // Callbacks come by themselves on wall-clock time, as in a window, and come quickly.
    settings.ads.freeRunning = true;
    settings.ads.initSeconds = 0.001;
    settings.ads.loadSeconds = 0.001;
    settings.ads.videoSeconds = 0.001;
  }
  /// Frames with a little real time between them, until `done` or two seconds pass.
  bool FramesUntil(const std::function<bool()>& done) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done() && std::chrono::steady_clock::now() < until) {
      engine().Frame(1.0 / 60);
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return done();
  }
};

TEST_F(AdsShutdownTest, CallbacksRunOnTheFrameLoopAndNeverReachADestroyedDoor) {
  Boot();
  AdsManagerWrapper* ads = MakeAds();
  auto* requester = Make<Requester>("Arena");
  ads->initialize(false);
  ASSERT_TRUE(FramesUntil([&] { return ads->IsRewardedVideoAvailable(); }));
  ads->ShowRewardedVideo(requester->Callback());
  ASSERT_TRUE(FramesUntil([&] { return requester->rewards > 0; }));
  EXPECT_EQ(requester->threads.front(), std::this_thread::get_id());

  // Ask for more videos and destroy the door while their callbacks are on their way.
  for (int i = 0; i < 20; ++i) ads->ShowRewardedVideo(requester->Callback());
  GameObject::Destroy(&ads->gameObject());
  Frames(1);
  EXPECT_EQ(AdsManagerWrapper::Instance.get(), nullptr);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the worker delivers meanwhile
  Frames(3);
  EXPECT_LE(requester->rewards, 2) << "no reward after the door is gone beyond one already earned";
}

TEST_F(AdsShutdownTest, ShuttingDownWithCallbacksInFlightIsClean) {
  // Several launches in a row, each torn down in the app's order while videos play.
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    Boot();
    AdsManagerWrapper* ads = MakeAds();
    ads->initialize(false);
    ASSERT_TRUE(FramesUntil([&] { return ads->IsRewardedVideoAvailable(); }));
    for (int i = 0; i < 10; ++i) ads->ShowRewardedVideo();
    Frames(2);
    ShutDown();
  }
}

}  // namespace
}  // namespace bb::test
