// glTF models read with tinygltf (Debian's compiled library; only its header here). The file is
// read by us, with the made-file size cap, and its outside buffers through callbacks that apply
// the same cap, so a model can never make the game read gigabytes or a pipe.
#include "engine/render/gltf_model.h"

#include <tiny_gltf.h>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

#include "engine/core/file_read.h"
#include "engine/render/made_files.h"
#include "engine/render/mesh_library.h"

namespace bb::render {
namespace {

// --- Outside buffers: read with the cap, never written.

bool FileExists(const std::string& file, void*) {
  std::error_code ec;
  return std::filesystem::is_regular_file(file, ec);
}
std::string ExpandFilePath(const std::string& file, void*) { return file; }
bool ReadWholeFile(std::vector<unsigned char>* out, std::string* err, const std::string& file, void*) {
  try {
    const std::string bytes = ReadRegularFile(file, made::kMaxFileBytes);
    out->assign(bytes.begin(), bytes.end());
    return true;
  } catch (const FileReadError& e) {
    if (err) *err += "its buffer '" + std::filesystem::path(file).filename().string() + "' " + e.what();
    return false;
  }
}
bool WriteWholeFile(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
  if (err) *err += "models are only read";
  return false;
}
/// Images in the file are not the renderer's business (its texture comes from the scene).
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) {
  return true;
}

/// The first line of tinygltf's message, without its trailing newline.
std::string FirstLine(const std::string& text) {
  std::string line = text.substr(0, text.find('\n'));
  return line.empty() ? "cannot be read as glTF" : "is not a valid glTF file (" + line + ")";
}

/// The elements of an accessor as floats, `width` to an element (its count of components),
/// normalised integers scaled to 0..1 as glTF defines them. False when it does not fit its
/// buffer or is of a kind this attribute cannot be.
bool ReadAccessor(const tinygltf::Model& model, int index, std::initializer_list<int> widths, bool indices,
                  std::vector<float>& out, int& width, std::string& why) {
  if (index < 0 || static_cast<std::size_t>(index) >= model.accessors.size()) return why = "names an accessor it lacks", false;
  const tinygltf::Accessor& a = model.accessors[static_cast<std::size_t>(index)];
  width = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type));
  if (indices && a.type != TINYGLTF_TYPE_SCALAR) width = -1;
  bool allowed = false;
  for (int w : widths) allowed = allowed || w == width;
  if (!allowed) return why = "has an accessor of an unexpected type", false;
  const int size = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
  if (size <= 0) return why = "has an accessor of an unknown component type", false;
  if (a.sparse.isSparse) return why = "uses sparse accessors, which are not read", false;
  if (a.count > kMaxModelCorners * 4) return why = "has an accessor too long to read", false;
  out.assign(a.count * static_cast<std::size_t>(width), 0.0f);
  if (a.bufferView < 0) return true;  // all zeros, as glTF says
  if (static_cast<std::size_t>(a.bufferView) >= model.bufferViews.size()) return why = "names a buffer view it lacks", false;
  const tinygltf::BufferView& view = model.bufferViews[static_cast<std::size_t>(a.bufferView)];
  if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= model.buffers.size())
    return why = "names a buffer it lacks", false;
  const std::vector<unsigned char>& data = model.buffers[static_cast<std::size_t>(view.buffer)].data;
  const std::size_t element = static_cast<std::size_t>(size) * static_cast<std::size_t>(width);
  const std::size_t stride = view.byteStride ? view.byteStride : element;
  if (a.count > 0) {
    const std::size_t start = view.byteOffset + a.byteOffset;
    const std::size_t span = (a.count - 1) * stride + element;
    if (a.byteOffset + span > view.byteLength || view.byteOffset + view.byteLength > data.size())
      return why = "has an accessor that runs past the end of its buffer (a cut-off file?)", false;
    const unsigned char* base = data.data() + start;
    for (std::size_t i = 0; i < a.count; ++i)
      for (int c = 0; c < width; ++c) {
        const unsigned char* p = base + i * stride + static_cast<std::size_t>(c * size);
        float v = 0;
        switch (a.componentType) {
          case TINYGLTF_COMPONENT_TYPE_FLOAT: std::memcpy(&v, p, 4); break;
          case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: v = *p; if (a.normalized) v /= 255.0f; break;
          case TINYGLTF_COMPONENT_TYPE_BYTE: v = static_cast<float>(static_cast<signed char>(*p)); if (a.normalized) v = std::max(v / 127.0f, -1.0f); break;
          case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: { std::uint16_t u; std::memcpy(&u, p, 2); v = u; if (a.normalized) v /= 65535.0f; break; }
          case TINYGLTF_COMPONENT_TYPE_SHORT: { std::int16_t s; std::memcpy(&s, p, 2); v = s; if (a.normalized) v = std::max(v / 32767.0f, -1.0f); break; }
          case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: { std::uint32_t u; std::memcpy(&u, p, 4); v = static_cast<float>(u); break; }
          default: return why = "has an accessor of an unknown component type", false;
        }
        out[i * static_cast<std::size_t>(width) + static_cast<std::size_t>(c)] = v;
      }
  }
  return true;
}

