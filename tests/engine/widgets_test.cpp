// Widget state: sliders, gradients, rectangles on the canvas, and which widget a touch hits.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/json_value.h"
#include "engine/ui/ui_layout.h"
#include "support/engine_fixture.h"
#include "platform/ui.h"

namespace bb::test {
namespace {

using nlohmann::json;

// Checks how sliders, images, gradients and rectangles compute their state, and how a touch finds
// its way to a button or slider. The tests build objects in a running engine and read the results
// straight from the components, often walking a table of cases over the same objects. The canvas
// is 720 units wide with y growing downwards; its height is shared state in UiLayout, so it is set
// again before each test. Hit tests add a backdrop and two overlapping buttons whose listeners
// write names to one list, and pointer tests send down, moves and up in that order.
class WidgetTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    UiLayout::SetCanvasHeight(1280);
    engine();
  }
};

// --- Slider -----------------------------------------------------------------------------------

TEST_F(WidgetTest, SliderValueStaysInsideItsRangeAndDrivesItsFill) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float min, max;
    bool whole;
    float input;
    float value, fill;
  };
  // The fill is (value - min) / (max - min), taken after clamping and rounding. With 0..2.5 in
  // whole numbers, 2.5 would round to 3, so the value is 2 and the fill 2 / 2.5 = 0.8. With
  // 0.5..2.5, an input of 0.5 rounds to 1 and fills (1 - 0.5) / 2 = 0.25. The empty range 3..3 has
  // no width to divide by and must give 0.
  const Case cases[] = {
      {0, 1, false, 0.25f, 0.25f, 0.25f},  // inside
      {0, 1, false, -1, 0, 0},             // below min
      {0, 1, false, 2, 1, 1},              // above max
      {0, 1, false, nan, 0, 0},            // NaN: the minimum
      {0, 1, false, inf, 1, 1},
      {0, 1, false, -inf, 0, 0},
      {10, 20, false, 15, 15, 0.5f},
      {10, 20, false, 5, 10, 0},
      {10, 20, false, nan, 10, 0},
      {0, 10, true, 2.4f, 2, 0.2f},  // whole numbers round
      {0, 10, true, 2.6f, 3, 0.3f},
      {0, 10, true, -3, 0, 0},
      {0, 10, true, 11, 10, 1},
      {0, 2.5f, true, 2.5f, 2, 0.8f},  // rounding up would leave the range
      {0.5f, 2.5f, true, 0.5f, 1, 0.25f},
      {0.2f, 0.8f, true, 0.5f, 0.5f, 0.5f},  // no whole number inside: kept as clamped
      {3, 3, false, 7, 3, 0},                // empty range
  };
  GameObject* o = GameObject::Create("Slider");
  Slider* slider = o->AddComponent<Slider>();
  Image* fill = GameObject::Create("Fill", o)->AddComponent<Image>();
  slider->fillImage = fill;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << (c.whole ? " whole " : " ") << c.input);
    // The limits go in before the value because SetValue clamps and rounds against what they hold
    // at that moment. One slider serves all cases, so each must set all three fields.
    slider->minValue = c.min;
    slider->maxValue = c.max;
    slider->wholeNumbers = c.whole;
    slider->SetValue(c.input);
    EXPECT_FLOAT_EQ(slider->value(), c.value);
    // EXPECT_FLOAT_EQ tolerates a few units in the last place; these two exact comparisons also
    // catch a value that lands a hair outside its range.
    EXPECT_GE(slider->value(), c.min);
    EXPECT_LE(slider->value(), c.max);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), c.fill);
    EXPECT_FLOAT_EQ(fill->fillAmount, c.fill);
  }
}

TEST_F(WidgetTest, SliderNormalizedValueMapsOntoTheRange) {
  Slider* s = GameObject::Create("Slider")->AddComponent<Slider>();
  s->minValue = 10;
  s->maxValue = 20;
  // Only the first element spells out std::pair: the list's element type is deduced from it, and
  // the bare braces convert to that type. A share t outside 0..1 is clamped, so on 10..20 a t of 3
  // gives 20, not 40.
  for (auto [t, v] : {std::pair{0.5f, 15.0f}, {0.0f, 10.0f}, {1.0f, 20.0f}, {-1.0f, 10.0f}, {3.0f, 20.0f}}) {
    s->SetNormalizedValue(t);
    EXPECT_FLOAT_EQ(s->value(), v) << t;
  }
}

