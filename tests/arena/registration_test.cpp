// The presentation components as scene files and scenarios see them: every field by its name,
// with the defaults a new component gets, and values read from a scene file by name.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "arena/health_bar_roatation.h"
#include "arena/idle_look_at.h"
#include "arena/rotate.h"
#include "arena/text_rotation.h"
#include "arena/text_rotation2.h"
#include "arena/uv_scroll.h"
#include "support/arena_fixture.h"
#include "platform/registry.h"
#include "platform/tween.h"

namespace bb::test {
namespace {

using Registration = ArenaTest;

// Each row goes through the registry by string, type first, then field, then the field's getter on
// a live component, so renaming a type or field in its registration fails here even if the C++
// member still exists.
TEST_F(Registration, EveryFieldIsThereByNameWithItsDefault) {
  struct Case {
    std::string type, field;
    Value expected;
  };
  // An unset reference reads as an empty Value, while AI, which holds several, reads as an empty
  // list. Vectors read as three-number lists and enums as their names, such as "Restart".
  const Case cases[] = {
      {"HealthBarRoatation", "CameraTransform", Value()},
      {"TextRotation", "CameraTransform", Value()},
      {"TextRotation2", "CameraTransform", Value()},
      {"IdleLookAt", "LookAt", Value()},
      {"UVscroll", "materialId", Value(0)},
      {"UVscroll", "scrollSpeedX", Value(0.5f)},
      {"UVscroll", "scrollSpeedY", Value(0.5f)},
      {"UVscroll", "rend", Value()},
      {"rotate", "rotationAxis", Value(Value::List{0.0f, 360.0f, 0.0f})},
      {"rotate", "duration", Value(2.0f)},
      {"rotate", "loopType", Value("Restart")},
      {"rotate", "easeType", Value("Linear")},
      {"BananaSpawner", "SingleBanna", Value()},
      {"BananaSpawner", "Bunch_Of_Banana", Value()},
      {"BananaSpawner", "PlanSize", Value(Value::List{0.0f, 0.0f, 0.0f})},
      {"BananaSpawner", "instantiateValue", Value(0)},
      {"BannaAttractor", "attractionRange", Value(5.0f)},
      {"BannaAttractor", "speed", Value(2.0f)},
      {"BannaAttractor", "player", Value()},
      {"BannaAttractor", "AI", Value(Value::List{})},
  };
  GameObject* holder = Object("Holder");
  for (const Case& c : cases) {
    const TypeInfo* type = TypeRegistry::Global().Find(c.type);
    // The assertion ends the whole test at the first unknown type, because the next line
    // dereferences the pointer.
    ASSERT_NE(type, nullptr) << c.type;
    const FieldInfo* field = type->FindField(c.field);
    ASSERT_NE(field, nullptr) << c.type << "." << c.field;
    // Rows of one type share a component: the first UVscroll row adds it and the next three find
    // it again. That is sound because the loop only reads fields and runs no frame in between.
    Component* component = holder->GetComponent(c.type);
    if (!component) component = holder->AddComponent(c.type);
    ASSERT_NE(component, nullptr) << c.type;
    EXPECT_EQ(field->get(*component), c.expected) << c.type << "." << c.field << " reads "
                                                  << field->get(*component).Describe();
  }
}

TEST_F(Registration, TheRendererIsFoundNotSet) {
  const FieldInfo* rend = TypeRegistry::Global().Find("UVscroll")->FindField("rend");
  ASSERT_NE(rend, nullptr);
  EXPECT_TRUE(rend->readOnly);
}

// Both fields can be read by name, as the defaults table does, but their registration must mark
// them read-only.
TEST_F(Registration, ABananasFightersAreFoundNotSet) {
  const TypeInfo* type = TypeRegistry::Global().Find("BannaAttractor");
  ASSERT_NE(type, nullptr);
  for (const char* name : {"player", "AI"}) {
    const FieldInfo* field = type->FindField(name);
    ASSERT_NE(field, nullptr) << name;
    EXPECT_TRUE(field->readOnly) << name;
  }
}

TEST_F(Registration, ASceneFileSetsTheFieldsByName) {
  // The index here must match the number given to LoadSceneNow. References are written as object
  // names. Every value set differs from its default, for example duration 3 against 2 and Yoyo
  // against Restart, so a field the loader skipped would show up below.
  WriteScene("look.json", nlohmann::json::parse(R"({"index": 0, "objects": [
    {"name": "Camera"},
    {"name": "Target"},
    {"name": "Bar", "components": [{"type": "HealthBarRoatation", "fields": {"CameraTransform": "Camera"}}]},
    {"name": "Follower", "components": [{"type": "IdleLookAt", "fields": {"LookAt": "Target"}}]},
    {"name": "Pond", "components": [{"type": "MeshRenderer", "fields": {"shape": "plane", "texture": "water"}},
      {"type": "UVscroll", "fields": {"scrollSpeedX": 0.1, "scrollSpeedY": -0.2}}]},
    {"name": "Spinner", "components": [{"type": "rotate",
      "fields": {"rotationAxis": [0, 720, 0], "duration": 3, "loopType": "Yoyo", "easeType": "OutQuad"}}]}]})"));
  ASSERT_TRUE(scenes().LoadSceneNow(0)) << ErrorText();
  // The values are read after a frame has run, so the checks also cover the components' first
  // frame leaving them as loaded.
  Frames(1);

  auto* bar = GameObject::Find("Bar")->GetComponent<HealthBarRoatation>();
  EXPECT_EQ(bar->CameraTransform.get(), GameObject::Find("Camera"));
  EXPECT_EQ(GameObject::Find("Follower")->GetComponent<IdleLookAt>()->LookAt.get(), GameObject::Find("Target"));
  auto* scroll = GameObject::Find("Pond")->GetComponent<UVscroll>();
  EXPECT_FLOAT_EQ(scroll->scrollSpeedX, 0.1f);
  EXPECT_FLOAT_EQ(scroll->scrollSpeedY, -0.2f);
  // The scene gives no rend, so the scroller must have picked up the MeshRenderer on its own
  // object.
  EXPECT_EQ(scroll->renderer().get(), GameObject::Find("Pond")->GetComponent<MeshRenderer>());
  auto* spin = GameObject::Find("Spinner")->GetComponent<rotate>();
  // Zero tolerance works because 0 and 720 are exact as floats; 0.1 and -0.2 are not, hence the
  // float comparison for the speeds.
  ExpectNear(spin->rotationAxis, {0, 720, 0}, 0, "rotationAxis");
  EXPECT_FLOAT_EQ(spin->duration, 3.0f);
  EXPECT_EQ(spin->loopType, LoopType::Yoyo);
  EXPECT_EQ(spin->easeType, Ease::OutQuad);
  EXPECT_TRUE(Errors().empty()) << ErrorText();
}

}  // namespace
}  // namespace bb::test
