/*
 * Draws one frame of the scene through the main camera: clear, opaque batches, planar shadows,
 * transparent batches, then particles. Draw rebuilds list_ from the current registry and uploads
 * its instances to one shared buffer, and DrawBatches replays ranges of that buffer for each pass.
 * Textures are made ready before the passes because baking one disturbs GL state. Init comes
 * before any drawing, and each pass relies on the depth, stencil and blend state left by the one
 * before.
 */
#include "engine/render/scene_renderer.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <utility>

#include "engine/render/camera_director.h"
#include "engine/render/camera_view.h"
#include "engine/render/draw_registry.h"
#include "engine/render/image_texture.h"
#include "platform/render.h"

namespace bb::render {
namespace {

// Uniforms belong to a program, so each program used in the frame needs its own call. The program
// is left bound.
void SetScene(const LitProgram& p, const CameraView& view, const SceneLight& light) {
  glUseProgram(p.id);
  glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
  glUniform3fv(p.lightDir, 1, glm::value_ptr(light.direction));
  glUniform3fv(p.lightColor, 1, glm::value_ptr(light.color));
  glUniform3fv(p.ambient, 1, glm::value_ptr(light.ambient));
}

/// How far toward white a flash at its brightest takes a material.
constexpr float kFlashWhite = 0.75f;

/// The drawn view stood off the camera's pose by the director's shake (camera axes).
void ShakeView(CameraView& view, const Camera& camera, Vec3 offset) {
  if (offset.x == 0 && offset.y == 0) return;
  Vec3 w = camera.transform().right() * offset.x + camera.transform().up() * offset.y;
  glm::vec3 shift(w.x, w.y, w.z);
  // Moving the eye by shift is the same as moving the world by -shift before the view transform.
  // The combined matrix is then rebuilt, as it still holds the old view.
  view.view = view.view * glm::translate(glm::mat4(1.0f), -shift);
  view.viewProjection = view.projection * view.view;
  view.position += shift;
}

/// Brightens the lit instances (never the shadows, whose colour holds a height) of flashed
/// renderers in `list`, noting each one's own colour in `saved` so it can be put back after the
/// upload: the draw list keeps its instances from frame to frame.
void LightFlashes(const CameraDirector& director, DrawList& list,
                  std::vector<std::pair<std::size_t, std::array<float, 4>>>& saved) {
  // These ranges index instances and sources alike, so the bound on sources skips any instance
  // that has no renderer recorded for it.
  for (const std::vector<Batch>* batches : {&list.opaque, &list.transparent})
    for (const Batch& b : *batches)
      for (std::size_t i = b.first; i < b.first + b.count && i < list.sources.size(); ++i) {
        float k = director.FlashOf(list.sources[i]) * kFlashWhite;
        if (!(k > 0)) continue;
        float* c = list.instances[i].color;
        saved.push_back({i, {c[0], c[1], c[2], c[3]}});
        // Goes the fraction k of the way to white: at k = 0.75 a channel of 0.2 becomes 0.2 + 0.8
        // * 0.75 = 0.8. Alpha stays as it was, so a flash doesn't change transparency.
        for (int j = 0; j < 3; ++j) c[j] += (1.0f - c[j]) * k;
      }
}

}  // namespace

bool SceneRenderer::Init(std::string* error) {
  plain_ = BuildLitProgram(MaterialKind::Plain, error);
  textured_ = BuildLitProgram(MaterialKind::Textured, error);
  shadow_ = BuildLitProgram(MaterialKind::Shadow, error);
  if (!plain_.id || !textured_.id || !shadow_.id || !patterns_.Init(error)) {
    Release();
    return false;
  }
  glGenBuffers(1, &instanceBuffer_);
  if (!particles_.Init(error)) return false;
  return true;
}

void SceneRenderer::Release() {
  DestroyProgram(plain_);
  DestroyProgram(textured_);
  DestroyProgram(shadow_);
  patterns_.Release();
  images_.Release();
  particles_.Release();
  meshes_.Release();
  if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
  instanceBuffer_ = 0;
}

// Draws each batch from its own range of the instance buffer, which must already hold this frame's
// list: first 12 and count 5 read instances 12 to 16. The shadow pass keeps the program its caller
// bound and skips textures and winding, as culling is off there.
void SceneRenderer::DrawBatches(const std::vector<Batch>& batches, bool shadowPass) {
  const LitProgram* program = shadowPass ? &shadow_ : nullptr;
  glActiveTexture(GL_TEXTURE0);
  GLuint boundTexture = 0;
  for (const Batch& b : batches) {
    GLsizei count = meshes_.Bind(b.mesh, instanceBuffer_,
                                 static_cast<GLintptr>(b.first * sizeof(InstanceData)));
    if (!count) continue;
    if (!shadowPass) {
      // Baked before the pass (BakePatterns); a pattern that could not be baked draws plain.
      const GLuint texture = TextureOf(b.pattern);
      const LitProgram& wanted = texture ? textured_ : plain_;
      if (program != &wanted) glUseProgram(wanted.id), program = &wanted;
      if (texture && texture != boundTexture) glBindTexture(GL_TEXTURE_2D, texture), boundTexture = texture;
      // Set for each textured batch, since batches sharing a texture can differ in tiling. It
      // writes to the bound program, so it has to follow the switch above.
      if (texture) glUniform4f(wanted.uvTransform, b.uvTransform.x, b.uvTransform.y, b.uvTransform.z, b.uvTransform.w);
      // The view mirrors Z, so front faces wind clockwise on screen; a mirrored transform
      // turns that over again.
      glFrontFace(b.mirrored ? GL_CCW : GL_CW);
    }
    glDrawArraysInstanced(GL_TRIANGLES, 0, count, static_cast<GLsizei>(b.count));
    ++stats_.drawCalls;
    stats_.instances += b.count;
  }
  if (boundTexture) glBindTexture(GL_TEXTURE_2D, 0);
}

// Asks for each texture only for the side effect of making it. Done in the middle of a pass, a
// bake would replace the viewport, program and vertex array in use. Shadow batches are left out
// because they draw untextured.
void SceneRenderer::BakePatterns() {
  for (const std::vector<Batch>* batches : {&list_.opaque, &list_.transparent})
    for (const Batch& b : *batches) TextureOf(b.pattern);
}

// One number covers both kinds: kImageBase + 2 is image 2, while numbers up to kImageBase go to
// the patterns, where 0 gives no texture.
GLuint SceneRenderer::TextureOf(int number) {
  return number > kImageBase ? images_.Texture(number - kImageBase) : patterns_.Texture(number);
}

void SceneRenderer::Draw(Vec2 pixels) {
  stats_ = {};
  glViewport(0, 0, static_cast<GLsizei>(pixels.x), static_cast<GLsizei>(pixels.y));
  // glClear obeys the write masks, so both are opened first; a mask left shut would keep last
  // frame's depth or stencil.
  glDepthMask(GL_TRUE);
  glStencilMask(0xFF);
  Camera* camera = Camera::Main();
  Color sky = camera ? camera->background : kSky;
  glClearColor(sky.r, sky.g, sky.b, 1.0f);
  glClearStencil(0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  DrawRegistry* registry = DrawRegistry::Current();
  if (!camera || !registry || !plain_.id) return;

  CameraView view = CameraView::Of(*camera, pixels);
  CameraDirector* director = CameraDirector::Current();
  // Built before the shake is applied, so whatever the list works out from the eye's position
  // doesn't jitter with it.
  BuildDrawList(*registry, view.position, instancing_, list_);
  if (director) ShakeView(view, *camera, director->shakeOffset());
  if (list_.instances.empty()) return particles_.Draw(view);
  // A pattern's first frame draws its texture, into a target of its own.
  BakePatterns();
  glViewport(0, 0, static_cast<GLsizei>(pixels.x), static_cast<GLsizei>(pixels.y));
  std::vector<std::pair<std::size_t, std::array<float, 4>>> flashed;
  if (director && director->flashing()) LightFlashes(*director, list_, flashed);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list_.instances.size() * sizeof(InstanceData)),
               list_.instances.data(), GL_STREAM_DRAW);
  // The upload has already copied the brightened colours, so the list gets its own back at once;
  // left in, the flash would build up from frame to frame.
  for (const auto& [i, colour] : flashed) std::copy(colour.begin(), colour.end(), list_.instances[i].color);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);
  glDisable(GL_STENCIL_TEST);
  // Both programs are set up here because DrawBatches switches between them batch by batch, and
  // the transparent pass reuses the same values.
  SetScene(plain_, view, list_.light);
  SetScene(textured_, view, list_.light);
  DrawBatches(list_.opaque, false);

  if (!list_.shadows.empty()) {
    // A light grazing the horizon would stretch shadows across the arena; keep it steep.
    SceneLight steep = list_.light;
    // Works on a copy, so shading keeps the true light. A level direction (0.6, 0, 0.8) becomes
    // (0.6, -0.35, 0.8), and about -0.33 in y once normalized.
    steep.direction.y = std::min(steep.direction.y, -0.35f);
    steep.direction = glm::normalize(steep.direction);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glEnable(GL_STENCIL_TEST);
    // A shadow fragment passes only where the stencil is still 0, then raises it to 1, so
    // overlapping shadows darken a pixel once. Without this, two layers at 0.28 alpha would leave
    // about 0.52 of the ground's colour instead of 0.72.
    glStencilFunc(GL_EQUAL, 0, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    SetScene(shadow_, view, steep);
    glUniform4f(shadow_.shadowColor, 0.05f, 0.08f, 0.15f, 0.28f);
    DrawBatches(list_.shadows, true);
    glDisable(GL_STENCIL_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
  }

  if (!list_.transparent.empty()) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent shapes are still hidden by nearer opaque ones, but leave no depth that would
    // hide the particles drawn after them.
    glDepthMask(GL_FALSE);
    DrawBatches(list_.transparent, false);
    glDepthMask(GL_TRUE);
  }
  particles_.Draw(view);

  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glUseProgram(0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glFrontFace(GL_CCW);
}

}  // namespace bb::render
