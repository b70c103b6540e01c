/*
 * Paints an ImGui window over the running game, with the object tree above and the picked object's
 * components below. Paint draws the tree, where a click stores an object's id in selected_, then
 * looks that id up and hands the object to PaintSelected. From there each field goes through
 * PaintField, and an edit goes back to the component through Write. F12 arrives separately,
 * through an SDL event watch that only raises toggle_ for the next Paint to consume.
 */
#include "engine/dev/object_browser.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/dev/object_browser_model.h"
#include "platform/log.h"
#include "platform/scenes.h"

namespace bb::dev {
namespace {

const ImVec4 kDimmed{0.6f, 0.6f, 0.6f, 1.0f};

/// Writes an edit and says in the log why it was refused (a setter that keeps a value in range
/// is not a refusal).
void Write(Component& component, const std::string& type, const std::string& field, const Value& value) {
  if (std::string why = WriteField(component, field, value); !why.empty())
    Log::Error("Inspector: " + type + "." + field + ": " + why);
}

// The index is not checked: the caller relies on the field's kind to promise a list with more than
// `i` numbers.
float Number(const Value& v, std::size_t i) { return static_cast<float>(v.AsList()[i].AsNumber()); }

Value Floats(const float* f, int n) {
  Value::List list;
  for (int i = 0; i < n; ++i) list.emplace_back(f[i]);
  return list;
}

/// One field's widget; an edit is written at once, so the game sees it on its next frame.
void PaintField(Component& component, const std::string& type, const FieldView& field) {
  const char* label = field.name.c_str();
  // A read-only field shows its prepared text, or else the value's own description. Both go
  // through "%s", so a percent sign in game data is not read as a format.
  if (!field.editable) {
    ImGui::TextColored(kDimmed, "%s", label);
    ImGui::SameLine();
    ImGui::TextWrapped("%s", field.text.empty() ? field.value.Describe().c_str() : field.text.c_str());
    return;
  }
  const Value& v = field.value;
  switch (field.kind) {
    case FieldKind::Bool: {
      bool b = v.AsBool();
      if (ImGui::Checkbox(label, &b)) Write(component, type, field.name, b);
      break;
    }
    case FieldKind::Int: {
      // Clamped before narrowing, so 3000000000 shows as 2147483647 instead of wrapping; the field
      // itself changes only if the widget is dragged or edited.
      int i = static_cast<int>(std::clamp<std::int64_t>(v.AsInt(), INT32_MIN, INT32_MAX));
      if (ImGui::DragInt(label, &i)) Write(component, type, field.name, i);
      break;
    }
    case FieldKind::Number: {
      float f = static_cast<float>(v.AsNumber());
      // Equal minimum and maximum (0, 0) mean no limits to ImGui; the field's own setter decides
      // the range.
      if (ImGui::DragFloat(label, &f, 0.01f, 0, 0, "%.3f")) Write(component, type, field.name, f);
      break;
    }
    case FieldKind::Text: {
      char buffer[512];
      std::snprintf(buffer, sizeof buffer, "%s", v.AsText().c_str());
      // Written once the field is left or Enter pressed: a name typed letter by letter would
      // otherwise be refused at every letter that does not name a value yet.
      ImGui::InputText(label, buffer, sizeof buffer);
      if (ImGui::IsItemDeactivatedAfterEdit()) Write(component, type, field.name, std::string(buffer));
      break;
    }
    case FieldKind::Vec2: {
      float f[2] = {Number(v, 0), Number(v, 1)};
      if (ImGui::DragFloat2(label, f, 0.01f)) Write(component, type, field.name, Floats(f, 2));
      break;
    }
    case FieldKind::Vec3: {
      float f[3] = {Number(v, 0), Number(v, 1), Number(v, 2)};
      if (ImGui::DragFloat3(label, f, 0.01f)) Write(component, type, field.name, Floats(f, 3));
      break;
    }
    case FieldKind::Color: {
      float f[4] = {Number(v, 0), Number(v, 1), Number(v, 2), Number(v, 3)};
      // The HDR flag lifts the upper limit of 1 on components, which colours given as lists may
      // exceed.
      if (ImGui::ColorEdit4(label, f, ImGuiColorEditFlags_Float | ImGuiColorEditFlags_HDR))
        Write(component, type, field.name, Floats(f, 4));
      break;
    }
    case FieldKind::Reference:
    case FieldKind::Other: break;
  }
}

// SDL may call an event watch on whichever thread adds the event, so this touches nothing but an
// atomic flag. Key repeats are skipped, so holding F12 toggles once. Its return value is ignored
// for watches.
int NoteToggleKey(void* toggle, SDL_Event* e) {
  if (e->type == SDL_KEYDOWN && !e->key.repeat && e->key.keysym.scancode == SDL_SCANCODE_F12)
    static_cast<std::atomic<bool>*>(toggle)->store(true);
  return 0;
}

}  // namespace

// SDL keeps the address of toggle_, so the inspector must stay at one place in memory for as long
// as the watch is installed. The destructor removes it with the same function and pointer, the
// pair SDL matches on.
Inspector::Inspector(Engine& engine) : engine_(engine) { SDL_AddEventWatch(NoteToggleKey, &toggle_); }

Inspector::~Inspector() { SDL_DelEventWatch(NoteToggleKey, &toggle_); }

void Inspector::Paint() {
  // Taken once, whichever of the frame's painting passes comes first.
  if (toggle_.exchange(false)) open_ = !open_;
  if (!open_) return;
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  ImGui::SetNextWindowPos({8, 8}, ImGuiCond_FirstUseEver);
  // Limited to the display less a margin of 8 on each side: a display 400 wide gives a window 384
  // wide. FirstUseEver leaves a window the user has moved or resized as it is.
  ImGui::SetNextWindowSize({std::min(420.0f, display.x - 16), std::min(640.0f, display.y - 16)},
                           ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowBgAlpha(0.92f);
  // Begin returns false while the window is collapsed, yet End must still be called. Passing open_
  // adds a close button that clears it.
  if (!ImGui::Begin("Inspector (F12)", &open_)) {
    ImGui::End();
    return;
  }
  const std::vector<GameObject*> roots = RootObjects(engine_);
  ImGui::Text("Scene %d, %zu objects", Scenes::ActiveIndex(), engine_.ObjectCount());
  if (!Scenes::ActiveName().empty()) {
    ImGui::SameLine();
    ImGui::TextColored(kDimmed, "(%s)", Scenes::ActiveName().c_str());
  }
  ImGui::BeginChild("objects", {0, ImGui::GetContentRegionAvail().y * 0.45f}, true);
  for (GameObject* root : roots) PaintTree(*root);
  ImGui::EndChild();
  ImGui::BeginChild("selected", {0, 0}, false);
  // The selection is an id rather than a pointer: once the object is destroyed, ObjectById gives
  // null and the hint is painted instead. An id of 0 stands for no selection.
  if (GameObject* picked = selected_ ? engine_.ObjectById(selected_) : nullptr)
    PaintSelected(*picked);
  else
    ImGui::TextColored(kDimmed, "Pick an object in the tree.");
  ImGui::EndChild();
  ImGui::End();
}

void Inspector::PaintTree(GameObject& object) {
  // Every row uses the same labels, "##active" and "node", so the object's id on ImGui's stack is
  // what keeps their states apart.
  ImGui::PushID(static_cast<int>(object.id()));
  bool active = object.activeSelf();
  // This can run game hooks in the middle of the walk. Engine::Destroy without a delay only queues
  // an object, and RunDestroys releases it later, so pointers already collected for this walk
  // survive such a call.
  if (ImGui::Checkbox("##active", &active)) object.SetActive(active);
  ImGui::SameLine();
  ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
  if (object.transform().childCount() == 0) flags |= ImGuiTreeNodeFlags_Leaf;
  if (object.id() == selected_) flags |= ImGuiTreeNodeFlags_Selected;
  // The checkbox shows the object's own flag and the dimming the effective one: a ticked child
  // under a switched-off parent is painted dim.
  const bool dim = !object.activeInHierarchy();
  if (dim) ImGui::PushStyleColor(ImGuiCol_Text, kDimmed);
  const bool expanded = ImGui::TreeNodeEx("node", flags, "%s", object.name().c_str());
  if (dim) ImGui::PopStyleColor();
  // A click on the arrow only unfolds the node; a click elsewhere on the row selects it.
  if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) selected_ = object.id();
  if (expanded) {
    // A hook run by SetActive above may change the children: the list is copied first.
    const std::vector<GameObject*> children = object.transform().children();
    for (GameObject* child : children) PaintTree(*child);
    ImGui::TreePop();
  }
  ImGui::PopID();
}

void Inspector::PaintSelected(GameObject& object) {
  ImGui::TextUnformatted(object.Path().c_str());
  ImGui::TextColored(kDimmed, "tag %s, layer %d%s%s", object.tag().c_str(), object.layer(),
                     object.survivesSceneLoads() ? ", kept across loads" : "",
                     object.isTemplate() ? ", template" : "");
  bool active = object.activeSelf();
  if (ImGui::Checkbox("active", &active)) object.SetActive(active);
  if (ImGui::CollapsingHeader("Transform", ImGuiTreeNodeFlags_DefaultOpen)) {
    Transform& t = object.transform();
    // DragFloat3 edits three floats starting at x, so Vec3 must keep x, y and z adjacent and in
    // that order. The copies are written back only when a widget reports an edit.
    Vec3 p = t.localPosition(), r = t.localEulerAngles(), s = t.localScale();
    if (ImGui::DragFloat3("position", &p.x, 0.05f)) t.SetLocalPosition(p);
    if (ImGui::DragFloat3("rotation", &r.x, 0.5f)) t.SetLocalEulerAngles(r);
    if (ImGui::DragFloat3("scale", &s.x, 0.01f)) t.SetLocalScale(s);
  }
  for (const ComponentView& view : ReadComponents(object)) {
    // The component's address is the id, so two components of one type, with equal headers and
    // field names, do not share widget state.
    ImGui::PushID(view.component);
    if (ImGui::CollapsingHeader(view.type.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
      if (view.fields.empty()) ImGui::TextColored(kDimmed, "no registered fields");
      for (const FieldView& field : view.fields) {
        ImGui::PushID(field.name.c_str());
        PaintField(*view.component, view.type, field);
        ImGui::PopID();
      }
    }
    ImGui::PopID();
  }
}

}  // namespace bb::dev
