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
uniform vec4 uUvTransform;  // offset (xy) and tiling (zw) of the texture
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
  // The textures repeat with period 1, so a scrolling offset (which grows without bound) is
  // wrapped before it is added and keeps its precision.
  vUv = aUv * uUvTransform.zw + fract(uUvTransform.xy);
  gl_Position = uViewProj * world;
}
)";

// Half-way between flat and Lambert: a soft hemisphere ambient keeps the unlit side bright,
// which reads better on a phone than hard contrast. Each kind of material is a program of its
// own, so no pixel pays for a choice between them: plain colour, colour times a baked pattern
// texture, or the flat tint of a shadow.
const char* kLitFragment = R"(
precision highp float;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec4 uShadowColor;
#ifdef TEXTURED
uniform sampler2D uPatternTexture;
#endif
out vec4 fragColor;
void main() {
#ifdef SHADOW
  fragColor = uShadowColor;
#else
  vec3 n = normalize(vNormal);
  float direct = max(dot(n, -uLightDir), 0.0);
  float sky = 0.82 + 0.18 * n.y;
  vec3 albedo = vColor.rgb;
#ifdef TEXTURED
  albedo *= texture(uPatternTexture, vUv).rgb;
#endif
  vec3 lit = albedo * (uAmbient * sky + uLightColor * direct);
  fragColor = vec4(min(lit, vec3(1.0)), vColor.a);
#endif
}
)";

// The procedural repeating textures, drawn once each into a texture (BakePattern in
// pattern_textures.cpp) that the textured program samples. Every one repeats with period 1 in
// both texture axes. The plain ones shade the material colour; grass, water and bark carry
// their own colours, which the material colour tints.
const char* kBakeVertex = R"(
out vec2 vUv;
void main() {
  // One triangle over the whole target; vUv runs 0..1 across it.
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = corner;
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kBakeFragment = R"(
precision highp float;
in vec2 vUv;
uniform int uPattern;
uniform sampler2D uLevelAbove;
out vec4 fragColor;
float Hash(vec2 cell) {
  return fract(sin(dot(cell, vec2(127.1, 311.7))) * 43758.5453);
}
// Value noise on a lattice that wraps after `period` cells, so it tiles.
float Noise(vec2 p, vec2 period) {
  vec2 i = floor(p);
  vec2 f = fract(p);
  vec2 s = f * f * (3.0 - 2.0 * f);
  float a = Hash(mod(i, period));
  float b = Hash(mod(i + vec2(1.0, 0.0), period));
  float c = Hash(mod(i + vec2(0.0, 1.0), period));
  float d = Hash(mod(i + vec2(1.0, 1.0), period));
  return mix(mix(a, b, s.x), mix(c, d, s.x), s.y);
}
const float kTau = 6.2831853;
vec3 Grass(vec2 uv) {
  float patches = Noise(uv * 6.0, vec2(6.0)) * 0.55 + Noise(uv * 24.0, vec2(24.0)) * 0.45;
  // Fine streaks, longer along V, read as blades at a distance.
  float blades = Noise(uv * vec2(160.0, 48.0), vec2(160.0, 48.0));
  vec3 dark = vec3(0.24, 0.47, 0.13);
  vec3 light = vec3(0.47, 0.74, 0.26);
  return mix(dark, light, patches) * (0.86 + 0.24 * blades);
}
vec3 Water(vec2 uv) {
  float a = sin(kTau * (3.0 * uv.x + 0.25 * sin(kTau * 2.0 * uv.y)));
  float b = sin(kTau * (4.0 * uv.y + 0.3 * sin(kTau * 3.0 * uv.x)));
  float w = 0.5 + 0.25 * (a + b);
  vec3 deep = vec3(0.10, 0.36, 0.62);
  vec3 shallow = vec3(0.24, 0.60, 0.86);
  vec3 col = mix(deep, shallow, w);
  float crest = smoothstep(0.86, 0.97, w);
  return mix(col, vec3(0.85, 0.94, 1.0), crest * 0.8);
}
vec3 Bark(vec2 uv) {
  // Grooves run along V (up a trunk), wavering a little; U goes round it.
  float warp = Noise(uv * vec2(4.0, 6.0), vec2(4.0, 6.0));
  float ridge = abs(fract(uv.x * 14.0 + 0.6 * warp) - 0.5) * 2.0;
  float grain = Noise(uv * vec2(28.0, 10.0), vec2(28.0, 10.0));
  vec3 groove = vec3(0.22, 0.13, 0.07);
  vec3 top = vec3(0.50, 0.34, 0.19);
  return mix(groove, top, smoothstep(0.2, 0.7, ridge) * (0.75 + 0.25 * grain));
}
// The numbering is PatternOf's (draw_list.cpp).
vec3 Pattern(vec2 uv) {
  if (uPattern == 1) {  // checker
    vec2 c = floor(uv * 8.0);
    return vec3(mod(c.x + c.y, 2.0) < 1.0 ? 1.0 : 0.86);
  }
  if (uPattern == 2) {  // stripes
    return vec3(mod(floor(uv.x * 10.0), 2.0) < 1.0 ? 1.0 : 0.88);
  }
  if (uPattern == 3) {  // grid lines
    vec2 f = abs(fract(uv * 10.0) - 0.5);
    return vec3(max(f.x, f.y) > 0.46 ? 0.82 : 1.0);
  }
  if (uPattern == 4) return Grass(uv);
  if (uPattern == 5) return Water(uv);
  if (uPattern == 6) return Bark(uv);
  return vec3(1.0);
}
void main() {
  // Pattern 0 makes the next smaller copy of a baked texture: at the middle of a target texel
  // one filtered read of the level above averages the four texels it covers.
  fragColor = uPattern == 0 ? texture(uLevelAbove, vUv) : vec4(Pattern(vUv), 1.0);
}
)";

