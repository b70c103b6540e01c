// The inspector's model: which widget each registered field gets, the object tree it lists, and
// edits written through the type registry reaching the component (or refused, leaving it be).
#include <gtest/gtest.h>

#include "engine/dev/object_browser_model.h"
#include "support/engine_fixture.h"
#include "platform/scenes.h"

namespace bb::test {
namespace {

using dev::FieldKind;

/// A component with a getter-only property, beside the fixture's Holder of every field kind.
class Gauge : public Component {
 public:
  // The getter-only percent is computed from this, so 0.5 reads as 50. The refusal test also
  // checks that level is still 0.5 after a write to percent.
  float level = 0.5f;
  Vec2 size{2, 3};
};

// SetUp builds one object, Board, carrying a Holder and a Gauge. Tests change it through
// dev::WriteField or directly, then look at it again through Field, which takes a new snapshot on
// each call.
class InspectorModelTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The fields are given as member pointers, but percent gets only a getter. That is why the
    // model must show it as a number and still refuse to edit it.
    TypeRegistry::Global()
        .Register<Gauge>("Gauge")
        .Field("level", &Gauge::level)
        .Field("size", &Gauge::size)
        .Property<float>("percent", [](const Gauge& g) { return g.level * 100; });
    engine();
    object_ = GameObject::Create("Board");
    holder_ = object_->AddComponent<Holder>();
    gauge_ = object_->AddComponent<Gauge>();
    // The referenced object has no parent, so it also counts as a second root beside Board in the
    // tree test.
    holder_->target = GameObject::Create("Elsewhere");
  }
  // The result points into views_, which the next call replaces. Use it before calling Field
  // again, and don't hold two results at once.
  const dev::FieldView& Field(const std::string& type, const std::string& name) {
    views_ = dev::ReadComponents(*object_);
    for (const auto& c : views_)
      if (c.type == type)
        for (const auto& f : c.fields)
          if (f.name == name) return f;
    // ADD_FAILURE marks the test failed but doesn't stop it, so a reference must still be
    // returned. A static one outlives the call.
    static dev::FieldView none;
    ADD_FAILURE() << "no field " << type << "." << name;
    return none;
  }

  GameObject* object_ = nullptr;
  Holder* holder_ = nullptr;
  Gauge* gauge_ = nullptr;
  std::vector<dev::ComponentView> views_;
};

TEST_F(InspectorModelTest, EachFieldGetsTheWidgetOfItsKind) {
  struct Case {
    const char* type;
    const char* field;
    FieldKind kind;
    bool editable;
  };
  // Kind and editability are separate answers: percent is a Number that can't be edited, and
  // references are recognised as such yet stay read-only.
  const std::vector<Case> cases = {
      {"Holder", "count", FieldKind::Int, true},          {"Holder", "speed", FieldKind::Number, true},
      {"Holder", "flag", FieldKind::Bool, true},          {"Holder", "label", FieldKind::Text, true},
      {"Holder", "offset", FieldKind::Vec3, true},        {"Holder", "tint", FieldKind::Color, true},
      {"Holder", "numbers", FieldKind::Other, false},     {"Holder", "words", FieldKind::Other, false},
      {"Holder", "target", FieldKind::Reference, false},  {"Holder", "probe", FieldKind::Reference, false},
      {"Holder", "onFire", FieldKind::Other, false},      {"Gauge", "size", FieldKind::Vec2, true},
      {"Gauge", "percent", FieldKind::Number, false},
  };
  // A list of three whole numbers is a list, not a vector: it stays read-only.
  holder_->numbers = {1, 2, 3};
  for (const Case& c : cases) {
    const dev::FieldView& f = Field(c.type, c.field);
    EXPECT_EQ(f.kind, c.kind) << c.type << "." << c.field;
    EXPECT_EQ(f.editable, c.editable) << c.type << "." << c.field;
  }
  EXPECT_NE(Field("Holder", "target").text.find("Elsewhere"), std::string::npos) << "a reference shows what it names";
}

