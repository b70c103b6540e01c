#pragma once
#include "platform/objects.h"
#include "platform/render.h"

namespace bb {

/// Scrolls the main texture of its object's renderer with game time (water, conveyor surfaces).
class UVscroll : public Component {
 public:
  /// Which of the renderer's materials scrolls.
  int materialId = 0;
  /// Texture offset gained per second along U.
  float scrollSpeedX = 0.5f;
  /// Texture offset gained per second along V.
  float scrollSpeedY = 0.5f;

  /// Finds the renderer on the same object.
  void Start() override;
  /// Sets the offset from the scaled game time, so it freezes with the time scale at 0.
  void Update() override;

  /// The renderer found at start (null before, or when the object has none).
  const Ref<MeshRenderer>& renderer() const { return rend; }

 private:
  Ref<MeshRenderer> rend;
  /// Whether the renderer and `materialId` are usable; a bad setup is reported once, at start.
  bool usable_ = false;
};

}  // namespace bb
