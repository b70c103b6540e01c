// The type registry: fields set by name from scene data, operations called by name, and
// event lists.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/json_value.h"
#include "support/engine_fixture.h"
#include "platform/input.h"
#include "platform/ui.h"

namespace bb::test {
namespace {

using nlohmann::json;

// Checks that components can be driven by name: fields are set and read, operations are called
// with argument lists, and event lists bundle such calls. Scene text or a JSON value becomes a
// Value, which a ValueCodec or a registered field setter turns into a typed variable. A refusal
// shows up either as a thrown FieldError or as a false result with a recorded error. Probe calls
// and errors gather in shared logs, so tests clear these before a step whose exact records or
// counts they compare. Tests with types of their own register them in the global registry before
// using them by name.
class RegistryTest : public EngineTest {
 protected:
  /// A resolver for decoding values outside a scene: refs name no object.
  struct NoObjects : RefResolver {
    // Null is a valid way to say "no object"; any other reference throws, which Decodes reports as
    // a failed decode.
    GameObject* ResolveObject(const Value& ref) override {
      if (ref.IsNull()) return nullptr;
      throw FieldError("no object " + ref.Describe());
    }
    GameObject* Self() override { return nullptr; }
  };
  // Only a FieldError counts as a refusal; any other exception escapes and fails the test. The
  // codec writes straight into out, so a caller can inspect what a failed decode left there.
  template <class T>
  bool Decodes(const json& j, T& out) {
    NoObjects r;
    try {
      ValueCodec<T>::Decode(ValueFromJson(j), out, r);
      return true;
    } catch (const FieldError&) {
      return false;
    }
  }
};

TEST_F(RegistryTest, SceneFileSetsEveryKindOfField) {
  // target is written as a path from the root, while probe gives just an object name and must end
  // up at the Probe component on that object. The last onFire entry leaves out its target.
  WriteScene("fields.json", json::parse(R"({"index": 0, "objects": [
    {"name": "Parent", "children": [{"name": "Child", "components": [{"type": "Probe"}]}]},
    {"name": "Box", "components": [{"type": "Probe"}, {"type": "Holder", "fields": {
      "count": 42, "speed": 3, "flag": true, "label": "hello", "offset": [1, 2.5, -3],
      "tint": "#ff8000", "numbers": [3, 1, 2], "words": ["a", "b"], "target": "Parent/Child",
      "probe": "Child",
      "onFire": [{"target": "Parent/Child", "component": "Probe", "op": "Add", "args": [3]},
                 {"target": "Parent/Child", "component": "Probe", "op": "Say", "args": ["hi"]},
                 {"component": "Probe", "op": "Ping", "args": []}]}}]}]})"));
  ASSERT_TRUE(scenes().LoadSceneNow(0)) << ErrorText();
  Holder* h = GameObject::Find("Box")->GetComponent<Holder>();
  GameObject* child = GameObject::Find("Parent/Child");
  ASSERT_TRUE(h && child);
  EXPECT_EQ(h->count, 42);
  EXPECT_FLOAT_EQ(h->speed, 3.0f);
  EXPECT_TRUE(h->flag);
  EXPECT_EQ(h->label, "hello");
  EXPECT_EQ(h->offset, (Vec3{1, 2.5f, -3}));
  EXPECT_FLOAT_EQ(h->tint.r, 1.0f);
  // The hex pair 80 is 128, so green is 128 / 255, about 0.502 and not exactly one half. With six
  // digits no alpha is given, and it becomes 1.
  EXPECT_FLOAT_EQ(h->tint.g, 128 / 255.0f);
  EXPECT_FLOAT_EQ(h->tint.b, 0.0f);
  EXPECT_FLOAT_EQ(h->tint.a, 1.0f);
  EXPECT_EQ(h->numbers, (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(h->words, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(h->target.get(), child);
  EXPECT_EQ(h->probe.get(), child->GetComponent<Probe>());
  ASSERT_EQ(h->onFire.calls.size(), 3u);
  EXPECT_EQ(h->onFire.calls[2].target.get(), &h->gameObject()) << "no target: the object itself";

  // Drops whatever was recorded up to here, so that the comparison below sees only what Fire
  // caused, in list order.
  ClearCalls();
  h->Fire();
  EXPECT_EQ(TakeCalls(), (Strings{"Child.Probe:Add 3", "Child.Probe:Say hi", "Box.Probe:Ping"}));
  EXPECT_EQ(child->GetComponent<Probe>()->added, 3);
}

TEST_F(RegistryTest, FieldsReadBackByName) {
  engine();
  Holder* h = GameObject::Create("Box")->AddComponent<Holder>();
  h->count = 7;
  h->offset = {1, 2, 3};
  // FindFor starts from a live object and its C++ type, while Find further down starts from the
  // registered name.
  const TypeInfo* type = TypeRegistry::Global().FindFor(*h);
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->name, "Holder");
  EXPECT_EQ(h->TypeName(), "Holder");
  EXPECT_EQ(type->FindField("count")->get(*h), Value(7));
  // A Vec3 reads back as a plain list of three numbers, the same shape that scene data uses to set
  // it.
  EXPECT_EQ(type->FindField("offset")->get(*h), (Value::List{1.0f, 2.0f, 3.0f}));
  EXPECT_EQ(type->FindField("nothing"), nullptr);
  EXPECT_EQ(type->FindOperation("Fire")->arity, 0);
  EXPECT_EQ(TypeRegistry::Global().Find("Probe")->FindOperation("Add")->arity, 1);
  EXPECT_EQ(&h->gameObject(), GameObject::Find("Box"));
  EXPECT_EQ(GameObject::Find("Box")->GetComponent("Holder"), h);
  // Probe is a registered name, but this object has no such component, so the answer is null.
  EXPECT_EQ(GameObject::Find("Box")->GetComponent("Probe"), nullptr);
}

// A colour is text with # and six or eight hex digits in either case, or a list of three or four
// numbers. Without a fourth part alpha is 1; with one, as in #FF000080, it is 128 / 255. Short
// forms, stray spaces and mixed lists are refused.
TEST_F(RegistryTest, ColourValues) {
  struct Case {
    const char* json;
    bool ok;
    Color expected;
  };
  const Case cases[] = {
      {R"("#00ff00")", true, {0, 1, 0, 1}},
      {R"("#FF000080")", true, {1, 0, 0, 128 / 255.0f}},
      {R"([0.5, 0.25, 1])", true, {0.5f, 0.25f, 1, 1}},
      {R"([0, 0, 0, 0])", true, {0, 0, 0, 0}},
      {R"("#0f0")", false, {}},
      {R"("00ff00")", false, {}},
      {R"("#gg0000")", false, {}},
      {R"("#00ff00 ")", false, {}},
      {R"([1, 0])", false, {}},
      {R"([1, 0, 0, 1, 1])", false, {}},
      {R"([1, "0", 0])", false, {}},
      {R"(null)", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // No accepted case contains 0.3, so a refused value that was written even in part would show
    // in the comparison below.
    Color out{0.3f, 0.3f, 0.3f, 0.3f};
    EXPECT_EQ(Decodes(json::parse(c.json), out), c.ok);
    if (c.ok) {
      EXPECT_FLOAT_EQ(out.r, c.expected.r);
      EXPECT_FLOAT_EQ(out.g, c.expected.g);
      EXPECT_FLOAT_EQ(out.b, c.expected.b);
      EXPECT_FLOAT_EQ(out.a, c.expected.a);
    } else {
      EXPECT_EQ(out, (Color{0.3f, 0.3f, 0.3f, 0.3f})) << "a bad value leaves the field as it was";
    }
  }
}

// The kinds do not convert into one another: the text "3" is no number and true is no integer.
// What counts for an int is the value, not the spelling, so 3.0 passes and 3.5 does not.
// 1099511627776 is 2^40, too large for an int but still fine as a float.
TEST_F(RegistryTest, NumberAndTextValues) {
  struct Case {
    const char* json;
    bool asInt, asFloat, asBool, asText;
  };
  const Case cases[] = {
      {"3", true, true, false, false},
      {"3.0", true, true, false, false},
      {"-2", true, true, false, false},
      {"3.5", false, true, false, false},
      {"1099511627776", false, true, false, false},  // beyond 32 bits
      {R"("3")", false, false, false, true},
      {"true", false, false, true, false},
      {"null", false, false, false, false},
      {"[3]", false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    json j = json::parse(c.json);
    int i = 0;
    float f = 0;
    bool b = false;
    std::string t;
    EXPECT_EQ(Decodes(j, i), c.asInt);
    EXPECT_EQ(Decodes(j, f), c.asFloat);
    EXPECT_EQ(Decodes(j, b), c.asBool);
    EXPECT_EQ(Decodes(j, t), c.asText);
  }
  // Two good items come before the bad one, so a decoder that filled the list as it went would
  // leave 1 and 2 here instead of the 9.
  std::vector<int> list{9};
  EXPECT_FALSE(Decodes(json::parse(R"([1, 2, "x"])"), list));
  EXPECT_EQ(list, (std::vector<int>{9})) << "a list with a bad item is not half taken";
}

// Every case runs on the same probe, so its sum carries over from case to case. Refused calls must
// report the type and operation by name, along with what was expected.
TEST_F(RegistryTest, CallOperationChecksNameArityAndArguments) {
  Probe* p = MakeProbe("P");
  struct Case {
    const char* op;
    std::vector<Value> args;
    bool ok;
    Strings errorParts;
  };
  const std::vector<Case> cases = {
      {"Ping", {}, true, {}},
      {"Add", {5}, true, {}},
      {"Add", {5.0}, true, {}},
      {"Say", {"words"}, true, {}},
      {"Dance", {}, false, {"Probe.Dance"}},
      {"Ping", {1}, false, {"Probe.Ping", "0 argument"}},
      {"Add", {}, false, {"Probe.Add", "1 argument"}},
      {"Add", {1, 2}, false, {"Probe.Add", "1 argument"}},
      {"Add", {"five"}, false, {"Probe.Add", "whole number"}},
      {"Say", {5}, false, {"Probe.Say", "text"}},
      {"Throw", {}, false, {"Probe.Throw", "probe op failed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    // Both logs are emptied for each case, because the checks below count exactly one call or
    // exactly one error.
    Records().clear();
    ClearCalls();
    EXPECT_EQ(CallOperation(*p, c.op, c.args), c.ok);
    if (c.ok) {
      EXPECT_TRUE(Errors().empty()) << ErrorText();
      EXPECT_EQ(Calls().size(), 1u);
    } else {
      std::vector<std::string> parts(c.errorParts.begin(), c.errorParts.end());
      // Starting from the count also guards the loop: with no error recorded, named is false and
      // the && never reads Errors()[0].
      bool named = Errors().size() == 1;
      for (auto& part : parts) named = named && Errors()[0].find(part) != std::string::npos;
      EXPECT_TRUE(named) << ErrorText();
    }
  }
  // Only the two accepted Add calls count, 5 and 5.0, which give 10. The calls with a wrong count
  // or kind of argument must not have changed the sum.
  EXPECT_EQ(p->added, 10);
  // This type is never registered, so there is no entry to look the operation up in; the call must
  // return false with an error instead of failing hard.
  struct Unlisted : Component {};
  auto* u = p->gameObject().AddComponent<Unlisted>();
  EXPECT_FALSE(CallOperation(*u, "Ping"));
  EXPECT_TRUE(HasError({"Ping"})) << ErrorText();
}

// The records must read Probe2, not Probe: an operation reached through the derived type reports
// under that type's name.
TEST_F(RegistryTest, InheritedOperationsRegisterOnTheDerivedType) {
  Probe2* p = MakeProbe<Probe2>("P");
  ClearCalls();
  EXPECT_TRUE(CallOperation(*p, "Ping"));
  EXPECT_TRUE(CallOperation(*p, "Add", {2}));
  EXPECT_EQ(TakeCalls(), (Strings{"P.Probe2:Ping", "P.Probe2:Add 2"}));
}

/// A game button built on the engine's: it registers only what it adds.
class BigButton : public Button {
 public:
  int size = 1;
  bool interactable = false;  // hides the base's field of the same name
  void Grow() { ++size; }
};

/// A base registered after its derived type.
class LateBase : public Component {
 public:
  int level = 0;
  void Raise() { ++level; }
};
// It adds nothing of its own, so whatever is found on it by name has to come from LateBase.
class LateChild : public LateBase {};

TEST_F(RegistryTest, DerivedTypeAnswersToItsBaseMembersByName) {
  auto& r = TypeRegistry::Global();
  // Only the new members are listed; Base links to Button's entry for the rest. The pointer
  // &BigButton::interactable picks the hiding member, so that name leads to the derived field.
  r.Register<BigButton>("BigButton")
      .Base<Button>()
      .Field("size", &BigButton::size)
      .Field("interactable", &BigButton::interactable)
      .Op("Grow", &BigButton::Grow);
  // LateBase has no entry yet when its child names it as a base. The level field in the scene and
  // the Raise call below work only if the base is looked up later, at the time of use.
  r.Register<LateChild>("LateChild").Base<LateBase>();
  r.Register<LateBase>("LateBase").Field("level", &LateBase::level).Op("Raise", &LateBase::Raise);

  WriteScene("derived.json", json::parse(R"({"index": 0, "objects": [
    {"name": "Probed", "components": [{"type": "Probe"}]},
    {"name": "Big", "components": [{"type": "BigButton", "fields": {
      "size": 3, "interactable": true,
      "onClick": [{"target": "Probed", "component": "Probe", "op": "Add", "args": [2]}]}}]},
    {"name": "Late", "components": [{"type": "LateChild", "fields": {"level": 4}}]}]})"));
  ASSERT_TRUE(scenes().LoadSceneNow(0)) << ErrorText();
  auto* big = GameObject::Find("Big")->GetComponent<BigButton>();
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(big->size, 3);
  EXPECT_EQ(big->onClick.calls.size(), 1u) << "a base field set from the scene file";
  // The derived field starts out false, so true shows that the scene value reached it and not the
  // base's field.
  EXPECT_TRUE(big->interactable) << "the derived type's own field of that name";
  EXPECT_TRUE(big->Button::interactable) << "the base's keeps its own value";

  const TypeInfo* type = r.FindFor(*big);
  ASSERT_NE(type, nullptr);
  ClearCalls();
  // Press is registered on Button only. It runs the onClick list from the scene, which leaves the
  // single Probe record compared below; Grow changes size from 3 to 4 and records nothing.
  EXPECT_TRUE(CallOperation(*big, "Press")) << "a base operation";
  EXPECT_TRUE(CallOperation(*big, "Grow"));
  EXPECT_EQ(TakeCalls(), (Strings{"Probed.Probe:Add 2"}));
  EXPECT_EQ(big->size, 4);
  EXPECT_TRUE(type->IsA(*r.Find("Button")));
  // The relation runs one way, from derived to base, and a sibling such as Slider does not match
  // either.
  EXPECT_FALSE(r.Find("Button")->IsA(*type));
  EXPECT_FALSE(type->IsA(*r.Find("Slider")));
  Strings names;
  for (const FieldInfo* f : type->AllFields()) names.push_back(f->name);
  // The order matters to the comparison: own fields as registered, then the base's. Both types
  // have an interactable field, and the hidden one must not appear a second time.
  EXPECT_EQ(names, (Strings{"size", "interactable", "onClick", "key"})) << "own first, shadowed base fields once";

  auto* late = GameObject::Find("Late")->GetComponent<LateChild>();
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(late->level, 4) << "the base was registered after the derived type";
  EXPECT_TRUE(CallOperation(*late, "Raise"));
  // The scene set 4 and one Raise added 1.
  EXPECT_EQ(r.FindFor(*late)->FindField("level")->get(*late), Value(5));
  EXPECT_EQ(r.FindFor(*late)->FindField("nothing"), nullptr);
}

TEST_F(RegistryTest, PropertiesWithoutASetterAreReadOnly) {
  const TypeInfo* joystick = TypeRegistry::Global().Find("Joystick");
  ASSERT_NE(joystick, nullptr);
  struct Case {
    const char* field;
    bool readOnly;
  };
  for (const Case& c : {Case{"Horizontal", true}, Case{"touched", true}, Case{"deadZone", false}}) {
    SCOPED_TRACE(c.field);
    ASSERT_NE(joystick->FindField(c.field), nullptr);
    EXPECT_EQ(joystick->FindField(c.field)->readOnly, c.readOnly);
  }
  engine();
  auto* stick = GameObject::Create("Stick")->AddComponent<Joystick>();
  // A setter takes a resolver even for a plain number that holds no references.
  NoObjects none;
  try {
    // Writing to a read-only field has to throw, not pass silently; if it returns, the next line
    // records the failure.
    joystick->FindField("Horizontal")->set(*stick, Value(0.5), none);
    ADD_FAILURE() << "a read-only field took a value";
  } catch (const FieldError& e) {
    EXPECT_NE(std::string(e.what()).find("read-only"), std::string::npos) << e.what();
  }
}

/// A type whose fields do not all copy: a derived value and a setter that refuses odd numbers.
class Picky : public Component {
 public:
  // Reached through the property "even", whose setter refuses odd values; test code can still
  // store an odd number here directly.
  int even = 0;
  std::string label;
};

// A copy reads each field of the original and writes it to the new object. The property "twice"
// has only a getter, so it must be left out without an error, while a setter that throws costs
// just its own field and is reported.
TEST_F(RegistryTest, CopiesSkipReadOnlyFieldsAndReportFieldsThatFailToCopy) {
  TypeRegistry::Global()
      .Register<Picky>("Picky")
      .Property<int>("twice", [](const Picky& p) { return 2 * p.even; })
      .Property<int>("even", [](const Picky& p) { return p.even; },
                     [](Picky& p, int v) {
                       // Throws before the assignment, so a refused value leaves the old one in
                       // place.
                       if (v % 2 != 0) throw FieldError("expected an even number, got " + std::to_string(v));
                       p.even = v;
                     })
      .Field("label", &Picky::label);
  engine();
  GameObject* original = GameObject::Create("Original");
  auto* picky = original->AddComponent<Picky>();
  picky->even = 4;
  picky->label = "kept";

  GameObject* copy = GameObject::Instantiate(*original, {0, 0, 0});
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetComponent<Picky>()->even, 4);
  EXPECT_TRUE(Errors().empty()) << "the read-only field is not written: " << ErrorText();

  // Written to the member directly, past the setter. The getter then hands out 3, and the setter
  // refuses it on the copy.
  picky->even = 3;  // a value the setter refuses
  Records().clear();
  copy = GameObject::Instantiate(*original, {0, 0, 0});
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetComponent<Picky>()->even, 0) << "the copy keeps its own value";
  // The label is registered after the failing property, so its arrival shows that copying went on
  // past the error.
  EXPECT_EQ(copy->GetComponent<Picky>()->label, "kept") << "the other fields are still copied";
  EXPECT_EQ(Errors().size(), 1u) << ErrorText();
  EXPECT_TRUE(HasError({"Original", "Picky.even", "even number"})) << ErrorText();
}

// Two of the five calls must fail: Bare has no Probe, and Throw raises an error. Each is reported,
// and the calls after it as well as the code listener still run.
TEST_F(RegistryTest, EventListCallsInOrderAndSkipsWhatIsGone) {
  Probe* a = MakeProbe("A");
  Probe* b = MakeProbe("B");
  GameObject* bare = GameObject::Create("Bare");
  EventList list;
  list.calls = {{Ref<GameObject>(&a->gameObject()), "Probe", "Add", {1}},
                {Ref<GameObject>(&b->gameObject()), "Probe", "Ping", {}},
                {Ref<GameObject>(bare), "Probe", "Ping", {}},
                {Ref<GameObject>(&a->gameObject()), "Probe", "Throw", {}},
                {Ref<GameObject>(&a->gameObject()), "Probe", "Say", {"last"}}};
  Strings order;
  list.AddListener([&] { order.push_back("listener"); });
  EXPECT_FALSE(list.empty());
  ClearCalls();
  list.Invoke();
  EXPECT_EQ(TakeCalls(), (Strings{"A.Probe:Add 1", "B.Probe:Ping", "A.Probe:Say last"}));
  EXPECT_EQ(order, (Strings{"listener"}));
  EXPECT_TRUE(HasError({"Bare", "Probe"})) << ErrorText();
  EXPECT_TRUE(HasError({"Probe.Throw"})) << ErrorText();

  GameObject::Destroy(&b->gameObject());
  // One frame runs after Destroy; from then on the list's reference to B counts as having no
  // target, and the call is reported and skipped.
  Frames(1);
  Records().clear();
  ClearCalls();
  list.Invoke();
  EXPECT_EQ(TakeCalls(), (Strings{"A.Probe:Add 1", "A.Probe:Say last"}));
  EXPECT_TRUE(HasError({"Probe.Ping", "no target"})) << ErrorText();
  // A list holds both registered calls and code listeners, so both are removed before it is
  // expected to be empty.
  list.calls.clear();
  list.RemoveAllListeners();
  EXPECT_TRUE(list.empty());
}

TEST_F(RegistryTest, EventListShowsAndHidesObjectsAndRefusesOtherObjectCalls) {
  engine();
  GameObject* panel = GameObject::Create("Panel");
  GameObject* other = GameObject::Create("Other", nullptr, false);
  EventList list;
  // The component name "GameObject" stands for the target object itself, not for a component on
  // it. SetActive with a true or false argument is carried out, while Destroy is refused.
  list.calls = {{Ref<GameObject>(panel), "GameObject", "SetActive", {false}},
                {Ref<GameObject>(other), "GameObject", "SetActive", {true}},
                {Ref<GameObject>(panel), "GameObject", "Destroy", {}},
                {Ref<GameObject>(panel), "GameObject", "SetActive", {"yes"}}};
  list.Invoke();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(other->activeSelf());
  EXPECT_FALSE(panel->isDestroyed());
  // One error is for Destroy, the other for the text "yes" where a truth value is needed. That
  // last call is refused, so Panel stays hidden from the first one.
  EXPECT_EQ(Errors().size(), 2u) << ErrorText();
  EXPECT_TRUE(HasError({"GameObject.Destroy", "Panel"})) << ErrorText();
}

TEST_F(RegistryTest, SceneButtonsShowAndHideObjectsAndAWrongObjectCallIsRefused) {
  WriteRaw("good.json", R"({"format": 1, "index": 0, "objects": [
    {"name": "Panel"},
    {"name": "Close", "components": [{"type": "Button", "fields": {"onClick": [
      {"target": "Panel", "component": "GameObject", "op": "SetActive", "args": [false]}]}}]}]})");
  // The entry names no target, so it would act on the Close object itself.
  WriteRaw("bad.json", R"({"format": 1, "index": 1, "objects": [
    {"name": "Close", "components": [{"type": "Button", "fields": {"onClick": [
      {"component": "GameObject", "op": "Destroy"}]}}]}]})");
  ASSERT_TRUE(scenes().LoadSceneNow(0)) << ErrorText();
  GameObject::Find("Close")->GetComponent<Button>()->Press();
  // Find passes over inactive objects, so null here means hidden, not destroyed.
  EXPECT_EQ(GameObject::Find("Panel"), nullptr) << "hidden by the click";
  // The forbidden call is caught while the scene loads, before any click could run it, and the
  // error names both the permitted operation and the file.
  EXPECT_FALSE(scenes().LoadSceneNow(1));
  EXPECT_TRUE(HasError({"GameObject.SetActive", "bad.json"})) << ErrorText();
}

TEST_F(RegistryTest, EventListRoundTripsThroughValues) {
  Probe* a = MakeProbe("A");
  EventList list;
  list.calls = {{Ref<GameObject>(&a->gameObject()), "Probe", "Add", {4}}};
  // Encoding gives a list with one keyed entry per call, and decoding must accept that form again.
  Value encoded = ValueCodec<EventList>::Encode(list);
  ASSERT_TRUE(encoded.IsList());
  ASSERT_EQ(encoded.AsList().size(), 1u);
  EXPECT_EQ(*encoded.AsList()[0].Find("op"), Value("Add"));
  // An encoded target is a keyed value whose "ref" holds the object's id, unlike the text paths in
  // scene files. Decoding therefore needs a resolver that looks the id up in the running engine.
  struct ById : RefResolver {
    GameObject* ResolveObject(const Value& ref) override {
      return Engine::Current()->ObjectById(static_cast<std::uint64_t>(ref.Find("ref")->AsInt()));
    }
    GameObject* Self() override { return nullptr; }
  } byId;
  EventList decoded;
  ValueCodec<EventList>::Decode(encoded, decoded, byId);
  ASSERT_EQ(decoded.calls.size(), 1u);
  EXPECT_EQ(decoded.calls[0].target.get(), &a->gameObject());
  EXPECT_EQ(decoded.calls[0].args, (std::vector<Value>{4}));
}

TEST_F(RegistryTest, NameTakenOverByAnotherTypeNoLongerAnswersForTheOldOne) {
  struct Old : Component {
    int x = 1;
  };
  struct New : Component {
    std::string y = "new";
  };
  TypeRegistry::Global().Register<Old>("TakenOver").Field("x", &Old::x);
  // Registering a second type under the same name takes the name away from the first.
  TypeRegistry::Global().Register<New>("TakenOver").Field("y", &New::y);
  engine();
  auto* old = GameObject::Create("O")->AddComponent<Old>();
  // Handing out the entry for New would apply its field access to an object that is an Old, so the
  // lookup has to give null, and the type name is empty.
  EXPECT_EQ(TypeRegistry::Global().FindFor(*old), nullptr) << "its fields are not the new type's";
  EXPECT_EQ(old->TypeName(), "");
  auto* made = GameObject::Find("O")->AddComponent("TakenOver");
  ASSERT_NE(made, nullptr);
  // Creating by name must build the type that holds the name now; the cast tells New from Old.
  EXPECT_NE(dynamic_cast<New*>(made), nullptr);
  EXPECT_EQ(made->TypeName(), "TakenOver");
}

}  // namespace
}  // namespace bb::test

namespace bb::test {
namespace {

TEST_F(RegistryTest, AnEventListThatRunsItselfIsRefusedOnceNotRecursedForever) {
  engine();
  GameObject* o = GameObject::Create("Loop");
  auto* holder = o->AddComponent<Holder>();
  auto* probe = o->AddComponent<Probe>();
  // Fire runs onFire, whose first call fires again; the probe's call after it still runs.
  holder->onFire.calls.push_back({o, "Holder", "Fire", {}});
  holder->onFire.calls.push_back({o, "Probe", "Add", {Value(std::int64_t{1})}});
  // The outer run reaches the Holder call, whose inner run is refused with one error, and then
  // goes on to Add 1. So added is 1 and the recursion ends at the first level.
  holder->Fire();
  EXPECT_EQ(probe->added, 1);
  EXPECT_EQ(Errors().size(), 1u) << ErrorText();
  EXPECT_TRUE(HasError({"run again from inside itself"}));
  // The mark that a list is running must be cleared when the run ends; otherwise this call would
  // be refused too and added would stay at 1.
  holder->Fire();  // and it runs again normally afterwards
  EXPECT_EQ(probe->added, 2);
}

}  // namespace
}  // namespace bb::test
