#pragma once
/// Level rules that scenes attach to panels: four event lists run at moments of the object's
/// life, and the level operations those lists (and buttons) call.
#include "platform/objects.h"
#include "platform/registry.h"

namespace bb {

/// Runs its lists when its object starts, shows, hides and goes; offers the level hooks.
class OnEvent : public Component {
 public:
  /// Run once when the scene starts (after `onActivated`).
  EventList start;
  /// Run every time the object becomes active.
  EventList onActivated;
  /// Run every time the object becomes inactive, also just before it is destroyed while active.
  EventList onDeactivated;
  /// Run when the object is destroyed, also when its scene is unloaded.
  EventList onRemoved;

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

  /// Stops game time.
  void TimeScaleZero();
  /// Lets game time run again.
  void TimeScaleOne();
  /// Unlocks the level after the current one when the current one is the highest unlocked.
  void UnlockLvl();
  /// Limits the revive offer to once per scene: hides this object when revives are off
  /// already, and turns them off.
  void CheckRevivePanel();
  /// Notes in the log that the failed-level event went out.
  void Log_LevelFailed();
  /// Notes in the log that the completed-level event went out.
  void Log_LevelCompleted();
};

}  // namespace bb
