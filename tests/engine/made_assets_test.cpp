// Models, textures and sounds an artist made, named by a scene in place of the generated ones:
// what is read from them, that many users share one read, and that a file that cannot be used
// is one error line naming it while its generated stand-in is drawn or played.
#include <stb/stb_image_write.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/clips.h"
#include "engine/audio/sound_files.h"
#include "engine/render/draw_list.h"
#include "engine/render/draw_registry.h"
#include "engine/render/gltf_model.h"
#include "engine/render/image_texture.h"
#include "engine/render/mesh_library.h"
#include "support/engine_fixture.h"
#include "platform/audio.h"
#include "platform/render.h"

namespace bb::test {
namespace {

using json = nlohmann::json;

// --- Files made here, byte by byte, so each fault can be planted on purpose.

void Put(std::string& out, const void* data, std::size_t bytes) { out.append(static_cast<const char*>(data), bytes); }
void Le(std::string& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}

/// One triangle's buffer: positions, normals, texture coordinates, RGBA colours, three indices.
std::string TriangleBuffer() {
  const float positions[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  const float normals[9] = {0, 0, 1, 0, 0, 1, 0, 0, 1};
  const float uvs[6] = {0, 0, 1, 0, 0, 1};
  const float colours[12] = {1, 0.5f, 0.25f, 1, 1, 0.5f, 0.25f, 1, 1, 0.5f, 0.25f, 1};
  const std::uint16_t indices[4] = {0, 1, 2, 0};  // the last one pads to four bytes
  std::string b;
  Put(b, positions, sizeof positions), Put(b, normals, sizeof normals), Put(b, uvs, sizeof uvs);
  Put(b, colours, sizeof colours), Put(b, indices, sizeof indices);
  return b;
}

/// The glTF text of that triangle: moved by (1, 2, 3) and doubled by its node, half red by its
/// material. `buffer` is the buffer's entry ("uri" or none, for a .glb); `mode` its primitive's.
std::string TriangleJson(const std::string& buffer, int mode = 4, std::size_t indexCount = 3) {
  return R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
    "nodes": [{"mesh": 0, "translation": [1, 2, 3], "scale": [2, 2, 2]}],
    "meshes": [{"primitives": [{"attributes": {"POSITION": 0, "NORMAL": 1, "TEXCOORD_0": 2, "COLOR_0": 3},
                                "indices": 4, "material": 0, "mode": )" +
         std::to_string(mode) + R"(}]}],
    "materials": [{"pbrMetallicRoughness": {"baseColorFactor": [0.5, 1, 1, 1]}}],
    "buffers": [)" + buffer + R"(],
    "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 36},
                    {"buffer": 0, "byteOffset": 72, "byteLength": 24}, {"buffer": 0, "byteOffset": 96, "byteLength": 48},
                    {"buffer": 0, "byteOffset": 144, "byteLength": 6}],
    "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0, 0, 0], "max": [1, 1, 0]},
                  {"bufferView": 1, "componentType": 5126, "count": 3, "type": "VEC3"},
                  {"bufferView": 2, "componentType": 5126, "count": 3, "type": "VEC2"},
                  {"bufferView": 3, "componentType": 5126, "count": 3, "type": "VEC4"},
                  {"bufferView": 4, "componentType": 5123, "count": )" +
         std::to_string(indexCount) + R"(, "type": "SCALAR"}]})";
}

std::string Base64(const std::string& in) {
  static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < in.size(); i += 3) {
    std::uint32_t n = static_cast<unsigned char>(in[i]) << 16;
    if (i + 1 < in.size()) n |= static_cast<unsigned char>(in[i + 1]) << 8;
    if (i + 2 < in.size()) n |= static_cast<unsigned char>(in[i + 2]);
    out += k[(n >> 18) & 63], out += k[(n >> 12) & 63];
    out += i + 1 < in.size() ? k[(n >> 6) & 63] : '=';
    out += i + 2 < in.size() ? k[n & 63] : '=';
  }
  return out;
}

std::string BufferEntry(const std::string& uri) {
  return R"({"byteLength": 152)" + (uri.empty() ? std::string() : R"(, "uri": ")" + uri + "\"") + "}";
}

/// The triangle as one .glb: header, JSON chunk and binary chunk.
std::string TriangleGlb() {
  std::string text = TriangleJson(BufferEntry(""));
  while (text.size() % 4) text += ' ';
  const std::string bin = TriangleBuffer();
  std::string glb = "glTF";
  Le(glb, 2, 4), Le(glb, static_cast<std::uint32_t>(12 + 8 + text.size() + 8 + bin.size()), 4);
  Le(glb, static_cast<std::uint32_t>(text.size()), 4), Le(glb, 0x4E4F534A, 4), glb += text;
  Le(glb, static_cast<std::uint32_t>(bin.size()), 4), Le(glb, 0x004E4942, 4), glb += bin;
  return glb;
}

std::string Png(int width, int height) {
  std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  for (std::size_t i = 0; i < pixels.size(); i += 4) pixels[i] = 200, pixels[i + 1] = 40, pixels[i + 2] = 10, pixels[i + 3] = 255;
  // The top row green, to see which way up the texture is kept.
  for (int x = 0; x < width; ++x) pixels[static_cast<std::size_t>(x) * 4] = 0, pixels[static_cast<std::size_t>(x) * 4 + 1] = 255;
  std::string out;
  stbi_write_png_to_func([](void* to, void* data, int size) { static_cast<std::string*>(to)->append(static_cast<char*>(data), static_cast<std::size_t>(size)); },
                         &out, width, height, 4, pixels.data(), width * 4);
  return out;
}

/// `seconds` of silence as 16-bit mono WAV at 8000 Hz.
std::string Wav(double seconds) {
  const auto frames = static_cast<std::uint32_t>(seconds * 8000);
  std::string w = "RIFF";
  Le(w, 36 + frames * 2, 4), w += "WAVEfmt ", Le(w, 16, 4), Le(w, 1, 2), Le(w, 1, 2), Le(w, 8000, 4), Le(w, 16000, 4);
  Le(w, 2, 2), Le(w, 16, 2), w += "data", Le(w, frames * 2, 4), w.append(frames * 2, '\0');
  return w;
}

/// An Ogg page: the header (with its granule position) and one packet.
std::string OggPage(std::uint64_t granule, const std::string& packet) {
  std::string p = "OggS";
  p += '\0', p += '\0';
  Le(p, static_cast<std::uint32_t>(granule), 4), Le(p, static_cast<std::uint32_t>(granule >> 32), 4);
  Le(p, 1, 4), Le(p, 0, 4), Le(p, 0, 4);
  p += '\1', p += static_cast<char>(packet.size());
  return p + packet;
}
/// The headers of an Ogg Vorbis stream at 44100 Hz whose last page ends at 88200 samples (two seconds).
std::string OggVorbis() {
  std::string id = "\1vorbis";
  Le(id, 0, 4), id += '\2', Le(id, 44100, 4), Le(id, 0, 4), Le(id, 0, 4), Le(id, 0, 4), id += '\0', id += '\1';
  return OggPage(0, id) + OggPage(88200, "audio");
}

/// A made file that cannot be used, and the words its error line must have.
struct BadFile {
  const char* file;
  std::function<void(const std::filesystem::path&)> make;  // nothing made: the file is missing
  const char* reason;
};

class MadeAssetsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine();
    // The data folder is the parent of the prefab folder: the test's own folder.
    scenes().SetPrefabsDir(dir_ / "prefabs");
  }
  void Write(const std::string& relative, const std::string& bytes) {
    std::filesystem::create_directories((dir_ / relative).parent_path());
    std::ofstream(dir_ / relative, std::ios::binary) << bytes;
  }
  /// Builds objects, each one component of `type` with `fields`, into the running world.
  void Build(const std::vector<std::pair<std::string, json>>& objects, const std::string& type) {
    json doc = {{"format", 1}, {"objects", json::array()}};
    for (auto& [name, fields] : objects)
      doc["objects"].push_back({{"name", name}, {"components", {{{"type", type}, {"fields", fields}}}}});
    scenes().BuildObjects(doc, "made.json");
  }
  MeshRenderer& Renderer(const std::string& name) { return *GameObject::Find(name)->GetComponent<MeshRenderer>(); }
  /// The error lines that name `file`.
  std::vector<std::string> ErrorsNaming(const std::string& file) {
    std::vector<std::string> out;
    for (const std::string& e : Errors())
      if (e.find("'" + file + "'") != std::string::npos) out.push_back(e);
    return out;
  }
  /// This frame's draw list.
  render::DrawList& Drawn() {
    render::BuildDrawList(render::DrawRegistry::Of(engine()), {0, 0, -10}, true, list_);
    return list_;
  }
  /// The batch that draws `renderer`.
  const render::Batch* BatchOf(const MeshRenderer& renderer) {
    render::DrawList& list = Drawn();
    for (const render::Batch& b : list.opaque)
      for (std::size_t i = b.first; i < b.first + b.count; ++i)
        if (list.sources[i] == &renderer) return &b;
    return nullptr;
  }
  /// Makes each bad file and two objects naming it (fields `fields` with `fileField` set to the
  /// file; case i's first object is "A<i>"), builds them, and checks that each file is one
  /// error line, with its reason and that the generated stand-in (`standIn`) is used instead.
  void BuildBadFiles(const std::vector<BadFile>& cases, const std::string& type, const json& fields,
                     const std::string& fileField, const std::string& standIn) {
    std::vector<std::pair<std::string, json>> objects;
    for (std::size_t i = 0; i < cases.size(); ++i) {
      std::filesystem::create_directories((dir_ / cases[i].file).parent_path());
      if (cases[i].make) cases[i].make(dir_ / cases[i].file);
      json named = fields;
      named[fileField] = cases[i].file;
      // Two objects name each file: it is still one error line.
      for (const char* copy : {"A", "B"}) objects.push_back({std::string(copy) + std::to_string(i), named});
    }
    Build(objects, type);
    for (const BadFile& c : cases) {
      SCOPED_TRACE(c.file);
      const std::vector<std::string> lines = ErrorsNaming(c.file);
      ASSERT_EQ(lines.size(), 1u) << ErrorText();
      EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
      EXPECT_NE(lines[0].find("generated " + standIn + " is used instead"), std::string::npos) << lines[0];
    }
  }
  render::DrawList list_;
};

TEST_F(MadeAssetsTest, AModelIsReadWithItsNodeTransformColoursAndTextureCoordinates) {
  // The same triangle three ways: text with a .bin beside it, text with its buffer inside, binary.
  Write("models/a.gltf", TriangleJson(BufferEntry("a.bin")));
  Write("models/a.bin", TriangleBuffer());
  Write("models/b.gltf", TriangleJson(BufferEntry("data:application/octet-stream;base64," + Base64(TriangleBuffer()))));
  Write("models/c.glb", TriangleGlb());
  for (const char* file : {"models/a.gltf", "models/b.gltf", "models/c.glb"}) {
    SCOPED_TRACE(file);
    Mesh mesh = render::LoadModel(file);
    const render::MeshEntry* entry = render::MeshOf(mesh);
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->data.vertices.size(), 3u) << ErrorText();
    EXPECT_EQ(render::ModelFileOf(mesh), file);
    const float want[3][3] = {{1, 2, 3}, {3, 2, 3}, {1, 4, 3}};  // doubled, then moved
    const float wantUv[3][2] = {{0, 1}, {1, 1}, {0, 0}};        // v counted from the bottom
    for (int k = 0; k < 3; ++k) {
      const render::MeshVertex& v = entry->data.vertices[static_cast<std::size_t>(k)];
      for (int c = 0; c < 3; ++c) EXPECT_FLOAT_EQ(v.position[c], want[k][c]) << "corner " << k;
      EXPECT_FLOAT_EQ(v.normal[2], 1.0f);
      EXPECT_FLOAT_EQ(v.uv[0], wantUv[k][0]);
      EXPECT_FLOAT_EQ(v.uv[1], wantUv[k][1]);
      // The vertex colour times the base colour factor.
      EXPECT_FLOAT_EQ(v.color[0], 0.5f);
      EXPECT_FLOAT_EQ(v.color[1], 0.5f);
      EXPECT_FLOAT_EQ(v.color[2], 0.25f);
    }
    EXPECT_FLOAT_EQ(entry->halfSize.x, 1.0f);
    EXPECT_FLOAT_EQ(entry->centre.y, 3.0f);
  }
  EXPECT_TRUE(Errors().empty()) << ErrorText();
}

