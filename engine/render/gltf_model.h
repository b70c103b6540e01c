#pragma once
/// glTF 2.0 models made by an artist (a .gltf with its .bin, or one .glb), read into the same
/// triangle lists the procedural builders make, so a model is drawn, instanced, shadowed and
/// faded like any generated mesh.
///
/// What is read: the first mesh of the file, every primitive of it that is a triangle list,
/// placed by each node of the default scene that shows it (all of them, with their transforms;
/// the mesh as it stands when no node shows it). Per corner: the position, the normal (the
/// face's own when the file has none), the first texture coordinates and the colour, which is
/// the vertex colour times the primitive's base colour factor. Textures named in the file are
/// not read: a scene gives the renderer's texture itself.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/render/mesh_data.h"
#include "platform/render.h"

namespace bb::render {

/// The most triangle corners a model may have (each is one vertex of the drawn list).
inline constexpr std::size_t kMaxModelCorners = std::size_t{1} << 20;

/// Reads the model in `bytes` (a .glb, or .gltf text whose buffers are found next to it in
/// `folder`) into `out`; false with the reason in `why` ("is not a glTF file", "has no mesh").
bool ReadModel(std::string_view bytes, const std::filesystem::path& folder, MeshData& out, std::string* why);

/// The mesh of the made model at `relative` (in the data folder), read on the first ask; every
/// later ask for the file gives the same handle, so its renderers share one GPU mesh and are
/// drawn together. A file that cannot be read gives a handle to an empty mesh, after one error
/// line naming it: its renderers draw their generated mesh instead.
Mesh LoadModel(const std::string& relative);

/// The file a model mesh was read from, as the scene named it ("" for a generated mesh).
const std::string& ModelFileOf(Mesh mesh);

/// What a renderer shows: its made model when it has one that was read, else its mesh.
Mesh DrawnMesh(const MeshRenderer& renderer);

}  // namespace bb::render
