// Dialogs: a panel shown over a screen takes every tap and key while it is up, whatever its
// own shape; the back key goes to the topmost dialog; the arrows move a focus over its buttons
// unless a joystick takes them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input/input_state.h"
#include "engine/ui/ui_layout.h"
#include "support/engine_fixture.h"
#include "platform/input.h"
#include "platform/ui.h"

namespace bb::test {
namespace {

/// A menu screen beneath (one button over the whole canvas, bound to Space, so any tap or key
/// that reaches it is seen) and the panels of a test on top of it.
class DialogTest : public EngineTest {
 public:
  void SetUp() override {
    EngineTest::SetUp();
    UiLayout::SetCanvasHeight(1280);
    InputState::Current() = InputState{};
    clicks.clear();
    engine();
    GameObject* menu = GameObject::Create("MenuCanvas");
    menu->AddComponent<Canvas>();
    beneath = Button("Beneath", menu, {0, 0}, {720, 1280});
    beneath->key = "space";
  }
  void TearDown() override {
    InputState::Current() = InputState{};
    EngineTest::TearDown();
  }

  GameObject* Widget(const std::string& name, GameObject* parent, Vec2 at, Vec2 size) {
    GameObject* o = GameObject::Create(name, parent);
    Rect* r = o->AddComponent<Rect>();
    r->anchorMin = r->anchorMax = r->pivot = {0, 0};
    r->anchoredPosition = at;
    r->sizeDelta = size;
    return o;
  }
  bb::Button* Button(const std::string& name, GameObject* parent, Vec2 at, Vec2 size = {200, 100}) {
    GameObject* o = Widget(name, parent, at, size);
    o->AddComponent<Image>();
    bb::Button* b = o->AddComponent<bb::Button>();
    b->onClick.AddListener([this, name] { clicks.push_back(name); });
    return b;
  }
  GameObject* CanvasAt(const std::string& name, int order) {
    GameObject* o = GameObject::Create(name);
    o->AddComponent<Canvas>()->sortingOrder = order;
    return o;
  }
  void Tap(Vec2 p) {
    UiLayout::PointerDown(p);
    Frames(1);
    UiLayout::PointerUp(p);
  }
  /// `key` pressed in one frame, as the window or a scenario step gives it.
  void Key(bb::Key key) {
    InputState::Current().SetKey(key, true);
    Frames(1);
    InputState::Current().SetKey(key, false);
  }

