/*
 * Answers one JSON request about the running game with JSON text. The request is checked first,
 * and a refused one returns an "error" object before the session is touched. TakeSnapshot then
 * builds the answer from the session, and each object entry whose name leads to an object with a
 * Rect gains that rectangle in window units.
 */
#include "app/page_query.h"

#include <nlohmann/json.hpp>

#include "app/session.h"
#include "app/snapshot.h"
#include "engine/core/engine.h"
#include "engine/window/window_fit.h"
#include "platform/objects.h"
#include "platform/ui.h"

namespace bb {

std::string AnswerPageQuery(Session& session, std::string_view request, Vec2 windowSize) {
  nlohmann::json step = nlohmann::json::parse(request, nullptr, /*allow_exceptions=*/false);
  // With exceptions off, a failed parse comes back as a discarded value, so bad text and valid
  // JSON of another kind end in the same answer.
  if (step.is_discarded() || !step.is_object())
    return nlohmann::json{{"error", "a page query is a JSON object, as a snapshot step is"}}.dump();
  if (!step.contains("snapshot")) step["snapshot"] = "page";
  if (!step["snapshot"].is_string()) return nlohmann::json{{"error", "\"snapshot\" is the query's label, a text"}}.dump();
  for (const char* list : {"objects", "get"}) {
    if (!step.contains(list)) continue;
    if (!step[list].is_array()) return nlohmann::json{{"error", std::string("\"") + list + "\" is a list of texts"}}.dump();
    for (const auto& item : step[list])
      if (!item.is_string()) return nlohmann::json{{"error", std::string("\"") + list + "\" is a list of texts"}}.dump();
  }

  nlohmann::ordered_json answer = TakeSnapshot(session, step);
  // The canvas's units to the window's: the interface's area of the window, 720 units across.
  const WindowArea area = PortraitArea(windowSize);
  // One factor serves both axes. An area 360 units wide against the canvas's 720 gives 0.5, so x =
  // 100 lands 50 units right of the area's left edge.
  const float scale = area.size.x / kCanvasWidth;
  for (auto& [name, entry] : answer["objects"].items()) {
    if (!entry.is_object()) continue;
    const GameObject* object = session.engine().FindAny(name);
    const Rect* rect = object ? object->GetComponent<Rect>() : nullptr;
    if (!rect) continue;
    const ScreenRect r = rect->WorldRect();
    entry["screen"] = {{"x", area.origin.x + r.min.x * scale},
                       {"y", area.origin.y + r.min.y * scale},
                       {"width", r.size().x * scale},
                       {"height", r.size().y * scale}};
  }
  return answer.dump();
}

}  // namespace bb
