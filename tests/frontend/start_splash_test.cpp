// The splash screen and the arenas' loading bar in process. When the splash starts it writes
// the first-run values where they are absent (and leaves stored ones alone), applies the
// stored "Music" to the music player (0 stops it, 1 starts it, any other value leaves it),
// starts the ad service and reports itself; a missing service is one error line and the rest
// still happens. Both bars fill over their time of game time, stand still at time scale 0,
// and start one background load on the frame after they show full.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "frontend/loading_bar_controller.h"
#include "frontend/new_behaviour_script.h"
#include "platform/prefs.h"
#include "platform/time.h"
#include "support/start_fixture.h"

namespace bb::test {
namespace {

const Strings kSplashKeys = {"Music", "UnlockedLevels", "UnlockedCityLevels", "CurrentLevel", "CurrentCityLevel",
                             "TutorialComplete", "Sound", "Vibration", "TotalCoins"};

class SplashTest : public FrontendTest {
 protected:
  /// The splash screen, inactive until `Show`, with its bar (a little filled) on a child.
  NewBehaviourScript* MakeSplash() {
    GameObject* screen = Plain("Splash", false);
    Slider* bar = GameObject::Create("LoadingBar", screen)->AddComponent<Slider>();
    bar->SetValueWithoutNotify(0.6f);
    NewBehaviourScript* splash = screen->AddComponent<NewBehaviourScript>();
    splash->loadingBar = bar;
    return splash;
  }
  /// Shows the splash and lets it start, as the consent screen does.
  void Show(NewBehaviourScript* splash) {
    splash->gameObject().SetActive(true);
    Frames(1);
  }
};

TEST_F(SplashTest, FirstRunValuesAreWrittenWhereAbsentAndStoredOnesLeftAlone) {
  struct Case {
    const char* what;
    Stored before, after;
  };
  const auto absent = std::nullopt;
  const Case cases[] = {
      {"a fresh install",
       {},
       {{"Music", 1}, {"UnlockedLevels", 0}, {"UnlockedCityLevels", 0}, {"CurrentLevel", 0},
        {"CurrentCityLevel", 0}, {"TutorialComplete", 0}, {"Sound", absent}, {"Vibration", absent},
        {"TotalCoins", absent}}},
      {"a returning player",
       {{"Music", 0}, {"UnlockedLevels", 7}, {"CurrentLevel", 4}, {"TutorialComplete", 1}, {"TotalCoins", 250}},
       {{"Music", 0}, {"UnlockedLevels", 7}, {"UnlockedCityLevels", 0}, {"CurrentLevel", 4},
        {"CurrentCityLevel", 0}, {"TutorialComplete", 1}, {"Sound", absent}, {"Vibration", absent},
        {"TotalCoins", 250}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearStore();
    Boot();
    for (const auto& [key, value] : c.before) Prefs::SetInt(key, *value);
    MakeMusicPlayer();
    NewBehaviourScript* splash = MakeSplash();
    Frames(3);
    Stored untouched = Read(kSplashKeys);
    for (const auto& [key, value] : c.before) untouched.erase(key);
    for (const auto& [key, value] : untouched) EXPECT_FALSE(value) << key << " written before the splash shows";
    Show(splash);
    EXPECT_EQ(Read(kSplashKeys), c.after);
    ShutDown();
  }
}

TEST_F(SplashTest, StoredMusicStartsStopsOrLeavesThePlayer) {
  struct Case {
    const char* what;
    std::optional<int> music;
    bool playingBefore;
    Strings sounds;
    bool playingAfter;
  };
  const Case cases[] = {
      {"absent: written as 1, the music starts", std::nullopt, false, {"MusicManager"}, true},
      {"1: the music starts", 1, false, {"MusicManager"}, true},
      {"0: the music stops", 0, true, {"MusicManager stop"}, false},
      {"5: a stopped player stays stopped", 5, false, {}, false},
      {"5: a playing player plays on, not restarted", 5, true, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearStore();
    Boot();
    if (c.music) Prefs::SetInt("Music", *c.music);
    MusicManager* player = MakeMusicPlayer();
    if (c.playingBefore) player->source()->Play();
    NewBehaviourScript* splash = MakeSplash();
    Frames(1);
    Take();
    Show(splash);
    EXPECT_EQ(Sounds(Take()), c.sounds);
    EXPECT_EQ(player->source()->isPlaying(), c.playingAfter);
    EXPECT_EQ(Prefs::GetInt("Music"), c.music.value_or(1));
    ShutDown();
  }
}

TEST_F(SplashTest, StartsTheAdServiceEmptiesTheBarAndReportsItself) {
  Boot();
  MakeAds();
  Make<AnalyticsInitialization>("AnalyticsInitialization");
  MakeMusicPlayer();
  ASSERT_TRUE(RunUntil([] { return AnalyticsInitialization::instance->analyticsInitialized.load(); }));
  NewBehaviourScript* splash = MakeSplash();
  Take();
  Show(splash);
  const auto records = Take();
  EXPECT_EQ(AdRequests(records), Strings{"initialize"});
  EXPECT_EQ(Events(records, "Splash Screen Opened").size(), 1u);
  EXPECT_NEAR(splash->loadingBar->value(), 1.0f / 60 / 15, 1e-5) << "emptied, then one frame's worth";
  EXPECT_EQ(Lines(records, "error", "NewBehaviourScript", /*exact=*/false), 0) << "every service was there";
}

TEST_F(SplashTest, AMissingServiceIsOneErrorLineAndTheRestStillHappens) {
  Boot();
  NewBehaviourScript* splash = MakeSplash();
  Take();
  Show(splash);
  const Strings errors = ErrorLines(Take());
  EXPECT_EQ(errors, (Strings{"NewBehaviourScript: no rewarded video service to start",
                             "NewBehaviourScript: no music player to start",
                             "NewBehaviourScript: no analytics door to send \"Splash Screen Opened\" through"}));
  EXPECT_EQ(Prefs::GetInt("Music"), 1);
  EXPECT_TRUE(Prefs::HasKey("TutorialComplete"));
  EXPECT_EQ(splash->loadingBar->value(), splash->elapsed() / 15) << "the bar fills all the same";
}

TEST_F(SplashTest, TheBarLoadsTheMainMenuInTheBackgroundOnceAfterItsTime) {
  WriteScene("01_menu.json", doc::Scene(1, "", nlohmann::json::array()));
  Boot();
  NewBehaviourScript* splash = MakeSplash();
  splash->loadingTime = 2;
  Show(splash);
  Take();
  RunFor(1.9);
  EXPECT_TRUE(Loads(Take()).empty());
  RunFor(0.3);
  const auto records = Take();
  EXPECT_EQ(Loads(records), Strings{"1 background"});
  EXPECT_EQ(Lines(records, "info", "Loading Complete!"), 1);
  RunFor(1);
  EXPECT_TRUE(Loads(Take()).empty());
  EXPECT_EQ(scenes().activeSceneIndex(), 1);
}

// --- the arenas' loading bar -------------------------------------------------------------------

class LoadingBarTest : public FrontendTest {
 protected:
  void SetUp() override {
    FrontendTest::SetUp();
    WriteScene("02_gameplay.json", doc::Scene(2, "Gameplay", nlohmann::json::array()));
    Boot();
  }
  /// The loading panel with its bar (a little filled) and the controller, which starts on the
  /// next frame.
  LoadingBarController* MakePanel(float loadingTime) {
    GameObject* panel = Plain("LoadingScreen");
    bar = GameObject::Create("Bar", panel)->AddComponent<Slider>();
    bar->SetValueWithoutNotify(0.6f);
    auto* controller = panel->AddComponent<LoadingBarController>();
    controller->loadingBar = bar;
    controller->loadingTime = loadingTime;
    return controller;
  }
  Ref<Slider> bar;
};

TEST_F(LoadingBarTest, FillsOverItsGameTimeStandsStillAtTimeScaleZeroThenLoadsGameplayOnce) {
  LoadingBarController* controller = MakePanel(10);
  RunFor(5);
  EXPECT_NEAR(bar->value(), 0.5f, 0.01f);
  Time::SetTimeScale(0);
  RunFor(10);
  EXPECT_NEAR(bar->value(), 0.5f, 0.01f) << "frozen with the game clock";
  EXPECT_TRUE(Loads(Take()).empty());
  Time::SetTimeScale(1);
  RunFor(4.9);
  EXPECT_LT(bar->value(), 1.0f);
  ASSERT_TRUE(RunUntil([&] { return bar->value() >= 1.0f; }, 0.2)) << "full at 10 s of game time";
  EXPECT_GE(controller->elapsed(), 10.0f);
  EXPECT_TRUE(Loads(Take()).empty()) << "the load begins on the frame after the bar shows full";
  Frames(1);
  const auto records = Take();
  EXPECT_EQ(Loads(records), Strings{"Gameplay background"});
  EXPECT_EQ(Lines(records, "info", "Loading Complete!"), 1);
  RunFor(2);
  EXPECT_TRUE(Loads(Take()).empty());
  EXPECT_EQ(scenes().activeSceneName(), "Gameplay");
}

TEST_F(LoadingBarTest, WithNoTimeToFillTheLoadBeginsOnTheFirstFrame) {
  for (float loadingTime : {0.0f, -1.0f}) {
    SCOPED_TRACE(loadingTime);
    MakePanel(loadingTime);
    Frames(1);
    EXPECT_EQ(Loads(Take()), Strings{"Gameplay background"});
    EXPECT_EQ(bar->value(), 0.0f) << "left where the start put it";
    RunFor(1);  // the arena takes over; the next case starts in it
    ASSERT_EQ(scenes().activeSceneName(), "Gameplay");
  }
}

}  // namespace
}  // namespace bb::test
