// Writes the made assets that come from the game's own generators, so the artist's way in is
// shipped and exercised with files the game can check: a banana statue as glTF (built with the
// engine's mesh builders, so it is the very banana of the arenas) and the munch of a banana
// eaten as WAV (rendered by the game's synthesizer). Built and run by scripts/make-assets.
//
//     made_assets MODELS_DIR SOUNDS_DIR
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/clips.h"
#include "engine/render/mesh_builders.h"

namespace {

using bb::render::MeshData;

/// One primitive of the statue: its triangles, placed, and the material colour it is shown in.
struct Part {
  MeshData mesh;
  glm::vec4 baseColour;
  bool vertexColours;
};

MeshData Placed(MeshData mesh, const glm::mat4& place) {
  const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(place)));
  for (auto& v : mesh.vertices) {
    glm::vec3 p = place * glm::vec4(v.position[0], v.position[1], v.position[2], 1.0f);
    glm::vec3 n = glm::normalize(normals * glm::vec3(v.normal[0], v.normal[1], v.normal[2]));
    v.position[0] = p.x, v.position[1] = p.y, v.position[2] = p.z;
    v.normal[0] = n.x, v.normal[1] = n.y, v.normal[2] = n.z;
  }
  return mesh;
}

glm::vec3 Lowest(const MeshData& mesh) {
  glm::vec3 lo(1e30f);
  for (auto& v : mesh.vertices) lo = glm::min(lo, glm::vec3(v.position[0], v.position[1], v.position[2]));
  return lo;
}
glm::vec3 Highest(const MeshData& mesh) {
  glm::vec3 hi(-1e30f);
  for (auto& v : mesh.vertices) hi = glm::max(hi, glm::vec3(v.position[0], v.position[1], v.position[2]));
  return hi;
}

/// A pedestal of stone with a banana standing on it, its foot on the origin once the node's
/// lift is applied.
std::vector<Part> Statue() {
  std::vector<Part> parts;
  // The column, 1 tall, centred on the origin (the node lifts it by half its height).
  parts.push_back({bb::render::BuildCylinder(0.55f, 1.0f, 12), {0.78f, 0.72f, 0.6f, 1.0f}, false});
  parts.push_back({Placed(bb::render::BuildBox({1.5f, 0.2f, 1.5f}), glm::translate(glm::mat4(1.0f), {0, -0.4f, 0})),
                   {0.62f, 0.56f, 0.46f, 1.0f}, false});
  parts.push_back({Placed(bb::render::BuildBox({1.3f, 0.12f, 1.3f}), glm::translate(glm::mat4(1.0f), {0, 0.5f, 0})),
                   {0.62f, 0.56f, 0.46f, 1.0f}, false});
  // The arenas' banana at statue size, stood on one end and leaning back a little.
  MeshData banana = bb::render::BuildBanana(1.7f, 0.3f, 0.4f, 10, {1.0f, 0.851f, 0.231f}, {0.353f, 0.239f, 0.118f});
  glm::mat4 stand = glm::rotate(glm::mat4(1.0f), glm::radians(78.0f), {0, 0, 1});
  banana = Placed(banana, stand);
  // Over the middle of the column, its lower end sunk a little into the top.
  const glm::vec3 lo = Lowest(banana), hi = Highest(banana);
  banana = Placed(banana, glm::translate(glm::mat4(1.0f), {-0.5f * (lo.x + hi.x), 0.52f - lo.y, -0.5f * (lo.z + hi.z)}));
  parts.push_back({banana, {1, 1, 1, 1}, true});
  return parts;
}

std::string Floats(const float* f, int n) {
  std::string out;
  char buf[32];
  for (int i = 0; i < n; ++i) {
    std::snprintf(buf, sizeof buf, "%s%.6g", i ? ", " : "", static_cast<double>(f[i]));
    out += buf;
  }
  return out;
}