/// A node's own transform, from its matrix or its translation, rotation and scale.
glm::mat4 LocalOf(const tinygltf::Node& node) {
  if (node.matrix.size() == 16) {
    glm::mat4 m;
    for (int i = 0; i < 16; ++i) glm::value_ptr(m)[i] = static_cast<float>(node.matrix[static_cast<std::size_t>(i)]);
    return m;
  }
  glm::mat4 m(1.0f);
  if (node.translation.size() == 3)
    m[3] = glm::vec4(static_cast<float>(node.translation[0]), static_cast<float>(node.translation[1]),
                     static_cast<float>(node.translation[2]), 1.0f);
  if (node.rotation.size() == 4)
    m = m * glm::mat4_cast(glm::quat(static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                                     static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2])));
  if (node.scale.size() == 3)
    m = m * glm::scale(glm::mat4(1.0f), glm::vec3(static_cast<float>(node.scale[0]), static_cast<float>(node.scale[1]),
                                                 static_cast<float>(node.scale[2])));
  return m;
}

/// How deep a node tree is followed: deeper nodes (only a broken or hostile file has them)
/// are left out rather than walked until the stack runs out.
constexpr int kMaxNodeDepth = 64;

/// Every placement of mesh 0 in the default scene (or, with no scenes, under every root node).
std::vector<glm::mat4> PlacementsOf(const tinygltf::Model& model) {
  std::vector<glm::mat4> out;
  std::vector<bool> seen(model.nodes.size(), false);  // a node twice in the tree would be a loop
  std::function<void(int, const glm::mat4&, int)> visit = [&](int index, const glm::mat4& parent, int depth) {
    if (index < 0 || static_cast<std::size_t>(index) >= model.nodes.size() || seen[static_cast<std::size_t>(index)] ||
        depth > kMaxNodeDepth)
      return;
    seen[static_cast<std::size_t>(index)] = true;
    const tinygltf::Node& node = model.nodes[static_cast<std::size_t>(index)];
    const glm::mat4 world = parent * LocalOf(node);
    if (node.mesh == 0) out.push_back(world);
    for (int child : node.children) visit(child, world, depth + 1);
  };
  std::vector<int> roots;
  if (!model.scenes.empty()) {
    std::size_t scene = model.defaultScene >= 0 && static_cast<std::size_t>(model.defaultScene) < model.scenes.size()
                            ? static_cast<std::size_t>(model.defaultScene)
                            : 0;
    roots = model.scenes[scene].nodes;
  } else {
    std::vector<bool> child(model.nodes.size(), false);
    for (const auto& n : model.nodes)
      for (int c : n.children)
        if (c >= 0 && static_cast<std::size_t>(c) < child.size()) child[static_cast<std::size_t>(c)] = true;
    for (std::size_t i = 0; i < model.nodes.size(); ++i)
      if (!child[i]) roots.push_back(static_cast<int>(i));
  }
  for (int r : roots) visit(r, glm::mat4(1.0f), 0);
  if (out.empty()) out.push_back(glm::mat4(1.0f));
  return out;
}

