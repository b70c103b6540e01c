/*
 * Runs component coroutines and delayed calls by name against the clocks in FrameClock. Routine
 * handles live in each component's state, while owners_ is the sorted list of components to visit;
 * StartRoutine fills both, and RunRoutines passes due ids to Resume, the one place that executes a
 * routine. Because running code may start or stop routines, they are found again by id, and
 * running_ marks those that must not be destroyed yet. Delayed calls wait in invokes_ until
 * RunInvokes takes out the due ones and gives them to CallOperation.
 */
#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/core/component_state.h"
#include "engine/core/guard.h"
#include "platform/registry.h"

namespace bb {
namespace {
constexpr double kDueSlack = kTimerSlack;

// The pointer goes stale as soon as the component's routine list changes, so it must not be held
// across a resume.
detail::RoutineEntry* FindRoutine(Component& c, std::uint64_t id) {
  for (auto& e : c.state().routines)
    if (e.id == id) return &e;
  return nullptr;
}
}  // namespace

Scheduler::~Scheduler() = default;

// --- Routines -------------------------------------------------------------------------------

bool Scheduler::WaitOver(const Routine::promise_type& p) const {
  switch (p.wait) {
    case WaitKind::ScaledSeconds: return clock_.gameTime + kDueSlack >= p.until;
    case WaitKind::RealSeconds: return clock_.realTime + kDueSlack >= p.until;
    // Strictly later: a wait with p.frame 10 is not over in frame 10 but is in frame 11.
    case WaitKind::NextFrame: return clock_.frame > p.frame;
    case WaitKind::None: return true;
  }
  return true;
}

bool Scheduler::IsRunning(std::uint64_t id) const {
  return std::find(running_.begin(), running_.end(), id) != running_.end();
}

// Keeps owners_ sorted by order and gives a living component one entry, however many routines it
// has.
void Scheduler::AddOwner(Component& component) {
  std::uint64_t order = component.state().order;
  auto at = std::lower_bound(owners_.begin(), owners_.end(), order,
                             [](const Owner& o, std::uint64_t key) { return o.order < key; });
  if (at != owners_.end() && at->order == order && !at->component.expired()) return;
  std::size_t index = static_cast<std::size_t>(at - owners_.begin());
  owners_.insert(at, Owner{order, component.weak_from_this()});
  // An insertion at or before the cursor moves the current owner one place right. With the cursor
  // at 3 and an insertion at 1, it is now at 4; without this step the pass would visit it twice.
  if (passing_ && index <= cursor_) ++cursor_;
}

void Scheduler::StartRoutine(Component& component, Routine routine) {
  // From here the handle is owned by hand: it is destroyed below or stored in the component's
  // list.
  Routine::Handle h = routine.Release();
  if (!h) return;
  auto& state = component.state();
  if (!detail::ComponentState::Owner(component) || state.destroyed || !component.gameObject().activeInHierarchy()) {
    h.destroy();
    return;
  }
  std::uint64_t id = nextRoutineId_++;
  // Stored before the first run, so Resume can find it and the routine can be stopped while it
  // executes.
  state.routines.push_back({id, h});
  AddOwner(component);
  Resume(component, id);
}

void Scheduler::Resume(Component& component, std::uint64_t id) {
  detail::RoutineEntry* entry = FindRoutine(component, id);
  if (!entry) return;
  // Copied out, since the routine may start another one and make the list reallocate.
  Routine::Handle h = entry->handle;
  h.promise().wait = WaitKind::None;
  running_.push_back(id);
  h.resume();
  running_.pop_back();
  // Done before the handle is destroyed, because the error lives in its promise.
  if (h.done() && h.promise().error) ReportFailure("routine", &component, std::exchange(h.promise().error, nullptr));
  auto& list = component.state().routines;
  auto it = std::find_if(list.begin(), list.end(), [&](const detail::RoutineEntry& e) { return e.id == id; });
  if (it == list.end()) {
    h.destroy();  // stopped while it ran (its object was deactivated): end it now it is suspended
    return;
  }
  if (h.done()) {
    list.erase(it);
    h.destroy();
  }
}

void Scheduler::StopRoutines(Component& component) {
  // The list is emptied first: destroying a coroutine runs the destructors of its locals, which
  // may reach this component again. For a running routine, the missing entry is what tells Resume
  // to end it.
  std::vector<detail::RoutineEntry> entries;
  entries.swap(component.state().routines);
  for (auto& e : entries) {
    // A routine that is executing right now is ended by its resumer once it suspends.
    if (!IsRunning(e.id)) e.handle.destroy();
  }
}

void Scheduler::RunRoutines() {
  // Components of objects created by a routine during this pass wait for the next one.
  const std::uint64_t limit = detail::NextObjectOrder();
  passing_ = true;
  for (cursor_ = 0; cursor_ < owners_.size(); ++cursor_) {
    if (owners_[cursor_].order >= limit) continue;
    auto component = owners_[cursor_].component.lock();
    if (!component) continue;
    auto& list = component->state().routines;
    if (list.empty()) continue;
    // Ids first: a routine may start or stop others while it runs.
    std::vector<std::uint64_t> due;
    for (auto& e : list)
      if (WaitOver(e.handle.promise())) due.push_back(e.id);
    // Resume ignores an id that is no longer listed, so a routine stopped by an earlier one is not
    // run.
    for (std::uint64_t id : due) Resume(*component, id);
  }
  passing_ = false;
  // Left until the pass is over, since erasing inside the loop would shift entries under the
  // cursor.
  std::erase_if(owners_, [](const Owner& o) {
    auto c = o.component.lock();
    return !c || c->state().routines.empty();
  });
}

std::vector<Scheduler::RunningRoutine> Scheduler::Running() const {
  std::vector<RunningRoutine> out;
  for (const Owner& o : owners_) {
    auto c = o.component.lock();
    if (!c) continue;
    for (const auto& r : c->state().routines) out.push_back({c, r.handle.promise().name});
  }
  return out;
}

// --- Delayed calls --------------------------------------------------------------------------

void Scheduler::Invoke(Component& component, std::string_view operation, float delay) {
  // Due in scaled game time; a negative delay counts as 0. The running number keeps calls with
  // equal due times in request order.
  invokes_.push_back({component.weak_from_this(), std::string(operation),
                      clock_.gameTime + std::max(0.0f, delay), invokeOrder_++});
}

void Scheduler::CancelInvoke(const Component& component) {
  std::erase_if(invokes_, [&](const PendingInvoke& p) {
    auto c = p.component.lock();
    return !c || c.get() == &component;
  });
}

bool Scheduler::IsInvoking(const Component& component, std::string_view operation) const {
  return std::any_of(invokes_.begin(), invokes_.end(), [&](const PendingInvoke& p) {
    auto c = p.component.lock();
    return c && c.get() == &component && p.operation == operation;
  });
}

void Scheduler::RunInvokes() {
  // Due calls are moved out before any runs, so a call may add to invokes_ freely. One added with
  // delay 0 waits for the next RunInvokes.
  std::vector<PendingInvoke> due;
  for (auto it = invokes_.begin(); it != invokes_.end();) {
    if (clock_.gameTime + kDueSlack >= it->due) {
      due.push_back(std::move(*it));
      it = invokes_.erase(it);
    } else {
      ++it;
    }
  }
  std::sort(due.begin(), due.end(), [](const PendingInvoke& a, const PendingInvoke& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  for (auto& p : due) {
    auto c = p.component.lock();
    if (!c || c->state().destroyed) continue;  // dropped with its component
    CallOperation(*c, p.operation);
  }
}

void Scheduler::DropExpired() {
  std::erase_if(invokes_, [](const PendingInvoke& p) { return p.component.expired(); });
}

}  // namespace bb
