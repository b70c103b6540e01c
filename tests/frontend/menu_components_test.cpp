// The main menu's components in process, each over a small scene of plain objects: the
// character picker's arrows and stored choice, the carousel's wrap-around, the coin labels,
// the level list's lock badges, glows and rewarded unlock, and the settings screen's defaults,
// toggles and music switch.
#include <gtest/gtest.h>

#include <functional>

#include <memory>
#include <string>
#include <vector>

#include "support/engine_fixture.h"
#include "engine/prefs/pref_store.h"
#include "frontend/character_selection.h"
#include "frontend/frontend_types.h"
#include "frontend/level_selection.h"
#include "frontend/main_menu.h"
#include "frontend/music_manager.h"
#include "frontend/setting_manager.h"
#include "platform/audio.h"
#include "platform/ui.h"
#include "state/pref_keys.h"

namespace bb::test {
namespace {

/// A fresh engine and a fresh, empty preference store per test.
class MenuTest : public EngineTest {
 protected:
  // The store is made current before a test body runs, so values a test sets through Keys are
  // already there when the component it builds starts.
  void SetUp() override {
    EngineTest::SetUp();
    RegisterFrontendTypes();
    store_ = PrefStore::OpenInMemory();
    SetCurrentPrefStore(store_.get());
  }
  // The engine is torn down while the store is still current. The current pointer is then cleared
  // before the store is released, so it is never left pointing at a destroyed object.
  void TearDown() override {
    EngineTest::TearDown();
    SetCurrentPrefStore(nullptr);
    store_.reset();
  }

  // The result of engine() is dropped; the call is there for its effect before the object is
  // created. Pass active as false for an object whose component must have its fields filled before
  // it starts.
  GameObject* Make(const std::string& name, GameObject* parent = nullptr, bool active = true) {
    engine();
    return GameObject::Create(name, parent, active);
  }

  // Owns the store; SetCurrentPrefStore is handed only the raw pointer, so this must outlive its
  // use as the current store.
  std::unique_ptr<PrefStore> store_;
};

// --- the character picker ----------------------------------------------------------------------

class PickerTest : public MenuTest {
 protected:
  /// Three models (only the first shown), two arrows (the previous one hidden), as the menu
  /// scene sets them, and the picker over them.
  void Build() {
    for (int i = 0; i < 3; ++i) models.push_back(Make("Model" + std::to_string(i), nullptr, i == 0));
    next = Make("Next")->AddComponent<Button>();
    previous = Make("Previous", nullptr, false)->AddComponent<Button>();
    picker = Make("Picker")->AddComponent<CharacterSelection>();
    // The picker tests run no frame after this, so the arrows act on exactly the state set here:
    // model 0 active, index 0, previous arrow hidden.
    for (GameObject* m : models) picker->players.push_back(m);
    picker->nextButton = next;
    picker->previousButton = previous;
  }

  /// A fresh picker, then its arrows pressed in turn: 'N' next, 'P' previous.
  void BuildAndMove(const char* moves) {
    // Build appends, so without this Shown() would also report the models of an earlier case.
    // Those objects stay in the scene, but nothing looks at them any more.
    models.clear();
    Build();
    // An empty string makes no move, and any character other than 'N' counts as previous.
    for (const char* m = moves; *m; ++m) (*m == 'N') ? picker->NextPlayer() : picker->PreviousPlayer();
  }

  // Collects every active model rather than the first one found, so an empty podium and two models
  // at once both fail a comparison with a single index.
  std::vector<int> Shown() const {
    std::vector<int> out;
    for (std::size_t i = 0; i < models.size(); ++i)
      if (models[i]->activeSelf()) out.push_back(static_cast<int>(i));
    return out;
  }

