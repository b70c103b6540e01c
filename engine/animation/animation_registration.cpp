// The animator's members by name: the controller it runs, its state, and each parameter of its
// controller as a field of the parameter's own name ("Animator.Walk", "animator.WalkSpeed").
#include "engine/core/engine_types.h"
#include "platform/animation.h"
#include "platform/registry.h"

#include "engine/animation/animator_runtime.h"

namespace bb {
namespace {

/// A parameter as a field: bools and triggers read true/false, floats a number; writing a
/// trigger true sets it, false resets it.
std::optional<FieldInfo> ParameterField(Animator& animator, std::string_view name) {
  const auto& controller = animator.runtime().controller;
  int index = controller ? controller->FindParam(name) : -1;
  if (index < 0) return std::nullopt;
  anim::ParamKind kind = controller->params[static_cast<std::size_t>(index)].kind;
  FieldInfo f;
  f.name = std::string(name);
  f.get = [kind, n = f.name](Component& c) -> Value {
    auto& a = static_cast<Animator&>(c);
    if (kind == anim::ParamKind::Float) return a.GetFloat(n);
    return a.GetBool(n);
  };
  f.set = [kind, n = f.name](Component& c, const Value& v, RefResolver&) {
    auto& a = static_cast<Animator&>(c);
    switch (kind) {
      case anim::ParamKind::Bool: a.SetBool(n, v.AsBool()); break;
      case anim::ParamKind::Float: a.SetFloat(n, static_cast<float>(v.AsNumber())); break;
      case anim::ParamKind::Trigger: v.AsBool() ? a.SetTrigger(n) : a.ResetTrigger(n); break;
    }
  };
  return f;
}

}  // namespace

void RegisterAnimationTypes() {
  TypeRegistry::Global()
      .Register<Animator>("Animator")
      .Property<std::string>(
          "controller", [](const Animator& a) { return a.controller(); },
          [](Animator& a, std::string name) {
            if (!a.SetController(name))
              throw FieldError("no animation controller '" + name + "' (known: " + anim::ControllerNames() + ")");
          })
      .Field("speed", &Animator::speed)
      .Property<std::string>("state", [](const Animator& a) { return a.CurrentState(); })
      .Op("Rebind", &Animator::Rebind)
      .DynamicFields(ParameterField);
}

}  // namespace bb