TEST_F(InspectorModelTest, AnEditReachesTheComponent) {
  struct Case {
    const char* type;
    const char* field;
    Value value;
    // This reads the C++ member itself, so a write that is only echoed back by the registry
    // doesn't pass.
    std::function<bool()> took;
  };
  // Fractions such as 2.5 and 0.5 are exact in both float and double, so the read-back can be
  // compared with ==. A value like 0.1 would change on its way through a float.
  const std::vector<Case> cases = {
      {"Holder", "count", 7, [&] { return holder_->count == 7; }},
      {"Holder", "speed", 2.5, [&] { return holder_->speed == 2.5f; }},
      {"Holder", "flag", true, [&] { return holder_->flag; }},
      {"Holder", "label", "go", [&] { return holder_->label == "go"; }},
      {"Holder", "offset", Value::List{1.0, 2.0, 3.0}, [&] { return holder_->offset == Vec3{1, 2, 3}; }},
      {"Holder", "tint", Value::List{1.0, 0.5, 0.0, 1.0}, [&] { return holder_->tint.g == 0.5f && holder_->tint.a == 1; }},
      {"Gauge", "size", Value::List{4.0, 5.0}, [&] { return gauge_->size.x == 4 && gauge_->size.y == 5; }},
  };
  for (const Case& c : cases) {
    // Gauge and Holder pointers share no type the conditional could pick by itself, so one side is
    // cast to the base. The std::string makes == compare text, not addresses.
    Component* target = c.type == std::string("Gauge") ? static_cast<Component*>(gauge_) : holder_;
    EXPECT_EQ(dev::WriteField(*target, c.field, c.value), "") << c.field;
    EXPECT_TRUE(c.took()) << c.field;
    EXPECT_EQ(Field(c.type, c.field).value, c.value) << c.field << " reads back as written";
  }
}

TEST_F(InspectorModelTest, AnEditTheFieldCannotTakeIsRefusedAndChangesNothing) {
  holder_->count = 3;
  GameObject* target = holder_->target.get();
  struct Case {
    Component* component;
    const char* field;
    Value value;
    const char* why;
  };
  // In order: text for a number, a number far above the 2147483647 a 32-bit int holds, two
  // elements for a three-part vector, an unknown name, a null for a reference, and a property
  // without a setter.
  const std::vector<Case> cases = {
      {holder_, "count", "three", "count"},
      {holder_, "count", 1e12, "count"},
      {holder_, "offset", Value::List{1.0, 2.0}, "offset"},
      {holder_, "nothing", 1, "no field 'nothing'"},
      {holder_, "target", Value(), "reference"},
      {gauge_, "percent", 10.0, "read-only"},
  };
  for (const Case& c : cases) {
    const std::string why = dev::WriteField(*c.component, c.field, c.value);
    // WriteField returns an empty string on success. No expected text is empty, so an edit that
    // was wrongly accepted fails here too.
    EXPECT_NE(why.find(c.why), std::string::npos) << c.field << ": " << why;
  }
  EXPECT_EQ(holder_->count, 3);
  EXPECT_EQ(holder_->offset, Vec3{});
  EXPECT_EQ(holder_->target.get(), target);
  EXPECT_EQ(gauge_->level, 0.5f);
}

TEST_F(InspectorModelTest, TheTreeListsTopLevelObjectsButNotAHiddenSceneBeingBuilt) {
  GameObject* child = GameObject::Create("Child", object_);
  std::vector<GameObject*> roots = dev::RootObjects(engine());
  // Comparing whole vectors also fixes the order, Board before Elsewhere, and shows that Child,
  // having a parent, is left out.
  EXPECT_EQ(roots, (std::vector<GameObject*>{object_, holder_->target.get()}));
  EXPECT_EQ(child->transform().parent(), object_);

  WriteScene("next.json", nlohmann::json::parse(R"({"index": 3, "objects": [{"name": "Next"}]})"));
  // The pointers made in SetUp belong to the engine stopped here, so nothing below uses them.
  StopEngine();  // the catalog is read when the engine starts: a fresh one sees the new file
  scenes().SetLockstep(true);
  Scenes::LoadAsync(3);
  auto listed = [&] {
    for (GameObject* o : dev::RootObjects(engine()))
      if (o->name() == "Next") return true;
    return false;
  };
  Frames(1);  // in lockstep: prepared and built hidden
  bool built = false;
  for (GameObject* o : engine().Objects()) built = built || o->name() == "Next";
  // Without this the next check could pass merely because the scene had not been built yet.
  // Objects() includes the hidden object, while RootObjects must not.
  ASSERT_TRUE(built) << ErrorText();
  EXPECT_FALSE(listed()) << "built hidden for a later switch";
  Frames(1);  // switched
  EXPECT_TRUE(listed());
}

}  // namespace
}  // namespace bb::test