  std::vector<GameObject*> models;
  Button* next = nullptr;
  Button* previous = nullptr;
  CharacterSelection* picker = nullptr;
};

// Each case gets a new picker, but the preference store is shared by the whole test. For "NNP" the
// index goes 0, 1, 2, 1, so both arrows end up shown.
TEST_F(PickerTest, ArrowsHideAtTheEndsAndTheChoiceIsTheModelShown) {
  struct Case {
    const char* moves;  // N = next arrow, P = previous arrow
    int index;
    bool nextShown, previousShown;
  };
  const Case cases[] = {
      {"", 0, true, false},     // as the scene starts
      {"N", 1, true, true},     {"NN", 2, false, true},  // the last one hides the next arrow
      {"NNP", 1, true, true},   // back from the last one brings the next arrow again
      {"NNPP", 0, true, false},  // character 2, previous twice
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moves);
    BuildAndMove(c.moves);
    EXPECT_EQ(picker->CurrentPlayerIndex(), c.index);
    EXPECT_EQ(Shown(), std::vector<int>{c.index}) << "exactly one model on the podium";
    EXPECT_EQ(next->gameObject().activeSelf(), c.nextShown);
    EXPECT_EQ(previous->gameObject().activeSelf(), c.previousShown);
    EXPECT_FALSE(Keys::SelectedPlayer.Exists()) << "moving alone stores nothing";
    picker->PlayBtn();
    // Existence is checked apart from the value, because choosing character 0 must create the key
    // too.
    EXPECT_TRUE(Keys::SelectedPlayer.Exists());
    EXPECT_EQ(Keys::SelectedPlayer.Get(), c.index);
    // Without this the next case would find the key already there and fail its check that moving
    // stores nothing.
    Prefs::DeleteKey(Keys::SelectedPlayer.name);
  }
}

// The whole error list is compared, so any further error would fail the test. The logged index is
// the one after the move: 0 to 1, then 1 to 2, with no line for the starting position.
TEST_F(PickerTest, EveryMoveLogsTheIndexAtErrorLevel) {
  Build();
  picker->NextPlayer();
  picker->NextPlayer();
  EXPECT_EQ(Errors(), (Strings{"current index is: 1", "current index is: 2"}));
}

TEST_F(PickerTest, AMoveBeyondEitherEndChangesNothingAndSaysSo) {
  struct Case {
    const char* moves;
    int index;
  };
  // "P" is refused at 0. "NNN" goes 0, 1, 2 and only its third step is refused, leaving 2.
  const Case cases[] = {{"P", 0}, {"NNN", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moves);
    BuildAndMove(c.moves);
    EXPECT_EQ(picker->CurrentPlayerIndex(), c.index);
    EXPECT_EQ(Shown(), std::vector<int>{c.index}) << "the podium is never left empty";
    EXPECT_TRUE(HasError({"CharacterSelection", "no character"})) << ErrorText();
  }
}

// --- the main menu -----------------------------------------------------------------------------

class MainMenuTest : public MenuTest {
 protected:
  // The menu object is created inactive, its fields are filled, and only then is it activated and
  // given one frame, so Start sees the complete setup. The number of entries sets the length of
  // the carousel. Preferences Start should read must be set before this call.
  MainMenu* Build(int entries) {
    GameObject* o = Make("MainMenu", nullptr, false);
    menu = o->AddComponent<MainMenu>();
    coins = Make("Coins")->AddComponent<Text>();
    coins1 = Make("Coins1")->AddComponent<Text>();
    // Hidden at first, so that finding it active later shows that the menu turned it on.
    nextBtn = Make("NextBtn", nullptr, false);
    menu->TotalCoinsText = coins;
    menu->TotalCoinsText1 = coins1;
    menu->NextBtn = nextBtn;
    for (int i = 0; i < entries; ++i) menu->player.push_back(Make("Entry" + std::to_string(i)));
    o->SetActive(true);
    Frames(1);  // Start
    return menu;
  }