  bb::Button* beneath = nullptr;
  std::vector<std::string> clicks;
};

/// Where a test panel's own button is, and a point beside the panel over the screen beneath.
constexpr Vec2 kOwnButton{260, 600};
constexpr Vec2 kBeside{60, 1200};

TEST_F(DialogTest, APanelUpTakesEveryTapAndKeyWhateverItsShape) {
  struct Case {
    const char* kind;
    /// Builds the panel; returns the object that carries its Dialog, for the control run.
    std::function<GameObject*(DialogTest&)> build;
  };
  const Case cases[] = {
      {"a card alone, on the screen's own canvas (a rate-us prompt)",
       [](DialogTest& t) {
         GameObject* panel = t.Widget("Prompt", GameObject::Find("MenuCanvas"), {200, 500}, {320, 300});
         t.Button("Own", panel, {60, 100});
         return panel;
       }},
      {"a backdrop that catches nothing (a see-through dim)",
       [](DialogTest& t) {
         GameObject* panel = t.Widget("Dim", t.CanvasAt("Panels", 5), {0, 0}, {720, 1280});
         panel->AddComponent<Image>()->raycastTarget = false;
         t.Button("Own", panel, kOwnButton);
         return panel;
       }},
      {"its own canvas over the menu, without a rect (the calendar)",
       [](DialogTest& t) {
         GameObject* canvas = t.CanvasAt("Calendar", 20);
         GameObject* card = t.Widget("Card", canvas, {200, 500}, {320, 300});
         t.Button("Own", card, {60, 100});
         return canvas;
       }},
      {"a confirmation over another panel (the claim's)",
       [](DialogTest& t) {
         GameObject* outer = t.CanvasAt("Calendar", 20);
         outer->AddComponent<Dialog>();
         t.Button("Outer", outer, {0, 1100}, {720, 180});  // lies under kBeside
         GameObject* inner = t.Widget("Confirm", outer, {200, 500}, {320, 300});
         t.Button("Own", inner, {60, 100});
         return inner;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    EngineTest::TearDown();
    SetUp();
    GameObject* panel = c.build(*this);
    // Without the flag the tap falls through: the shape alone does not cover the screen.
    Frames(1);
    Tap(kBeside);
    EXPECT_FALSE(clicks.empty()) << "the panel covers kBeside without being a dialog; the case shows nothing";
    clicks.clear();

    panel->AddComponent<Dialog>();
    Frames(1);
    Tap(kBeside);
    Key(Key::Space);
    EXPECT_EQ(clicks, std::vector<std::string>{}) << "nothing beneath the panel answers a tap or a key";
    Tap(kOwnButton);
    EXPECT_EQ(clicks, std::vector<std::string>{"Own"}) << "the panel's own button still fires";
    clicks.clear();

    panel->SetActive(false);
    Frames(1);
    Tap(kBeside);
    EXPECT_FALSE(clicks.empty()) << "once the panel is down, the screen takes taps again";
    clicks.clear();
  }
}

TEST_F(DialogTest, WidgetsDrawnOverABlockingDialogStillTakeTheirTaps) {
  GameObject* panel = Widget("Panel", CanvasAt("Panels", 5), {200, 500}, {320, 300});
  panel->AddComponent<Dialog>();
  Button("Toast", CanvasAt("Overlay", 30), {0, 1180});
  Frames(1);
  Tap({100, 1230});
  EXPECT_EQ(clicks, std::vector<std::string>{"Toast"});
  EXPECT_EQ(UiLayout::HitTest({600, 100}), panel) << "a tap beside the card lands on the dialog itself";
  panel->GetComponent<Dialog>()->blocksTouches = false;
  EXPECT_EQ(UiLayout::HitTest({600, 100}), &beneath->gameObject()) << "a plain screen blocks nothing";
}

TEST_F(DialogTest, TheBackKeyGoesToTheTopmostDialogOnly) {
  GameObject* screen = Widget("Screen", CanvasAt("Screens", 1), {0, 0}, {720, 1280});
  Dialog* plain = screen->AddComponent<Dialog>();
  plain->blocksTouches = false;
  plain->onBack.AddListener([this] { clicks.push_back("screen back"); });
  GameObject* panel = Widget("Panel", CanvasAt("Panels", 5), {200, 500}, {320, 300});
  Dialog* dialog = panel->AddComponent<Dialog>();
  bb::Button* close = Button("Close", panel, {60, 100});
  dialog->backButton = close;
  Frames(1);

  for (bb::Key back : {Key::Escape, Key::Back}) Key(back);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Close", "Close"})) << "Escape and Back press the panel's back button";
  clicks.clear();

  close->interactable = false;
  Key(Key::Escape);
  EXPECT_EQ(clicks, std::vector<std::string>{}) << "a back button that takes no taps now: nothing, never the screen beneath";

  panel->SetActive(false);
  Key(Key::Escape);
  EXPECT_EQ(clicks, std::vector<std::string>{"screen back"}) << "with the panel down the screen's back runs";
}

TEST_F(DialogTest, ArrowsMoveAVisibleFocusThatEnterPresses) {
  GameObject* panel = Widget("Panel", CanvasAt("Panels", 5), {0, 0}, {720, 1280});
  panel->AddComponent<Dialog>();
  bb::Button* top = Button("Top", panel, {260, 300});
  bb::Button* left = Button("Left", panel, {60, 600});
  bb::Button* right = Button("Right", panel, {460, 600});
  bb::Button* main = Button("Main", panel, {260, 900});
  main->key = "space";
  Frames(1);
  EXPECT_EQ(UiLayout::FocusedButton(), nullptr) << "no focus is shown before a key is used";

  struct Step {
    bb::Key key;
    bb::Button* focused;
  };
  const Step steps[] = {
      {Key::Down, main},  // the first arrow shows the focus on the panel's main action
      {Key::Left, left},
      {Key::Right, right},  // straight across beats nearer ones down or up and across
      {Key::Right, right},  // the edge: it stays
      {Key::Up, top},
  };
  for (const Step& s : steps) {
    Key(s.key);
    EXPECT_EQ(UiLayout::FocusedButton(), s.focused) << s.focused->gameObject().name();
  }
  Key(Key::Enter);
  Key(Key::Space);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Top", "Top"})) << "Enter and Space press the focused button, not the keyed one";

  UiLayout::PointerDown({5, 5});
  UiLayout::PointerUp({5, 5});
  EXPECT_EQ(UiLayout::FocusedButton(), nullptr) << "a touch hides the focus";
}

TEST_F(DialogTest, AJoystickInPlayKeepsTheArrowsAndAPanelOverItTakesThemBack) {
  GameObject* controls = CanvasAt("Controls", 1);
  GameObject* stick = Widget("Joystick", controls, {36, 930}, {280, 280});
  stick->AddComponent<Joystick>();
  Button("Punch", controls, {490, 1010});
  Frames(1);
  Key(Key::Down);
  EXPECT_EQ(UiLayout::FocusedButton(), nullptr) << "the arrows steer in play: no focus over the controls";

  GameObject* panel = Widget("Pause", CanvasAt("Panels", 5), {200, 500}, {320, 300});
  panel->AddComponent<Dialog>();
  bb::Button* resume = Button("Resume", panel, {60, 100});
  Frames(1);
  Key(Key::Down);
  EXPECT_EQ(UiLayout::FocusedButton(), resume);
}

}  // namespace
}  // namespace bb::test
