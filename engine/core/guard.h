#pragma once
/// Game code runs guarded: whatever escapes a hook, a routine step, a delayed call or a listener
/// is logged at error level with where it came from, and the frame goes on.
#include <exception>
#include <functional>

namespace bb {

class Component;

/// Logs what escaped a guarded call: `what` (the hook), the component's type and object.
void ReportFailure(const char* what, const Component* component, std::exception_ptr error);

/// Runs `fn` guarded, without wrapping it in a std::function (the per-frame passes use it).
template <class F>
void GuardHook(const char* what, const Component* component, F&& fn) {
  try {
    fn();
  } catch (...) {
    ReportFailure(what, component, std::current_exception());
  }
}

/// Runs `fn` guarded.
inline void Guard(const char* what, const Component* component, const std::function<void()>& fn) {
  GuardHook(what, component, fn);
}

}  // namespace bb
