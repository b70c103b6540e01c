#pragma once
/// Enabled components of one kind, kept in the engine's order (objects in creation order,
/// components in the order they were added), each with a slot of per-entry data for whoever
/// iterates them (a renderer's cached matrices).
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/component_state.h"
#include "platform/objects.h"

namespace bb {

/// A removed entry stays in place as a hole until the list is next read, so a frame in which
/// dozens of the thousands of renderers go (eaten bananas) moves the list once instead of once
/// per removal, and one that comes back before then takes its hole again without moving it.
template <class T, class Extra = char>
class Roster {
 public:
  struct Entry {
    std::uint64_t order;
    T* item;  // null: a hole, never seen by readers of entries()
    Extra extra{};
  };

  /// Adds `item` at its place in the engine's order (nothing when it is there already).
  void Insert(T& item) {
    std::uint64_t order = item.state().order;
    auto at = Find(order);
    if (at != entries_.end() && at->order == order) {
      if (at->item) return;
      // The order belongs to this one component, so the hole was its own.
      *at = Entry{order, &item};
      --holes_;
      return;
    }
    entries_.insert(at, Entry{order, &item});
  }
  /// Removes `item` (nothing when it is not there).
  void Remove(T& item) {
    std::uint64_t order = item.state().order;
    auto at = Find(order);
    if (at == entries_.end() || at->order != order || at->item != &item) return;
    at->item = nullptr;
    ++holes_;
    // Nothing may read the list for a long time (a headless run draws nothing): holes never
    // outnumber the entries.
    if (holes_ * 2 > entries_.size()) Compact();
  }
  bool Contains(const T& item) const {
    std::uint64_t order = item.state().order;
    auto at = std::lower_bound(entries_.begin(), entries_.end(), order,
                               [](const Entry& e, std::uint64_t o) { return e.order < o; });
    return at != entries_.end() && at->order == order && at->item == &item;
  }

  /// The enabled items in order. A removal while the list is walked leaves a null item in
  /// place (walk by index and skip it), never a shifted list.
  std::vector<Entry>& entries() {
    Compact();
    return entries_;
  }
  const std::vector<Entry>& entries() const {
    Compact();
    return entries_;
  }
  std::size_t size() const { return entries_.size() - holes_; }
  bool empty() const { return size() == 0; }

 private:
  typename std::vector<Entry>::iterator Find(std::uint64_t order) {
    return std::lower_bound(entries_.begin(), entries_.end(), order,
                            [](const Entry& e, std::uint64_t o) { return e.order < o; });
  }
  void Compact() const {
    if (holes_ == 0) return;
    std::erase_if(entries_, [](const Entry& e) { return e.item == nullptr; });
    holes_ = 0;
  }
  // Mutable: reading the list is when its holes go.
  mutable std::vector<Entry> entries_;
  mutable std::size_t holes_ = 0;
};

}  // namespace bb
