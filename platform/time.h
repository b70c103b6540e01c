#pragma once
/// Game time and real time, the time scale, timed routines, random numbers and the device's
/// local date and time.
///
/// Scaled frame time is real frame time times the time scale; at time scale 0 scaled timers,
/// routines waiting scaled time, movement and physics stand still. Real time ignores the scale.
#include <compare>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace bb {

namespace Time {
/// Scaled seconds of this frame.
float deltaTime();
/// Real seconds of this frame, whatever the time scale.
float unscaledDeltaTime();
/// Scaled seconds since the run began.
double time();
/// Real seconds since the run began.
double realtimeSinceStartup();
float timeScale();
/// Sets the time scale; negative values are taken as 0.
void SetTimeScale(float scale);
/// Number of frames begun since the run began (the first frame is 1).
std::uint64_t frameCount();
/// Scaled seconds of one physics step.
constexpr float fixedDeltaTime = 1.0f / 50.0f;
}  // namespace Time

/// A moment on the device's clock as its owner reads it: the instant, and the offset of the
/// device's time zone from UTC at that instant. Two moments compare by their instants.
struct LocalDateTime {
  /// Microseconds since 1970-01-01T00:00:00Z.
  std::int64_t unixMicroseconds = 0;
  /// Local time minus UTC, in minutes (+60 for UTC+01:00).
  std::int32_t offsetMinutes = 0;

  /// 0001-01-01T00:00:00Z, the earliest moment the round-trip form can write ("never").
  static constexpr LocalDateTime Min() { return {-62135596800LL * 1000000LL, 0}; }
  friend constexpr bool operator==(LocalDateTime a, LocalDateTime b) {
    return a.unixMicroseconds == b.unixMicroseconds;
  }
  friend constexpr auto operator<=>(LocalDateTime a, LocalDateTime b) {
    return a.unixMicroseconds <=> b.unixMicroseconds;
  }
};

/// The device's local date and time. Runs read the system clock unless the run sets the
/// clock (a settings file, a scenario's "clock"), after which it runs on from the set moment
/// with the frame loop's real time, so a headless run sees the same dates every time.
namespace DeviceTime {
/// The device's local date and time now.
LocalDateTime Now();
/// `t` in the round-trip form "O": 2026-12-23T09:00:00.0000000+01:00 (seven digits of the
/// second's fraction, then the offset).
std::string FormatRoundTrip(LocalDateTime t);
/// Whether FormatRoundTrip writes `t` in a form that ParseRoundTrip reads back: a local date
/// in the years 1 to 9999.
bool InRoundTripRange(LocalDateTime t);
/// Reads the round-trip form: date, "T", time with an optional fraction of up to seven
/// digits, then "Z", an offset "+hh:mm" / "-hh:mm", or nothing (read in the device's present
/// offset). Anything else, or a date that does not exist, gives nullopt.
std::optional<LocalDateTime> ParseRoundTrip(std::string_view text);
}  // namespace DeviceTime

namespace Random {
/// Reseeds the game's random numbers (the command line's --seed, a scenario's "seed").
void InitState(std::uint32_t seed);
/// The same seed gives the same numbers on every platform and standard library.
/// A float in [minInclusive, maxInclusive], both ends included; `minInclusive` when
/// `maxInclusive` is not above it or a bound is not finite.
float Range(float minInclusive, float maxInclusive);
/// An int in [minInclusive, maxExclusive), every value equally likely; `minInclusive` when the
/// range is empty.
int Range(int minInclusive, int maxExclusive);
}  // namespace Random

/// What a suspended routine waits for.
enum class WaitKind { None, ScaledSeconds, RealSeconds, NextFrame };

/// A timed routine: a coroutine returned by a component method and started with
/// `Component::StartRoutine`. It runs at once up to its first wait; the engine resumes it after
/// the frame steps of the frame in which the wait is over, and ends it for good (no code after
/// the wait runs) when its component's object stops being active in hierarchy.
///
/// Take a routine's parameters by value, never by reference or view: the coroutine keeps
/// running after the call that started it has returned, so a reference parameter would point
/// into its caller's finished frame (a `const std::string&` bound to a temporary dangles at
/// the first wait). Members of the component are safe to use: the routine ends with it.
class [[nodiscard]] Routine {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    double until = 0;             // scaled or real time at which the wait is over
    std::uint64_t frame = 0;      // frame in which a next-frame wait began
    std::exception_ptr error;     // what escaped the routine, for the log
    const char* name;             // the coroutine function's name, for reports and the log

    /// The default argument names the function whose body makes the promise: the routine.
    explicit promise_type(const char* function = __builtin_FUNCTION()) : name(function) {}

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  /// Hands the coroutine over to whoever runs it.
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_{};
};

namespace detail {
/// Marks the suspended routine `h` as waiting; implemented by the engine's clock.
void BeginWait(Routine::promise_type& p, WaitKind kind, double seconds);
}

/// Waits `seconds` of scaled game time (stands still at time scale 0).
struct WaitForSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::BeginWait(h.promise(), WaitKind::ScaledSeconds, seconds); }
  void await_resume() const noexcept {}
};

/// Waits `seconds` of real time, whatever the time scale.
struct WaitForRealSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::BeginWait(h.promise(), WaitKind::RealSeconds, seconds); }
  void await_resume() const noexcept {}
};

/// Waits until the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::BeginWait(h.promise(), WaitKind::NextFrame, 0); }
  void await_resume() const noexcept {}
};

}  // namespace bb
