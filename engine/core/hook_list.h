#pragma once
/// The components that take one per-frame hook, kept in the engine's order (objects in creation
/// order, components in the order they were added), so a pass visits only those.
///
/// Hooks may enable, disable, create and destroy components while a pass runs. A component
/// removed during a pass is skipped from then on; one added ahead of the pass's position is
/// visited in the same pass, one added behind it waits for the next; components of objects
/// created during the pass wait for the next one too.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/component_state.h"

namespace bb::detail {

class HookList {
 public:
  void Insert(ComponentState& c) {
    auto at = std::lower_bound(entries_.begin(), entries_.end(), c.order,
                               [](const Entry& e, std::uint64_t order) { return e.order < order; });
    if (at != entries_.end() && at->order == c.order) {
      at->state = &c;  // back after a removal that has not been swept yet
      return;
    }
    std::size_t index = static_cast<std::size_t>(at - entries_.begin());
    entries_.insert(at, Entry{c.order, &c});
    if (passing_ && index <= cursor_) ++cursor_;
  }

  void Remove(const ComponentState& c) {
    auto at = std::lower_bound(entries_.begin(), entries_.end(), c.order,
                               [](const Entry& e, std::uint64_t order) { return e.order < order; });
    if (at != entries_.end() && at->order == c.order) {
      at->state = nullptr;
      holes_ = true;
    }
  }

  /// Calls `fn` for each component in order, leaving out components whose order is at or past
  /// `orderLimit` (objects created during the pass).
  template <class F>
  void ForEach(std::uint64_t orderLimit, F&& fn) {
    passing_ = true;
    for (cursor_ = 0; cursor_ < entries_.size(); ++cursor_) {
      Entry e = entries_[cursor_];
      if (e.order >= orderLimit) break;
      if (e.state) fn(*e.state);
    }
    passing_ = false;
    Sweep();
  }

  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::uint64_t order;
    ComponentState* state;
  };
  void Sweep() {
    if (!holes_) return;
    std::erase_if(entries_, [](const Entry& e) { return e.state == nullptr; });
    holes_ = false;
  }

  std::vector<Entry> entries_;
  std::size_t cursor_ = 0;
  bool passing_ = false;
  bool holes_ = false;
};

}  // namespace bb::detail