// A change is judged by comparing the stored value with the new one after clamping, not with the
// raw input, so repeated or out-of-range input at an end stays quiet.
TEST_F(WidgetTest, SliderReportsOnlyRealChanges) {
  Slider* s = GameObject::Create("Slider")->AddComponent<Slider>();
  int changes = 0;
  s->onValueChanged.AddListener([&] { ++changes; });
  s->SetValue(0.5f);
  s->SetValue(0.5f);
  EXPECT_EQ(changes, 1);
  s->SetValue(1);
  s->SetValue(7);  // clamped to the same 1
  EXPECT_EQ(changes, 2);
  // The quiet setter still stores the value; it only leaves the listeners out.
  s->SetValueWithoutNotify(0.2f);
  EXPECT_EQ(changes, 2);
  EXPECT_FLOAT_EQ(s->value(), 0.2f);
}

TEST_F(WidgetTest, SliderFromASceneFileIsSetQuietlyAndKeptInRange) {
  // The json type keeps object keys sorted, so "value" comes ahead of "wholeNumbers" in it
  // whatever order is typed here. The expected 8 must therefore not depend on the fields being
  // listed limits first.
  WriteScene("ui.json", json::parse(R"({"index": 0, "objects": [
    {"name": "Listener", "components": [{"type": "Probe"}]},
    {"name": "Volume", "components": [{"type": "Slider", "fields": {
       "minValue": 0, "maxValue": 10, "wholeNumbers": true, "value": 7.6, "fillImage": "Volume/Fill",
       "onValueChanged": [{"target": "Listener", "component": "Probe", "op": "Ping"}]}}],
     "children": [{"name": "Fill", "components": [{"type": "Image", "fields": {"filled": true}}]}]}]})"));
  StopEngine();
  ASSERT_TRUE(scenes().LoadSceneNow(0)) << ErrorText();
  Slider* s = GameObject::Find("Volume")->GetComponent<Slider>();
  Image* fill = GameObject::Find("Volume/Fill")->GetComponent<Image>();
  // 7.6 rounds to 8 within 0..10, and the linked image, a child in the same scene, already shows 8
  // / 10 once the load is done.
  EXPECT_FLOAT_EQ(s->value(), 8);
  EXPECT_FLOAT_EQ(fill->fillAmount, 0.8f);
  EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "Listener.Probe:Ping"), 0) << "no change event while loading";

  // Set by name outside a load (as the scenario runner does): a real change, reported.
  struct NoRefs : RefResolver {
    // The fields set below are plain numbers, so a resolver that finds no object is enough.
    GameObject* ResolveObject(const Value&) override { return nullptr; }
    GameObject* Self() override { return nullptr; }
  } noRefs;
  const TypeInfo* type = TypeRegistry::Global().Find("Slider");
  // 30 is clamped to 10, which differs from the loaded 8, so exactly one Ping is expected.
  type->FindField("value")->set(*s, Value(30), noRefs);
  EXPECT_FLOAT_EQ(s->value(), 10);
  EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "Listener.Probe:Ping"), 1);
  type->FindField("normalizedValue")->set(*s, Value(0.25), noRefs);
  EXPECT_FLOAT_EQ(s->value(), 3);  // 2.5 rounds away from zero
  // Reading back derives the share from the stored, rounded value: 3 / 10 = 0.3, not the 0.25 that
  // was set.
  EXPECT_EQ(type->FindField("normalizedValue")->get(*s), Value(0.3f));
}

TEST_F(WidgetTest, ImageFillAmountStaysInsideZeroToOne) {
  Image* image = GameObject::Create("Img")->AddComponent<Image>();
  for (auto [in, out] : {std::pair{0.4f, 0.4f}, {-2.0f, 0.0f}, {5.0f, 1.0f}}) {
    image->SetFillAmount(in);
    EXPECT_FLOAT_EQ(image->fillAmount, out) << in;
  }
}

// --- Gradient ---------------------------------------------------------------------------------