TEST_F(MadeAssetsTest, EveryNodeThatShowsTheMeshPlacesACopyDownToADepthLimit) {
  // The triangle's text with its "nodes" and "scenes" replaced.
  auto withNodes = [](const std::string& nodes, const std::string& roots) {
    std::string text = TriangleJson(BufferEntry("data:application/octet-stream;base64," + Base64(TriangleBuffer())));
    const std::size_t from = text.find("\"scenes\""), to = text.find("\"meshes\"");
    return text.substr(0, from) + "\"scenes\": [{\"nodes\": " + roots + "}], \"nodes\": " + nodes + ",\n    " +
           text.substr(to);
  };
  std::string chain = "[";
  for (int i = 0; i < 100; ++i) chain += "{\"translation\": [0, 1, 0], \"children\": [" + std::to_string(i + 1) + "]}, ";
  chain += "{\"mesh\": 0}]";
  struct Case {
    const char* what;
    std::string nodes, roots;
    std::size_t corners;
    float lowestY;
  } cases[] = {
      {"two nodes, two copies", R"([{"mesh": 0}, {"mesh": 0, "translation": [0, -5, 0]}])", "[0, 1]", 6, -5},
      {"a child is moved by its parent", R"([{"translation": [0, 7, 0], "children": [1]}, {"mesh": 0}])", "[0]", 3, 7},
      {"a node that is its own child is visited once", R"([{"mesh": 0, "children": [0]}])", "[0]", 3, 0},
      {"no node shows it: the mesh as it stands", R"([{"translation": [0, 9, 0]}])", "[0]", 3, 0},
      {"past the depth limit: left out, the mesh as it stands", chain, "[0]", 3, 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = "models/nodes" + std::to_string(n++) + ".gltf";
    Write(file, withNodes(c.nodes, c.roots));
    const render::MeshEntry* entry = render::MeshOf(render::LoadModel(file));
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->data.vertices.size(), c.corners) << ErrorText();
    EXPECT_FLOAT_EQ(entry->centre.y - entry->halfSize.y, c.lowestY);
  }
  EXPECT_TRUE(Errors().empty()) << ErrorText();
}

