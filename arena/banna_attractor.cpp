#include "arena/banna_attractor.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/math.h"
#include "platform/time.h"

namespace bb {
namespace {

/// The fighters the latest start found; the next banana to start shares them when it finds the
/// same ones. Weak: the list goes with the last banana holding it.
std::weak_ptr<const BannaAttractor::Pullers>& LatestPullers() {
  static std::weak_ptr<const BannaAttractor::Pullers> latest;
  return latest;
}

bool SameFighters(const BannaAttractor::Pullers& a, const BannaAttractor::Pullers& b) {
  if (a.hasPlayer != b.hasPlayer || a.list.size() != b.list.size()) return false;
  for (std::size_t i = 0; i < a.list.size(); ++i)
    if (a.list[i].object.get() != b.list[i].object.get()) return false;
  return true;
}

/// Moves `from` by `step` toward `to`, landing on `to` when it is no farther than the step.
Vec3 StepToward(Vec3 from, Vec3 to, Vec3 offset, float distance, float step) {
  return distance <= step ? to : from + offset * (step / distance);
}

}  // namespace

void BannaAttractor::Start() {
  auto found = std::make_shared<Pullers>();
  if (GameObject* fighter = GameObject::FindWithTag("Player")) {
    found->list.push_back({fighter, &fighter->transform()});
    found->hasPlayer = true;
  }
  for (GameObject* rival : GameObject::FindGameObjectsWithTag("Enemy"))
    found->list.push_back({rival, &rival->transform()});

  std::shared_ptr<const Pullers> latest = LatestPullers().lock();
  if (latest && SameFighters(*latest, *found)) {
    pullers_ = std::move(latest);
  } else {
    pullers_ = std::move(found);
    LatestPullers() = pullers_;
  }
}

const std::vector<Vec3>& BannaAttractor::Pullers::Positions() const {
  const std::uint64_t now = Time::frameCount();
  if (frame == now && at.size() == list.size()) return at;
  frame = now;
  at.resize(list.size());
  const float gone = std::numeric_limits<float>::quiet_NaN();
  for (std::size_t i = 0; i < list.size(); ++i)
    // Destruction is deferred to the end of a frame, so a live handle here means the
    // transform is too.
    at[i] = list[i].object.Weak().expired() ? Vec3{gone, gone, gone} : list[i].transform->position();
  BuildGrid();
  return at;
}

void BannaAttractor::Pullers::BuildGrid() const {
  // Far more cells than an arena needs; fighters spread wider than this are all looked at.
  constexpr int kMaxSide = 256;
  Grid& g = grid;
  g.columns = g.rows = 0;
  float minX = std::numeric_limits<float>::infinity(), minZ = minX;
  float maxX = -minX, maxZ = -minX;
  for (const Vec3& p : at) {
    if (!std::isfinite(p.x) || !std::isfinite(p.z)) continue;
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
  }
  if (!(minX <= maxX) || (maxX - minX) / kCell >= kMaxSide || (maxZ - minZ) / kCell >= kMaxSide) return;
  g.minX = minX, g.minZ = minZ;
  g.columns = static_cast<int>((maxX - minX) / kCell) + 1;
  g.rows = static_cast<int>((maxZ - minZ) / kCell) + 1;
  // Counting sort by cell: the indexes stay ascending within a cell.
  g.cellStart.assign(static_cast<std::size_t>(g.columns * g.rows + 1), 0);
  std::vector<int> cellOf(at.size(), -1);
  for (std::size_t i = 0; i < at.size(); ++i) {
    const Vec3& p = at[i];
    if (!std::isfinite(p.x) || !std::isfinite(p.z)) continue;
    const int c = static_cast<int>((p.z - minZ) / kCell) * g.columns + static_cast<int>((p.x - minX) / kCell);
    cellOf[i] = c;
    ++g.cellStart[static_cast<std::size_t>(c) + 1];
  }
  for (std::size_t c = 1; c < g.cellStart.size(); ++c) g.cellStart[c] += g.cellStart[c - 1];
  g.order.assign(static_cast<std::size_t>(g.cellStart.back()), 0);
  std::vector<int> fill(g.cellStart.begin(), g.cellStart.end() - 1);
  for (std::size_t i = 0; i < at.size(); ++i)
    if (cellOf[i] >= 0) g.order[static_cast<std::size_t>(fill[static_cast<std::size_t>(cellOf[i])]++)] = static_cast<int>(i);
}

bool BannaAttractor::Pullers::Near(Vec3 p, std::vector<int>& out) const {
  const Grid& g = grid;
  if (g.columns == 0 || !std::isfinite(p.x) || !std::isfinite(p.z)) return false;
  const float fx = std::floor((p.x - g.minX) / kCell), fz = std::floor((p.z - g.minZ) / kCell);
  // A banana far outside the fighters' cells has none near it.
  if (fx < -1 || fz < -1 || fx > g.columns || fz > g.rows) return true;
  const int cx = static_cast<int>(fx), cz = static_cast<int>(fz);
  for (int z = std::max(cz - 1, 0); z <= std::min(cz + 1, g.rows - 1); ++z) {
    for (int x = std::max(cx - 1, 0); x <= std::min(cx + 1, g.columns - 1); ++x) {
      const std::size_t c = static_cast<std::size_t>(z * g.columns + x);
      for (int k = g.cellStart[c]; k < g.cellStart[c + 1]; ++k) out.push_back(g.order[static_cast<std::size_t>(k)]);
    }
  }
  std::sort(out.begin(), out.end());
  return true;
}

void BannaAttractor::Update() {
  const float step = speed * Time::deltaTime();
  // A paused game (or a speed of 0) moves nothing; no fighter needs to be looked at.
  if (!(step > 0) || !pullers_) return;
  // The squared distance rules most fighters out without a root; the slack keeps one whose
  // distance rounds to exactly the range from being ruled out by rounding of the square.
  const float nearEnough = attractionRange * attractionRange * 1.0001f;
  const Vec3 start = transform().position();
  const std::vector<Vec3>& targets = pullers_->Positions();
  Vec3 at = start;
  float moved = 0;  // how far the pulls so far took the banana from `start`, at most
  auto pull = [&](const Vec3& target) {
    const Vec3 offset = target - at;
    const float squared = offset.x * offset.x + offset.y * offset.y + offset.z * offset.z;
    if (!(squared <= nearEnough)) return;  // a gone fighter too: not a number
    const float distance = std::sqrt(squared);
    if (distance > attractionRange) return;
    at = StepToward(at, target, offset, distance, step);
    moved += std::min(distance, step);
  };

  // Fighters outside the nine cells around the banana stand more than a cell away on the
  // ground, so none of them is within reach while the range plus the way the banana went
  // stays within a cell; the nearby ones are pulled to in the same order as ever.
  thread_local std::vector<int> nearby;
  nearby.clear();
  if (attractionRange < Pullers::kCell && pullers_->Near(start, nearby)) {
    for (int i : nearby) pull(targets[static_cast<std::size_t>(i)]);
    if (attractionRange + moved < Pullers::kCell) {
      if (!(at == start)) transform().SetPosition(at);
      return;
    }
    at = start;  // the banana went far enough for a farther fighter to count: ask them all
    moved = 0;
  }
  for (const Vec3& target : targets) pull(target);
  if (!(at == start)) transform().SetPosition(at);
}

GameObject* BannaAttractor::player() const {
  return pullers_ && pullers_->hasPlayer ? pullers_->list.front().object.get() : nullptr;
}

std::vector<Ref<GameObject>> BannaAttractor::AI() const {
  std::vector<Ref<GameObject>> rivals;
  if (!pullers_) return rivals;
  for (std::size_t i = pullers_->hasPlayer ? 1 : 0; i < pullers_->list.size(); ++i)
    rivals.push_back(pullers_->list[i].object);
  return rivals;
}

}  // namespace bb
