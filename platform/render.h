#pragma once
/// What the 3D view draws: cameras, the light, and lit meshes.
///
/// Cameras, lights and mesh renderers take part in drawing while they are enabled (their
/// object active in hierarchy): the renderer visits only those, in the engine's order.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/math.h"
#include "platform/objects.h"
#include "platform/registry.h"

namespace bb {

/// A perspective camera. The enabled camera with the highest `priority` draws the view; among
/// equals, the one enabled first.
class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.1f;
  float farClip = 500.0f;
  Color background{0.53f, 0.78f, 0.92f, 1};
  int priority = 0;
  /// The camera that draws the view now (nullptr when none is enabled).
  static Camera* Main();

  /// Where a world point shows through this camera on the screen-space canvas (canvas units,
  /// top left origin, y down; see platform/ui.h), and whether it lies in front of the camera.
  /// A point behind the camera is reflected across the camera's plane to its front, so it keeps
  /// its side of the screen and the line from the middle still points the way to turn to it.
  struct CanvasPoint {
    Vec2 position;
    bool inFront = false;
  };
  CanvasPoint WorldToCanvasPoint(Vec3 world) const;
  /// Shakes the drawn view for a moment, so a blow is felt: `strength` is the largest offset in
  /// world units (about 0.2 for a punch), dying out over a third of a second of real time; a
  /// stronger shake takes over a weaker one still going. Only what is drawn moves, never the
  /// camera's pose, and a headless run (nothing drawn) ignores it.
  static void Shake(float strength);

  void OnEnable() final;
  void OnDisable() final;
};

/// A camera placement that drives the main camera while it is the live one: the enabled
/// virtual camera with the highest `Priority` (the one enabled first among equals). A change of
/// the live camera blends the main camera over a short ease-in-out; with none live the main
/// camera keeps its own pose.
///
/// With `follow` set, the virtual camera moves its own object to the target's position plus
/// `followOffset` (world axes), trailing it by `damping`; with `lookAt` set it turns to face that
/// target. Without them it stays where its object is placed.
class VirtualCamera : public Component {
 public:
  int Priority = 10;
  /// What it trails, or nothing.
  Ref<GameObject> follow;
  /// Where it sits relative to the follow target.
  Vec3 followOffset{0, 10, -9};
  /// Seconds it takes to close about two thirds of the gap to its place (0: no lag).
  float damping = 0.2f;
  /// What it faces, or nothing (it keeps its object's rotation).
  Ref<GameObject> lookAt;

  /// The enabled virtual camera that drives the main camera now, or nullptr.
  static VirtualCamera* Live();

  void OnEnable() final;
  void OnDisable() final;
};

/// The scene's directional light (its forward is the light's direction) and ambient light.
/// The first enabled light in the engine's order lights the scene.
class Light : public Component {
 public:
  Color color{1, 0.97f, 0.9f, 1};
  float intensity = 1.0f;
  Color ambient{0.45f, 0.45f, 0.5f, 1};

  void OnEnable() final;
  void OnDisable() final;
};

/// The unit primitives that scene files name with "shape" (each is a mesh builder with its
/// default parameters).
enum class Shape { Cube, Sphere, Capsule, Cylinder, Plane };

