#include "engine/render/draw_list.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "engine/render/gltf_model.h"
#include "engine/render/image_texture.h"
#include "engine/render/mesh_library.h"
#include "platform/navigation.h"
#include "platform/time.h"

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
  float alpha;    // times the material's, below 1 while it fades out of the player's way
};

/// The scenery piece a renderer belongs to (see SeeThrough), kept in its cache until some
/// object changes parent.
const GameObject* SceneryOf(const MeshRenderer& r, RendererCache& cache) {
  if (cache.seenReparents == Transform::reparents()) return cache.scenery;
  cache.seenReparents = Transform::reparents();
  cache.scenery = nullptr;
  for (const GameObject* o = &r.gameObject(); o; o = o->transform().parent())
    if (o->CompareTag("Scenery") || o->GetComponent<NavMeshObstacle>()) {
      cache.scenery = o;
      break;
    }
  return cache.scenery;
}

/// The active object tagged "Player", remembered between frames; while there is none, it is
/// looked for only every few frames, as the look walks the whole world.
GameObject* PlayerOf(DrawList& out) {
  if (auto p = out.player.lock(); p && !p->isDestroyed() && p->CompareTag("Player") && p->activeInHierarchy())
    return p.get();
  out.player.reset();
  const std::uint64_t frame = Time::frameCount();
  if (frame < out.nextPlayerSearch) return nullptr;
  out.nextPlayerSearch = frame + SeeThrough::kSearchEvery;
  GameObject* found = GameObject::FindWithTag("Player");
  if (found) out.player = found->weak_from_this();
  return found;
}

/// The line of sight from the camera to the player, with a little thickness.
struct Sight {
  glm::vec3 from, to;
  float radius;
};

/// Whether `sight` meets a renderer's bounds: its mesh's box, placed by the renderer's matrix.
bool Meets(const Sight& sight, const RendererCache& cache, const MeshEntry& mesh) {
  const glm::mat4& m = cache.model;
  const glm::vec3 scale(glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2])));
  if (std::min({scale.x, scale.y, scale.z}) < 1e-6f) return false;
  // The box's bounding sphere first: nearly every renderer is nowhere near the line.
  const glm::vec3 centre(m * glm::vec4(mesh.centre, 1.0f));
  const glm::vec3 d = sight.to - sight.from;
  const float length2 = glm::dot(d, d);
  const float t = length2 > 1e-12f ? glm::clamp(glm::dot(centre - sight.from, d) / length2, 0.0f, 1.0f) : 0.0f;
  const glm::vec3 off = sight.from + t * d - centre;
  const float reach = glm::length(mesh.halfSize * scale) + sight.radius;
  if (glm::dot(off, off) > reach * reach) return false;
  // Then the segment against the box grown by the radius, in the mesh's own units.
  const glm::mat4 inverse = glm::inverse(m);
  const glm::vec3 a(inverse * glm::vec4(sight.from, 1.0f)), b(inverse * glm::vec4(sight.to, 1.0f));
  const glm::vec3 half = mesh.halfSize + sight.radius / scale;
  const glm::vec3 lo = mesh.centre - half, hi = mesh.centre + half, dir = b - a;
  float t0 = 0.0f, t1 = 1.0f;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(dir[i]) < 1e-9f) {
      if (a[i] < lo[i] || a[i] > hi[i]) return false;
      continue;
    }
    float ta = (lo[i] - a[i]) / dir[i], tb = (hi[i] - a[i]) / dir[i];
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta), t1 = std::min(t1, tb);
    if (t0 > t1) return false;
  }
  return true;
}

/// The scenery pieces whose bounds meet the line of sight from `view` to the player.
void FindInTheWay(DrawRegistry& registry, glm::vec3 view, const GameObject& player,
                  std::vector<const GameObject*>& out) {
  const Vec3 at = player.transform().position();
  const float height = std::fabs(player.transform().lossyScale().y);
  const Sight sight{view, {at.x, at.y + height * SeeThrough::kAimHeight, at.z}, height * SeeThrough::kRadius};
  for (auto& entry : registry.renderers.entries()) {
    const MeshRenderer& r = *entry.item;
    const GameObject* piece = SceneryOf(r, entry.extra);
    if (!piece || std::find(out.begin(), out.end(), piece) != out.end()) continue;
    const MeshEntry* mesh = MeshOf(DrawnMesh(r));
    if (!mesh || mesh->ground || mesh->data.vertices.empty()) continue;
    Refresh(r.transform(), entry.extra);
    if (Meets(sight, entry.extra, *mesh)) out.push_back(piece);
  }
}

/// The texture a material is drawn with: its made image once read, else its named pattern.
int TextureNumberOf(const Material& m, RendererCache& cache) {
  if (m.textureFile.empty()) return PatternOf(m.texture);
  if (cache.seenTextureFile != m.textureFile) {
    cache.seenTextureFile = m.textureFile;
    cache.image = LoadImage(m.textureFile);
  }
  return cache.image ? kImageBase + cache.image : PatternOf(m.texture);
}

/// Smooth at both ends, so a fade neither starts nor stops with a jolt.
float Eased(float f) { return f * f * (3.0f - 2.0f * f); }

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

  out.inTheWay.clear();
  if (GameObject* player = PlayerOf(out)) FindInTheWay(registry, viewPosition, *player, out.inTheWay);
  // Fades move on once per engine frame, however often the frame is drawn.
  float fadeStep = 0.0f;
  if (const std::uint64_t frame = Time::frameCount(); frame != out.fadedFrame) {
    out.fadedFrame = frame;
    fadeStep = Time::unscaledDeltaTime() / SeeThrough::kSeconds;
  }

  static thread_local std::vector<Item> opaque, transparent, casters;
  static thread_local std::vector<float> grounds;  // heights of the planes that take shadows
  opaque.clear(), transparent.clear(), casters.clear(), grounds.clear();
  for (auto& entry : registry.renderers.entries()) {
    const MeshRenderer& r = *entry.item;
    const Mesh drawn = DrawnMesh(r);
    const MeshEntry* mesh = MeshOf(drawn);
    if (!mesh || mesh->data.vertices.empty()) continue;
    Refresh(r.transform(), entry.extra);
    const Material& m = r.material;
    Item item{&r, &entry.extra, drawn, TextureNumberOf(m, entry.extra), {m.mainTexOffset.x, m.mainTexOffset.y, m.mainTexScale.x, m.mainTexScale.y}, 0, 0, 1};
    if (RendererCache& c = entry.extra; c.scenery || c.fade > 0.0f) {
      const bool inTheWay = c.scenery && std::find(out.inTheWay.begin(), out.inTheWay.end(), c.scenery) != out.inTheWay.end();
      c.fade = std::clamp(c.fade + (inTheWay ? fadeStep : -fadeStep), 0.0f, 1.0f);
      item.alpha = 1.0f - (1.0f - SeeThrough::kAlpha) * Eased(c.fade);
    }
    if (m.color.a * item.alpha < 0.999f) {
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
    return glm::vec4(c.r, c.g, c.b, c.a * i.alpha);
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