glm::vec4 BaseColourOf(const tinygltf::Model& model, int material) {
  if (material < 0 || static_cast<std::size_t>(material) >= model.materials.size()) return glm::vec4(1.0f);
  const std::vector<double>& f = model.materials[static_cast<std::size_t>(material)].pbrMetallicRoughness.baseColorFactor;
  if (f.size() != 4) return glm::vec4(1.0f);
  return {static_cast<float>(f[0]), static_cast<float>(f[1]), static_cast<float>(f[2]), static_cast<float>(f[3])};
}

/// Appends the triangles of one primitive, placed by `place`.
bool AddPrimitive(const tinygltf::Model& model, const tinygltf::Primitive& primitive, const glm::mat4& place,
                  MeshData& out, std::string& why) {
  auto attribute = [&](const char* name) {
    auto it = primitive.attributes.find(name);
    return it == primitive.attributes.end() ? -1 : it->second;
  };
  std::vector<float> positions, normals, uvs, colours;
  int width = 0, colourWidth = 0;
  if (attribute("POSITION") < 0) return why = "has a primitive without positions", false;
  if (!ReadAccessor(model, attribute("POSITION"), {3}, false, positions, width, why)) return false;
  const std::size_t count = positions.size() / 3;
  if (attribute("NORMAL") >= 0 && !ReadAccessor(model, attribute("NORMAL"), {3}, false, normals, width, why)) return false;
  if (attribute("TEXCOORD_0") >= 0 && !ReadAccessor(model, attribute("TEXCOORD_0"), {2}, false, uvs, width, why))
    return false;
  if (attribute("COLOR_0") >= 0 && !ReadAccessor(model, attribute("COLOR_0"), {3, 4}, false, colours, colourWidth, why))
    return false;
  if ((!normals.empty() && normals.size() / 3 != count) || (!uvs.empty() && uvs.size() / 2 != count) ||
      (!colours.empty() && colours.size() / static_cast<std::size_t>(colourWidth) != count))
    return why = "has a primitive whose attributes differ in length", false;

  std::vector<std::size_t> corners;
  if (primitive.indices >= 0) {
    std::vector<float> read;
    if (!ReadAccessor(model, primitive.indices, {1}, true, read, width, why)) return false;
    corners.reserve(read.size());
    for (float f : read) {
      if (f < 0 || f >= static_cast<float>(count)) return why = "has an index past its vertices", false;
      corners.push_back(static_cast<std::size_t>(f));
    }
  } else {
    for (std::size_t i = 0; i < count; ++i) corners.push_back(i);
  }
  corners.resize(corners.size() / 3 * 3);
  if (out.vertices.size() + corners.size() > kMaxModelCorners) return why = "has more triangles than a model may", false;

  const glm::vec4 base = BaseColourOf(model, primitive.material);
  const glm::mat3 normalPlace = glm::transpose(glm::inverse(glm::mat3(place)));
  // A mirroring placement turns the winding over; corners are swapped back so faces stay outward.
  const bool mirrored = glm::determinant(glm::mat3(place)) < 0;
  for (std::size_t t = 0; t < corners.size(); t += 3) {
    std::size_t tri[3] = {corners[t], corners[t + 1], corners[t + 2]};
    if (mirrored) std::swap(tri[1], tri[2]);
    glm::vec3 p[3];
    for (int k = 0; k < 3; ++k) {
      const float* q = &positions[tri[k] * 3];
      p[k] = glm::vec3(place * glm::vec4(q[0], q[1], q[2], 1.0f));
    }
    glm::vec3 face = glm::cross(p[1] - p[0], p[2] - p[0]);
    face = glm::length(face) > 1e-12f ? glm::normalize(face) : glm::vec3(0, 1, 0);
    for (int k = 0; k < 3; ++k) {
      MeshVertex v{};
      const std::size_t i = tri[k];
      v.position[0] = p[k].x, v.position[1] = p[k].y, v.position[2] = p[k].z;
      glm::vec3 n = face;
      if (!normals.empty()) {
        glm::vec3 given = normalPlace * glm::vec3(normals[i * 3], normals[i * 3 + 1], normals[i * 3 + 2]);
        if (glm::length(given) > 1e-12f) n = glm::normalize(given);
      }
      v.normal[0] = n.x, v.normal[1] = n.y, v.normal[2] = n.z;
      // glTF counts v from the image's top; the textures here count it from the bottom.
      if (!uvs.empty()) v.uv[0] = uvs[i * 2], v.uv[1] = 1.0f - uvs[i * 2 + 1];
      glm::vec3 c(base);
      if (!colours.empty()) {
        const float* q = &colours[i * static_cast<std::size_t>(colourWidth)];
        c *= glm::vec3(q[0], q[1], q[2]);
      }
      v.color[0] = c.r, v.color[1] = c.g, v.color[2] = c.b;
      out.vertices.push_back(v);
    }
  }
  return true;
}

}  // namespace