TEST_F(MadeAssetsTest, RenderersNamingOneModelShareItsMeshAndOneBatchAndCopiesKeepIt) {
  Write("models/a.gltf", TriangleJson(BufferEntry("a.bin")));
  Write("models/a.bin", TriangleBuffer());
  Build({{"One", {{"shape", "sphere"}, {"model", "models/a.gltf"}}},
         {"Two", {{"model", "models/a.gltf"}, {"shape", "sphere"}}}},  // either order
        "MeshRenderer");
  MeshRenderer& one = Renderer("One");
  MeshRenderer& two = Renderer("Two");
  EXPECT_EQ(one.mesh, Mesh::Of(Shape::Sphere)) << "the generated mesh is kept as the stand-in";
  EXPECT_EQ(render::DrawnMesh(one), one.model);
  EXPECT_EQ(one.model, two.model) << "one read, one GPU mesh";
  EXPECT_EQ(render::DrawnMesh(two), two.model);
  const render::Batch* batch = BatchOf(one);
  ASSERT_NE(batch, nullptr);
  EXPECT_EQ(batch->mesh, one.model);
  EXPECT_EQ(batch->count, 2u) << "instanced together";

  GameObject* copy = GameObject::Instantiate(one.gameObject(), {});
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetComponent<MeshRenderer>()->model, one.model);
  const TypeInfo* type = TypeRegistry::Global().Find("MeshRenderer");
  EXPECT_EQ(type->FindField("model")->get(one), Value("models/a.gltf"));
  EXPECT_TRUE(Errors().empty()) << ErrorText();
}

