#include "engine/window/frame_signature.h"

#include <imgui.h>

#include <cstring>
#include <vector>

#include "engine/render/particle_pass.h"
#include "engine/particles/particle_world.h"
#include "engine/render/camera_view.h"
#include "engine/render/draw_list.h"
#include "engine/render/draw_registry.h"
#include "platform/render.h"

namespace bb {
namespace {
constexpr std::uint64_t kPrime = 0x100000001b3ull;
}  // namespace

void FrameHash::Add(const void* data, std::size_t bytes) {
  const auto* p = static_cast<const unsigned char*>(data);
  std::uint64_t h = h_;
  for (; bytes >= 8; bytes -= 8, p += 8) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    h = (h ^ word) * kPrime;
    h ^= h >> 29;
  }
  for (; bytes > 0; --bytes, ++p) h = (h ^ *p) * kPrime;
  h_ = h;
}

std::uint64_t FrameHash::value() const {
  std::uint64_t h = h_;
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  return h;
}

std::uint64_t SceneSignature(Vec2 pixels) {
  FrameHash hash;
  hash.Add(pixels);
  Camera* camera = Camera::Main();
  render::DrawRegistry* registry = render::DrawRegistry::Current();
  hash.Add(camera != nullptr);
  if (!camera || !registry) return hash.value();
  hash.Add(camera->background);
  render::CameraView view = render::CameraView::Of(*camera, pixels);
  hash.Add(view.viewProjection);
  hash.Add(view.position);

  // What the scene renderer will build from the same registry this frame; the renderers'
  // matrix caches make the second build cheap.
  static thread_local render::DrawList list;
  render::BuildDrawList(*registry, view.position, true, list);
  hash.Add(list.light);
  if (!list.instances.empty()) hash.Add(list.instances.data(), list.instances.size() * sizeof(render::InstanceData));
  for (const auto* batches : {&list.opaque, &list.shadows, &list.transparent}) {
    hash.Add(batches->size());
    for (const render::Batch& b : *batches) {
      hash.Add(b.mesh.id());
      hash.Add(b.pattern);
      hash.Add(b.uvTransform);
      hash.Add(b.mirrored);
      hash.Add(b.first);
      hash.Add(b.count);
    }
  }
  if (particles::ParticleWorld* world = particles::ParticleWorld::Current()) {
    static thread_local std::vector<render::InstanceData> live;
    live.clear();
    render::BuildParticleInstances(*world, live);
    hash.Add(live.size());
    if (!live.empty()) hash.Add(live.data(), live.size() * sizeof(render::InstanceData));
  }
  return hash.value();
}

std::uint64_t DrawDataSignature(const ImDrawData& data) {
  FrameHash hash;
  hash.Add(data.DisplaySize);
  hash.Add(data.FramebufferScale);
  hash.Add(data.CmdListsCount);
  for (int n = 0; n < data.CmdListsCount; ++n) {
    const ImDrawList& list = *data.CmdLists[n];
    hash.Add(list.VtxBuffer.Size);
    if (list.VtxBuffer.Size) hash.Add(list.VtxBuffer.Data, list.VtxBuffer.size_in_bytes());
    hash.Add(list.IdxBuffer.Size);
    if (list.IdxBuffer.Size) hash.Add(list.IdxBuffer.Data, list.IdxBuffer.size_in_bytes());
    for (const ImDrawCmd& cmd : list.CmdBuffer) {
      hash.Add(cmd.ClipRect);
      hash.Add(cmd.TextureId);
      hash.Add(cmd.VtxOffset);
      hash.Add(cmd.IdxOffset);
      hash.Add(cmd.ElemCount);
      hash.Add(cmd.UserCallback != nullptr);
    }
  }
  return hash.value();
}

}  // namespace bb
