// The first scene in process, loaded from a scene file as a launch loads it: the long-lived
// services, the consent screen and the splash. A first launch waits at the consent screen and
// starts nothing; acceptance (now or stored from an earlier launch, any value but 0) shows the
// splash, and the main menu loads once about 15 s of game time later, whichever of the scene's
// two timers gets there first. At time scale 0 neither timer runs. The privacy link opens the
// page and nothing else.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "frontend/new_behaviour_script.h"
#include "frontend/user_consent.h"
#include "platform/prefs.h"
#include "platform/time.h"
#include "support/start_fixture.h"

namespace bb::test {
namespace {

using doc::Component;
using doc::Object;
using nlohmann::json;

constexpr const char* kPolicyPage = "https://example.test/privacy";

/// Scene 0: the services (kept across loads), the consent screen (hidden until asked for) and
/// the splash, whose bar fills over `loadingTime`.
json FirstScene(float loadingTime, const std::string& policyPage) {
  json services = {
      Object("AdsManagerWrapper", {Component("AdsManagerWrapper", {{"SdkKey", kSdkKey}, {"RewardedID", kRewardedUnit}})}),
      Object("AnalyticsInitialization", {Component("AnalyticsInitialization")}),
      doc::MusicPlayer("MusicManager", "menu music")};
  for (json& o : services) o["survive"] = true;
  json objects = services;
  objects.push_back(Object("Consent",
                           {Component("UserConsent", {{"bg", "Splash"},
                                                      {"consentScreen", "Consent/ConsentScreen"},
                                                      {"privacyPolicyPage", policyPage}})},
                           {Object("ConsentScreen", {}, {}, false)}));
  objects.push_back(Object("Splash",
                           {Component("NewBehaviourScript", {{"loadingBar", "Splash/Bar"}, {"loadingTime", loadingTime}})},
                           {Object("Bar", {Component("Slider")})}, false));
  return doc::Scene(0, "", objects);
}

class ConsentTest : public FrontendTest {
 protected:
  /// A launch: scene 0 (and an empty main menu) loaded at `timeScale`, its first frame run.
  void Launch(float loadingTime = 15, float timeScale = 1, const std::string& policyPage = kPolicyPage) {
    WriteScene("00_first.json", FirstScene(loadingTime, policyPage));
    WriteScene("01_menu.json", doc::Scene(1, "", {Object("Menu")}));
    Boot();
    Time::SetTimeScale(timeScale);
    Open(0);
  }
  /// The next case of a table: a new run over an empty store.
  void Relaunch() {
    ShutDown();
    ClearStore();
    Take();
    records.clear();
  }

  UserConsent& consent() { return *At("Consent")->GetComponent<UserConsent>(); }
  NewBehaviourScript& splash() { return *At("Splash")->GetComponent<NewBehaviourScript>(); }