TEST_F(MadeAssetsTest, ATextureIsDrawnInPlaceOfItsPatternAndKeptTheRightWayUp) {
  Write("textures/t.png", Png(4, 2));
  Build({{"Sign", {{"texture", "checker"}, {"textureFile", "textures/t.png"}}}}, "MeshRenderer");
  const int number = render::LoadImage("textures/t.png");
  ASSERT_GT(number, 0) << ErrorText();
  const render::ImageData* image = render::ImageOf(number);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width, 4);
  EXPECT_EQ(image->height, 2);
  // The image's top row (green) is the texture's last: v = 1 is the top, as on the generated meshes.
  EXPECT_EQ(image->rgba[4 * 4 + 1], 255);
  EXPECT_EQ(image->rgba[1], 40);
  const render::Batch* batch = BatchOf(Renderer("Sign"));
  ASSERT_NE(batch, nullptr);
  EXPECT_EQ(batch->pattern, render::kImageBase + number);
  EXPECT_TRUE(Errors().empty()) << ErrorText();
}

TEST_F(MadeAssetsTest, ASoundPlaysForItsOwnLengthInPlaceOfItsClip) {
  Write("sounds/s.wav", Wav(0.75));
  Write("sounds/s.ogg", OggVorbis());
  Build({{"Wav", {{"clip", "punch"}, {"clipFile", "sounds/s.wav"}}}, {"Ogg", {{"clip", "punch"}, {"clipFile", "sounds/s.ogg"}}}},
        "AudioSource");
  for (auto [name, seconds] : {std::pair{"Wav", 0.75}, std::pair{"Ogg", 2.0}}) {
    SCOPED_TRACE(name);
    AudioSource* source = GameObject::Find(name)->GetComponent<AudioSource>();
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->playback().secondsLeft, seconds, 1e-3);
  }
  EXPECT_TRUE(Errors().empty()) << ErrorText();
}

