#pragma once
/// User-interface widgets: components whose state the game reads and writes; the engine lays
/// them out, draws them and routes touches and clicks to them.
///
/// Screen-space canvases measure in canvas units: 720 wide, the height following the window's
/// aspect (1280 at 9:16), origin at the top left, y growing downwards. A touch or click hits
/// the topmost active widget that takes input; a button fires when released over it. A
/// blocking dialog (see Dialog) takes every touch on the screen while it is up.
///
/// Keys: Escape, a phone's back key and a gamepad's B go to the topmost dialog's back; the
/// arrow keys (or the d-pad) move a visible focus over the buttons of the topmost dialog, and
/// Enter, Space or a gamepad's A press the focused button. While a joystick can be steered (no
/// blocking dialog over it) the arrows steer it and no focus is shown.
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/objects.h"
#include "platform/registry.h"

namespace bb {

/// Width of the canvas in canvas units, whatever the window size.
inline constexpr float kCanvasWidth = 720.0f;

/// An axis-aligned rectangle in canvas units.
struct ScreenRect {
  Vec2 min, max;
  Vec2 size() const { return max - min; }
  bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

/// The root of a tree of widgets. Canvases draw in `sortingOrder`, later ones on top. Only
/// enabled canvases are drawn and hit: the engine lists them as they are enabled.
class Canvas : public Component {
 public:
  void OnEnable() final;
  void OnDisable() final;

  int sortingOrder = 0;
  /// World-space canvases (health bars over fighters) follow their object in the 3D view.
  bool worldSpace = false;
  /// World units per canvas unit for a world-space canvas (0.01: a 160-wide bar is 1.6 units).
  float worldScale = 0.01f;
};

/// The rectangle of a widget inside its parent's rectangle (the canvas at the top).
class Rect : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  /// Offset of the pivot from the anchors, in canvas units.
  Vec2 anchoredPosition{};
  /// Size beyond the anchors' span (the full size when both anchors are equal).
  Vec2 sizeDelta{100, 100};

  /// The rectangle on the canvas, through every ancestor's Rect.
  ScreenRect WorldRect() const;
};

enum class FillMethod { Horizontal, Vertical, Radial };

/// A coloured (optionally rounded or sprite-shaped) area, which can be partly filled.
class Image : public Component {
 public:
  Color color{1, 1, 1, 1};
  /// Named built-in sprite: "" plain, "rounded", "circle" (also "knob", "ring",
  /// "joystick_base"), "star", "banana", "coin", "heart", and the control icons "fist", "uppercut",
  /// "bolt", "video", "lock", and "arrow" (an arrowhead pointing up, turned clockwise on screen
  /// by the object's rotation about Z).
  /// Unknown names draw as a rounded rectangle.
  std::string sprite;
  /// 0..1, the part drawn along `fillMethod` when `filled`.
  float fillAmount = 1.0f;
  bool filled = false;
  FillMethod fillMethod = FillMethod::Horizontal;
  /// Whether the image catches touches (and so hides what lies below it).
  bool raycastTarget = true;
  float cornerRadius = 12.0f;

  void SetFillAmount(float amount) { fillAmount = Mathf::Clamp01(amount); }
};

enum class TextAlign { Left, Center, Right };

/// A text label drawn with the game's font.
class Text : public Component {
 public:
  std::string text;
  float fontSize = 36.0f;
  Color color{1, 1, 1, 1};
  TextAlign alignment = TextAlign::Center;
};

/// A button: fires `onClick` when a touch that began on it is released over it.
class Button : public Component {
 public:
  EventList onClick;
  bool interactable = true;
  /// Fires `onClick` as a tap would (the scenario runner's "press").
  void Press();
  /// Whether a touch is currently held on it (drawn darker).
  bool pressed = false;
  /// A key (or the gamepad button mapped to it) that presses it as a tap would: "j", "k",
  /// "l", "space", ...; "" for none. Only an active, interactable button answers its key.
  std::string key;
};

/// A screen or a panel, as the keys and touches see it: put on the root object of a menu
/// screen, a dialog or an arena's panel. The topmost active one, in drawing order, is the one
/// the back key and the focus address; the game's screens beneath it are left alone.
class Dialog : public Component {
 public:
  /// While up, it takes every touch on the screen, wherever its own widgets lie: nothing drawn
  /// beneath it fires, and neither do the keys of the buttons beneath it. Widgets drawn over it
  /// (its own, or a later canvas) still take theirs. Off for a plain screen of the menu.
  bool blocksTouches = true;
  /// Pressed, as a tap would, by the back key while this is the topmost dialog (usually its
  /// close button). Nothing happens when it is hidden or not interactable.
  Ref<Button> backButton;
  /// Runs on the back key while this is the topmost dialog and it names no back button (an
  /// arena's panels open the pause panel this way).
  EventList onBack;
};

/// A value inside a range, shown as a bar. The value never leaves [minValue, maxValue].
class Slider : public Component {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  /// The image that shows the filled part; its fill amount follows the value.
  Ref<Image> fillImage;
  /// Runs after every change of the value.
  EventList onValueChanged;
  /// Whether a touch may drag the value.
  bool interactable = false;

  float value() const { return value_; }
  /// Stores `v` kept inside the range (and rounded with `wholeNumbers`); runs
  /// `onValueChanged` when the stored value changed.
  void SetValue(float v);
  /// The same without running `onValueChanged` (scene loading, copies, start-up).
  void SetValueWithoutNotify(float v);
  /// The value mapped to 0..1 over the range.
  float normalizedValue() const;
  void SetNormalizedValue(float t);
  void Awake() override { SetValueWithoutNotify(value_); }
  void OnEnable() final;
  void OnDisable() final;

 private:
  float value_ = 0.0f;
};

/// Lays out its children's rects in a grid of cells, row by row.
class GridLayout : public Component {
 public:
  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  /// Cells per row (at least 1).
  int columns = 1;
  Vec2 padding{0, 0};
  void LateUpdate() override;
  /// Places the children now.
  void Arrange();
};

/// A vertical scroll area: `content` moves inside this object's rect.
class ScrollView : public Component {
 public:
  Ref<Rect> content;
  /// 1 at the top, 0 at the bottom; kept inside 0..1.
  float verticalNormalizedPosition() const { return position_; }
  void SetVerticalNormalizedPosition(float p) { position_ = Mathf::Clamp01(p); }
  void LateUpdate() override;

 private:
  float position_ = 1.0f;
};

/// A colour ramp evaluated at 0..1 (colour keys in ascending time; clamped at the ends).
struct Gradient {
  struct Key {
    float time = 0;
    Color color;
    bool operator==(const Key&) const = default;
  };
  std::vector<Key> keys;
  Color Evaluate(float t) const;
  bool operator==(const Gradient&) const = default;
};

namespace Ui {
/// The topmost active dialog (the last drawn), or nullptr when none is up.
Dialog* TopDialog();
/// The topmost active dialog that blocks touches, or nullptr.
Dialog* TopBlockingDialog();
}  // namespace Ui

template <>
struct ValueCodec<Gradient> {
  static Value Encode(const Gradient& g);
  /// [{"time": 0, "color": [1, 0, 0]}, ...]
  static void Decode(const Value& v, Gradient& out, RefResolver& r);
};
template <>
struct ValueCodec<FillMethod> {
  static Value Encode(FillMethod m);
  static void Decode(const Value& v, FillMethod& out, RefResolver& r);
};
template <>
struct ValueCodec<TextAlign> {
  static Value Encode(TextAlign a);
  static void Decode(const Value& v, TextAlign& out, RefResolver& r);
};

}  // namespace bb
