// The shipped main menu (scene 1) through the real binary, pressed as a player would: the coin
// labels and the opening event, the character picker's arrows and choice, the level buttons of
// a fresh and of a further game, the rewarded unlock, and the settings toggles.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "state/object_paths.h"
#include "support/match_scene.h"

namespace {

using nlohmann::json;
using bbtest::ShippedSetting;
using bbtest::match::AnalyticsNames;
using bbtest::match::LogLines;
using bbtest::match::OfKind;
namespace paths = bb::paths;

// Has no trailing slash, so callers add "/" before a child's name; kCard below ends in one and
// takes the name directly.
const std::string kPicker = paths::kPickerScreen;
const std::string kCard = std::string(paths::kSettingsPanel) + "/Card/";
// The position in this list is the character index, the same number that SelectedPlayer stores.
const std::vector<std::string> kCharacters = {"Characters/player", "Characters/monkey2new", "Characters/Monkey_03@Idle"};

/// What the splash screen leaves in the store on a first run.
json FreshGame() {
  // Sound, Vibration, TotalCoins and SelectedPlayer are left out on purpose, as tests below check
  // what the game does when they are missing.
  return {{"Music", 1},        {"UnlockedLevels", 0},   {"UnlockedCityLevels", 0},
          {"CurrentLevel", 0}, {"CurrentCityLevel", 0}, {"TutorialComplete", 0}};
}

/// The button of jungle (or city) level `index`; the buttons are named by the number they show.
std::string JungleButton(int index) { return "JungleLevel" + std::to_string(index + 1); }
std::string CityButton(int index) { return "CityLevel" + std::to_string(index + 1); }
// `set` must be "City" or "Jungle" exactly, since it picks the list and also forms the button's
// name. Lock("Jungle", 5) ends in "/JungleLevel6/Lock".
std::string Lock(const std::string& set, int index) {
  return std::string(set == "City" ? paths::kCityListContent : paths::kJungleListContent) + "/" + set + "Level" +
         std::to_string(index + 1) + "/Lock";
}

/// Enters the menu from the hub once analytics is ready (so "MainMenu Opened" is sent), with
/// `prefs` stored, and runs `steps`; with `ads` the rewarded video service is ready first.
bbtest::SimRun RunMenu(const json& prefs, const json& steps, bool ads = false, bool fill = true) {
  // The fill flag is written over the scenario's ad settings after it is built; false means an ad
  // request finds no video. The "entered" snapshot that some tests read comes from this setup, not
  // from their own steps.
  json scenario = bbtest::match::Scenario(prefs, steps, ads);
  scenario["services"]["ads"]["fill"] = fill;
  return bbtest::RunSim({bbtest::match::Hub(1)}, scenario);
}

// The double braces matter: a list made of pairs that begin with a string becomes a JSON object,
// here with the single key "press".
json Press(const std::string& name) { return {{"press", name}}; }
// Only objects named here can be looked up in the snapshot later, and only fields named in `get`
// are reported under "fields".
json Snap(const std::string& label, const std::vector<std::string>& objects, const std::vector<std::string>& get = {}) {
  return {{"snapshot", label}, {"objects", objects}, {"get", get}};
}

// Ask only about objects listed in the snapshot. An object reported as null fails the test by
// itself, so an expectation that it is hidden cannot pass merely because it does not exist. It
// reads "active", which also depends on the parents.
bool Shown(const json& snapshot, const std::string& object) {
  const json& o = snapshot["objects"][object];
  EXPECT_FALSE(o.is_null()) << "no object " << object;
  return !o.is_null() && o["active"].get<bool>();
}

// Counts only loads in background mode; other scene loads in the snapshot add 0.
int Loads(const json& snapshot) {
  int n = 0;
  for (const json& e : OfKind(snapshot, "scene_load")) n += e["mode"] == "background";
  return n;
}

TEST(MenuSceneSim, FirstRunShowsNoCoinsAndReportsTheMenuOpened) {
  const bbtest::SimRun run =
      RunMenu(FreshGame(), json::array({Snap("menu", {kCharacters[0], kCharacters[1], kCharacters[2], kPicker, kPicker + "/PreviousBtn"},
                                 {"MainMenu.TotalCoinsText.text", "MainMenu.TotalCoinsText1.text"})}));
  ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();
  const json& entered = run.Snap("entered");
  EXPECT_EQ(entered["scene"]["index"], 1);
  const std::vector<std::string> names = AnalyticsNames(entered);
  // Exactly one is expected, so a menu that reports its opening twice fails as well.
  EXPECT_EQ(std::count(names.begin(), names.end(), "MainMenu Opened"), 1) << entered.dump();
  EXPECT_EQ(LogLines(entered, "info", "total coins: 0"), 1);
  const json& menu = run.Snap("menu");
  EXPECT_EQ(menu["fields"]["MainMenu.TotalCoinsText.text"], "0");
  EXPECT_EQ(menu["fields"]["MainMenu.TotalCoinsText1.text"], "0");
  // The podium shows character 0 and the picker waits behind the main screen.
  EXPECT_TRUE(Shown(menu, kCharacters[0]));
  EXPECT_FALSE(Shown(menu, kCharacters[1]));
  EXPECT_FALSE(Shown(menu, kCharacters[2]));
  EXPECT_FALSE(Shown(menu, kPicker));
  // Reads the arrow's own flag, because the picker is hidden here and "active" would be false for
  // its children whatever they were set to.
  EXPECT_FALSE(menu["objects"][kPicker + "/PreviousBtn"]["active_self"].get<bool>());
}

TEST(MenuSceneSim, CoinsOfAReturningPlayerShowOnTheMenuAndTheLevelList) {
  json prefs = FreshGame();
  prefs["TotalCoins"] = 1250;
  // Each label is read while its own screen is open: the second one on the level list, the first
  // after going back to the menu.
  const bbtest::SimRun run = RunMenu(prefs, {Press("LevelsBtn"), Snap("list", {}, {"MainMenu.TotalCoinsText1.text"}),
                                             Press("BackBtn"), Snap("menu", {}, {"MainMenu.TotalCoinsText.text"})});
  ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();
  EXPECT_EQ(run.Snap("list")["fields"]["MainMenu.TotalCoinsText1.text"], "1250");
  EXPECT_EQ(run.Snap("menu")["fields"]["MainMenu.TotalCoinsText.text"], "1250");
}

TEST(MenuSceneSim, PickerArrowsHideAtTheEndsAndSelectStoresTheCharacterShown) {
  const std::vector<std::string> watched = {kCharacters[0], kCharacters[1], kCharacters[2], kPicker + "/NextBtn",
                                            kPicker + "/PreviousBtn", paths::kLevelScreen};
  // The index goes 0, 1, 2 for "last", 1, 0 for "back", then 1 for "chosen". PlayBtn opens the
  // picker first, so its arrows can be pressed.
  const bbtest::SimRun run = RunMenu(FreshGame(), {Press("PlayBtn"), Press("NextBtn"), Press("NextBtn"), Snap("last", watched),
                                                   Press("PreviousBtn"), Press("PreviousBtn"), Snap("back", watched),
                                                   Press("NextBtn"), Press("SelectBtn"), Snap("chosen", watched)});
  ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();
  const json& last = run.Snap("last");
  EXPECT_TRUE(Shown(last, kCharacters[2]));
  EXPECT_FALSE(Shown(last, kCharacters[0]));
  EXPECT_FALSE(Shown(last, kPicker + "/NextBtn"));
  EXPECT_TRUE(Shown(last, kPicker + "/PreviousBtn"));
  EXPECT_FALSE(last["prefs"].contains("SelectedPlayer")) << "the arrows alone store nothing";
  // The move from 1 to 2 logs this once, at error level as in the component test.
  EXPECT_EQ(LogLines(last, "error", "current index is: 2"), 1);

  const json& back = run.Snap("back");  // character 2, previous twice
  EXPECT_TRUE(Shown(back, kCharacters[0]));
  EXPECT_FALSE(Shown(back, kCharacters[1]));
  EXPECT_FALSE(Shown(back, kCharacters[2]));
  EXPECT_FALSE(Shown(back, kPicker + "/PreviousBtn"));
  EXPECT_TRUE(Shown(back, kPicker + "/NextBtn"));

  // Only now may the key appear, holding the character on show and not the furthest one reached.
  const json& chosen = run.Snap("chosen");
  EXPECT_EQ(chosen["prefs"]["SelectedPlayer"], 1);
  EXPECT_TRUE(Shown(chosen, paths::kLevelScreen)) << "Select goes on to the level list";
}

TEST(MenuSceneSim, SelectWithoutMovingStoresTheFirstCharacter) {
  json prefs = FreshGame();
  // The picker starts at 0 whatever is stored, so Select without a move replaces this 2 with 0.
  prefs["SelectedPlayer"] = 2;  // a choice of an earlier visit does not carry over
  const bbtest::SimRun run = RunMenu(prefs, {Press("PlayBtn"), Press("SelectBtn"), Snap("chosen", {})});
  ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();
  EXPECT_EQ(run.Snap("chosen")["prefs"]["SelectedPlayer"], 0);
}

TEST(MenuSceneSim, LevelButtonsThatStartALevelShowTheLoadingScreenAndLoadTheirScene) {
  struct Case {
    const char* what;
    json prefs;
    bool city;
    std::string button;
    int scene;
    const char* target;  // how the load names the scene: its name, or its index when it has none
    const char* key;     // stored by the button, or "" when the button stores nothing
    int stored;
  };
  json tutorialDone = FreshGame();
  tutorialDone["TutorialComplete"] = 1;
  // A fresh game stores 0 here, the same value the button writes. With the key removed, finding 0
  // afterwards proves that the button stored it.
  tutorialDone.erase("CurrentLevel");
  json freshNoCurrent = FreshGame();
  freshNoCurrent.erase("CurrentLevel");
  freshNoCurrent.erase("CurrentCityLevel");
  const Case cases[] = {
      {"fresh game, jungle 0: the tutorial", freshNoCurrent, false, JungleButton(0), 3, "Tutorial", "", 0},
      {"fresh game, city 0", freshNoCurrent, true, CityButton(0), 4, "4", "CurrentCityLevel", 0},
      {"tutorial done, jungle 0", tutorialDone, false, JungleButton(0), 2, "Gameplay", "CurrentLevel", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    json steps = json::array({Press("LevelsBtn")});
    // City buttons are on the other tab, which has to be opened before they can be pressed.
    if (c.city) steps.push_back(Press("CityTab"));
    steps.push_back(Press(c.button));
    // Taken straight after the press, to catch the loading screen and the load as it is requested;
    // the snapshot after the wait shows which scene was reached.
    steps.push_back(Snap("pressed", {paths::kMenuLoadingScreen}));
    steps.push_back({{"wait", 3}});
    steps.push_back(Snap("loaded", {}));
    const bbtest::SimRun run = RunMenu(c.prefs, steps);
    ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();
    const json& pressed = run.Snap("pressed");
    EXPECT_TRUE(Shown(pressed, paths::kMenuLoadingScreen));
    ASSERT_EQ(Loads(pressed), 1);
    EXPECT_EQ(OfKind(pressed, "scene_load")[0]["target"], c.target);
    EXPECT_EQ(run.Snap("loaded")["scene"]["index"], c.scene);
    // An empty key marks the tutorial case. CurrentLevel was erased from its preferences, so it
    // must still be missing.
    if (std::string(c.key).empty()) {
      EXPECT_FALSE(pressed["prefs"].contains("CurrentLevel")) << "the tutorial leaves the current level alone";
    } else {
      EXPECT_EQ(pressed["prefs"][c.key], c.stored);
    }
  }
}

// With 0 unlocked in both sets, level 1 is the next one and gets the video offer, while level 2
// gets the plain notice.
TEST(MenuSceneSim, LockedLevelButtonsOfferTheVideoForTheNextLevelAndANoticeForTheOthers) {
  struct Case {
    const char* what;
    bool city;
    std::string button;
    std::string panel;   // the one panel shown
    std::string closer;  // its button that puts it away
  };
  const Case cases[] = {
      {"jungle 1", false, JungleButton(1), paths::kJungleRewardedLocked, "CloseBtn"},
      {"jungle 2", false, JungleButton(2), paths::kJungleLocked, "OkBtn"},
      {"city 1", true, CityButton(1), paths::kCityRewardedLocked, "CloseBtn"},
      {"city 2", true, CityButton(2), paths::kCityLocked, "OkBtn"},
  };
  // Every panel is checked in every case, so a second panel opening beside the right one fails.
  // The loading screen is included because a locked button must not start a load.
  const std::vector<std::string> panels = {paths::kJungleRewardedLocked, paths::kJungleLocked,
                                           paths::kCityRewardedLocked, paths::kCityLocked, paths::kMenuLoadingScreen};
  // All cases share one run, so each panel is closed before the next button is pressed. No step
  // returns to the jungle tab, so the jungle cases have to stay ahead of the city ones.
  json steps = json::array({Press("LevelsBtn")});
  bool onCityTab = false;
  for (const Case& c : cases) {
    if (c.city && !onCityTab) steps.push_back(Press("CityTab"));
    onCityTab = onCityTab || c.city;
    steps.push_back(Press(c.button));
    steps.push_back({{"frames", 2}});
    steps.push_back(Snap(c.what, panels));
    steps.push_back(Press(c.closer));
  }
  const bbtest::SimRun run = RunMenu(FreshGame(), steps);
  ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const json& s = run.Snap(c.what);
    for (const std::string& p : panels) EXPECT_EQ(Shown(s, p), p == c.panel) << p;
    EXPECT_EQ(Loads(s), 0);
    EXPECT_EQ(s["scene"]["index"], 1);
    // Kept in a named variable because items() refers to the object it is called on; looping over
    // the items of a temporary would leave that reference dangling.
    const json fresh = FreshGame();
    for (const auto& [key, value] : fresh.items())
      EXPECT_EQ(s["prefs"][key], value) << key << ": a locked level stores nothing";
  }
}

TEST(MenuSceneSim, ARewardedUnlockOpensTheNextLevelAtOnceWithTheOfferLeftOpen) {
  json prefs = FreshGame();
  prefs["UnlockedLevels"] = 4;
  prefs["CurrentLevel"] = 4;
  prefs["TutorialComplete"] = 1;
  std::vector<std::string> watched = {paths::kJungleRewardedLocked, paths::kJungleLocked};
  for (int i = 0; i < 20; ++i) watched.push_back(Lock("Jungle", i));
  // Level 6 is two past the unlocked 4 and gives the notice, which is closed before level 5 brings
  // up the offer. The wait after UnlockBtn leaves time for the video to finish and pay out.
  const json steps = {Press("LevelsBtn"),     Snap("list", watched), Press(JungleButton(6)), Snap("level 6", watched),
                      Press("OkBtn"),         Press(JungleButton(5)), Snap("level 5", watched), Press("UnlockBtn"),
                      {{"wait", 1}},          Snap("rewarded", watched)};
  const bbtest::SimRun run = RunMenu(prefs, steps, /*ads=*/true);
  ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();
  const json& list = run.Snap("list");
  // Levels 0 to 4 are open and 5 to 19 carry a badge, the baseline for the check after the reward.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Shown(list, Lock("Jungle", i)), i > 4) << "badge of level " << i;
  EXPECT_TRUE(Shown(run.Snap("level 6"), paths::kJungleLocked));
  EXPECT_FALSE(Shown(run.Snap("level 6"), paths::kJungleRewardedLocked));
  EXPECT_TRUE(Shown(run.Snap("level 5"), paths::kJungleRewardedLocked));

  const json& rewarded = run.Snap("rewarded");
  EXPECT_EQ(rewarded["prefs"]["UnlockedLevels"], 5);
  EXPECT_EQ(rewarded["prefs"]["CurrentLevel"], 4) << "the unlock starts no level";
  EXPECT_FALSE(Shown(rewarded, Lock("Jungle", 5))) << "badge 5 goes at once";
  EXPECT_TRUE(Shown(rewarded, Lock("Jungle", 6)));
  EXPECT_TRUE(Shown(rewarded, paths::kJungleRewardedLocked)) << "the offer stays open";
  EXPECT_EQ(Loads(rewarded), 0);
}

TEST(MenuSceneSim, WithoutAVideoToShowTheUnlockOpensNothing) {
  json prefs = FreshGame();
  prefs["UnlockedLevels"] = 4;
  // The run does not begin with ads ready, so the steps initialize the wrapper themselves and wait
  // before going to the level list. With fill off, the press on UnlockBtn then has no video to
  // play.
  const json steps = {{{"call", "AdsManagerWrapper.initialize"}, {"args", {false}}},
                      {{"wait", 2}},
                      Press("LevelsBtn"),
                      Press(JungleButton(5)),
                      Press("UnlockBtn"),
                      {{"wait", 2}},
                      Snap("after", {Lock("Jungle", 5), paths::kJungleRewardedLocked})};
  const bbtest::SimRun run = RunMenu(prefs, steps, /*ads=*/false, /*fill=*/false);
  ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();
  const json& after = run.Snap("after");
  EXPECT_EQ(after["prefs"]["UnlockedLevels"], 4);
  EXPECT_TRUE(Shown(after, Lock("Jungle", 5)));
  EXPECT_TRUE(Shown(after, paths::kJungleRewardedLocked)) << "the offer stays open";
  // Other ad requests are allowed, and so is none at all; only an actual "show" would be wrong.
  for (const json& ad : OfKind(after, "ad")) EXPECT_NE(ad["request"], "show") << "no video was there to show";
}

// The component tests show that the handlers store a value and leave the buttons as they are, so
// the swap of each pair is a matter for the whole scene and can only be checked here.
TEST(MenuSceneSim, SettingsStoreTheirDefaultsWithTheMenuAndEachPressSwapsItsPair) {
  const std::vector<std::string> toggles = {kCard + "MusicOn", kCard + "MusicOff", kCard + "SoundOn",
                                            kCard + "SoundOff", kCard + "vibrationOn", kCard + "vibrationOff"};
  const json steps = {Press("SettingsBtn"), Snap("opened", toggles), Press("MusicOff"), Snap("music off", toggles),
                      Press("SoundOff"),    Press("vibrationOff"), Snap("all off", toggles), Press("MusicOn"),
                      Snap("music on", toggles)};
  json prefs = FreshGame();
  const bbtest::SimRun run = RunMenu(prefs, steps);
  ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();
  // Taken before the settings screen is opened. FreshGame has no Sound or Vibration, so the menu
  // itself must have stored them.
  const json& entered = run.Snap("entered");
  EXPECT_EQ(entered["prefs"]["Sound"], 1) << "stored before the first level, so its sounds play";
  EXPECT_EQ(entered["prefs"]["Vibration"], 1);
  EXPECT_EQ(entered["prefs"]["Music"], 1);
  struct Case {
    const char* label;
    int music, sound, vibration;
  };
  // The states build on each other: music goes off first, then sound and vibration, and the last
  // press turns only music back on, giving 1, 0, 0.
  for (const Case& c : {Case{"opened", 1, 1, 1}, Case{"music off", 0, 1, 1}, Case{"all off", 0, 0, 0},
                        Case{"music on", 1, 0, 0}}) {
    SCOPED_TRACE(c.label);
    const json& s = run.Snap(c.label);
    EXPECT_EQ(s["prefs"]["Music"], c.music);
    EXPECT_EQ(s["prefs"]["Sound"], c.sound);
    EXPECT_EQ(s["prefs"]["Vibration"], c.vibration);
    // The button shown is the one for the opposite state: with music at 1 the player sees
    // MusicOff.
    EXPECT_EQ(Shown(s, kCard + "MusicOff"), c.music == 1);
    EXPECT_EQ(Shown(s, kCard + "MusicOn"), c.music == 0);
    EXPECT_EQ(Shown(s, kCard + "SoundOff"), c.sound == 1);
    EXPECT_EQ(Shown(s, kCard + "SoundOn"), c.sound == 0);
    EXPECT_EQ(Shown(s, kCard + "vibrationOff"), c.vibration == 1);
    EXPECT_EQ(Shown(s, kCard + "vibrationOn"), c.vibration == 0);
  }
}

TEST(MenuSceneSim, StorePagesComeFromTheSettings) {
  const bbtest::SimRun run = RunMenu(FreshGame(), {Press("RateUsBtn"), Press("MoreGamesBtn"), Snap("opened", {})});
  ASSERT_EQ(run.exitCode, 0) << run.err << run.report.dump();
  std::vector<std::string> addresses;
  for (const json& e : OfKind(run.Snap("opened"), "url")) addresses.push_back(e["address"]);
  // If the setting were empty, an empty address would match it in the comparison below.
  ASSERT_FALSE(ShippedSetting("store_page").empty());
  // The order counts too: rating opens the store page first, then the other button opens the
  // developer page, with no further address opened.
  EXPECT_EQ(addresses, (std::vector<std::string>{ShippedSetting("store_page"), ShippedSetting("developer_page")}));
}

}  // namespace
