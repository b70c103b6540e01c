#pragma once
/// Small steps that both match managers take the same way: switching a panel that the scene
/// may have left unset, the countdown's label text, the victory camera, the refusal buzz and
/// the rewarded-video request.
#include <string>
#include <string_view>

#include "platform/analytics.h"
#include "platform/objects.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "services/reward_callback.h"

namespace bb {

class PlayerMovement;

/// Number of level layouts that a level index of 20 or more draws from (indexes 0 to 8).
inline constexpr int kRandomLayoutCount = 9;
/// Level indexes from this one on play a random one of the first layouts.
inline constexpr int kFirstRandomLevel = 20;
/// Build index of the tutorial arena, which the jungle manager also runs.
/// Build index of the city arena.
/// Coins a won level earns.
inline constexpr int kLevelCoins = 50;
/// Scaled seconds from the victory to the complete panel.
inline constexpr float kCompletePanelDelay = 4.3f;
/// Real seconds the fallen player lies before the revive offer or the failed panel.
inline constexpr float kFallSeconds = 1.5f;

/// Sets the active flag of the object a scene field names. A field the scene left empty (or
/// whose object is gone) is one error line naming `owner` and `field`; the caller goes on.
void SetPanel(const Ref<GameObject>& object, bool active, std::string_view owner, std::string_view field);

/// A number in its shortest decimal form: 5 as "5", 4.5 as "4.5".
std::string ShortestDecimal(float value);

/// What the countdown label shows for `secondsLeft`: the whole seconds rounded up, never
/// below 0 (4.2 as "5", 0.3 as "1", -0.01 as "0").
std::string CountdownText(float secondsLeft);

/// The player of the loaded arena; nullptr (with an error line naming `owner`) when there is
/// none.
PlayerMovement* ArenaPlayer(std::string_view owner);

/// The player whose fall begins now: its health bar holds exactly 0 and no fall is under way
/// (two blows in one physics step both find the bar empty; the fall is one fall). Sets
/// `falling`; nullptr when the level goes on.
PlayerMovement* StartingFall(bool& falling);

/// One frame of the revive countdown by `dt` seconds: the label shows the whole seconds left;
/// once they have run out, "0", the offer hidden and the failed panel shown (every frame,
/// until a button ends the countdown).
void CountdownFrame(float& secondsLeft, float dt, Text* label, const Ref<GameObject>& revivePanel,
                    const Ref<GameObject>& failPanel, std::string_view owner);

/// The end of the fall: the revive offer with the countdown running (`count` 1) when revives
/// are allowed, else the failed panel (`count` 0).
void OfferReviveOrFail(bool allowRevive, int& count, const Ref<GameObject>& revivePanel,
                       const Ref<GameObject>& failPanel, std::string_view owner);

/// Puts the victory camera `height` units above and 12 in front of the player, facing it.
void PlaceEndCamera(Transform& camera, const Transform& player, float height);

/// The short on/off buzz of a lost or won level (given whatever "Vibration" holds).
void NopeBuzz();

/// Sends the analytics event `name` through the analytics door (dropped there while the
/// service is not ready; one error line when the door itself is missing).
void SendAnalyticsEvent(const std::string& name);

/// Reports a jungle level's stage to the progression analytics: environment "Level", stage
/// `level` + 1.
void SendLevelProgression(ProgressionStatus status, int level);

/// Asks the rewarded video service for a video whose reward runs `callback`. Without the
/// service nothing is shown and the reward never comes (one error line).
void RequestRewardedVideo(RewardCallback callback);

}  // namespace bb
