#pragma once
/// Enabled components of one kind, kept in the engine's order (objects in creation order,
/// components in the order they were added), each with a slot of per-entry data for whoever
/// iterates them (a renderer's cached matrices).
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/component_state.h"
#include "platform/objects.h"

namespace bb::render {

template <class T, class Extra = char>
class Roster {
 public:
  struct Entry {
    std::uint64_t order;
    T* item;
    Extra extra{};
  };

  /// Adds `item` at its place in the engine's order (nothing when it is there already).
  void Insert(T& item) {
    std::uint64_t order = item.state().order;
    auto at = Find(order);
    if (at != entries_.end() && at->order == order) return;
    entries_.insert(at, Entry{order, &item});
  }
  /// Removes `item` (nothing when it is not there).
  void Remove(T& item) {
    std::uint64_t order = item.state().order;
    auto at = Find(order);
    if (at != entries_.end() && at->order == order && at->item == &item) entries_.erase(at);
  }
  bool Contains(const T& item) const {
    std::uint64_t order = item.state().order;
    auto at = std::lower_bound(entries_.begin(), entries_.end(), order,
                               [](const Entry& e, std::uint64_t o) { return e.order < o; });
    return at != entries_.end() && at->order == order && at->item == &item;
  }

  std::vector<Entry>& entries() { return entries_; }
  const std::vector<Entry>& entries() const { return entries_; }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

 private:
  typename std::vector<Entry>::iterator Find(std::uint64_t order) {
    return std::lower_bound(entries_.begin(), entries_.end(), order,
                            [](const Entry& e, std::uint64_t o) { return e.order < o; });
  }
  std::vector<Entry> entries_;
};

}  // namespace bb::render
