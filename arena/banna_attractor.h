#pragma once
/// A banana on the ground drifts toward the fighters that come within reach.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/objects.h"

namespace bb {

/// Pulls its object (a banana's root) toward the player and the rivals that are within
/// `attractionRange`, each frame at `speed`. The fighters are taken once, when the banana
/// starts: a rival that was inactive then is never a puller, and one knocked out later still is.
class BannaAttractor : public Component {
 public:
  /// Distance, world units, within which a fighter pulls the banana (the distance itself counts).
  float attractionRange = 5.0f;
  /// Pull speed, world units per second of scaled game time.
  float speed = 2.0f;

  /// Finds the player and the active rivals.
  void Start() override;
  /// One pull per fighter within reach: the player first, then the rivals in the order found.
  void Update() override;

  /// The player's fighter found at start (null when there was none or it is gone).
  GameObject* player() const;
  /// The rivals found at start, in the engine's order.
  std::vector<Ref<GameObject>> AI() const;

  /// A fighter the banana may be pulled to.
  struct Puller {
    /// Reads null once the fighter is destroyed.
    Ref<GameObject> object;
    /// Its transform, read only while `object` lives (no lock per frame).
    const Transform* transform = nullptr;
  };
  /// The fighters found by one start: the player (when found) first, then the rivals.
  struct Pullers {
    std::vector<Puller> list;
    bool hasPlayer = false;
    /// Where each of `list` stood when the first banana sharing it updated in frame `frame`
    /// (a gone fighter: not a number). Fighters move in the physics and navigation phases,
    /// not while bananas update, so one reading a frame serves every banana.
    mutable std::uint64_t frame = 0;
    mutable std::vector<Vec3> at;
    const std::vector<Vec3>& Positions() const;

    /// The same positions sorted into square cells of `kCell` units on the ground, rebuilt
    /// with them, so a banana looks at the fighters of the nine cells around it instead of
    /// at all of them. Gone fighters are in no cell.
    static constexpr float kCell = 8.0f;
    struct Grid {
      float minX = 0, minZ = 0;
      int columns = 0, rows = 0;     // 0: no grid (no fighters, or spread too wide)
      std::vector<int> cellStart;    // fighters of cell c: order[cellStart[c] .. cellStart[c + 1])
      std::vector<int> order;        // indexes into `list`, ascending within each cell
    };
    mutable Grid grid;
    /// Appends to `out`, in ascending order, the indexes of the fighters that stand in the nine
    /// cells around `p`. False when there is no grid to ask (then every fighter counts).
    bool Near(Vec3 p, std::vector<int>& out) const;
    void BuildGrid() const;
  };

 private:
  /// Shared by every banana whose start found the same fighters, so a thousand bananas read
  /// one short list that stays in the cache instead of a thousand copies of it.
  std::shared_ptr<const Pullers> pullers_;
};

}  // namespace bb