  MainMenu* menu = nullptr;
  Text* coins = nullptr;
  Text* coins1 = nullptr;
  GameObject* nextBtn = nullptr;
};

TEST_F(MainMenuTest, FirstRunShowsNoCoinsInBothLabels) {
  Build(3);
  EXPECT_EQ(coins->text, "0");
  EXPECT_EQ(coins1->text, "0");
  // Counts the matching info lines. The empty defaults make a record that lacks one of these
  // fields count as 0. One line is expected although two labels are filled.
  int coinLines = 0;
  for (const auto& r : Records())
    coinLines += r.value("kind", "") == "log" && r.value("level", "") == "info" && r.value("text", "") == "total coins: 0";
  EXPECT_EQ(coinLines, 1);
  EXPECT_TRUE(nextBtn->activeSelf());
  EXPECT_EQ(MainMenu::ins.get(), menu);
}

// One menu serves all cases, since each sets its own starting position. With three entries, next
// from 2 gives 0 and previous from 0 gives 2.
TEST_F(MainMenuTest, CarouselStepsWrapRoundAtBothEnds) {
  struct Case {
    const char* what;
    int from;
    bool next;
    int to;
  };
  const Case cases[] = {{"next from the last", 2, true, 0}, {"previous from the first", 0, false, 2},
                        {"next in the middle", 0, true, 1}, {"previous in the middle", 2, false, 1}};
  Build(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    menu->SelectedPlayerIndex = c.from;
    c.next ? menu->NextMaterial() : menu->PreviousMaterial();
    EXPECT_EQ(menu->SelectedPlayerIndex, c.to);
  }
}

TEST_F(MainMenuTest, CarouselPositionAndCoinsComeFromTheStoreAtStart) {
  // Both keys are set before Build because the menu reads them at Start.
  Keys::TotalCoins.Set(350);
  Keys::SelectedPlayerIndex.Set(2);
  Build(3);
  EXPECT_EQ(menu->SelectedPlayerIndex, 2);
  EXPECT_EQ(coins->text, "350");
  EXPECT_EQ(coins1->text, "350");
  // Position 2 is the last of three, so wrapping to 0 shows that the step is taken from the loaded
  // position and not from a default.
  menu->NextMaterial();
  EXPECT_EQ(menu->SelectedPlayerIndex, 0);
}

// --- the level list ----------------------------------------------------------------------------

class LevelListTest : public MenuTest {
 protected:
  /// 20 buttons per set, each with a label, a badge and an overlay (all shown, as the scene has
  /// them), 20 glows, and the list's object inactive until Open().
  void Build() {
    // The children are active in their own right under an inactive root, so checks of activeSelf
    // see each object's own flag whatever the root's state.
    root = Make("LevelScreen", nullptr, false);
    list = root->AddComponent<LevelSelection>();
    for (int i = 0; i < 20; ++i) {
      list->levels.push_back(Button3("Jungle" + std::to_string(i)));
      list->CityLevels.push_back(Button3("City" + std::to_string(i)));
      GameObject* glow = Make("Glow" + std::to_string(i), root);
      glows.push_back(glow);
      list->glows.push_back(glow);
    }
  }
  // The order of the children matters: 0 is the label, 1 the badge and 2 the overlay, and both the
  // tests and the list address them by index.
  GameObject* Button3(const std::string& name) {
    GameObject* b = Make(name, root);
    for (const char* child : {"Label", "Lock", "Dim"}) Make(child, b);
    return b;
  }
  // Activates the list and runs one frame so that it refreshes. Keys and extra fields have to be
  // set before this.
  void Open() {
    root->SetActive(true);
    Frames(1);
  }
  /// Indexes of the buttons of a set whose badge (child 1) shows.
  std::vector<int> Badged(const std::vector<Ref<GameObject>>& buttons) const {
    // Needs every entry to be a real object with at least two children, so it is not used on a set
    // holding a bare or empty button.
    std::vector<int> out;
    for (std::size_t i = 0; i < buttons.size(); ++i)
      if (buttons[i]->transform().GetChild(1)->activeSelf()) out.push_back(static_cast<int>(i));
    return out;
  }
  std::vector<int> Lit() const {
    std::vector<int> out;
    for (std::size_t i = 0; i < glows.size(); ++i)
      if (glows[i]->activeSelf()) out.push_back(static_cast<int>(i));
    return out;
  }
  // The expected badges when `first` is the lowest locked level: From(5) is 5 to 19, and From(20)
  // is empty.
  static std::vector<int> From(int first) {
    std::vector<int> out;
    for (int i = first; i < 20; ++i) out.push_back(i);
    return out;
  }