bool ReadModel(std::string_view bytes, const std::filesystem::path& folder, MeshData& out, std::string* why) {
  std::string reason;
  auto fail = [&](std::string r) {
    if (why) *why = std::move(r);
    out.vertices.clear();
    return false;
  };
  const bool binary = bytes.size() >= 4 && bytes.substr(0, 4) == "glTF";
  // A text model is a JSON object; anything else (a PNG, a sound, noise) is not a model at all.
  std::size_t first = bytes.find_first_not_of(" \t\r\n");
  if (!binary && (first == std::string_view::npos || bytes[first] != '{')) return fail("is not a glTF file");

  tinygltf::TinyGLTF loader;
  loader.SetImageLoader(SkipImage, nullptr);
  loader.SetFsCallbacks({FileExists, ExpandFilePath, ReadWholeFile, WriteWholeFile, nullptr});
  tinygltf::Model model;
  std::string err, warn;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto size = static_cast<unsigned int>(bytes.size());
  const std::string base = folder.string();
  const bool read = binary ? loader.LoadBinaryFromMemory(&model, &err, &warn, data, size, base)
                           : loader.LoadASCIIFromString(&model, &err, &warn, bytes.data(), size, base);
  if (!read) return fail(FirstLine(err));
  if (model.meshes.empty()) return fail("has no mesh");

  out.vertices.clear();
  int triangles = 0;
  for (const glm::mat4& place : PlacementsOf(model))
    for (const tinygltf::Primitive& p : model.meshes.front().primitives) {
      // Points, lines, strips and fans are not drawn: the renderer draws triangle lists.
      if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) continue;
      if (!AddPrimitive(model, p, place, out, reason)) return fail(reason);
      ++triangles;
    }
  if (out.vertices.empty()) return fail(triangles ? "has no whole triangle in its first mesh" : "has no triangles in its first mesh");
  return true;
}

Mesh LoadModel(const std::string& relative) {
  std::string why;
  const std::filesystem::path file = made::Locate(relative, &why);
  // A name that cannot be a made file is kept under its own name, so it too is reported once.
  const std::string key = file.empty() ? "unplaced " + made::DataFolder().string() + " " + relative : file.string();
  return InternFile(key, relative, [&] {
    MeshData data;
    std::string bytes;
    if (!made::Read(relative, bytes, &why) || !ReadModel(bytes, file.parent_path(), data, &why))
      made::Refuse("Model", relative, why, "mesh");
    return data;
  });
}

const std::string& ModelFileOf(Mesh mesh) {
  static const std::string none;
  const MeshEntry* entry = MeshOf(mesh);
  return entry ? entry->file : none;
}

Mesh DrawnMesh(const MeshRenderer& renderer) {
  if (renderer.model) {
    const MeshEntry* entry = MeshOf(renderer.model);
    if (entry && !entry->data.vertices.empty()) return renderer.model;
  }
  return renderer.mesh;
}

}  // namespace bb::render
