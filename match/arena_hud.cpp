#include "match/arena_hud.h"

#include <algorithm>
#include <cmath>

#include "fighters/enemy_script.h"
#include "fighters/player_movement.h"
#include "match/city_game_manager.h"
#include "match/game_manager.h"
#include "platform/log.h"
#include "platform/render.h"
#include "state/pref_keys.h"

namespace bb {
namespace {

/// What an arrow wears when its rival has no renderer to take a colour from.
constexpr Color kPlainArrow{1.0f, 0.85f, 0.3f, 1.0f};

/// The colour a rival reads as on screen: that of its first visible mesh (the fur, for the
/// shipped monkeys), fully opaque.
Color RivalColor(const GameObject& rival) {
  const MeshRenderer* mesh = rival.GetComponentInChildren<MeshRenderer>(true);
  if (!mesh) return kPlainArrow;
  Color c = mesh->material.color;
  c.a = 1.0f;
  return c;
}

/// Where the ray from the middle of `area` along `direction` leaves `area` shrunk by `margin`.
Vec2 EdgePoint(const ScreenRect& area, Vec2 direction, float margin) {
  Vec2 centre = (area.min + area.max) * 0.5f;
  Vec2 half = (area.max - area.min) * 0.5f - Vec2{margin, margin};
  half = {std::max(half.x, 0.0f), std::max(half.y, 0.0f)};
  float sx = std::fabs(direction.x) > 1e-6f ? half.x / std::fabs(direction.x) : 1e30f;
  float sy = std::fabs(direction.y) > 1e-6f ? half.y / std::fabs(direction.y) : 1e30f;
  return centre + direction * std::min(sx, sy);
}

}  // namespace

void ArenaHud::LateUpdate() {
  if (!bound_) Bind();
  if (levelShown_ == 0) return;  // no manager: nothing to show
  ShowRivalsLeft(CountRivalsLeft());
  FollowPlayerHealth();
  PlaceArrows();
}

void ArenaHud::Bind() {
  bound_ = true;
  const std::vector<Ref<GameObject>>* rivals = nullptr;
  if (const CityGameManager* city = CityGameManager::Instance.get()) {
    city_ = true;
    rivals = &city->enemies();
    levelShown_ = Keys::CurrentCityLevel.Get() + 1;
  } else if (const GameManager* jungle = GameManager::Instance.get()) {
    rivals = &jungle->enemies();
    levelShown_ = Keys::CurrentLevel.Get() + 1;
  } else {
    Log::Error("ArenaHud: the scene has no match manager; the HUD shows nothing");
    return;
  }
  // A stored level below 0 (a hand-edited store) still shows a level the player can read.
  levelShown_ = std::max(levelShown_, 1);
  const std::vector<Ref<GameObject>>& list = rivals->empty() ? Rivals : *rivals;
  for (const Ref<GameObject>& entry : list) {
    GameObject* rival = entry.get();
    if (!rival) continue;
    tracked_.push_back({entry, rival->GetComponent<Enemy_Script>(), RivalColor(*rival)});
  }
  if (Text* label = LevelText.get()) label->text = LevelTitle.empty() ? "LEVEL " + std::to_string(levelShown_) : LevelTitle;
  else Log::Error("ArenaHud: 'LevelText' names no label; the level is not shown");
  if (!Arrows.empty() && !ArrowArea) Log::Error("ArenaHud: 'ArrowArea' names no rect; no arrows are shown");
  for (const Ref<Image>& arrow : Arrows)
    if (Image* image = arrow.get()) image->gameObject().SetActive(false);
}

int ArenaHud::CountRivalsLeft() const {
  if (!city_) {
    // The jungle's win test counts knock-outs against the rivals it found at its start.
    const GameManager* jungle = GameManager::Instance.get();
    int knocked = jungle ? jungle->EnemyKilled : 0;
    return std::max(0, static_cast<int>(tracked_.size()) - knocked);
  }
  // The city's win test: a rival is down when its health bar reads 0 or less; one without a
  // bar (or gone) counts as standing, as it does there.
  int left = 0;
  for (const Tracked& t : tracked_) {
    const Enemy_Script* script = t.script.get();
    const Slider* health = script ? script->EnemyHealth.get() : nullptr;
    if (!health || health->value() > 0.0f) ++left;
  }
  return left;
}

void ArenaHud::ShowRivalsLeft(int left) {
  if (left == rivalsShown_) return;  // the text changes on a knock-out, not every frame
  rivalsShown_ = left;
  Text* label = RivalsText.get();
  if (!label) return;
  label->text = std::to_string(left);
}

void ArenaHud::FollowPlayerHealth() {
  Slider* bar = HealthBar.get();
  const PlayerMovement* player = PlayerMovement::instance.get();
  const Slider* own = player ? player->HealthBar.get() : nullptr;
  if (!bar || !own) return;
  bar->SetNormalizedValue(own->normalizedValue());
  const Image* ownFill = player->Fill.get();
  if (Image* fill = HealthFill.get(); fill && ownFill) fill->color = ownFill->color;
}

Vec2 ArenaHud::ClearOfOthers(Vec2 at, Vec2 direction, const ScreenRect& bounds, float spacing) const {
  // Rivals in about the same direction would get arrows on top of each other: a later arrow
  // slides along the edge (across its own direction) until it clears the ones placed before.
  Vec2 along{-direction.y, direction.x};
  Vec2 low = bounds.min + Vec2{edgeMargin, edgeMargin}, high = bounds.max - Vec2{edgeMargin, edgeMargin};
  for (std::size_t pass = 0; pass < arrowsAt_.size(); ++pass) {
    bool moved = false;
    for (Vec2 other : arrowsAt_) {
      Vec2 apart = at - other;
      float gap = apart.Length();
      if (gap >= spacing) continue;
      float side = apart.x * along.x + apart.y * along.y >= 0 ? 1.0f : -1.0f;
      at = at + along * (side * (spacing - gap + 1.0f));
      at = {std::clamp(at.x, low.x, std::max(low.x, high.x)), std::clamp(at.y, low.y, std::max(low.y, high.y))};
      moved = true;
    }
    if (!moved) break;
  }
  return at;
}

void ArenaHud::PlaceArrows() {
  const Rect* area = ArrowArea.get();
  const Camera* camera = Camera::Main();
  if (!area || !camera) return;
  const ScreenRect bounds = area->WorldRect();
  const Vec2 centre = (bounds.min + bounds.max) * 0.5f;
  arrowsAt_.clear();
  for (std::size_t i = 0; i < Arrows.size(); ++i) {
    Image* arrow = Arrows[i].get();
    if (!arrow) continue;
    const Tracked* t = i < tracked_.size() ? &tracked_[i] : nullptr;
    GameObject* rival = t ? t->rival.get() : nullptr;
    const Enemy_Script* script = t ? t->script.get() : nullptr;
    bool standing = rival && rival->activeInHierarchy() && (!script || script->isAlive());
    bool show = false;
    Vec2 at{}, direction{};
    if (standing) {
      const Transform& body = rival->transform();
      Vec3 aim = body.position() + Vec3{0, aimHeight * std::fabs(body.lossyScale().y), 0};
      Camera::CanvasPoint p = camera->WorldToCanvasPoint(aim);
      show = !p.inFront || !bounds.Contains(p.position);
      direction = p.position - centre;
      // Straight behind the camera: the way back is down the screen.
      if (direction.Length() < 1e-3f) direction = {0, 1};
      direction = direction * (1.0f / direction.Length());
      at = EdgePoint(bounds, direction, edgeMargin);
    }
    GameObject& o = arrow->gameObject();
    if (o.activeSelf() != show) o.SetActive(show);
    if (!show) continue;
    Rect* r = o.GetComponent<Rect>();
    if (r) at = ClearOfOthers(at, direction, bounds, std::max(r->sizeDelta.x, r->sizeDelta.y));
    arrowsAt_.push_back(at);
    if (r) r->anchoredPosition = at - bounds.min;
    // The arrow sprite points up at no turn; the turn about Z is clockwise on screen.
    float degrees = std::atan2(direction.x, -direction.y) * 57.2957795f;
    o.transform().SetLocalEulerAngles({0, 0, degrees});
    arrow->color = t->color;
  }
}

}  // namespace bb