bool WriteStatue(const std::string& folder) {
  const std::vector<Part> parts = Statue();
  std::vector<unsigned char> bin;
  auto append = [&bin](const void* data, std::size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    bin.insert(bin.end(), p, p + bytes);
  };
  std::string views, accessors, primitives, materials;
  int view = 0;
  auto addView = [&](std::size_t offset, std::size_t length) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "%s{\"buffer\": 0, \"byteOffset\": %zu, \"byteLength\": %zu, \"target\": 34962}",
                  view ? ",\n    " : "", offset, length);
    views += buf;
    return view++;
  };
  auto addAccessor = [&](int v, std::size_t count, const char* type, const std::string& bounds) {
    char buf[256];
    std::snprintf(buf, sizeof buf, "%s{\"bufferView\": %d, \"componentType\": 5126, \"count\": %zu, \"type\": \"%s\"%s}",
                  v ? ",\n    " : "", v, count, type, bounds.c_str());
    accessors += buf;
    return v;
  };
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const Part& part = parts[i];
    const std::size_t n = part.mesh.vertices.size();
    glm::vec3 lo(1e30f), hi(-1e30f);
    std::size_t at = bin.size();
    for (auto& v : part.mesh.vertices) {
      append(v.position, sizeof v.position);
      lo = glm::min(lo, glm::vec3(v.position[0], v.position[1], v.position[2]));
      hi = glm::max(hi, glm::vec3(v.position[0], v.position[1], v.position[2]));
    }
    const int position = addAccessor(addView(at, bin.size() - at), n, "VEC3",
                                     ", \"min\": [" + Floats(&lo.x, 3) + "], \"max\": [" + Floats(&hi.x, 3) + "]");
    at = bin.size();
    for (auto& v : part.mesh.vertices) append(v.normal, sizeof v.normal);
    const int normal = addAccessor(addView(at, bin.size() - at), n, "VEC3", "");
    at = bin.size();
    for (auto& v : part.mesh.vertices) {
      // glTF counts v from the top of an image; the builders count it from the bottom.
      const float uv[2] = {v.uv[0], 1.0f - v.uv[1]};
      append(uv, sizeof uv);
    }
    const int uv = addAccessor(addView(at, bin.size() - at), n, "VEC2", "");
    std::string attributes = "\"POSITION\": " + std::to_string(position) + ", \"NORMAL\": " + std::to_string(normal) +
                             ", \"TEXCOORD_0\": " + std::to_string(uv);
    if (part.vertexColours) {
      at = bin.size();
      for (auto& v : part.mesh.vertices) append(v.color, sizeof v.color);
      attributes += ", \"COLOR_0\": " + std::to_string(addAccessor(addView(at, bin.size() - at), n, "VEC3", ""));
    }
    primitives += (i ? ",\n        " : "") + std::string("{\"attributes\": {") + attributes + "}, \"material\": " +
                  std::to_string(i) + ", \"mode\": 4}";
    materials += (i ? ",\n    " : "") + std::string("{\"pbrMetallicRoughness\": {\"baseColorFactor\": [") +
                 Floats(&part.baseColour.x, 4) + "], \"metallicFactor\": 0}}";
  }
  // The node lifts the column onto the ground and turns the banana's curve towards the viewer.
  const float turn = glm::radians(-25.0f);
  const float rotation[4] = {0.0f, std::sin(turn / 2), 0.0f, std::cos(turn / 2)};
  const std::string json =
      "{\n  \"asset\": {\"version\": \"2.0\", \"generator\": \"Banana Brawl scripts/make-assets\"},\n"
      "  \"scene\": 0,\n  \"scenes\": [{\"nodes\": [0]}],\n"
      "  \"nodes\": [{\"name\": \"BananaStatue\", \"mesh\": 0, \"translation\": [0, 0.5, 0], \"rotation\": [" +
      Floats(rotation, 4) + "]}],\n" +
      "  \"meshes\": [{\"name\": \"BananaStatue\", \"primitives\": [\n        " + primitives + "]}],\n" +
      "  \"materials\": [\n    " + materials + "],\n" +
      "  \"buffers\": [{\"uri\": \"banana_statue.bin\", \"byteLength\": " + std::to_string(bin.size()) + "}],\n" +
      "  \"bufferViews\": [\n    " + views + "],\n" + "  \"accessors\": [\n    " + accessors + "]\n}\n";
  std::ofstream(folder + "/banana_statue.gltf", std::ios::binary) << json;
  std::ofstream out(folder + "/banana_statue.bin", std::ios::binary);
  out.write(reinterpret_cast<const char*>(bin.data()), static_cast<std::streamsize>(bin.size()));
  return static_cast<bool>(out);
}

void Le(std::string& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}

/// The banana munch, mono 16-bit at 22050 Hz: the fighters' eating sound comes from a file,
/// and sounds as it always did.
bool WriteMunch(const std::string& folder) {
  constexpr int kRate = 22050;
  const bb::audio::ClipRecipe* munch = bb::audio::FindClip("munch");
  if (!munch) return false;
  const std::vector<std::int16_t> stereo = bb::audio::Synthesize(*munch, kRate);
  std::string data;
  for (std::size_t i = 0; i < stereo.size(); i += 2) Le(data, static_cast<std::uint16_t>(stereo[i]), 2);
  std::string wav = "RIFF";
  Le(wav, static_cast<std::uint32_t>(36 + data.size()), 4);
  wav += "WAVEfmt ";
  Le(wav, 16, 4);
  Le(wav, 1, 2);  // PCM
  Le(wav, 1, 2);  // mono
  Le(wav, kRate, 4);
  Le(wav, kRate * 2, 4);
  Le(wav, 2, 2);
  Le(wav, 16, 2);
  wav += "data";
  Le(wav, static_cast<std::uint32_t>(data.size()), 4);
  wav += data;
  std::ofstream out(folder + "/munch.wav", std::ios::binary);
  out << wav;
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: made_assets MODELS_DIR SOUNDS_DIR\n");
    return 2;
  }
  if (!WriteStatue(argv[1]) || !WriteMunch(argv[2])) {
    std::fprintf(stderr, "made_assets: could not write the files\n");
    return 1;
  }
  return 0;
}
