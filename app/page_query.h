#pragma once
/// What the web build's page may ask the running game: the scenario runner's snapshot (the same
/// request and the same answer as a "snapshot" step), with, for each named object that is a
/// widget, where it is on the page. The browser tests tap what they see through it, and the
/// benchmarks read the game's state from it; it changes nothing.
#include <string>
#include <string_view>

#include "platform/math.h"

namespace bb {

class Session;

/// The answer to `request` (a snapshot step's JSON) as JSON text. Each object entry of a widget
/// gets "screen": {"x", "y", "width", "height"}, its rectangle in the window's own units (CSS
/// pixels on a page) for a window of `windowSize`. A request that is not valid JSON, or not an
/// object, gets {"error": "..."} and the game goes on.
std::string AnswerPageQuery(Session& session, std::string_view request, Vec2 windowSize);

}  // namespace bb
