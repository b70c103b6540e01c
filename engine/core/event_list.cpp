// Event lists: the calls a button or an event makes, by object, component and operation.
#include "platform/registry.h"

#include "engine/core/engine.h"
#include "engine/core/guard.h"
#include "platform/log.h"

namespace bb {

// Runs the stored calls in list order, then the listeners. A call whose target or component can't
// be found is logged and skipped, so the calls after it still run.
void EventList::Invoke() const {
  if (running_.on) {
    Log::Error("An event list that is running was asked to run again from inside itself; refused");
    return;
  }
  running_.on = true;
  // Clears the flag however the function is left, an exception included; a flag left on would make
  // every later Invoke refuse.
  struct Done {
    RunningFlag& flag;
    ~Done() { flag.on = false; }
  } done{running_};
  // Copy: a call may change the list it belongs to (or destroy its owner).
  auto calls_ = calls;
  // Copied before any call runs, so a listener that one of the calls adds is first heard on the
  // next Invoke.
  auto listeners = listeners_;
  for (const EventCall& call : calls_) {
    GameObject* target = call.target.get();
    if (!target) {
      Log::Error("Event call " + call.component + "." + call.operation + " has no target object");
      continue;
    }
    // Handled ahead of the component lookup, because the object itself is the receiver here.
    if (call.component == "GameObject") {
      // The one call on an object itself: showing and hiding it (a panel's close button).
      if (call.operation == "SetActive" && call.args.size() == 1 && call.args[0].IsBool())
        target->SetActive(call.args[0].AsBool());
      else
        Log::Error("Event call GameObject." + call.operation + " on '" + target->name() +
                   "': objects answer only SetActive with one true or false");
      continue;
    }
    Component* component = target->GetComponent(call.component);
    if (!component) {
      Log::Error("Event call: '" + target->name() + "' has no " + call.component);
      continue;
    }
    CallOperation(*component, call.operation, call.args);
  }
  // Each listener is guarded separately: one that throws is logged and the next still runs.
  for (auto& listener : listeners) Guard("event listener", nullptr, listener);
}

Value ValueCodec<EventList>::Encode(const EventList& list) {
  Value::List out;
  for (auto& c : list.calls) {
    out.push_back(Value::Map{{"target", EncodeObjectRef(c.target.get())},
                             {"component", c.component},
                             {"op", c.operation},
                             {"args", Value::List(c.args)}});
  }
  return out;
}

// Builds into a local list and hands it over only at the end, so a FieldError partway leaves the
// calls in `out` as they were.
void ValueCodec<EventList>::Decode(const Value& v, EventList& out, RefResolver& r) {
  EventList decoded;
  std::size_t i = 0;
  for (const Value& item : v.AsList()) {
    // Positions count from zero: an error in the second entry starts with "call 1: ".
    std::string where = "call " + std::to_string(i++) + ": ";
    if (!item.IsMap()) throw FieldError(where + "expected {\"component\", \"op\", ...}");
    EventCall call;
    // A misspelt member such as "arg" is an error here instead of being silently ignored.
    for (auto& [key, member] : item.AsMap())
      if (key != "target" && key != "component" && key != "op" && key != "args")
        throw FieldError(where + "unknown member \"" + key + "\"");
    const Value* target = item.Find("target");
    // A missing or null target means the object that r.Self() gives.
    call.target = (target && !target->IsNull()) ? r.ResolveObject(*target) : r.Self();
    const Value* component = item.Find("component");
    const Value* op = item.Find("op");
    if (!component || !component->IsText() || !op || !op->IsText())
      throw FieldError(where + "needs \"component\" and \"op\" texts");
    call.component = component->AsText();
    call.operation = op->AsText();
    if (call.component == "GameObject") {
      // The object itself: shown or hidden, nothing else.
      if (const Value* args = item.Find("args")) call.args = args->AsList();
      if (call.operation != "SetActive" || call.args.size() != 1 || !call.args[0].IsBool())
        throw FieldError(where + "an object answers only GameObject.SetActive with [true] or [false]");
      decoded.calls.push_back(std::move(call));
      continue;
    }
    // Checks only that the type is registered; whether the target carries such a component is
    // found out in Invoke.
    const TypeInfo* type = TypeRegistry::Global().Find(call.component);
    if (!type) throw FieldError(where + "no component type '" + call.component + "'");
    const OperationInfo* info = type->FindOperation(call.operation);
    if (!info) throw FieldError(where + "no operation " + call.component + "." + call.operation);
    if (const Value* args = item.Find("args")) call.args = args->AsList();
    // Without "args" the list stays empty, which suits only arity 0: an operation of arity 1 gives
    // 0 != 1 and is refused.
    if (static_cast<int>(call.args.size()) != info->arity)
      throw FieldError(where + call.component + "." + call.operation + " takes " + std::to_string(info->arity) +
                       " argument(s)");
    decoded.calls.push_back(std::move(call));
  }
  out.calls = std::move(decoded.calls);
}

}  // namespace bb
