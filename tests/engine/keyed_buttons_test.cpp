// Buttons bound to a key: a key that goes down presses the topmost active button bound to it,
// once per press, and a scene that names no such key is refused.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/input/input_state.h"
#include "engine/ui/ui_layout.h"
#include "support/engine_fixture.h"
#include "platform/input.h"
#include "platform/ui.h"

namespace bb::test {
namespace {

class KeyedButtonsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    InputState::Current() = InputState{};
  }
  void TearDown() override {
    InputState::Current() = InputState{};
    EngineTest::TearDown();
  }
  /// A button on its own canvas of `order`, counting its presses in `count`.
  Button* Make(const char* name, const char* key, int order, int& count) {
    engine();
    GameObject* canvas = GameObject::Create(std::string(name) + "Canvas");
    canvas->AddComponent<Canvas>()->sortingOrder = order;
    GameObject* o = GameObject::Create(name, canvas);
    o->AddComponent<Rect>();
    Button* b = o->AddComponent<Button>();
    b->key = key;
    b->onClick.AddListener([&count] { ++count; });
    return b;
  }
  /// One frame of input with `key` held (or nothing held).
  static void Hold(std::optional<Key> key) {
    InputState& in = InputState::Current();
    in.EndFrame();
    for (std::size_t k = 0; k < static_cast<std::size_t>(Key::Count); ++k)
      in.SetKey(static_cast<Key>(k), key && static_cast<Key>(k) == *key);
    UiLayout::HandleKeys();
  }
};

TEST_F(KeyedButtonsTest, TheTopmostActiveButtonAnswersOncePerPress) {
  int under = 0, over = 0, other = 0;
  Make("Under", "j", 0, under);
  Button* top = Make("Over", "j", 5, over);
  Make("Other", "k", 0, other);
  Frames(1);

  Hold(Key::J);
  Hold(Key::J);  // still held: no second press
  Hold(std::nullopt);
  EXPECT_EQ(over, 1);
  EXPECT_EQ(under, 0) << "the button drawn on top takes the key";
  EXPECT_EQ(other, 0);

  top->gameObject().SetActive(false);
  Hold(Key::J);
  Hold(std::nullopt);
  EXPECT_EQ(under, 1) << "a hidden button leaves the key to the next one";
  top->gameObject().SetActive(true);
  top->interactable = false;
  Hold(Key::J);
  EXPECT_EQ(under, 2) << "so does one that cannot be pressed";
  EXPECT_EQ(over, 1);
}

TEST_F(KeyedButtonsTest, ASceneNamingNoKeyIsRefused) {
  WriteRaw("01_keys.json", R"({"format": 1, "index": 1, "objects": [
    {"name": "Btn", "components": [{"type": "Button", "fields": {"key": "F13"}}]}]})");
  scenes().LoadSceneNow(1);
  Frames(1);
  EXPECT_TRUE(HasError({"F13", "no key named"})) << ErrorText();
  EXPECT_EQ(GameObject::Find("Btn"), nullptr);
}

}  // namespace
}  // namespace bb::test