void Bytes(const std::filesystem::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }
void TooBig(const std::filesystem::path& p) {
  std::ofstream(p, std::ios::binary) << "x";
  std::filesystem::resize_file(p, (16u << 20) + 1);  // sparse: no time spent writing it
}

TEST_F(MadeAssetsTest, AModelThatCannotBeUsedIsOneErrorNamingItAndItsMeshIsDrawn) {
  const std::string png = Png(2, 2), json = TriangleJson(BufferEntry("cut.bin")), glb = TriangleGlb();
  const std::vector<BadFile> cases = {
      {"models/missing.gltf", nullptr, "cannot be opened"},
      {"models/empty.gltf", [](auto& p) { Bytes(p, ""); }, "is empty"},
      {"models/picture.gltf", [&](auto& p) { Bytes(p, png); }, "is not a glTF file"},
      {"models/halfway.gltf", [&](auto& p) { Bytes(p, json.substr(0, json.size() / 2)); }, "is not a valid glTF file"},
      {"models/cut.gltf", [&](auto& p) {
         Bytes(p, json);
         Bytes(p.parent_path() / "cut.bin", TriangleBuffer().substr(0, 100));
       }, "glTF"},
      {"models/cut.glb", [&](auto& p) { Bytes(p, glb.substr(0, glb.size() - 40)); }, "glTF"},
      {"models/huge.glb", TooBig, "more than the limit"},
      {"models/points.gltf", [&](auto& p) {
         Bytes(p, TriangleJson(BufferEntry("points.bin"), 0));
         Bytes(p.parent_path() / "points.bin", TriangleBuffer());
       }, "has no triangles"},
      {"models/overrun.gltf", [&](auto& p) {
         Bytes(p, TriangleJson(BufferEntry("overrun.bin"), 4, 30));
         Bytes(p.parent_path() / "overrun.bin", TriangleBuffer());
       }, "runs past the end"},
      {"models/folder.gltf", [](auto& p) { std::filesystem::create_directories(p); }, "not a regular file"},
      {"../outside.gltf", nullptr, "climbs out"},
  };
  BuildBadFiles(cases, "MeshRenderer", {{"shape", "capsule"}}, "model", "mesh");
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].file);
    MeshRenderer& r = Renderer("A" + std::to_string(i));
    EXPECT_EQ(render::DrawnMesh(r), Mesh::Of(Shape::Capsule));
    const render::Batch* batch = BatchOf(r);
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->mesh, Mesh::Of(Shape::Capsule));
  }
}

