/*
 * Turns the particle world's state into instance data on the CPU, then uploads it and draws it as
 * instanced cubes. Draw refills instances_ through BuildParticleInstances, copies it to buffer_,
 * and has the mesh cache point the cube's instance attributes there. Init has to succeed first, as
 * Draw does nothing without a program. The scene's depth must already be in the framebuffer for
 * solid shapes to hide particles.
 */
#include "engine/render/particle_pass.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>

#include "engine/particles/particle_world.h"

namespace bb::render {

void BuildParticleInstances(const particles::ParticleWorld& world, std::vector<InstanceData>& out) {
  out.clear();
  for (const auto& entry : world.systems.entries()) {
    const ParticleSystem& s = *entry.item;
    for (const ParticleSystem::Particle& p : s.particles()) {
      float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
      // Size follows age in a straight line: from 0.4 to 0 over 2 seconds, a particle aged 0.5 has
      // life 0.25 and size 0.3. The floor at zero keeps a negative end size from turning the cube
      // inside out.
      float size = std::max(0.0f, s.startSize + (s.endSize - s.startSize) * life);
      Color c = Color::Lerp(s.startColor, s.endColor, life);
      c = {c.r * p.tint.r, c.g * p.tint.g, c.b * p.tint.b, c.a * p.tint.a};
      // Confetti is a thin card that tumbles; sparks are small tumbling cubes.
      glm::vec3 scale = s.multicolor ? glm::vec3(size, size * 0.08f, size * 0.6f) : glm::vec3(size);
      glm::vec3 axis = glm::normalize(glm::vec3(0.3f, 1.0f, 0.5f + p.spin * 0.001f));
      glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(p.position.x, p.position.y, p.position.z));
      // The angle is spin * (age + 1) degrees, so a spin of 90 gives 90 at birth and 135 at age
      // 0.5; particles with different spins start out turned differently.
      m = glm::rotate(m, glm::radians(p.spin * p.age + p.spin), axis);
      m = glm::scale(m, scale);
      // The inverse transpose keeps normals perpendicular to the faces under the card's uneven
      // scale.
      glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(m)));
      InstanceData d;
      std::copy(&m[0][0], &m[0][0] + 16, d.model);
      std::copy(&n[0][0], &n[0][0] + 9, d.normal);
      d.color[0] = c.r, d.color[1] = c.g, d.color[2] = c.b, d.color[3] = c.a;
      out.push_back(d);
    }
  }
}

bool ParticlePass::Init(std::string* error) {
  program_ = BuildLitProgram(MaterialKind::Plain, error);
  if (!program_.id) return false;
  glGenBuffers(1, &buffer_);
  return true;
}

void ParticlePass::Release() {
  DestroyProgram(program_);
  meshes_.Release();
  if (buffer_) glDeleteBuffers(1, &buffer_);
  buffer_ = 0;
}

void ParticlePass::Draw(const CameraView& view) {
  // Cleared ahead of the early returns, so drawn() gives 0 when there is no world or program.
  instances_.clear();
  particles::ParticleWorld* world = particles::ParticleWorld::Current();
  if (!world || !program_.id) return;
  BuildParticleInstances(*world, instances_);
  if (instances_.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(InstanceData)),
               instances_.data(), GL_STREAM_DRAW);
  GLsizei count = meshes_.Bind(Mesh::Cube(), buffer_, 0);
  if (!count) return;
  glUseProgram(program_.id);
  glUniformMatrix4fv(program_.viewProj, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
  // Bright and mostly flat: particles read as colour, not as shaded solids.
  glUniform3f(program_.lightDir, 0.3f, -0.85f, 0.45f);
  glUniform3f(program_.lightColor, 0.45f, 0.45f, 0.45f);
  glUniform3f(program_.ambient, 0.8f, 0.8f, 0.8f);
  glUniform4f(program_.uvTransform, 0, 0, 1, 1);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);  // cards are seen from both sides
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Particles are unsorted, so they test depth without writing it; otherwise a near one drawn
  // first would cut out those behind it.
  glDepthMask(GL_FALSE);
  glDrawArraysInstanced(GL_TRIANGLES, 0, count, static_cast<GLsizei>(instances_.size()));
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glUseProgram(0);
}

}  // namespace bb::render