  GameObject* root = nullptr;
  LevelSelection* list = nullptr;
  // Build appends here while `list` is replaced, so a test that builds more than once has to clear
  // this first.
  std::vector<GameObject*> glows;
};

TEST_F(LevelListTest, BadgesShowOnTheLockedLevelsOfEachSet) {
  struct Case {
    int unlocked, unlockedCity;
    int firstLocked, firstLockedCity;
  };
  // A stored value n opens levels 0 to n, so 4 puts the first badge on 5. The values 19 and 25
  // leave nothing locked in a set of 20. The largest int must leave nothing locked either,
  // although adding 1 to it would overflow.
  const Case cases[] = {{0, 0, 1, 1}, {4, 1, 5, 2}, {19, 25, 20, 20}, {2147483647, 0, 20, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unlocked);
    glows.clear();
    Keys::UnlockedLevels.Set(c.unlocked);
    Keys::UnlockedCityLevels.Set(c.unlockedCity);
    Build();
    Open();
    EXPECT_EQ(Badged(list->levels), From(c.firstLocked));
    EXPECT_EQ(Badged(list->CityLevels), From(c.firstLockedCity));
    // Open levels lose the second overlay too; locked ones keep it as the scene set it.
    for (int i = 0; i < 20; ++i)
      EXPECT_EQ(list->levels[static_cast<std::size_t>(i)]->transform().GetChild(2)->activeSelf(), i >= c.firstLocked)
          << "button " << i;
  }
}

TEST_F(LevelListTest, OnlyTheGlowOfTheCurrentJungleLevelIsLit) {
  struct Case {
    int current;
    std::vector<int> lit;
  };
  // Levels 20 and 250 lie past the 20 glows, so none may be lit and no lookup may go out of range.
  const Case cases[] = {{0, {0}}, {7, {7}}, {19, {19}}, {20, {}}, {250, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current);
    // Without this the second case would still see the first list's glow 0 lit, and would find its
    // own glow 7 at index 27.
    glows.clear();
    Keys::CurrentLevel.Set(c.current);
    Keys::UnlockedLevels.Set(c.current);
    Build();
    Open();
    EXPECT_EQ(Lit(), c.lit);
  }
}

// Starts with levels 0 to 4 open and 5 next in line. The reward must raise the stored value to 5
// and redraw the badges without another frame, since none is run after Open.
TEST_F(LevelListTest, ARewardedUnlockOpensTheNextLevelAtOnceAndLeavesTheRestAlone) {
  Keys::UnlockedLevels.Set(4);
  Keys::CurrentLevel.Set(4);
  Build();
  GameObject* offer = Make("JungleRewardedLocked", root);
  list->JungleRewardedLocked = offer;
  Open();
  // Fixes the starting badges, so the change checked below can only come from the reward.
  ASSERT_EQ(Badged(list->levels), From(5));

  list->LevelRewardedVideoComplete();
  EXPECT_EQ(Keys::UnlockedLevels.Get(), 5);
  EXPECT_EQ(Badged(list->levels), From(6)) << "badge 5 goes at once";
  EXPECT_TRUE(offer->activeInHierarchy()) << "the offer stays open";
  EXPECT_TRUE(root->activeSelf());
  EXPECT_EQ(Keys::CurrentLevel.Get(), 4);
  EXPECT_EQ(Lit(), std::vector<int>{4}) << "the glow is not recomputed";

  // The city key was never set here, so the unlock counts up from 0 to 1, and city levels 0 and 1
  // are then open.
  list->CityLevelRewardedVideoComplete();
  EXPECT_EQ(Keys::UnlockedCityLevels.Get(), 1);
  EXPECT_EQ(Badged(list->CityLevels), From(2));
}

TEST_F(LevelListTest, AButtonWithoutItsOverlaysIsNamedAndTheOthersStillRefresh) {
  Keys::UnlockedLevels.Set(0);
  Build();
  GameObject* bare = Make("Bare", root);
  // After both insertions the list begins with the normal button 0, the bare one at 1, an empty
  // reference at 2, and the former button 1 at 3.
  list->levels.insert(list->levels.begin() + 1, Ref<GameObject>(bare));
  list->levels.insert(list->levels.begin() + 2, Ref<GameObject>());
  Open();
  EXPECT_TRUE(HasError({"LevelSelection", "levels[1]", "Bare", "child 1"})) << ErrorText();
  EXPECT_TRUE(HasError({"LevelSelection", "no level button levels[2]"})) << ErrorText();
  EXPECT_FALSE(list->levels[0]->transform().GetChild(1)->activeSelf());
  // Index 3 comes after both faulty entries and is locked with 0 unlocked, so its badge being
  // refreshed or kept shows the others are left as they should be.
  EXPECT_TRUE(list->levels[3]->transform().GetChild(1)->activeSelf());
}

// Level 5 is unlocked and the tutorial is done, so the negative index is the only reason left to
// refuse. The stored 3 would show an unwanted write, and the city key must not even be created.
TEST_F(LevelListTest, ANegativeLevelIsRefusedWhateverIsOpen) {
  Keys::UnlockedLevels.Set(5);
  Keys::TutorialComplete.Set(1);
  Keys::CurrentLevel.Set(3);
  Build();
  GameObject* loading = Make("Loading", root, false);
  list->loadingScreen = loading;
  Open();
  list->SetLvl(-1);
  list->SetCityLvl(-2);
  EXPECT_EQ(Keys::CurrentLevel.Get(), 3);
  EXPECT_FALSE(Keys::CurrentCityLevel.Exists());
  EXPECT_FALSE(loading->activeSelf());
  EXPECT_TRUE(HasError({"LevelSelection", "no jungle level -1"})) << ErrorText();
  EXPECT_TRUE(HasError({"LevelSelection", "no city level -2"})) << ErrorText();
}

// --- settings ----------------------------------------------------------------------------------

class SettingsTest : public MenuTest {
 protected:
  /// The six buttons, all shown, so what Start shows or hides is plain to see.
  SettingManager* Build() {
    // Inactive until the six references are filled, so Start finds every button it may have to
    // show or hide.
    GameObject* o = Make("Settings", nullptr, false);
    settings = o->AddComponent<SettingManager>();
    // Pairs each member with its object name. This order also fills `buttons`, and so decides the
    // order of names that Shown() returns and the tests expect.
    for (auto [field, name] : std::vector<std::pair<Ref<GameObject> SettingManager::*, const char*>>{
             {&SettingManager::MusicOn, "MusicOn"},         {&SettingManager::MusicOff, "MusicOff"},
             {&SettingManager::SoundOn, "SoundOn"},         {&SettingManager::SoundOff, "SoundOff"},
             {&SettingManager::vibrationOn, "vibrationOn"}, {&SettingManager::vibrationOff, "vibrationOff"}}) {
      GameObject* b = Make(name);
      b->AddComponent<Button>();
      settings->*field = b;
      buttons.push_back(b);
    }
    o->SetActive(true);
    Frames(1);
    return settings;
  }
  /// Names of the buttons shown.
  Strings Shown() const {
    Strings out;
    for (GameObject* b : buttons)
      if (b->activeSelf()) out.push_back(b->name());
    return out;
  }
  /// The long-lived music player, playing the menu music.
  AudioSource* MusicPlayer() {
    // The clip and loop flag are set before Play. Only the tests that need a running player call
    // this, as one test depends on there being none.
    GameObject* o = Make("MusicManager");
    AudioSource* source = o->AddComponent<AudioSource>();
    source->clip = "menu music";
    source->loop = true;
    o->AddComponent<MusicManager>();
    source->Play();
    return source;
  }