TEST_F(MadeAssetsTest, ATextureThatCannotBeUsedIsOneErrorNamingItAndItsPatternIsDrawn) {
  const std::string png = Png(8, 8);
  const std::vector<BadFile> cases = {
      {"textures/missing.png", nullptr, "cannot be opened"},
      {"textures/empty.png", [](auto& p) { Bytes(p, ""); }, "is empty"},
      {"textures/sound.png", [](auto& p) { Bytes(p, Wav(0.1)); }, "is not a PNG image"},
      {"textures/cut.png", [&](auto& p) { Bytes(p, png.substr(0, png.size() / 2)); }, "is a broken PNG image"},
      {"textures/wide.png", [](auto& p) { Bytes(p, Png(2049, 1)); }, "more than 2048 a side"},
      {"textures/huge.png", TooBig, "more than the limit"},
  };
  BuildBadFiles(cases, "MeshRenderer", {{"texture", "stripes"}}, "textureFile", "texture");
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].file);
    const render::Batch* batch = BatchOf(Renderer("A" + std::to_string(i)));
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->pattern, render::PatternOf("stripes"));
  }
}

TEST_F(MadeAssetsTest, ASoundThatCannotBeUsedIsOneErrorNamingItAndItsClipIsPlayed) {
  const std::string wav = Wav(0.5);
  const std::vector<BadFile> cases = {
      {"sounds/missing.ogg", nullptr, "cannot be opened"},
      {"sounds/empty.wav", [](auto& p) { Bytes(p, ""); }, "is empty"},
      {"sounds/picture.ogg", [](auto& p) { Bytes(p, Png(2, 2)); }, "is not an OGG Vorbis or WAV sound"},
      {"sounds/cut.wav", [&](auto& p) { Bytes(p, wav.substr(0, 30)); }, "is a broken WAV sound"},
      {"sounds/opus.ogg", [](auto& p) { Bytes(p, OggPage(0, "OpusHead0123456789")); }, "not Vorbis"},
      {"sounds/cut.ogg", [](auto& p) { Bytes(p, OggVorbis().substr(0, 30)); }, "is a broken OGG sound"},
      {"sounds/huge.wav", TooBig, "more than the limit"},
  };
  BuildBadFiles(cases, "AudioSource", {{"clip", "munch"}}, "clipFile", "clip");
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].file);
    AudioSource* source = GameObject::Find("A" + std::to_string(i))->GetComponent<AudioSource>();
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_DOUBLE_EQ(source->playback().secondsLeft, audio::FindClip("munch")->seconds);
  }
}

}  // namespace
}  // namespace bb::test