TEST_F(WidgetTest, GradientEvaluatesBetweenItsKeysAndClampsAtTheEnds) {
  const Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};
  const Gradient two{{{0, red}, {1, blue}}};
  // The uneven key times show that blending uses the share of the gap between two neighbouring
  // keys: 0.375 is half way from 0.25 to 0.5, and 0.75 is half way from 0.5 to 1. Before the first
  // key, as at 0.1, its colour holds unchanged.
  const Gradient three{{{0.25f, red}, {0.5f, green}, {1, blue}}};
  const Gradient one{{{0.5f, green}}};
  struct Case {
    const Gradient* g;
    float t;
    Color expected;
  };
  const Case cases[] = {
      {&two, 0, red},
      {&two, 1, blue},
      {&two, 0.5f, {0.5f, 0, 0.5f, 1}},
      {&two, -1, red},
      {&two, 2, blue},
      {&three, 0.1f, red},
      {&three, 0.375f, {0.5f, 0.5f, 0, 1}},
      {&three, 0.75f, {0, 0.5f, 0.5f, 1}},
      {&three, 1, blue},
      {&one, 0, green},
      {&one, 1, green},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    Color got = c.g->Evaluate(c.t);
    EXPECT_FLOAT_EQ(got.r, c.expected.r);
    EXPECT_FLOAT_EQ(got.g, c.expected.g);
    EXPECT_FLOAT_EQ(got.b, c.expected.b);
    EXPECT_FLOAT_EQ(got.a, c.expected.a);
  }
  // NaN compares false with every key time, so which end it falls to depends on how the search is
  // written. Either end colour will do, but a blend with NaN channels will not.
  Color nanColor = two.Evaluate(std::nanf(""));
  EXPECT_TRUE(nanColor == red || nanColor == blue);
  EXPECT_EQ(Gradient{}.Evaluate(0.5f), Color{});
}

TEST_F(WidgetTest, GradientDecodesKeysInTimeOrderOnly) {
  struct NoRefs : RefResolver {
    GameObject* ResolveObject(const Value&) override { return nullptr; }
    GameObject* Self() override { return nullptr; }
  } r;
  struct Case {
    const char* json;
    bool ok;
  };
  // A decodable gradient is an array, possibly empty, whose keys each have a time within 0..1 and
  // a colour, with no time lower than the one before.
  const Case cases[] = {
      {R"([{"time": 0, "color": "#ff0000"}, {"time": 1, "color": [0, 0, 1]}])", true},
      {R"([])", true},
      {R"([{"time": 1, "color": "#ff0000"}, {"time": 0, "color": "#0000ff"}])", false},
      {R"([{"time": 1.5, "color": "#ff0000"}])", false},
      {R"([{"time": 0.5}])", false},
      {R"([{"time": 0.5, "color": "red"}])", false},
      {R"({"time": 0.5})", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // The target starts with a key of its own so that a refused decode can be seen to leave it
    // alone. In the out-of-order case the first key is valid by itself, and filling the target key
    // by key would have overwritten it before the second was refused.
    Gradient g{{{0.5f, {0.1f, 0.2f, 0.3f, 1}}}};
    const Gradient before = g;
    bool ok = true;
    try {
      ValueCodec<Gradient>::Decode(ValueFromJson(json::parse(c.json)), g, r);
    } catch (const FieldError&) {
      ok = false;
    }
    EXPECT_EQ(ok, c.ok);
    if (!ok) {
      EXPECT_EQ(g, before);
    }
  }
}

// --- Rectangles -------------------------------------------------------------------------------

TEST_F(WidgetTest, RectPlacesItselfByAnchorsPivotAndSize) {
  struct Case {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, position, size;
    Vec2 min, max;
  };
  // On each axis the size is the anchor span times the parent's size, plus the size field; the
  // pivot is the point of the box that sits at the anchor plus the position. Bottom right: anchor
  // (720, 1280) moved by -10 is (710, 1270), and pivot (1, 1) makes that the box's max, so min is
  // (610, 1170). With margins, the width is 720 - 20 = 700, running from 10 to 710.
  const Case cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {310, 590}, {410, 690}},
      {"top left", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20}, {110, 70}},
      {"bottom right", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 100}, {610, 1170}, {710, 1270}},
      {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0}, {720, 1280}},
      {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {10, 20}, {710, 1260}},
      {"stretched across", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 100}, {0, 590}, {720, 690}},
      {"pivot at a corner", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {100, 100}, {360, 540}, {460, 640}},
  };
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  Rect* r = GameObject::Create("Widget", canvas)->AddComponent<Rect>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    r->anchorMin = c.anchorMin;
    r->anchorMax = c.anchorMax;
    r->pivot = c.pivot;
    r->anchoredPosition = c.position;
    r->sizeDelta = c.size;
    ScreenRect got = r->WorldRect();
    EXPECT_FLOAT_EQ(got.min.x, c.min.x);
    EXPECT_FLOAT_EQ(got.min.y, c.min.y);
    EXPECT_FLOAT_EQ(got.max.x, c.max.x);
    EXPECT_FLOAT_EQ(got.max.y, c.max.y);
  }
}

