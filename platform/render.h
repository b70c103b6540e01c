#pragma once
/// What the 3D view draws: cameras, the light, and simple lit shapes.
#include <string>

#include "platform/math.h"
#include "platform/objects.h"
#include "platform/registry.h"

namespace bb {

/// A perspective camera; the active one with the highest `priority` draws the view.
class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.1f;
  float farClip = 500.0f;
  Color background{0.53f, 0.78f, 0.92f, 1};
  int priority = 0;
  /// The camera that draws the view now (nullptr when none is active).
  static Camera* Main();
};

/// The scene's directional light (its forward is the light's direction) and ambient light.
class Light : public Component {
 public:
  Color color{1, 0.97f, 0.9f, 1};
  float intensity = 1.0f;
  Color ambient{0.45f, 0.45f, 0.5f, 1};
};

enum class Shape { Cube, Sphere, Capsule, Cylinder, Plane };

/// A renderer's own copy of its material: colour, texture and its offset by property name.
struct Material {
  Color color{1, 1, 1, 1};
  std::string texture;   // named procedural texture, "" for none
  Vec2 mainTexOffset{};  // the offset of "_MainTex"
  void SetTextureOffset(const std::string& property, Vec2 offset) {
    if (property == "_MainTex") mainTexOffset = offset;
  }
  Vec2 GetTextureOffset(const std::string& property) const {
    return property == "_MainTex" ? mainTexOffset : Vec2{};
  }
};

/// A primitive shape drawn at its object's transform (unit size, scaled by the transform).
class MeshRenderer : public Component {
 public:
  Shape shape = Shape::Cube;
  Material material;
  bool castShadows = true;
};

template <>
struct ValueCodec<Shape> {
  static Value Encode(Shape s);
  static void Decode(const Value& v, Shape& out, RefResolver& r);
};

}  // namespace bb
