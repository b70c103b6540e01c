// The one rule by which scenarios name members: "Class.member" (the static instance, else the
// first component on an active object), "path:A/B/C:Class.member", and members reached through
// reference fields. One world of objects, one table of addresses.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/member_path.h"
#include "engine/core/device_clock.h"
#include "support/engine_fixture.h"

namespace bb::test {
namespace {

/// A class with a static instance, which the rule prefers over the first active component.
class Keeper : public Component {
 public:
  static inline Ref<Keeper> Instance;
  int score = 0;
};

/// A game probe built on the test probe: it answers to Probe's members and to the name Probe.
class LoudProbe : public Probe {};

class MemberPathTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    auto& r = TypeRegistry::Global();
    r.Register<Keeper>("Keeper").Instance([] { return Keeper::Instance.get(); }).Field("score", &Keeper::score);
    r.Register<LoudProbe>("LoudProbe").Base<Probe>();

    engine();
    // In creation order; each address below picks among these.
    Hold("Sleeping", 1, nullptr, /*active=*/false);
    kid_ = MakeProbe("Kid");
    kid_->added = 5;
    Hold("Awake", 2, kid_);
    Probe* doomed = MakeProbe("Doomed");
    Hold("Dangling", 3, doomed);
    MakeProbe<LoudProbe>("Loud")->added = 7;
    GameObject::Create("KeeperA")->AddComponent<Keeper>()->score = 10;
    auto* b = GameObject::Create("KeeperB")->AddComponent<Keeper>();
    b->score = 20;
    Keeper::Instance = b;
    GameObject::Destroy(&doomed->gameObject());
    Frames(1);  // the destroyed object is gone at the end of the frame
  }
  void TearDown() override {
    Keeper::Instance = nullptr;
    EngineTest::TearDown();
  }

  /// An object with a Holder whose references point at `probe` and its object.
  void Hold(const std::string& name, int count, Probe* probe, bool active = true) {
    auto* h = GameObject::Create(name, nullptr, active)->AddComponent<Holder>();
    h->count = count;
    h->probe = probe;
    h->target = probe ? &probe->gameObject() : nullptr;
  }

  Probe* kid_ = nullptr;
};

TEST_F(MemberPathTest, AddressesResolveByOneRule) {
  struct Case {
    const char* address;
    std::optional<int> value;  // nullopt: read as null
    const char* why;           // part of the reason, when null
  };
  const Case cases[] = {
      {"Keeper.score", 20, ""},                        // the static instance, not the first one
      {"Holder.count", 2, ""},                         // the first on an active object
      {"path:Sleeping:Holder.count", 1, ""},           // a picked object may be inactive
      {"path:Dangling:Holder.count", 3, ""},
      {"Probe.added", 5, ""},
      {"LoudProbe.added", 7, ""},                      // a base field on the derived class
      {"path:Loud:Probe.added", 7, ""},                // a derived component answers to its base
      {"Holder.probe.added", 5, ""},                   // through a component reference
      {"Holder.target.Probe.added", 5, ""},            // through an object reference, then a class
      {"path:Dangling:Holder.probe.added", std::nullopt, "refers to nothing"},
      {"path:Dangling:Holder.target.Probe.added", std::nullopt, "refers to nothing"},
      {"Nope.count", std::nullopt, "no class 'Nope'"},
      {"Holder.nothing", std::nullopt, "no field 'nothing'"},
      {"Holder.nothing.count", std::nullopt, "no field 'nothing'"},
      {"Holder.count.more", std::nullopt, "not a reference"},
      {"Holder.target.Nope.added", std::nullopt, "has no Nope"},
      {"Holder.target.Probe", std::nullopt, "expected a class"},
      {"Keeper.score.x", std::nullopt, "not a reference"},
      {"path:Nowhere:Holder.count", std::nullopt, "no object 'Nowhere'"},
      {"path:Kid:Holder.count", std::nullopt, "has no Holder"},
      {"path:Kid", std::nullopt, "expected path:"},
      {"Holder", std::nullopt, "expected Class.member"},
      {"", std::nullopt, "expected Class.member"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    std::string why;
    std::optional<Value> value = GetMember(engine(), c.address, &why);
    if (c.value) {
      ASSERT_TRUE(value) << why;
      EXPECT_EQ(*value, Value(*c.value));
    } else {
      EXPECT_FALSE(value);
      EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
  }
  EXPECT_TRUE(Errors().empty()) << "reading is quiet: " << ErrorText();

  Keeper::Instance = nullptr;
  std::string why;
  EXPECT_EQ(GetMember(engine(), "Keeper.score", &why), Value(10)) << "no instance: the first active one";
}

TEST_F(MemberPathTest, SetAndCallGoThroughTheSameRule) {
  std::string why;
  EXPECT_TRUE(SetMember(engine(), "Holder.probe.added", 9, &why)) << why;
  EXPECT_EQ(kid_->added, 9);
  EXPECT_FALSE(SetMember(engine(), "path:Dangling:Holder.probe.added", 1, &why));
  EXPECT_NE(why.find("refers to nothing"), std::string::npos) << why;
  EXPECT_FALSE(SetMember(engine(), "Holder.count", "many", &why));
  EXPECT_NE(why.find("whole number"), std::string::npos) << why;

  ClearCalls();
  EXPECT_TRUE(CallMember(engine(), "path:Loud:Probe.Add", {1}, &why)) << why;
  EXPECT_TRUE(CallMember(engine(), "Holder.target.Probe.Ping", {}, &why)) << why;
  EXPECT_EQ(TakeCalls(), (Strings{"Loud.LoudProbe:Add 1", "Kid.Probe:Ping"}));
  struct Case {
    const char* address;
    std::vector<Value> args;
    const char* why;
  };
  const Case failures[] = {
      {"Probe.Dance", {}, "no operation 'Dance'"},
      {"Probe.Add", {}, "1 argument"},
      {"path:Dangling:Holder.target.Probe.Ping", {}, "refers to nothing"},
      {"Probe.Throw", {}, "the call failed"},
  };
  for (const Case& c : failures) {
    SCOPED_TRACE(c.address);
    EXPECT_FALSE(CallMember(engine(), c.address, c.args, &why));
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
  }
}

TEST_F(MemberPathTest, TheDeviceClockReadsAsItsRoundTripTextAndIsNotWritten) {
  ASSERT_EQ(DeviceClock::Apply("2026-12-23T23:59:30-03:30"), std::nullopt);
  std::string why;
  EXPECT_EQ(GetMember(engine(), "DeviceTime.now", &why), Value("2026-12-23T23:59:30.0000000-03:30")) << why;
  Frames(30, 1.0);  // real time runs the clock on, over midnight
  EXPECT_EQ(GetMember(engine(), "DeviceTime.now", &why), Value("2026-12-24T00:00:00.0000000-03:30")) << why;
  EXPECT_FALSE(SetMember(engine(), "DeviceTime.now", "2030-01-01T00:00:00Z", &why));
  EXPECT_NE(why.find("read-only"), std::string::npos) << why;
  EXPECT_FALSE(GetMember(engine(), "DeviceTime.later", &why)) << "the clock has no other members";
  DeviceClock::Reset();
}

}  // namespace
}  // namespace bb::test
