#pragma once
/// The callback that a rewarded video runs when it earns its reward, tied to the component that
/// asked for it.
#include <functional>
#include <type_traits>
#include <utility>

#include "platform/objects.h"

namespace bb {

/// An operation of the requesting component, run by the rewarded video service on a later frame.
///
/// The service keeps the last callback across scene loads, while the component it belongs to
/// lives with its scene. So the callback holds a weak handle of that component: once the
/// component is gone the callback is dropped with an error line instead of running code of an
/// unloaded scene. Every callback therefore names its owner; one without an owner never runs.
class RewardCallback {
 public:
  /// No callback: a video shown with it earns nothing for anybody.
  RewardCallback() = default;

  /// Binds `method` of `owner`, e.g. `RewardCallback::Bind(this, &GameManager::RevivePlayer)`.
  template <class C, class B>
    requires std::is_base_of_v<Component, C> && std::is_base_of_v<B, C>
  static RewardCallback Bind(C* owner, void (B::*method)()) {
    RewardCallback callback;
    callback.owner_ = owner;
    // Run() has made sure that the owner is alive before this is called.
    callback.fn_ = [owner, method] { (owner->*method)(); };
    return callback;
  }

  /// Binds any code that belongs to `owner`; it runs only while `owner` is alive.
  static RewardCallback Bind(Component* owner, std::function<void()> fn) {
    RewardCallback callback;
    callback.owner_ = owner;
    callback.fn_ = std::move(fn);
    return callback;
  }

  /// Whether there is a callback at all (its owner may be gone since).
  bool empty() const { return !fn_; }
  /// The component the callback belongs to; nullptr when none was given or it is gone.
  Component* owner() const { return owner_.get(); }

  /// Runs the callback when its owner is still alive. A callback whose owner is gone is
  /// dropped with an error line; an empty one does nothing.
  void Run() const;

 private:
  Ref<Component> owner_;
  std::function<void()> fn_;
};

}  // namespace bb
