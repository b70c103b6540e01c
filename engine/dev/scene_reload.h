#pragma once
/// Hot reload for developers (--dev in a window): when the running scene's file, or a prefab
/// file it was built from, changes on disk, the scene is loaded again the way any background
/// load goes (prepared on the scenes' worker, built hidden, then swapped in on a later frame),
/// so the run starts over in the same window. A file that does not read or build is the load's
/// one error line, naming the file and the place, and the running scene goes on as it was.
/// Objects kept across loads (the first scene's long-lived services) stay as they are: the
/// reload leaves out the file's own copies of those that are alive, as there must be one each.
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/subsystem.h"
#include "engine/dev/file_watcher.h"
#include "platform/scenes.h"

namespace bb {
class SceneManager;
}

namespace bb::dev {

class SceneReloader : public Subsystem {
 public:
  /// How long the files must stay untouched before the scene is loaded again: an editor's
  /// save in several writes is one reload.
  static constexpr double kQuietSeconds = 0.2;
  /// Name of the prepare step that leaves out of a reload the objects kept alive already, and
  /// notes which prefab files a scene is built from.
  static constexpr const char* kPrefabsStep = "prefabs in use";

  /// Adds the reloader to `engine`, whose scenes subsystem it watches; install it before the
  /// first scene loads, so that the prefabs of that one are known too.
  static SceneReloader& Install(Engine& engine);
  /// The reloader of `engine`, or nullptr.
  static SceneReloader* Of(Engine* engine);

  SceneReloader(Engine& engine, SceneManager& scenes);

  const char* name() const override { return "hot reload"; }
  std::uint32_t phases() const override { return PhaseBit(Phase::Input); }
  void Run(Phase phase, float step) override;

  /// Reloads asked for so far.
  int reloads() const { return reloads_; }
  /// The prefab files the running scene was built from, as the files name them ("rock.json").
  const std::set<std::string>& prefabsInUse() const { return prefabsInUse_; }

 private:
  /// Whether any of `changed` is the running scene's file or a prefab it uses.
  bool Concerns(const std::set<std::filesystem::path>& changed) const;

  Engine& engine_;
  SceneManager& scenes_;
  FolderWatcher watcher_;
  QuietSpell spell_{kQuietSeconds};
  std::filesystem::path prefabsDir_;
  std::set<std::string> prefabsInUse_;
  /// The reload under way: later changes wait for it, so each one is read after the last.
  std::shared_ptr<const SceneLoad> load_;
  /// What the prepare step of the reload under way leaves out: the build index reloaded and the
  /// names of the top-level objects kept across loads when it was asked for. Read on the
  /// scenes' worker, hence the lock.
  struct Kept {
    std::mutex lock;
    int scene = -1;
    std::set<std::string> names;
  };
  std::shared_ptr<Kept> kept_ = std::make_shared<Kept>();
  int reloads_ = 0;
};

}  // namespace bb::dev
