#include "frontend/level_selection.h"

#include <string>

#include "platform/log.h"
#include "platform/scenes.h"
#include "services/ads_manager_wrapper.h"
#include "services/reward_callback.h"
#include "state/level_progress.h"
#include "state/pref_keys.h"
#include "state/scene_index.h"

namespace bb {

namespace {
constexpr const char* kWho = "LevelSelection: ";

/// The scene parts one level set's list uses.
struct SetParts {
  LevelSet set;
  const char* name;          // in error lines
  int scene;                 // build index of its arena
  GameObject* offer;         // the video offer for the next locked level
  const char* offerField;
  GameObject* notice;        // the notice for the other locked levels
  const char* noticeField;
};

void Show(GameObject* panel, const char* field) {
  if (panel)
    panel->SetActive(true);
  else
    Log::Error(std::string(kWho) + "no " + field + " to show");
}

/// Badges of one list: open buttons lose both overlays, locked ones show their badge and keep
/// the second overlay as the scene set it.
void RefreshBadges(const std::vector<Ref<GameObject>>& buttons, int unlocked, const char* field) {
  for (std::size_t j = 0; j < buttons.size(); ++j) {
    GameObject* button = buttons[j].get();
    const std::string which = std::string(field) + "[" + std::to_string(j) + "]";
    if (!button) {
      Log::Error(std::string(kWho) + "no level button " + which);
      continue;
    }
    GameObject* badge = button->transform().GetChild(1);
    GameObject* overlay = button->transform().GetChild(2);
    if (!badge || !overlay) {
      Log::Error(std::string(kWho) + "level button " + which + " ('" + button->Path() +
                 "') has no lock badge (child 1) and overlay (child 2)");
      continue;
    }
    // Compared widened: no level count is near the largest index, but a store may hold it.
    if (static_cast<long long>(j) <= unlocked) {
      badge->SetActive(false);
      overlay->SetActive(false);
    } else {
      badge->SetActive(true);
    }
  }
}

/// A level button of either set: the level when open, else the offer or the notice.
void Choose(const SetParts& parts, int level, GameObject* loadingScreen) {
  if (level < 0) {
    Log::Error(std::string(kWho) + "no " + parts.name + " level " + std::to_string(level));
    return;
  }
  const long long unlocked = KeysOf(parts.set).unlocked.Get();
  if (level > unlocked) {
    // The level just above the highest open one can be bought with a video; the others wait.
    if (level == unlocked + 1)
      Show(parts.offer, parts.offerField);
    else
      Show(parts.notice, parts.noticeField);
    return;
  }
  ChooseLevel(parts.set, level);
  Show(loadingScreen, "loadingScreen");
  Scenes::LoadAsync(parts.scene);
}

void AskForVideo(RewardCallback callback) {
  AdsManagerWrapper* ads = AdsManagerWrapper::Instance.get();
  if (!ads) {
    Log::Error(std::string(kWho) + "no rewarded video service; no video was asked for");
    return;
  }
  ads->ShowRewardedVideo(std::move(callback));
}
}  // namespace

void LevelSelection::OnEnable() {
  RefreshBadges(levels, Keys::UnlockedLevels.Get(0), "levels");
  RefreshBadges(CityLevels, Keys::UnlockedCityLevels.Get(0), "CityLevels");
}

void LevelSelection::Start() { CheckLevels(); }

void LevelSelection::CheckLevels() {
  for (std::size_t i = 0; i < glows.size(); ++i) {
    if (GameObject* glow = glows[i].get())
      glow->SetActive(false);
    else
      Log::Error(std::string(kWho) + "no glow " + std::to_string(i));
  }
  // Past the last level (20 and on) there is no glow to light.
  const int current = Keys::CurrentLevel.Get();
  if (current < 0 || current >= static_cast<int>(glows.size())) return;
  if (GameObject* glow = glows[static_cast<std::size_t>(current)].get()) glow->SetActive(true);
}

void LevelSelection::SetLvl(int level) {
  if (level == 0 && Keys::TutorialComplete.Get() == 0) {
    // A first jungle game is the tutorial; the level itself comes after it.
    Show(loadingScreen.get(), "loadingScreen");
    Scenes::LoadAsync(kTutorialScene);
    return;
  }
  Choose({LevelSet::Jungle, "jungle", kJungleScene, JungleRewardedLocked.get(), "JungleRewardedLocked",
          lvlLocked.get(), "lvlLocked"},
         level, loadingScreen.get());
}

void LevelSelection::SetCityLvl(int Citylevel) {
  Choose({LevelSet::City, "city", kCityScene, CityRewardedLocked.get(), "CityRewardedLocked",
          CitylvlLocked.get(), "CitylvlLocked"},
         Citylevel, loadingScreen.get());
}

void LevelSelection::Level_RewardedVideo() {
  AskForVideo(RewardCallback::Bind(this, &LevelSelection::LevelRewardedVideoComplete));
}

void LevelSelection::LevelRewardedVideoComplete() {
  RewardedUnlock(LevelSet::Jungle);
  Refresh();
}

void LevelSelection::CityLevel_RewardedVideo() {
  AskForVideo(RewardCallback::Bind(this, &LevelSelection::CityLevelRewardedVideoComplete));
}

void LevelSelection::CityLevelRewardedVideoComplete() {
  RewardedUnlock(LevelSet::City);
  Refresh();
}

void LevelSelection::Refresh() {
  // Off and on again runs OnEnable, which redraws the badges; the offer panel, the glow and
  // the stored current level are left as they are.
  gameObject().SetActive(false);
  gameObject().SetActive(true);
}

}  // namespace bb
