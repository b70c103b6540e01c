// The watchdog starter: the calls it makes on the supervisor class, in order, when its scene
// starts and from the test control, and the real supervisor seeing the test stall once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/supervisor.h"
#include "support/services_fixture.h"

namespace bb::test {
namespace {

using Strings = std::vector<std::string>;

/// A native part whose one class notes the static calls made on it; installed for one test.
class NotingNativePart final : public NativeClassRegistry, public NativeClass {
 public:
  explicit NotingNativePart(bool hasSupervisor) : hasSupervisor_(hasSupervisor) {
    previous_ = &NativeClasses();
    SetNativeClasses(this);
  }
  ~NotingNativePart() override { SetNativeClasses(previous_); }

  NativeClass* FindNativeClass(std::string_view qualifiedName) override {
    lookups.emplace_back(qualifiedName);
    return hasSupervisor_ && qualifiedName == kAnrSupervisorClass ? this : nullptr;
  }
  void Heartbeat() override {}
  bool CallStatic(std::string_view method) override {
    calls.emplace_back(method);
    return true;
  }

  Strings lookups;
  Strings calls;

 private:
  bool hasSupervisor_;
  NativeClassRegistry* previous_;
};

class PreemptANRsTest : public ServicesTest {};

TEST_F(PreemptANRsTest, SceneStartCreatesThenStartsOnceAndTheTestControlStartsAgainFirst) {
  WriteScene("00_first.json",
             {{"index", 0}, {"objects", {{{"name", "PreemptANRs"}, {"components", {{{"type", "PreemptANRs"}}}}}}}});
  Boot();
  NotingNativePart native(true);
  scenes().LoadSceneNow(0);
  EXPECT_TRUE(native.calls.empty());  // its work waits for the scene's start
  Frames(5);
  EXPECT_EQ(native.calls, (Strings{"create", "start"}));
  EXPECT_EQ(native.lookups, Strings{std::string(kAnrSupervisorClass)});
  GameObject* object = engine().FindAny("PreemptANRs");
  ASSERT_NE(object, nullptr);
  EXPECT_TRUE(object->survivesSceneLoads());

  ASSERT_TRUE(CallOperation(*object->GetComponent<PreemptANRs>(), "OnTestButtonClicked"));
  EXPECT_EQ(native.calls, (Strings{"create", "start", "start", "generateANROnMainThreadTEST"}));
}

TEST_F(PreemptANRsTest, MissingSupervisorClassIsPassedOver) {
  Boot();
  NotingNativePart native(false);
  auto* starter = Make<PreemptANRs>("PreemptANRs");
  Frames(2);
  starter->OnTestButtonClicked();
  EXPECT_EQ(native.lookups.size(), 2u);
  EXPECT_TRUE(native.calls.empty());
}

TEST_F(PreemptANRsTest, TestControlStallIsReportedOnceByTheRealSupervisor) {
  settings.supervisor.stallLimitSeconds = 0.2;
  Boot();
  auto* starter = Make<PreemptANRs>("PreemptANRs");
  Frames(3);
  ASSERT_TRUE(services().Native().Supervisor().Watching());
  Take();

  starter->OnTestButtonClicked();  // blocks this (main) thread past the limit
  const auto during = Take();
  EXPECT_EQ(Lines(during, "error", "Main thread stalled", false), 1);
  Frames(3);
}

}  // namespace
}  // namespace bb::test
