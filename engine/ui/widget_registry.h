#pragma once
/// The canvases and sliders enabled now in one engine. The layout walks the canvases to hit
/// and order the widgets, and the painter (render/) reads both to draw them; they join when
/// enabled and leave when disabled, so neither walks the whole world.
#include <cstdint>

#include "engine/core/roster.h"
#include "engine/core/subsystem.h"
#include "platform/ui.h"

namespace bb {

class Engine;

class WidgetRegistry : public Subsystem {
 public:
  const char* name() const override { return "widget registry"; }
  std::uint32_t phases() const override { return 0; }
  void Run(Phase, float) override {}

  /// The registry of `engine`, installed on first use when the engine was made without one.
  static WidgetRegistry& Of(Engine& engine);
  /// The registry of the current engine, or nullptr when no engine runs.
  static WidgetRegistry* Current();

  /// Every enabled canvas, screen-space and world-space alike.
  Roster<Canvas> canvases;
  /// Sliders fill their fill images (the painter reads them).
  Roster<Slider> sliders;
};

}  // namespace bb