  /// The loads of the main menu asked for so far in this run, "1 now" / "1 background".
  Strings MenuLoads() {
    Take();
    Strings out;
    for (const std::string& load : Loads(records))
      if (load.starts_with("1 ")) out.push_back(load);
    return out;
  }
  bool MenuActive() {
    return RunUntil([&] { return scenes().activeSceneIndex() == 1; }, 1);
  }
};

TEST_F(ConsentTest, FirstLaunchWaitsAtTheConsentScreenThenOkLeadsToTheMenuOnce) {
  Launch();
  RunFor(30);
  EXPECT_TRUE(Shown("Consent/ConsentScreen"));
  EXPECT_FALSE(Shown("Splash"));
  Take();
  EXPECT_EQ(Lines(records, "info", "Consent  0"), 1);
  EXPECT_TRUE(Loads(records).empty());
  EXPECT_EQ(Count(AdRequests(records), "initialize"), 0) << "no service is started before the player accepts";
  EXPECT_EQ(StoredKeys(), Strings{}) << "not even the first-run values";

  consent().Ok();
  EXPECT_EQ(Read({"FirstCycleTest", "UserConsent"}), (Stored{{"FirstCycleTest", 1}, {"UserConsent", 1}}));
  EXPECT_TRUE(Shown("Splash"));
  Frames(1);
  EXPECT_EQ(AdRequests(Take()), Strings{"initialize"});
  EXPECT_EQ(Prefs::GetInt("Music"), 1) << "the splash has started";
  RunFor(14.8);
  EXPECT_EQ(MenuLoads(), Strings{});
  RunFor(0.4);
  EXPECT_EQ(MenuLoads().size(), 1u);
  EXPECT_TRUE(MenuActive());
  RunFor(5);
  EXPECT_EQ(MenuLoads().size(), 1u);
}

TEST_F(ConsentTest, OkMarksTheFirstCycleOnceAndSetsTheClockRunning) {
  struct Case {
    const char* what;
    std::optional<int> firstCycleBefore;
    float timeScaleBefore;
    int firstCycleAfter;
  };
  const Case cases[] = {
      {"first acceptance", std::nullopt, 1, 1},
      {"stored 0 counts as not yet", 0, 1, 1},
      {"a value already there is kept", 3, 1, 3},
      {"a paused first scene runs again", std::nullopt, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Relaunch();
    if (c.firstCycleBefore) Prefs::SetInt("FirstCycleTest", *c.firstCycleBefore);
    Launch(15, c.timeScaleBefore);
    consent().Ok();
    EXPECT_EQ(Read({"FirstCycleTest", "UserConsent"}),
              (Stored{{"FirstCycleTest", c.firstCycleAfter}, {"UserConsent", 1}}));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    RunFor(16);
    EXPECT_EQ(MenuLoads().size(), 1u);
  }
}

TEST_F(ConsentTest, AStoredConsentOtherThanZeroShowsTheSplashAtOnce) {
  for (int stored : {1, 2, -1}) {
    SCOPED_TRACE(stored);
    Relaunch();
    Prefs::SetInt("UserConsent", stored);
    Launch();
    const auto first = Take();
    EXPECT_EQ(Lines(first, "info", "Consent  " + std::to_string(stored)), 1);
    EXPECT_TRUE(Shown("Splash"));
    EXPECT_FALSE(Shown("Consent/ConsentScreen"));
    EXPECT_EQ(AdRequests(first), Strings{"initialize"}) << "the splash started in the first frame";
    EXPECT_EQ(Read({"UserConsent", "FirstCycleTest"}),
              (Stored{{"UserConsent", stored}, {"FirstCycleTest", std::nullopt}}))
        << "only an acceptance writes these";
    RunFor(14.8);
    EXPECT_EQ(MenuLoads(), Strings{});
    RunFor(0.4);
    EXPECT_EQ(MenuLoads().size(), 1u);
  }
}

TEST_F(ConsentTest, WhicheverTimerEndsTheSceneFirstTheMenuLoadsOnce) {
  struct Case {
    const char* what;
    float loadingTime;
    double loadsAt;    // seconds after the splash shows
    const char* load;  // the one load: the bar's in the background, the timer's at once
  };
  const Case cases[] = {
      {"the bar first", 10, 10, "1 background"},
      {"the bar just first, its load still pending when the timer ends", 14.98f, 15, "1 background"},
      {"both at 15 s: the timer is a frame ahead", 15, 15, "1 now"},
      {"the timer first", 20, 15, "1 now"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Relaunch();
    Prefs::SetInt("UserConsent", 1);
    Launch(c.loadingTime);
    RunFor(c.loadsAt - 0.2);
    EXPECT_EQ(MenuLoads(), Strings{});
    RunFor(0.4);
    EXPECT_EQ(MenuLoads(), Strings{c.load});
    EXPECT_TRUE(MenuActive());
    RunFor(10);
    EXPECT_EQ(MenuLoads().size(), 1u);
  }
}

TEST_F(ConsentTest, AtTimeScaleZeroNeitherTimerRuns) {
  struct Case {
    const char* what;
    float loadingTime;
    double loadsAfter;  // seconds once the clock runs again
  };
  // A long bar leaves the scene's own timer to load; a short one loads first itself.
  const Case cases[] = {{"the bar", 5, 5}, {"the scene's timer", 100, 15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Relaunch();
    Prefs::SetInt("UserConsent", 1);
    Launch(c.loadingTime, 0);
    RunFor(30);
    EXPECT_EQ(MenuLoads(), Strings{});
    EXPECT_EQ(splash().elapsed(), 0.0f);
    EXPECT_EQ(splash().loadingBar->value(), 0.0f);
    Time::SetTimeScale(1);
    RunFor(c.loadsAfter - 0.2);
    EXPECT_EQ(MenuLoads(), Strings{});
    RunFor(0.4);
    EXPECT_EQ(MenuLoads().size(), 1u);
  }
}

TEST_F(ConsentTest, ThePrivacyLinkOpensThePageAndChangesNothingElse) {
  struct Case {
    const char* what;
    std::string page;
    Strings opened;
    int errors;
  };
  const Case cases[] = {{"the page of the settings", kPolicyPage, {kPolicyPage}, 0},
                        {"no page set: said once, nothing opened", "", {}, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Relaunch();
    Launch(15, 0.5f, c.page);
    Take();
    consent().PrivacyPolicy();
    RunFor(20);
    const auto after = Take();
    EXPECT_EQ(Urls(after), c.opened);
    EXPECT_EQ(Lines(after, "error", "UserConsent: no privacy policy page to open"), c.errors);
    EXPECT_EQ(StoredKeys(), Strings{});
    EXPECT_TRUE(Shown("Consent/ConsentScreen"));
    EXPECT_FALSE(Shown("Splash"));
    EXPECT_EQ(Time::timeScale(), 0.5f) << "unlike Ok, the link leaves the clock alone";
    EXPECT_TRUE(Loads(after).empty());
  }
}

}  // namespace
}  // namespace bb::test
