#pragma once
/// A list of code to run when something happens, which subscribers join and leave by name of
/// themselves: how a lower game folder tells a higher one something without knowing it (a
/// rival knocked out, the coin total changed), and the calendar's "initialised" and "prize
/// claimed" callbacks.
#include <cstddef>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>

namespace bb {

template <class... Args>
class CallbackList {
 public:
  using Listener = std::function<void(Args...)>;

  /// Adds `listener` for `subscriber`. Subscribing twice adds it twice, as a second listener.
  void Subscribe(const void* subscriber, Listener listener) {
    entries_.push_back({subscriber, std::move(listener)});
  }
  /// Removes the latest listener that `subscriber` added; nothing when it has none.
  void Unsubscribe(const void* subscriber) {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
      if (it->subscriber == subscriber) {
        entries_.erase(std::next(it).base());
        return;
      }
    }
  }
  /// How many listeners `subscriber` has in the list.
  std::size_t CountOf(const void* subscriber) const {
    std::size_t n = 0;
    for (const Entry& e : entries_) n += e.subscriber == subscriber;
    return n;
  }
  bool empty() const { return entries_.empty(); }

  /// Runs every listener in the order they were added. The list is copied first, so a
  /// listener that subscribes or unsubscribes changes the next run, not this one.
  void Raise(Args... args) const {
    const std::vector<Entry> now = entries_;
    for (const Entry& e : now)
      if (e.listener) e.listener(args...);
  }

 private:
  struct Entry {
    const void* subscriber;
    Listener listener;
  };
  std::vector<Entry> entries_;
};

}  // namespace bb
