/*
 * Implements the steps as free functions without state of their own: the seconds left, the falling
 * flag and `count` come in by reference and stay with the manager. On a loss, `StartingFall` picks
 * out the blow that begins the fall, `OfferReviveOrFail` sets `count`, and a `count` of 1 makes
 * `MatchManager::Update` call `CountdownFrame`. A missing panel or service costs one error line
 * and the step is skipped.
 */
#include "match/match_steps.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fighters/player_movement.h"
#include "platform/haptics.h"
#include "platform/log.h"
#include "services/ads_manager_wrapper.h"
#include "services/analytics_initialization.h"

namespace bb {

void SetPanel(const Ref<GameObject>& object, bool active, std::string_view owner, std::string_view field) {
  GameObject* target = object.get();
  if (!target) {
    Log::Error(std::string(owner) + ": '" + std::string(field) + "' names no object; left as it is");
    return;
  }
  target->SetActive(active);
}

std::string ShortestDecimal(float value) {
  char text[32];
#if defined(__cpp_lib_to_chars)
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  if (error != std::errc()) return "0";
  // Built from the pointer range because `to_chars` writes no terminating null.
  return std::string(text, end);
#else
  // The web build's standard library (libc++ 13) has no to_chars for floats: the fewest
  // significant digits that read back as the same float, which is what to_chars gives.
  for (int digits = 1; digits <= 9; ++digits) {
    // For 4.5, one digit prints "4", which reads back as a different float, so the loop goes on;
    // two digits print "4.5" and it stops. Nine significant digits are enough for any finite
    // float, hence the loop's bound.
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value) break;
  }
  return text;
#endif
}

std::string CountdownText(float secondsLeft) {
  const float whole = std::ceil(secondsLeft);
  if (!(whole > 0.0f)) return "0";  // also catches -0 and NaN
  return std::to_string(static_cast<long long>(whole));
}

PlayerMovement* ArenaPlayer(std::string_view owner) {
  PlayerMovement* player = PlayerMovement::instance.get();
  if (!player) Log::Error(std::string(owner) + ": no player in this arena");
  return player;
}

void PlaceEndCamera(Transform& camera, const Transform& player, float height) {
  const Vec3 at = player.position();
  // Position comes first, since the direction `LookAt` needs depends on where the camera stands.
  camera.SetPosition(at + player.forward() * 12.0f + Vec3::Up() * height);
  camera.LookAt(at);
}

void NopeBuzz() { Haptics::Pattern({100, 80, 100}); }

void SendAnalyticsEvent(const std::string& name) {
  AnalyticsInitialization* analytics = AnalyticsInitialization::instance.get();
  if (!analytics) {
    Log::Error("No analytics service; event '" + name + "' not sent");
    return;
  }
  analytics->LogEvent(name);
}

void SendLevelProgression(ProgressionStatus status, int level) {
  // Widened first: a hand-edited store may hold the largest level index.
  Progression().AddProgressionEvent(status, "Level", std::to_string(static_cast<long long>(level) + 1));
}

void RequestRewardedVideo(RewardCallback callback) {
  AdsManagerWrapper* ads = AdsManagerWrapper::Instance.get();
  if (!ads) {
    Log::Error("No rewarded video service; the video was not shown");
    return;
  }
  ads->ShowRewardedVideo(std::move(callback));
}

PlayerMovement* StartingFall(bool& falling) {
  PlayerMovement* player = PlayerMovement::instance.get();
  const Slider* bar = player ? player->HealthBar.get() : nullptr;
  // A missing player or bar counts as no fall. The comparison is exact, so a bar at 0.01 still
  // lets the level go on.
  if (!bar || bar->value() != 0.0f || falling) return nullptr;
  // Nothing here clears the flag again; the caller that owns it must do so before another fall can
  // begin.
  falling = true;
  return player;
}

void CountdownFrame(float& secondsLeft, float dt, Text* label, const Ref<GameObject>& revivePanel,
                    const Ref<GameObject>& failPanel, std::string_view owner) {
  // The frame that crosses zero only updates the label: with 0.01 s left and a `dt` of 0.016 the
  // rest is -0.006, the label reads "0" and the function returns. The panels switch on the
  // following call, which also sets the negative rest back to 0.
  if (secondsLeft > 0.0f) {
    secondsLeft -= dt;
    if (label) label->text = CountdownText(secondsLeft);
    return;
  }
  secondsLeft = 0.0f;
  if (label) label->text = "0";
  SetPanel(revivePanel, false, owner, "RevivePanel");
  SetPanel(failPanel, true, owner, "failPanel");
}

void OfferReviveOrFail(bool allowRevive, int& count, const Ref<GameObject>& revivePanel,
                       const Ref<GameObject>& failPanel, std::string_view owner) {
  if (allowRevive) {
    SetPanel(revivePanel, true, owner, "RevivePanel");
    // This value is what lets `MatchManager::Update` run the countdown from the next frame on.
    count = 1;
  } else {
    SetPanel(failPanel, true, owner, "failPanel");
    count = 0;
  }
}

}  // namespace bb
