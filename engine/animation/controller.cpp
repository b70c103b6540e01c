/*
 * Finds and adds the pieces of an animation controller. Each piece is known by its index in its
 * list, which the add helpers return and which transitions and conditions store, so entries must
 * not be reordered or removed afterwards. Parameters and states have to be added before the
 * transitions that name them, since AddTransition asserts both.
 */
#include "engine/animation/controller.h"

#include "engine/core/assert.h"

namespace bb::anim {
namespace {
// Linear search that returns the first match or -1; the callback picks the name out of an entry.
template <class List, class Name>
int IndexOf(const List& list, std::string_view n, Name name) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (name(list[i]) == n) return static_cast<int>(i);
  return -1;
}
}  // namespace

int Controller::FindParam(std::string_view n) const {
  return IndexOf(params, n, [](const ParamDef& p) -> const std::string& { return p.name; });
}
int Controller::FindState(std::string_view n) const {
  return IndexOf(states, n, [](const StateDef& s) -> const std::string& { return s.name; });
}
int Controller::FindPart(std::string_view n) const {
  return IndexOf(parts, n, [](const std::string& p) -> const std::string& { return p; });
}

int Controller::AddParam(std::string n, ParamKind kind, float initial) {
  BB_ASSERT(FindParam(n) < 0 && "a controller's parameter names are unique");
  params.push_back({std::move(n), kind, initial});
  return static_cast<int>(params.size()) - 1;
}

int Controller::AddState(StateDef state) {
  BB_ASSERT(state.length > 0 && "a state lasts some time");
  states.push_back(std::move(state));
  return static_cast<int>(states.size()) - 1;
}

void Controller::AddTransition(TransitionDef t) {
  BB_ASSERT(t.to >= 0 && t.to < static_cast<int>(states.size()) && "a transition goes to a known state");
  // kAnyState is -1, so the lower bound lets it through while the target must be a real state.
  BB_ASSERT(t.from >= kAnyState && t.from < static_cast<int>(states.size()) && "a transition leaves a known state");
  for ([[maybe_unused]] const Condition& c : t.conditions)
    BB_ASSERT(c.param >= 0 && c.param < static_cast<int>(params.size()) && "a condition tests a known parameter");
  transitions.push_back(std::move(t));
}

}  // namespace bb::anim
