#include "engine/render/shaders.h"

#include <vector>

namespace bb::render {
namespace {

// World-space positions and normals, from per-instance matrices (one draw call shows every
// instance of a mesh). The shadow variant squashes the shape onto a horizontal plane along the
// light's direction, which is all "simple shadows" need on flat arenas; its instances carry the
// height of that plane where the others carry their colour.
const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec3 aColor;
layout(location = 4) in vec4 iColor;
layout(location = 5) in mat4 iModel;
layout(location = 9) in mat3 iNormal;
uniform mat4 uViewProj;
uniform vec3 uLightDir;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
  vec4 world = iModel * vec4(aPos, 1.0);
#ifdef SHADOW
  float ground = iColor.x;
  float height = max(world.y - ground, 0.0);
  world.xyz += uLightDir * (height / -uLightDir.y);
  world.y = ground + 0.02;
  vColor = vec4(1.0);
#else
  vColor = vec4(iColor.rgb * aColor, iColor.a);
#endif
  vNormal = iNormal * aNormal;
  vUv = aUv;
  gl_Position = uViewProj * world;
}
)";

// Half-way between flat and Lambert: a soft hemisphere ambient keeps the unlit side bright,
// which reads better on a phone than hard contrast.
const char* kFragment = R"(
precision highp float;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uPattern;
uniform vec2 uUvOffset;
uniform vec4 uShadowColor;
out vec4 fragColor;
float Pattern(vec2 uv) {
  if (uPattern == 1) {  // checker
    vec2 c = floor(uv * 8.0);
    return mod(c.x + c.y, 2.0) < 1.0 ? 1.0 : 0.86;
  }
  if (uPattern == 2) {  // stripes
    return mod(floor(uv.x * 10.0), 2.0) < 1.0 ? 1.0 : 0.88;
  }
  if (uPattern == 3) {  // grid lines
    vec2 f = abs(fract(uv * 10.0) - 0.5);
    return max(f.x, f.y) > 0.46 ? 0.82 : 1.0;
  }
  return 1.0;
}
void main() {
#ifdef SHADOW
  fragColor = uShadowColor;
#else
  vec3 n = normalize(vNormal);
  float direct = max(dot(n, -uLightDir), 0.0);
  float sky = 0.82 + 0.18 * n.y;
  vec3 albedo = vColor.rgb * Pattern(vUv + uUvOffset);
  vec3 lit = albedo * (uAmbient * sky + uLightColor * direct);
  fragColor = vec4(min(lit, vec3(1.0)), vColor.a);
#endif
}
)";

GLuint Compile(GLenum kind, const std::string& source, std::string* error) {
  GLuint shader = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1));
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    if (error) *error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

LitProgram BuildLitProgram(bool shadow, std::string* error) {
  std::string header = "#version 300 es\n";
  if (shadow) header += "#define SHADOW 1\n";
  GLuint vs = Compile(GL_VERTEX_SHADER, header + kVertex, error);
  if (!vs) return {};
  GLuint fs = Compile(GL_FRAGMENT_SHADER, header + kFragment, error);
  if (!fs) {
    glDeleteShader(vs);
    return {};
  }
  LitProgram p;
  p.id = glCreateProgram();
  glAttachShader(p.id, vs);
  glAttachShader(p.id, fs);
  glLinkProgram(p.id);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
    if (error) *error = std::string("program link: ") + log;
    glDeleteProgram(p.id);
    return {};
  }
  p.viewProj = glGetUniformLocation(p.id, "uViewProj");
  p.lightDir = glGetUniformLocation(p.id, "uLightDir");
  p.lightColor = glGetUniformLocation(p.id, "uLightColor");
  p.ambient = glGetUniformLocation(p.id, "uAmbient");
  p.pattern = glGetUniformLocation(p.id, "uPattern");
  p.uvOffset = glGetUniformLocation(p.id, "uUvOffset");
  p.shadowColor = glGetUniformLocation(p.id, "uShadowColor");
  return p;
}

void DestroyProgram(LitProgram& program) {
  if (program.id) glDeleteProgram(program.id);
  program = {};
}

}  // namespace bb::render
