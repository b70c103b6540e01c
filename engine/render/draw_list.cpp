#include "engine/render/draw_list.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/render/mesh_library.h"

namespace bb::render {
namespace {

/// Brings a renderer's cached matrices up to date with its transform.
void Refresh(const Transform& t, RendererCache& cache) {
  if (cache.seenChange == t.changeCount()) return;
  cache.seenChange = t.changeCount();
  Vec3 p = t.position(), s = t.lossyScale();
  Quat q = t.rotation();
  glm::mat3 rotation = glm::mat3_cast(glm::quat(q.w, q.x, q.y, q.z));
  glm::mat3 basis(rotation[0] * s.x, rotation[1] * s.y, rotation[2] * s.z);
  cache.model = glm::mat4(basis);
  cache.model[3] = glm::vec4(p.x, p.y, p.z, 1.0f);
  cache.normal = glm::transpose(glm::inverse(basis));
  cache.position = {p.x, p.y, p.z};
  cache.mirrored = glm::determinant(basis) < 0;
}

InstanceData Instance(const RendererCache& cache, glm::vec4 color) {
  InstanceData d;
  const float* m = &cache.model[0][0];
  std::copy(m, m + 16, d.model);
  const float* n = &cache.normal[0][0];
  std::copy(n, n + 9, d.normal);
  d.color[0] = color.r, d.color[1] = color.g, d.color[2] = color.b, d.color[3] = color.a;
  return d;
}

bool SameBatch(const Batch& b, Mesh mesh, int pattern, glm::vec4 uv, bool mirrored) {
  return b.mesh == mesh && b.pattern == pattern && b.uvTransform == uv && b.mirrored == mirrored;
}

/// One renderer this frame, before it is placed in a batch.
struct Item {
  const MeshRenderer* renderer;
  const RendererCache* cache;
  Mesh mesh;
  int pattern;
  glm::vec4 uv;  // texture offset and tiling
  float groundY;  // for the shadow pass
  float depth;    // for the see-through pass
};

/// Appends `items` as batches, in the given order, to `batches`; items with equal settings
/// share a batch (all of them with `merge`, else only neighbours), unless `instancing` is off.
template <class ColorOf>
void Emit(const std::vector<Item>& items, bool merge, bool instancing, bool keepMirror, ColorOf colorOf,
          std::vector<Batch>& batches, DrawList& out) {
  const std::size_t base = batches.size();
  std::vector<std::size_t> batchOf(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Item& it = items[i];
    bool mirrored = keepMirror && it.cache->mirrored;
    std::size_t found = batches.size();
    if (instancing && batches.size() > base) {
      if (SameBatch(batches.back(), it.mesh, it.pattern, it.uv, mirrored)) found = batches.size() - 1;
      else if (merge)
        for (std::size_t b = base; b < batches.size(); ++b)
          if (SameBatch(batches[b], it.mesh, it.pattern, it.uv, mirrored)) found = b;
    }
    if (found == batches.size()) batches.push_back({it.mesh, it.pattern, it.uv, mirrored, 0, 0});
    batchOf[i] = found;
    ++batches[found].count;
  }
  std::size_t next = out.instances.size();
  for (std::size_t b = base; b < batches.size(); ++b) {
    batches[b].first = next;
    next += batches[b].count;
    batches[b].count = 0;
  }
  out.instances.resize(next);
  out.sources.resize(next);
  for (std::size_t i = 0; i < items.size(); ++i) {
    Batch& b = batches[batchOf[i]];
    std::size_t at = b.first + b.count++;
    out.instances[at] = Instance(*items[i].cache, colorOf(items[i]));
    out.sources[at] = items[i].renderer;
  }
}

}  // namespace

int PatternOf(const std::string& texture) {
  if (texture.empty()) return 0;
  // The shader's numbering of its procedural textures (Pattern() in shaders.cpp).
  static constexpr std::array<std::string_view, 6> kNames{"checker", "stripes", "grid", "grass", "water", "bark"};
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (texture == kNames[i]) return static_cast<int>(i) + 1;
  return 0;
}

void BuildDrawList(DrawRegistry& registry, glm::vec3 viewPosition, bool instancing, DrawList& out) {
  out.light = {};
  out.instances.clear();
  out.sources.clear();
  out.opaque.clear();
  out.shadows.clear();
  out.transparent.clear();

  if (!registry.lights.empty()) {
    const Light& light = *registry.lights.entries().front().item;
    Vec3 f = light.transform().forward().Normalized();
    if (f.Length() > 0.5f) out.light.direction = {f.x, f.y, f.z};
    out.light.color = glm::vec3(light.color.r, light.color.g, light.color.b) * std::max(light.intensity, 0.0f);
    out.light.ambient = {light.ambient.r, light.ambient.g, light.ambient.b};
  }

  static thread_local std::vector<Item> opaque, transparent, casters;
  static thread_local std::vector<float> grounds;  // heights of the planes that take shadows
  opaque.clear(), transparent.clear(), casters.clear(), grounds.clear();
  for (auto& entry : registry.renderers.entries()) {
    const MeshRenderer& r = *entry.item;
    const MeshEntry* mesh = MeshOf(r.mesh);
    if (!mesh || mesh->data.vertices.empty()) continue;
    Refresh(r.transform(), entry.extra);
    const Material& m = r.material;
    Item item{&r, &entry.extra, r.mesh, PatternOf(m.texture), {m.mainTexOffset.x, m.mainTexOffset.y, m.mainTexScale.x, m.mainTexScale.y}, 0, 0};
    if (m.color.a < 0.999f) {
      glm::vec3 centre = glm::vec3(entry.extra.model * glm::vec4(mesh->centre, 1.0f));
      item.depth = glm::distance(centre, viewPosition);
      transparent.push_back(item);
    } else {
      opaque.push_back(item);
    }
    if (mesh->ground) grounds.push_back(entry.extra.position.y);
    else if (r.castShadows) casters.push_back(item);
  }

  auto colorOf = [](const Item& i) {
    Color c = i.renderer->material.color;
    return glm::vec4(c.r, c.g, c.b, c.a);
  };
  Emit(opaque, true, instancing, true, colorOf, out.opaque, out);

  if (!grounds.empty()) {
    // The highest ground at or below a caster takes its shadow; none, no shadow.
    std::erase_if(casters, [&](Item& c) {
      float best = -1e30f;
      for (float h : grounds)
        if (h <= c.cache->position.y + 0.01f) best = std::max(best, h);
      c.groundY = best;
      c.pattern = 0, c.uv = {0, 0, 1, 1};  // shadows have no texture
      return best < -1e29f;
    });
    Emit(casters, true, instancing, false, [](const Item& i) { return glm::vec4(i.groundY, 0, 0, 0); }, out.shadows,
         out);
  }

  // Far to near, so nearer see-through shapes blend over farther ones; equal neighbours share a call.
  std::stable_sort(transparent.begin(), transparent.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });
  Emit(transparent, false, instancing, true, colorOf, out.transparent, out);
}

}  // namespace bb::render