TEST_F(WidgetTest, NestedRectIsPlacedInsideItsParentsRect) {
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* panel = GameObject::Create("Panel", canvas);
  Rect* p = panel->AddComponent<Rect>();
  // With anchors and pivot at the top left, position and size give the rectangle directly: (100,
  // 100) to (300, 200).
  p->anchorMin = p->anchorMax = p->pivot = {0, 0};
  p->anchoredPosition = {100, 100};
  p->sizeDelta = {200, 100};
  Rect* fillAll = GameObject::Create("All", panel)->AddComponent<Rect>();
  fillAll->anchorMin = {0, 0};
  fillAll->anchorMax = {1, 1};
  fillAll->sizeDelta = {0, 0};
  Rect* centred = GameObject::Create("Mid", panel)->AddComponent<Rect>();
  // Anchors, pivot and position keep their defaults, which centre the box on the panel's middle
  // (200, 150); 50 units across gives 175..225 and 125..175.
  centred->sizeDelta = {50, 50};
  EXPECT_EQ(fillAll->WorldRect().min, (Vec2{100, 100}));
  EXPECT_EQ(fillAll->WorldRect().max, (Vec2{300, 200}));
  EXPECT_EQ(centred->WorldRect().min, (Vec2{175, 125}));
  EXPECT_EQ(centred->WorldRect().max, (Vec2{225, 175}));
  // Layout follows the new height: the canvas middle is now (360, 320), and a default Rect of 100
  // x 100 starts 50 before it on both axes.
  UiLayout::SetCanvasHeight(640);
  EXPECT_EQ(GameObject::Create("Full", canvas)->AddComponent<Rect>()->WorldRect().min, (Vec2{310, 270}));
}

// --- Hit testing and buttons ------------------------------------------------------------------

class HitTest : public WidgetTest {
 protected:
  /// A canvas with a full-screen backdrop and two overlapping buttons, "Lower" then "Upper":
  ///   Lower (100,100)-(300,200), Upper (200,100)-(400,200).
  void SetUp() override {
    WidgetTest::SetUp();
    canvas = GameObject::Create("UI");
    canvas->AddComponent<Canvas>();
    // Creation order is stacking order among siblings, so the backdrop must be made first or it
    // would cover the buttons.
    backdrop = MakeWidget("Backdrop", canvas, {0, 0}, {720, 1280});
    backdrop->AddComponent<Image>();
    lower = MakeButton("Lower", {100, 100});
    upper = MakeButton("Upper", {200, 100});
  }
  // Anchoring to the parent's top left makes `at` and `size` the widget's rectangle in the
  // parent's own units.
  GameObject* MakeWidget(const std::string& name, GameObject* parent, Vec2 at, Vec2 size) {
    GameObject* o = GameObject::Create(name, parent);
    Rect* r = o->AddComponent<Rect>();
    r->anchorMin = r->anchorMax = r->pivot = {0, 0};
    r->anchoredPosition = at;
    r->sizeDelta = size;
    return o;
  }
  GameObject* MakeButton(const std::string& name, Vec2 at, GameObject* parent = nullptr) {
    GameObject* o = MakeWidget(name, parent ? parent : canvas, at, {200, 100});
    o->AddComponent<Image>();
    // The name is captured by value because the listener outlives this call's parameter.
    o->AddComponent<Button>()->onClick.AddListener([this, name] { clicks.push_back(name); });
    return o;
  }
  GameObject* canvas = nullptr;
  GameObject* backdrop = nullptr;
  GameObject* lower = nullptr;
  GameObject* upper = nullptr;
  Strings clicks;
};

