#include "arena/banna_attractor.h"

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
  return at;
}

void BannaAttractor::Update() {
  const float step = speed * Time::deltaTime();
  // A paused game (or a speed of 0) moves nothing; no fighter needs to be looked at.
  if (!(step > 0) || !pullers_) return;
  // The squared distance rules most fighters out without a root; the slack keeps one whose
  // distance rounds to exactly the range from being ruled out by rounding of the square.
  const float nearEnough = attractionRange * attractionRange * 1.0001f;
  const Vec3 start = transform().position();
  Vec3 at = start;
  for (const Vec3& target : pullers_->Positions()) {
    const Vec3 offset = target - at;
    const float squared = offset.x * offset.x + offset.y * offset.y + offset.z * offset.z;
    if (!(squared <= nearEnough)) continue;  // a gone fighter too: not a number
    const float distance = std::sqrt(squared);
    if (distance > attractionRange) continue;
    at = StepToward(at, target, offset, distance, step);
  }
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
