#include "arena/uv_scroll.h"

#include <string>

#include "platform/log.h"
#include "platform/time.h"

namespace bb {

namespace {
/// A renderer holds one material of its own, so material number 0 is the only one there is.
constexpr int kMaterialsPerRenderer = 1;
}  // namespace

void UVscroll::Start() {
  rend = gameObject().GetComponent<MeshRenderer>();
  usable_ = false;
  if (!rend) {
    Log::Error("UVscroll on '" + gameObject().name() + "': no renderer on the object, nothing scrolls");
    return;
  }
  if (materialId < 0 || materialId >= kMaterialsPerRenderer) {
    Log::Error("UVscroll on '" + gameObject().name() + "': materialId " + std::to_string(materialId) +
               " is not one of the renderer's " + std::to_string(kMaterialsPerRenderer) +
               " material(s), nothing scrolls");
    return;
  }
  usable_ = true;
}

void UVscroll::Update() {
  MeshRenderer* r = rend.get();
  if (!usable_ || !r) return;  // the renderer may have been removed since
  // Computed from the time rather than accumulated, so a paused game resumes at the same offset
  // and no rounding drift builds up; the textures repeat, so the growing offset is harmless.
  float t = static_cast<float>(Time::time());
  r->material.SetTextureOffset("_MainTex", {t * scrollSpeedX, t * scrollSpeedY});
}

}  // namespace bb
