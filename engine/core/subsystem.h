#pragma once
/// A part of the engine that runs in some of the frame's phases (input, physics, navigation,
/// animation, scenes, drawing, ...), registered with the engine once and called in order.
///
/// One frame runs these phases, in this order:
///  1. Input       subsystems: input, outside services; then the callbacks other threads posted.
///  2. Starts      engine: Start of every component enabled since the last frame.
///  3. Fixed steps for each 1/50 s of scaled time due (none at time scale 0):
///       FixedUpdate  engine: FixedUpdate hooks;
///       FixedStep    subsystems: the physics step;
///       Contacts     subsystems: contact dispatch of that step.
///  4. Update      engine: Update hooks.
///  5. Navigation  subsystems: path-finding agents move.
///  6. Animation   subsystems: animation controllers and tweens pose things.
///  7. LateUpdate  engine: LateUpdate hooks (cameras follow what moved).
///  8. Routines    engine: timed routines due, then delayed calls due.
///  9. Destroys    engine: deferred destruction.
/// 10. SceneSwitch subsystems: a pending scene switch.
/// 11. Render      subsystems: drawing.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace bb {

enum class Phase : std::uint8_t {
  Input,
  FixedStep,
  Contacts,
  Navigation,
  Animation,
  SceneSwitch,
  Render,
};

/// Bit of a phase in `Subsystem::phases()`.
constexpr std::uint32_t PhaseBit(Phase p) { return 1u << static_cast<std::uint32_t>(p); }

class Subsystem {
 public:
  virtual ~Subsystem() = default;
  /// A short name, for the log.
  virtual const char* name() const = 0;
  /// The phases it runs in (PhaseBit of each).
  virtual std::uint32_t phases() const = 0;
  /// Runs its work of `phase`; `step` is the fixed step's scaled seconds in FixedStep and
  /// Contacts, the frame's scaled seconds otherwise.
  virtual void Run(Phase phase, float step) = 0;
  /// The app went to the background (true) or came back (false).
  virtual void AppPaused(bool /*paused*/) {}
  /// The engine is about to tear the world down: stop work that calls into it.
  virtual void Shutdown() {}
};

/// A subsystem made of one function run in one phase (a test's probe, a small piece of glue).
class CallbackSubsystem : public Subsystem {
 public:
  CallbackSubsystem(const char* name, Phase phase, std::function<void(float)> fn)
      : name_(name), phase_(phase), fn_(std::move(fn)) {}
  static std::unique_ptr<CallbackSubsystem> Make(const char* name, Phase phase, std::function<void()> fn) {
    return std::make_unique<CallbackSubsystem>(name, phase, [fn = std::move(fn)](float) { fn(); });
  }
  const char* name() const override { return name_; }
  std::uint32_t phases() const override { return PhaseBit(phase_); }
  void Run(Phase, float step) override { fn_(step); }

 private:
  const char* name_;
  Phase phase_;
  std::function<void(float)> fn_;
};

}  // namespace bb
