#include "engine/render/scene_renderer.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/camera_view.h"
#include "platform/render.h"

namespace bb::render {
namespace {

struct DrawItem {
  const MeshRenderer* renderer;
  glm::mat4 model;
  Vec3 position;
};

struct Lighting {
  glm::vec3 direction{0.3f, -0.85f, 0.45f};
  glm::vec3 color{1.0f, 0.97f, 0.9f};
  glm::vec3 ambient{0.45f, 0.45f, 0.5f};
};

glm::mat4 ModelMatrix(const Transform& t) {
  Vec3 p = t.position(), s = t.lossyScale();
  Quat q = t.rotation();
  return glm::translate(glm::mat4(1.0f), glm::vec3(p.x, p.y, p.z)) * glm::mat4_cast(glm::quat(q.w, q.x, q.y, q.z)) *
         glm::scale(glm::mat4(1.0f), glm::vec3(s.x, s.y, s.z));
}

Lighting SceneLighting(const std::vector<GameObject*>& objects) {
  Lighting l;
  for (GameObject* o : objects) {
    if (!o->activeInHierarchy()) continue;
    if (auto* light = o->GetComponent<Light>()) {
      Vec3 f = o->transform().forward().Normalized();
      if (f.Length() > 0.5f) l.direction = {f.x, f.y, f.z};
      l.color = glm::vec3(light->color.r, light->color.g, light->color.b) * std::max(light->intensity, 0.0f);
      l.ambient = {light->ambient.r, light->ambient.g, light->ambient.b};
      break;
    }
  }
  return l;
}

int PatternOf(const std::string& texture) {
  if (texture == "checker") return 1;
  if (texture == "stripes") return 2;
  if (texture == "grid") return 3;
  return 0;
}

}  // namespace

bool SceneRenderer::Init(std::string* error) {
  lit_ = BuildLitProgram(false, error);
  if (!lit_.id) return false;
  shadow_ = BuildLitProgram(true, error);
  if (!shadow_.id) {
    DestroyProgram(lit_);
    return false;
  }
  return true;
}

void SceneRenderer::Release() {
  DestroyProgram(lit_);
  DestroyProgram(shadow_);
  meshes_.Release();
}

void SceneRenderer::Draw(Vec2 pixels) {
  glViewport(0, 0, static_cast<GLsizei>(pixels.x), static_cast<GLsizei>(pixels.y));
  glDepthMask(GL_TRUE);
  glStencilMask(0xFF);
  Camera* camera = Camera::Main();
  Color sky = camera ? camera->background : kSky;
  glClearColor(sky.r, sky.g, sky.b, 1.0f);
  glClearStencil(0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  Engine* engine = Engine::Current();
  if (!camera || !engine || !lit_.id) return;

  CameraView view = CameraView::Of(*camera, pixels);
  std::vector<GameObject*> objects = engine->Objects();
  Lighting light = SceneLighting(objects);

  std::vector<DrawItem> opaque, transparent, casters;
  std::vector<float> groundHeights;  // tops of Plane renderers, which receive shadows
  for (GameObject* o : objects) {
    if (!o->activeInHierarchy()) continue;
    for (MeshRenderer* r : o->GetComponents<MeshRenderer>()) {
      DrawItem item{r, ModelMatrix(o->transform()), o->transform().position()};
      (r->material.color.a < 0.999f ? transparent : opaque).push_back(item);
      if (r->shape == Shape::Plane) groundHeights.push_back(item.position.y);
      else if (r->castShadows) casters.push_back(item);
    }
  }

  auto drawAll = [&](const LitProgram& p, const std::vector<DrawItem>& items, const Lighting& lighting, bool shadowPass) {
    glUseProgram(p.id);
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
    glUniform3fv(p.lightDir, 1, glm::value_ptr(lighting.direction));
    glUniform3fv(p.lightColor, 1, glm::value_ptr(lighting.color));
    glUniform3fv(p.ambient, 1, glm::value_ptr(lighting.ambient));
    for (const DrawItem& item : items) {
      const Material& m = item.renderer->material;
      glm::mat3 basis(item.model);
      if (shadowPass) {
        // The highest ground at or below the caster takes its shadow; none, no shadow.
        float best = -1e30f;
        for (float h : groundHeights)
          if (h <= item.position.y + 0.01f) best = std::max(best, h);
        if (best < -1e29f) continue;
        glUniform1f(p.shadowY, best);
      } else {
        glm::mat3 normalMat = glm::transpose(glm::inverse(basis));
        glUniformMatrix3fv(p.normalMat, 1, GL_FALSE, glm::value_ptr(normalMat));
        glUniform4f(p.color, m.color.r, m.color.g, m.color.b, m.color.a);
        glUniform1i(p.pattern, PatternOf(m.texture));
        glUniform2f(p.uvOffset, m.mainTexOffset.x, m.mainTexOffset.y);
        // A mirrored transform turns the winding over.
        glFrontFace(glm::determinant(basis) < 0 ? GL_CCW : GL_CW);
      }
      glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(item.model));
      GLsizei count = meshes_.Bind(item.renderer->shape);
      glDrawArrays(GL_TRIANGLES, 0, count);
    }
  };

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);
  glDisable(GL_STENCIL_TEST);
  drawAll(lit_, opaque, light, false);

  if (!casters.empty() && !groundHeights.empty()) {
    // A light grazing the horizon would stretch shadows across the arena; keep it steep.
    Lighting steep = light;
    steep.direction.y = std::min(steep.direction.y, -0.35f);
    steep.direction = glm::normalize(steep.direction);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_EQUAL, 0, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    glUseProgram(shadow_.id);
    glUniform4f(shadow_.shadowColor, 0.05f, 0.08f, 0.15f, 0.28f);
    drawAll(shadow_, casters, steep, true);
    glDisable(GL_STENCIL_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
  }

  if (!transparent.empty()) {
    // Far to near, so nearer see-through shapes blend over farther ones.
    std::sort(transparent.begin(), transparent.end(), [&](const DrawItem& a, const DrawItem& b) {
      auto depth = [&](Vec3 p) { return glm::distance(glm::vec3(p.x, p.y, p.z), view.position); };
      return depth(a.position) > depth(b.position);
    });
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    drawAll(lit_, transparent, light, false);
    glDepthMask(GL_TRUE);
  }

  glBindVertexArray(0);
  glUseProgram(0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glFrontFace(GL_CCW);
}

}  // namespace bb::render