/// A handle to a mesh made by a procedural builder. Handles are cheap to copy and compare; the
/// same builder with the same parameters gives the same mesh, built once and uploaded to the
/// GPU once, however many renderers show it.
///
/// Scene files name a renderer's mesh in one of three ways:
///   "shape": "sphere"                          a unit primitive: cube, sphere, capsule, cylinder, plane
///   "mesh": "banana"                           any builder with its default parameters
///   "mesh": {"tube": {"points": [[0, 0, 0], [0, 1, 0.4], [0.3, 1.6, 0.6]], "radius": 0.08}}
///                                              a builder with parameters (the rest keep their defaults)
/// Builders and their parameters (lengths in the object's own units, before its scale; a
/// wrong builder, parameter name, type or range is an error naming it):
///   box       size [1, 1, 1]                                   ("cube" is the unit box)
///   sphere    radius 0.5, segments 16, rings 10
///   capsule   radius 0.5, height 2 (end to end, along Y), segments 16
///   cylinder  radius 0.5, height 2 (along Y), segments 16
///   plane     size [1, 1] (in XZ, facing +Y, one-sided; planes receive the planar shadows)
///   disc      radius 0.5, segments 24 (flat in XZ like the plane, its texture laid flat across it)
///   tube      points [[x, y, z], ...] (two or more), radius 0.1, endRadius (the radius),
///             segments 8, smooth true (a smooth curve through the points), capped at both ends
///   banana    length 1 (along X), bend 0.25 (how far the ends rise, per length), thickness 0.22,
///             segments 6, color "#ffd93b", tipColor "#5a3d1e"
///   tree      trunkHeight 1.4, trunkRadius 0.15, crownRadius 0.8, trunkColor "#8a5a33",
///             crownColor "#3fa34d" (stands on the origin)
/// Segments are 3..64, rings 2..32. All but the plane are centred on the origin. Meshes with
/// colours of their own (banana, tree) show them under a white material; a material colour
/// multiplies them.
///
/// A renderer may also name a model made by an artist, "model": "models/statue.gltf" (or a
/// .glb), a path in the game's data folder; its mesh then only stands in while the file is
/// missing or broken (one error line names the file). Models show their own vertex and base
/// colours the same way.
class Mesh {
 public:
  /// No mesh: a renderer with it draws nothing.
  Mesh() = default;
  static Mesh Cube();
  static Mesh Box(Vec3 size);
  static Mesh Sphere(float radius = 0.5f, int segments = 16);
  static Mesh Capsule(float radius = 0.5f, float height = 2.0f);
  static Mesh Cylinder(float radius = 0.5f, float height = 2.0f);
  static Mesh Plane(Vec2 size = {1, 1});
  static Mesh Banana();
  static Mesh Tree();
  /// The unit primitive of a shape name.
  static Mesh Of(Shape shape);
  /// A builder by name with parameters, as a scene file writes them (`params` a map or null).
  /// Raises FieldError naming the builder and the parameter when they are wrong.
  static Mesh Make(std::string_view builder, const Value& params = Value());
  /// From a scene file's "mesh" value: a builder name, or {"builder": {parameters}}.
  static Mesh FromValue(const Value& v);
  /// The scene file's form: the builder's name, with the parameters that differ from its defaults.
  Value ToValue() const;

  /// The mesh's number in the process (0: no mesh).
  std::uint32_t id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }
  bool operator==(const Mesh&) const = default;

 private:
  explicit Mesh(std::uint32_t id) : id_(id) {}
  friend struct MeshLibraryAccess;
  std::uint32_t id_ = 0;
};

/// A renderer's own copy of its material: colour, texture and its offset by property name.
struct Material {
  Color color{1, 1, 1, 1};
  /// Named procedural repeating texture ("checker", "stripes", "grid", "grass", "water", "bark"),
  /// "" for none.
  std::string texture;
  /// A PNG image made by an artist (the scene's "textureFile", relative to the game's data
  /// folder), drawn in place of `texture`, which stands in while it is missing or broken.
  std::string textureFile;
  Vec2 mainTexOffset{};  // the offset of "_MainTex"
  /// How many times the texture repeats across the mesh's texture space (a 70-unit ground
  /// wants its grass many times over, not stretched once).
  Vec2 mainTexScale{1, 1};
  void SetTextureOffset(const std::string& property, Vec2 offset) {
    if (property == "_MainTex") mainTexOffset = offset;
  }
  Vec2 GetTextureOffset(const std::string& property) const {
    return property == "_MainTex" ? mainTexOffset : Vec2{};
  }
};

/// A mesh drawn at its object's transform with its material. Renderers that share a mesh and
/// a texture are drawn together in one call.
class MeshRenderer : public Component {
 public:
  Mesh mesh = Mesh::Cube();
  /// A model made by an artist (the scene's "model": a glTF file), drawn in place of `mesh`
  /// once it is read; `mesh` stands in while it is missing or broken. None by default.
  Mesh model;
  Material material;
  bool castShadows = true;

  /// Shows the unit primitive `shape`.
  void SetShape(Shape shape) { mesh = Mesh::Of(shape); }

  /// Flashes every renderer under `root` (itself included) bright for `seconds` of real time,
  /// fading back to its own colours, so a fighter that is hit reads as hit. Drawn only: the
  /// materials do not change, and a headless run ignores it.
  static void Flash(GameObject& root, float seconds = 0.12f);

  void OnEnable() final;
  void OnDisable() final;
};

template <>
struct ValueCodec<Shape> {
  static Value Encode(Shape s);
  static void Decode(const Value& v, Shape& out, RefResolver& r);
};
template <>
struct ValueCodec<Mesh> {
  static Value Encode(const Mesh& m) { return m.ToValue(); }
  static void Decode(const Value& v, Mesh& out, RefResolver&) { out = Mesh::FromValue(v); }
};

}  // namespace bb