// Returns the shader, which the caller then owns, or 0 on failure. GL never gives 0 to a real
// shader, so the value is free to mean that. `error` may be null, in which case the log is
// dropped.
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
    // The reported length counts the closing null and is 0 when the driver has no log. The buffer
    // then still has one zeroed character, so reading it as a string below gives an empty text.
    std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1));
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    if (error) *error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

/// Compiles and links the two stages behind `header` (the version line and the defines);
/// 0, with `error` filled, when the driver rejects them.
GLuint Link(const std::string& header, const char* vertex, const char* fragment, std::string* error) {
  GLuint vs = Compile(GL_VERTEX_SHADER, header + vertex, error);
  if (!vs) return 0;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, header + fragment, error);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  GLuint id = glCreateProgram();
  glAttachShader(id, vs);
  glAttachShader(id, fs);
  glLinkProgram(id);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(id, sizeof log, nullptr, log);
    if (error) *error = std::string("program link: ") + log;
    glDeleteProgram(id);
    return 0;
  }
  return id;
}

}  // namespace

LitProgram BuildLitProgram(MaterialKind kind, std::string* error) {
  std::string header = "#version 300 es\n";
  if (kind == MaterialKind::Textured) header += "#define TEXTURED 1\n";
  if (kind == MaterialKind::Shadow) header += "#define SHADOW 1\n";
  LitProgram p;
  p.id = Link(header, kVertex, kLitFragment, error);
  if (!p.id) return {};
  p.viewProj = glGetUniformLocation(p.id, "uViewProj");
  p.lightDir = glGetUniformLocation(p.id, "uLightDir");
  p.lightColor = glGetUniformLocation(p.id, "uLightColor");
  p.ambient = glGetUniformLocation(p.id, "uAmbient");
  p.uvTransform = glGetUniformLocation(p.id, "uUvTransform");
  p.shadowColor = glGetUniformLocation(p.id, "uShadowColor");
  if (kind == MaterialKind::Textured) {
    glUseProgram(p.id);
    glUniform1i(glGetUniformLocation(p.id, "uPatternTexture"), 0);  // texture unit 0
    glUseProgram(0);
  }
  return p;
}

BakeProgram BuildPatternBakeProgram(std::string* error) {
  BakeProgram p;
  p.id = Link("#version 300 es\n", kBakeVertex, kBakeFragment, error);
  if (!p.id) return p;
  p.pattern = glGetUniformLocation(p.id, "uPattern");
  glUseProgram(p.id);
  glUniform1i(glGetUniformLocation(p.id, "uLevelAbove"), 0);  // texture unit 0
  glUseProgram(0);
  return p;
}

// Needs the GL context that made the program. Resetting the struct clears the id along with the
// locations, so a second call does nothing and a test of the id shows that the program is gone.
void DestroyProgram(LitProgram& program) {
  if (program.id) glDeleteProgram(program.id);
  program = {};
}

void DestroyProgram(BakeProgram& program) {
  if (program.id) glDeleteProgram(program.id);
  program = {};
}

}  // namespace bb::render
