#pragma once
/// The referee of a city level: the city set's own match manager, alike in its rules.
#include "platform/objects.h"

namespace bb {

/// The city arena's match manager.
class CityGameManager : public Component {
 public:
  /// The manager of the loaded scene: the last one created.
  static Ref<CityGameManager> Instance;

  void Awake() override;

  /// The loss test after every blow the player takes.
  void LooseCheck();
  /// The win test, once per knocked-out rival.
  void WinCheck();
};

}  // namespace bb