  SettingManager* settings = nullptr;
  std::vector<GameObject*> buttons;
};

TEST_F(SettingsTest, FirstStartStoresTheDefaultsAndShowsTheOffButtons) {
  // Sound and Vibration are left unset, so their values of 1 below can only be defaults stored at
  // Start. A value of 1 shows the Off button, the one that would turn the feature off.
  Keys::Music.Set(1);  // the splash screen has stored it already
  Build();
  EXPECT_EQ(Keys::Sound.Get(), 1);
  EXPECT_EQ(Keys::Vibration.Get(), 1);
  EXPECT_EQ(Keys::Music.Get(), 1);
  EXPECT_EQ(Shown(), (Strings{"MusicOff", "SoundOff", "vibrationOff"}));
}

TEST_F(SettingsTest, StoredValuesChooseTheButtonsAndOddValuesLeaveThePairAlone) {
  struct Case {
    int music, sound, vibration;
    Strings shown;
  };
  // A value of 0 shows the On button and 1 the Off button. Neither 2 nor -1 matches, so both
  // buttons of that pair stay as Build left them, shown.
  const Case cases[] = {{0, 0, 0, {"MusicOn", "SoundOn", "vibrationOn"}},
                        {0, 1, 0, {"MusicOn", "SoundOff", "vibrationOn"}},
                        {2, -1, 1, {"MusicOn", "MusicOff", "SoundOn", "SoundOff", "vibrationOff"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.shown));
    buttons.clear();
    Keys::Music.Set(c.music);
    Keys::Sound.Set(c.sound);
    Keys::Vibration.Set(c.vibration);
    Build();
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(Keys::Music.Get(), c.music) << "a stored value is never replaced by a default";
  }
}

TEST_F(SettingsTest, HandlersStoreTheValueAndLeaveTheButtonsToTheScreen) {
  struct Case {
    std::function<void(SettingManager&)> handler;
    IntKey key;
    int stored;
  };
  // Off comes before On for each key. Start has stored 1, so every handler really changes the
  // value: 1 to 0, then 0 to 1.
  const Case cases[] = {{[](SettingManager& m) { m.Soundoff(); }, Keys::Sound, 0},
                        {[](SettingManager& m) { m.Soundon(); }, Keys::Sound, 1},
                        {[](SettingManager& m) { m.VibrationOff(); }, Keys::Vibration, 0},
                        {[](SettingManager& m) { m.VibrationOn(); }, Keys::Vibration, 1}};
  Build();
  const Strings before = Shown();
  for (const Case& c : cases) {
    c.handler(*settings);
    EXPECT_EQ(c.key.Get(), c.stored) << c.key.name;
  }
  EXPECT_EQ(Shown(), before);
}

TEST_F(SettingsTest, MusicOffStopsThePlayerAtOnceAndMusicOnStartsItAgain) {
  AudioSource* music = MusicPlayer();
  // Without this check the music being silent after musicOff would prove nothing.
  ASSERT_TRUE(music->isPlaying());
  Build();
  settings->musicOff();
  EXPECT_FALSE(music->isPlaying());
  EXPECT_EQ(Keys::Music.Get(), 0);
  settings->musicOn();
  EXPECT_TRUE(music->isPlaying());
  EXPECT_EQ(Keys::Music.Get(), 1);
}

// Build is called without MusicPlayer(). A missing player must be reported, but must not keep the
// choice from being saved.
TEST_F(SettingsTest, WithoutAMusicPlayerTheValueIsStillStored) {
  Build();
  settings->musicOff();
  EXPECT_EQ(Keys::Music.Get(), 0);
  EXPECT_TRUE(HasError({"SettingManager", "no music player"})) << ErrorText();
}

}  // namespace
}  // namespace bb::test
