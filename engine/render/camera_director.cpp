// Virtual cameras: follow, look-at, choosing the live one and blending between them.
#include "engine/render/camera_director.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"

namespace bb::render {
namespace {

/// Normalised lerp along the shorter way round: close enough to a slerp for a half-second blend.
Quat Blend(Quat a, Quat b, float t) {
  float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // q and -q are the same rotation, so b changes sign when the dot product is negative.
  float s = dot < 0 ? -1.0f : 1.0f;
  Quat q{a.x + (s * b.x - a.x) * t, a.y + (s * b.y - a.y) * t, a.z + (s * b.z - a.z) * t,
         a.w + (s * b.w - a.w) * t};
  float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  // For unit inputs the length stays above 0.7, so only degenerate quaternions get here; dividing
  // by their length would blow up.
  if (len < 1e-6f) return b;
  return {q.x / len, q.y / len, q.z / len, q.w / len};
}

/// Adds `object`'s renderers and those of every child below it that is active, at `strength`.
void Collect(const GameObject& object, float strength, std::vector<std::pair<const MeshRenderer*, float>>& out) {
  if (!object.activeInHierarchy()) return;
  for (const MeshRenderer* r : object.GetComponents<MeshRenderer>()) out.emplace_back(r, strength);
  for (const GameObject* child : object.transform().children()) Collect(*child, strength, out);
}

bool Headless() {
  const Engine* engine = Engine::Current();
  return !engine || engine->headless();
}

}  // namespace

void CameraDirector::Shake(float strength) {
  if (!std::isfinite(strength) || !(strength > 0)) return;
  strength = std::min(strength, kMaxShake);
  // What is left of the shake going now: a weaker blow landing in it must not damp it.
  float u = std::clamp(shakeElapsed_ / kShakeSeconds, 0.0f, 1.0f);
  float left = shakeStrength_ * (1 - u) * (1 - u);
  if (strength < left) return;
  shakeStrength_ = strength;
  shakeElapsed_ = 0;
}

void CameraDirector::Flash(GameObject& root, float seconds) {
  if (!std::isfinite(seconds) || !(seconds > 0)) return;
  for (Flashing& f : flashes_)
    if (f.root.get() == &root) {
      f.left = f.seconds = seconds;
      return;
    }
  flashes_.push_back({Ref<GameObject>(&root), seconds, seconds});
}

float CameraDirector::FlashOf(const MeshRenderer* renderer) const {
  auto it = std::lower_bound(flashed_.begin(), flashed_.end(), renderer,
                             [](const auto& entry, const MeshRenderer* r) { return entry.first < r; });
  return it != flashed_.end() && it->first == renderer ? it->second : 0.0f;
}

void CameraDirector::Feedback(float dt) {
  shakeOffset_ = {};
  if (shakeStrength_ > 0) {
    shakeElapsed_ += dt;
    float u = shakeElapsed_ / kShakeSeconds;
    if (u >= 1) {
      shakeStrength_ = 0;
    } else {
      // Two sines of unrelated rates: a jolt that wanders both ways, fading out quickly.
      float a = shakeStrength_ * (1 - u) * (1 - u);
      float t = shakeElapsed_ * 6.2831853f;
      shakeOffset_ = {a * std::sin(t * 23.0f + 0.4f), a * std::sin(t * 17.0f + 1.9f), 0};
    }
  }
  flashed_.clear();
  if (flashes_.empty()) return;
  std::erase_if(flashes_, [&](Flashing& f) {
    f.left -= dt;
    return f.left <= 0 || !f.root.get();
  });
  for (const Flashing& f : flashes_) {
    float k = f.left / f.seconds;
    Collect(*f.root.get(), k * k, flashed_);
  }
  std::sort(flashed_.begin(), flashed_.end());
}

void CameraDirector::Enabled(VirtualCamera& camera) {
  // A second entry would give the camera two rigs, and its damping would be applied twice a frame.
  if (std::find(virtuals_.begin(), virtuals_.end(), &camera) != virtuals_.end()) return;
  virtuals_.push_back(&camera);
  rigs_.push_back({&camera});
}

// Dropping the rig also drops `placed`, so a camera enabled again jumps to its target. hadLive_
// stays, so the next live camera can still blend from the main camera's pose.
void CameraDirector::Disabled(VirtualCamera& camera) {
  std::erase(virtuals_, &camera);
  std::erase_if(rigs_, [&](const Rig& r) { return r.camera == &camera; });
  if (live_ == &camera) live_ = nullptr;
}

VirtualCamera* CameraDirector::Live() const {
  VirtualCamera* best = nullptr;
  // The strict comparison keeps the earlier of equals: with priorities 5, 10, 10 the second camera
  // wins.
  for (VirtualCamera* v : virtuals_)
    if (!best || v->Priority > best->Priority) best = v;
  return best;
}

void CameraDirector::Follow(Rig& rig, float dt) {
  VirtualCamera& v = *rig.camera;
  Transform& t = v.transform();
  if (GameObject* target = v.follow.get()) {
    Vec3 goal = target->transform().position() + v.followOffset;
    if (!rig.placed || !(v.damping > 0)) {
      t.SetPosition(goal);
    } else {
      // Frame-rate independent: the same share of the gap closes per second at any frame rate.
      float k = 1.0f - std::exp(-dt / v.damping);
      // With damping 0.2 and a still goal, one step of 0.2 s closes about 63% of the gap, and so
      // do two steps of 0.1 s.
      t.SetPosition(Vec3::Lerp(t.position(), goal, k));
    }
  }
  // Facing comes after following, so the direction is taken from this frame's position. A target
  // at the camera's own place gives no direction, and the rotation stays.
  if (GameObject* target = v.lookAt.get()) {
    Vec3 to = target->transform().position() - t.position();
    if (to.Length() > 1e-4f) t.SetRotation(Quat::LookRotation(to));
  }
  rig.placed = true;
}

void CameraDirector::Run(Phase, float) {
  Engine* engine = Engine::Current();
  float dt = engine ? engine->unscaledDeltaTime() : 0.0f;
  Feedback(dt);
  for (Rig& rig : rigs_) Follow(rig, dt);

  VirtualCamera* best = Live();
  Camera* camera = Main();
  if (!best || !camera) {
    // Nothing to drive: the camera keeps the pose it has.
    if (!camera) hadLive_ = false;
    live_ = best;
    blending_ = false;
    return;
  }
  std::uint64_t cameraObject = camera->gameObject().id();
  if (best != live_) {
    blending_ = hadLive_ && cameraObject == cameraObject_ && blendSeconds > 0;
    fromPosition_ = camera->transform().position();
    fromRotation_ = camera->transform().rotation();
    blendElapsed_ = 0;
    live_ = best;
  }
  hadLive_ = true;
  cameraObject_ = cameraObject;

  Vec3 position = best->transform().position();
  Quat rotation = best->transform().rotation();
  if (blending_) {
    blendElapsed_ += dt;
    float x = std::clamp(blendElapsed_ / blendSeconds, 0.0f, 1.0f);
    float e = x * x * (3.0f - 2.0f * x);  // ease in and out
    position = Vec3::Lerp(fromPosition_, position, e);
    rotation = Blend(fromRotation_, rotation, e);
    if (x >= 1.0f) blending_ = false;
  }
  camera->transform().SetPosition(position);
  camera->transform().SetRotation(rotation);
}

}  // namespace bb::render

namespace bb {

// Headless runs draw nothing: the director is left as it is, so nothing there can differ.
void Camera::Shake(float strength) {
  if (render::Headless()) return;
  if (auto* d = render::CameraDirector::Current()) d->Shake(strength);
}

void MeshRenderer::Flash(GameObject& root, float seconds) {
  if (render::Headless()) return;
  if (auto* d = render::CameraDirector::Current()) d->Flash(root, seconds);
}

VirtualCamera* VirtualCamera::Live() {
  render::CameraDirector* d = render::CameraDirector::Current();
  return d ? d->Live() : nullptr;
}
void VirtualCamera::OnEnable() {
  if (auto* d = render::CameraDirector::Current()) d->Enabled(*this);
}
void VirtualCamera::OnDisable() {
  if (auto* d = render::CameraDirector::Current()) d->Disabled(*this);
}

}  // namespace bb
