#pragma once
/// Loading scenes by build index or by name, at once or in the background.
///
/// A switch destroys every object of the old scene (OnDisable, then OnDestroy) except those
/// kept alive across loads, then builds the new scene's objects. Loading at once switches at
/// the end of the current frame; loading in the background prepares the scene over the
/// following frames, reports progress, and switches when ready. A second request for the same
/// target while one is pending is the same load.
#include <memory>
#include <string>
#include <string_view>

#include "platform/objects.h"

namespace bb {

/// Progress of one background load.
class SceneLoad {
 public:
  virtual ~SceneLoad() = default;
  /// 0..1: 0.9 once prepared, 1 once switched.
  virtual float progress() const = 0;
  virtual bool isDone() const = 0;
};

namespace Scenes {
/// Switches to the scene with this build index at the end of the frame.
void Load(int buildIndex);
void Load(std::string_view name);
/// Prepares the scene in the background and switches once ready.
std::shared_ptr<const SceneLoad> LoadAsync(int buildIndex);
std::shared_ptr<const SceneLoad> LoadAsync(std::string_view name);
/// Build index of the active scene (-1 before any scene).
int ActiveIndex();
/// Name of the active scene ("" when the scene has none).
std::string ActiveName();
}  // namespace Scenes

/// A scene change that a button names in the scene file ({"component": "SceneLink", "op":
/// "Open"}): the screens that only lead somewhere need no code of their own.
class SceneLink : public Component {
 public:
  /// Build index of the scene to open.
  int scene = 0;
  /// Prepares it in the background instead of switching at the end of the frame.
  bool background = true;

  void Open();
};

}  // namespace bb
