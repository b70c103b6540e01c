/*
 * Turns the state of a running session into one JSON record for a step of a script. The label,
 * frame, clocks, active scene, saved prefs and recorded events go into every record; member
 * values, objects, pending invokes and running routines go in as the step asks. Objects are found
 * by name, by tag or through a reference field, and all are described by the same helper. The
 * ordered JSON type keeps keys in the order they are set, so the order of the assignments is the
 * order of the output.
 */
#include "app/snapshot.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/member_path.h"
#include "app/session.h"
#include "engine/core/json_value.h"
#include "engine/core/recorder.h"
#include "platform/objects.h"
#include "platform/scenes.h"

namespace bb {
namespace {

using ojson = nlohmann::ordered_json;

// Plain json sorts its keys, so a converted value keeps that alphabetical order inside the ordered
// record.
ojson Ordered(const nlohmann::json& j) { return ojson(j); }

ojson Vec(Vec3 v) { return ojson::array({v.x, v.y, v.z}); }

/// Clocks are sums of frame times; rounding hides the last bits of the sum (1.5, not 1.4999…).
double Tidy(double seconds) { return std::round(seconds * 1e9) / 1e9; }

/// What a snapshot says of one object.
ojson ObjectEntry(GameObject& o) {
  const Transform& t = o.transform();
  return {{"active_self", o.activeSelf()},    {"active", o.activeInHierarchy()}, {"position", Vec(t.position())},
          {"rotation", Vec(t.eulerAngles())}, {"forward", Vec(t.forward())},     {"scale", Vec(t.localScale())}};
}

/// The object a reference field points to ("GameManager.EndCamera"); nullptr when it holds
/// nothing or cannot be found.
GameObject* Referenced(Engine& engine, const std::string& address) {
  // The reason for a failed lookup is dropped here; the caller only sees nullptr and writes null.
  std::string why;
  auto target = ResolveMember(engine, address, &why);
  if (!target) return nullptr;
  const FieldInfo* field = target->type->FindField(target->member);
  if (!field) return nullptr;
  if (field->object) return field->object(*target->component);
  // A component reference leads to the object that carries the component, so both kinds of field
  // end in an object.
  if (field->component) {
    Component* c = field->component(*target->component);
    return c ? &c->gameObject() : nullptr;
  }
  return nullptr;
}

constexpr std::string_view kTagPrefix = "tag:";
constexpr std::string_view kRefPrefix = "ref:";

}  // namespace

ojson TakeSnapshot(Session& session, const nlohmann::json& step) {
  Engine& engine = session.engine();
  ojson s;
  // The step must hold a text under "snapshot": this lookup has no default, unlike the optional
  // keys below.
  s["label"] = step["snapshot"].get<std::string>();
  s["frame"] = engine.frame();
  s["real_time"] = Tidy(engine.realTime());
  s["game_time"] = Tidy(engine.gameTime());
  s["time_scale"] = engine.timeScale();
  s["scene"] = {{"index", Scenes::ActiveIndex()}, {"name", Scenes::ActiveName()}};
  ojson prefs = ojson::object();
  for (auto& e : session.prefs().All()) {
    if (e.is_int)
      prefs[e.key] = e.int_value;
    else
      prefs[e.key] = e.text_value;
  }
  s["prefs"] = prefs;
  ojson fields = ojson::object();
  for (auto& address : step.value("get", nlohmann::json::array())) {
    std::string why;
    auto value = GetMember(engine, address.get<std::string>(), &why);
    fields[address.get<std::string>()] = value ? Ordered(ValueToJson(*value)) : ojson(nullptr);
  }
  s["fields"] = fields;
  ojson objects = ojson::object();
  for (auto& item : step.value("objects", nlohmann::json::array())) {
    const std::string name = item.get<std::string>();
    // "tag:Enemy" looks up "Enemy" but keeps the full text as its key; no match gives an empty
    // list, not null.
    if (name.starts_with(kTagPrefix)) {
      ojson list = ojson::array();
      for (GameObject* o : GameObject::FindGameObjectsWithTag(name.substr(kTagPrefix.size()))) {
        ojson entry = ObjectEntry(*o);
        entry["name"] = o->name();
        list.push_back(std::move(entry));
      }
      objects[name] = std::move(list);
      continue;
    }
    GameObject* o =
        name.starts_with(kRefPrefix) ? Referenced(engine, name.substr(kRefPrefix.size())) : engine.FindAny(name);
    objects[name] = o ? ObjectEntry(*o) : ojson(nullptr);
  }
  s["objects"] = objects;
  // Without the request the key is left out, so an empty list means nothing was pending.
  if (step.value("invokes", false)) {
    ojson invokes = ojson::array();
    for (const auto& p : engine.scheduler().invokes()) {
      // Entries whose component is already gone are skipped.
      auto c = p.component.lock();
      if (!c) continue;
      // Due at 12.5 with game time 11 gives 1.5; an overdue one gives 0, never a negative.
      invokes.push_back({{"component", c->TypeName()},
                         {"operation", p.operation},
                         {"seconds_left", Tidy(std::max(0.0, p.due - engine.gameTime()))}});
    }
    s["invokes"] = std::move(invokes);
  }
  if (step.value("routines", false)) {
    ojson routines = ojson::array();
    for (const auto& r : engine.scheduler().Running()) {
      auto c = r.component.lock();
      if (c) routines.push_back({{"component", c->TypeName()}, {"routine", r.name}});
    }
    s["routines"] = std::move(routines);
  }
  ojson events = ojson::array();
  for (auto& e : Recorder::Drain()) events.push_back(Ordered(e));
  s["events"] = events;
  return s;
}

}  // namespace bb
