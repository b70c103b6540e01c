#pragma once
/// A look the city player can wear: a named colour and texture that is copied into each of
/// its renderers' own materials.
#include <string>

#include "platform/registry.h"
#include "platform/render.h"

namespace bb {

/// One entry of the city player's list of looks.
struct PlayerMaterial {
  /// The name the log shows when it is applied.
  std::string name;
  /// The renderers' colour.
  Color color{1, 1, 1, 1};
  /// Named procedural texture ("" for none).
  std::string texture;

  /// Gives `renderer` this look; its texture offset and tiling stay as they are.
  void ApplyTo(MeshRenderer& renderer) const {
    renderer.material.color = color;
    renderer.material.texture = texture;
  }
};

/// In scene files: {"name": "Gold", "color": [1, 0.8, 0.2], "texture": "stripes"}; every member
/// may be left out.
template <>
struct ValueCodec<PlayerMaterial> {
  static Value Encode(const PlayerMaterial& m) {
    return Value::Map{{"name", m.name}, {"color", ValueCodec<Color>::Encode(m.color)}, {"texture", m.texture}};
  }
  static void Decode(const Value& v, PlayerMaterial& out, RefResolver& r) {
    PlayerMaterial m;
    for (const auto& [key, member] : v.AsMap()) {
      if (key == "name") {
        m.name = member.AsText();
      } else if (key == "color") {
        ValueCodec<Color>::Decode(member, m.color, r);
      } else if (key == "texture") {
        m.texture = member.AsText();
      } else {
        throw FieldError("a player material has no member '" + key + "' (name, color, texture)");
      }
    }
    out = std::move(m);
  }
};

}  // namespace bb