TEST_F(HitTest, TopmostActiveWidgetThatTakesInputIsHit) {
  EXPECT_EQ(UiLayout::HitTest({150, 150}), lower);
  EXPECT_EQ(UiLayout::HitTest({250, 150}), upper) << "the later sibling draws on top";
  EXPECT_EQ(UiLayout::HitTest({600, 600}), backdrop);
  EXPECT_EQ(UiLayout::HitTest({-5, 600}), nullptr);
  // The backdrop has no button, so its image alone was catching touches; with that off, nothing is
  // left at this point.
  backdrop->GetComponent<Image>()->raycastTarget = false;
  EXPECT_EQ(UiLayout::HitTest({600, 600}), nullptr);
}

// Each case lays a button "Top" exactly over Upper, so a touch it lets through must land on Upper.
// An interactable button catches by itself; otherwise its image catches, provided it is a raycast
// target and not fully transparent.
TEST_F(HitTest, WhatMakesTheUpperWidgetLetTouchesThrough) {
  struct Case {
    const char* what;
    std::function<void(GameObject&)> change;
    bool upperHit;
  };
  const Case cases[] = {
      {"as it is", [](GameObject&) {}, true},
      {"inactive", [](GameObject& o) { o.SetActive(false); }, false},
      {"parent inactive",
       [this](GameObject& o) {
         GameObject* box = GameObject::Create("Box", canvas);
         o.transform().SetParent(box);
         box->SetActive(false);
       },
       false},
      {"not interactable, image still catches", [](GameObject& o) { o.GetComponent<Button>()->interactable = false; },
       true},
      {"not interactable, image lets through",
       [](GameObject& o) {
         o.GetComponent<Button>()->interactable = false;
         o.GetComponent<Image>()->raycastTarget = false;
       },
       false},
      {"interactable, image lets through", [](GameObject& o) { o.GetComponent<Image>()->raycastTarget = false; },
       true},
      {"invisible image, not interactable",
       [](GameObject& o) {
         o.GetComponent<Button>()->interactable = false;
         o.GetComponent<Image>()->color.a = 0;
       },
       false},
      {"destroyed", [](GameObject& o) { GameObject::Destroy(&o); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* top = MakeButton("Top", {200, 100});
    c.change(*top);
    // A frame runs before the hit is read, so that the destroyed case is tested with the object
    // gone.
    Frames(1);
    GameObject* hit = UiLayout::HitTest({250, 150});
    EXPECT_EQ(hit == top, c.upperHit);
    if (!c.upperHit) {
      EXPECT_EQ(hit, upper);
    }
    // Top is already gone after the destroyed case, and Box exists in only one, hence the checks.
    // A leftover Top would lie under the next one and be hit in place of Upper.
    if (GameObject* o = engine().FindAny("Top")) GameObject::Destroy(o);
    if (GameObject* o = engine().FindAny("Box")) GameObject::Destroy(o);
    Frames(1);
  }
}

TEST_F(HitTest, CanvasesStackBySortingOrderThenCreationOrder) {
  GameObject* overlay = GameObject::Create("Overlay");
  Canvas* overlayCanvas = overlay->AddComponent<Canvas>();
  overlayCanvas->sortingOrder = 5;
  // Popup covers the same area as Upper, so only the order of the two canvases decides between
  // them.
  GameObject* popup = MakeButton("Popup", {200, 100}, overlay);
  EXPECT_EQ(UiLayout::HitTest({250, 150}), popup);
  overlayCanvas->sortingOrder = -1;
  EXPECT_EQ(UiLayout::HitTest({250, 150}), upper);
  overlayCanvas->sortingOrder = 0;
  EXPECT_EQ(UiLayout::HitTest({250, 150}), popup) << "same order: the later canvas is on top";
  overlay->SetActive(false);
  EXPECT_EQ(UiLayout::HitTest({250, 150}), upper);
  canvas->SetActive(false);
  EXPECT_EQ(UiLayout::HitTest({250, 150}), nullptr);
}

// The label is a child covering the whole button and drawn over it, yet text alone does not catch
// a touch.
TEST_F(HitTest, LabelOnAButtonDoesNotTakeTheTouch) {
  GameObject* label = MakeWidget("Label", upper, {0, 0}, {200, 100});
  label->AddComponent<Text>()->text = "Play";
  EXPECT_EQ(UiLayout::HitTest({250, 150}), upper);
}

TEST_F(HitTest, ButtonFiresWhenReleasedOverItOnly) {
  struct Case {
    const char* what;
    Vec2 down;
    std::vector<Vec2> moves;
    Vec2 up;
    Strings clicks;
  };
  // The press belongs to the button under the pointer going down, and it fires only if the pointer
  // goes up over that same button. Going down on Lower and up at (350, 150), over Upper, fires
  // neither.
  const Case cases[] = {
      {"tap", {150, 150}, {}, {150, 150}, {"Lower"}},
      {"tap on the upper one", {250, 150}, {}, {250, 150}, {"Upper"}},
      {"slide off and back", {150, 150}, {{600, 600}}, {120, 120}, {"Lower"}},
      {"released over another button", {150, 150}, {}, {350, 150}, {}},
      {"released outside", {150, 150}, {}, {600, 600}, {}},
      {"pressed outside, released over", {600, 600}, {}, {150, 150}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clicks.clear();
    UiLayout::PointerDown(c.down);
    for (Vec2 m : c.moves) UiLayout::PointerMove(m);
    UiLayout::PointerUp(c.up);
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_FALSE(lower->GetComponent<Button>()->pressed);
  }
}

TEST_F(HitTest, ButtonHeldShowsPressedAndAButtonSwitchedOffMeanwhileDoesNotFire) {
  UiLayout::PointerDown({150, 150});
  EXPECT_TRUE(lower->GetComponent<Button>()->pressed);
  // The press is already held when the button goes inactive, so the state has to be checked at
  // release, not just at the start.
  lower->SetActive(false);
  UiLayout::PointerUp({150, 150});
  EXPECT_TRUE(clicks.empty());
  lower->SetActive(true);

  UiLayout::PointerDown({150, 150});
  GameObject::Destroy(lower);
  Frames(1);
  UiLayout::PointerUp({150, 150});
  EXPECT_TRUE(clicks.empty()) << "a destroyed button is simply gone";
}

TEST_F(HitTest, PressFiresOnlyAnActiveInteractableButton) {
  Button* b = lower->GetComponent<Button>();
  b->Press();
  EXPECT_EQ(clicks, (Strings{"Lower"}));
  b->interactable = false;
  b->Press();
  // Interactable is restored first, so that being inactive is the only thing that can stop the
  // next press.
  b->interactable = true;
  lower->SetActive(false);
  b->Press();
  EXPECT_EQ(clicks, (Strings{"Lower"}));
  // True here says the operation was carried out, not that a click fired: the button is still
  // inactive and the list does not grow.
  EXPECT_TRUE(CallOperation(*b, "Press"));
  EXPECT_EQ(clicks, (Strings{"Lower"}));
}

TEST_F(HitTest, DraggingAnInteractableSliderSetsItsValue) {
  GameObject* o = MakeWidget("Volume", canvas, {100, 400}, {400, 50});
  Slider* s = o->AddComponent<Slider>();
  s->interactable = true;
  s->maxValue = 10;
  // The slider spans x from 100 to 500, so 200 is a quarter of the way: 0.25 * 10 = 2.5, set by
  // the touch itself before any move. Later moves leave the rectangle and still count, clamped to
  // the ends.
  UiLayout::PointerDown({200, 425});
  EXPECT_FLOAT_EQ(s->value(), 2.5f);
  UiLayout::PointerMove({900, 425});
  EXPECT_FLOAT_EQ(s->value(), 10);
  UiLayout::PointerMove({0, 0});
  EXPECT_FLOAT_EQ(s->value(), 0);
  UiLayout::PointerUp({0, 0});
  // While dragging, x = 300 would give 5, so a value still at 0 shows that the release ended the
  // drag.
  UiLayout::PointerMove({300, 425});
  EXPECT_FLOAT_EQ(s->value(), 0) << "no drag once released";
}

}  // namespace
}  // namespace bb::test
