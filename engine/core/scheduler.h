#pragma once
/// Timed routines and delayed calls by name: when each is due, and running them in order.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/objects.h"
#include "platform/time.h"

namespace bb {

/// Slack when a timer falls due: delays arrive as floats (0.1f is 0.1000000015), and a timer
/// of 0.1 s at 60 frames per second must fall due in the 6th frame, not the 7th.
inline constexpr double kTimerSlack = 1e-6;

/// The clocks the scheduler reads (owned by the engine).
struct FrameClock {
  std::uint64_t frame = 0;
  double realTime = 0;
  double gameTime = 0;
};

class Scheduler {
 public:
  explicit Scheduler(const FrameClock& clock) : clock_(clock) {}
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // --- Routines ---------------------------------------------------------------------------
  /// Runs `routine` at once up to its first wait, then keeps it until it ends. Dropped when the
  /// component's object is not active in hierarchy.
  void StartRoutine(Component& component, Routine routine);
  /// Ends every routine of `component` for good (a routine running right now ends as soon as
  /// it next waits).
  void StopRoutines(Component& component);
  /// Resumes every routine whose wait is over, components in the engine's order.
  void RunRoutines();

  /// One running routine, for reports.
  struct RunningRoutine {
    std::weak_ptr<Component> component;
    std::string name;
  };
  /// The routines running now, components in the engine's order, each in start order.
  std::vector<RunningRoutine> Running() const;

  // --- Delayed calls ----------------------------------------------------------------------
  void Invoke(Component& component, std::string_view operation, float delay);
  void CancelInvoke(const Component& component);
  bool IsInvoking(const Component& component, std::string_view operation) const;
  /// Calls every delayed call that is due, earliest first.
  void RunInvokes();
  /// Drops the delayed calls of components that are gone.
  void DropExpired();

  /// A pending delayed call, for reports.
  struct PendingInvoke {
    std::weak_ptr<Component> component;
    std::string operation;
    double due;
    std::uint64_t order;
  };
  const std::vector<PendingInvoke>& invokes() const { return invokes_; }

 private:
  struct Owner {
    std::uint64_t order;
    std::weak_ptr<Component> component;
  };
  bool WaitOver(const Routine::promise_type& p) const;
  void Resume(Component& component, std::uint64_t id);
  bool IsRunning(std::uint64_t id) const;

  void AddOwner(Component& component);

  const FrameClock& clock_;
  std::vector<Owner> owners_;  // components with routines, in the engine's order
  std::size_t cursor_ = 0;     // RunRoutines' position in owners_, while it runs
  bool passing_ = false;
  std::vector<std::uint64_t> running_;  // ids of routines executing now, innermost last
  std::uint64_t nextRoutineId_ = 1;
  std::vector<PendingInvoke> invokes_;
  std::uint64_t invokeOrder_ = 0;
};

}  // namespace bb
