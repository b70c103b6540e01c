// The jungle arena's rate-us prompt in process, with the review stand-in of a run: a tap lights
// the stars up to its own, the stars bound to the store ask for one review flow (and launch it
// when granted, or write the refusal's name), and the prompt gives way to the match manager's
// complete panel 0.2 s of game time after a tap, at once for "no thanks". A star beyond the
// row is the scene's mistake: said once, and the prompt waits for a proper tap.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/start_fixture.h"
#include "match/game_manager.h"
#include "match/rate_us_script.h"
#include "platform/time.h"

namespace bb::test {
namespace {

constexpr int kStars = 5;

class RateUsTest : public FrontendTest {
 protected:
  /// The prompt (shown) with its five unlit stars, the complete panel (hidden) and the match
  /// manager that holds it.
  void Build() {
    Boot();
    GameObject* complete = Plain("CompletePanel", false);
    manager = Make<GameManager>("GameManager");
    manager->CompletePannel = complete;
    GameObject* prompt = Plain("RateUsPanel");
    prompt_ = prompt->AddComponent<RateUsScript>();
    prompt_->rateUs = prompt;
    for (int i = 0; i < kStars; ++i) prompt_->star.emplace_back(Plain("Lit" + std::to_string(i), false, prompt));
    Frames(1);
    Take();
  }

  /// How many stars are lit (the prompt shown or not); fails the test unless they are the
  /// first ones.
  int Lit() {
    int lit = 0;
    for (int i = 0; i < kStars; ++i) {
      const bool on = prompt_->star[i]->activeSelf();
      EXPECT_TRUE(!on || lit == i) << "star " << i << " lit after an unlit one";
      lit += on;
    }
    return lit;
  }
  bool Closed() { return !Shown("RateUsPanel") && Shown("CompletePanel"); }

  RateUsScript* prompt_ = nullptr;
  GameManager* manager = nullptr;
};

TEST_F(RateUsTest, ATapLightsItsStarsAndThePromptGivesWayToTheCompletePanel) {
  enum class Close { AtOnce, Later, Never };
  struct Case {
    const char* what;
    std::function<void(RateUsScript&)> tap;
    int lit;
    Strings review;
    Close close;
  };
  const Case cases[] = {
      {"FillStar 4: the store's flow, granted and launched", [](RateUsScript& r) { r.FillStar(4); }, 5,
       {"flow", "launch"}, Close::Later},
      {"FillStar -1 lights nothing but still asks", [](RateUsScript& r) { r.FillStar(-1); }, 0, {"flow", "launch"},
       Close::Later},
      {"CloseRateUs 2", [](RateUsScript& r) { r.CloseRateUs(2); }, 3, {}, Close::Later},
      {"CloseRateUs 0", [](RateUsScript& r) { r.CloseRateUs(0); }, 1, {}, Close::Later},
      {"NoThanks", [](RateUsScript& r) { r.NoThanks(); }, 0, {}, Close::AtOnce},
      {"FillStar beyond the row", [](RateUsScript& r) { r.FillStar(kStars); }, 0, {}, Close::Never},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShutDown();
    Build();
    c.tap(*prompt_);
    EXPECT_EQ(Lit(), c.lit);
    EXPECT_EQ(Closed(), c.close == Close::AtOnce) << "in the frame of the tap";
    RunFor(0.15);
    EXPECT_EQ(Closed(), c.close == Close::AtOnce);
    RunFor(0.1);
    EXPECT_EQ(Closed(), c.close != Close::Never) << "0.2 s after the tap";
    RunFor(1);
    const auto after = Take();
    EXPECT_EQ(ReviewRequests(after), c.review);
    EXPECT_EQ(Lines(after, "error", "RateUsScript", /*exact=*/false), c.close == Close::Never ? 1 : 0);
    EXPECT_EQ(Lit(), c.lit);
  }
}

TEST_F(RateUsTest, ARefusedReviewIsOneErrorLineWithItsNameAndThePromptClosesAllTheSame) {
  settings.review.ok = false;
  Build();
  prompt_->FillStar(4);
  RunFor(0.25);
  EXPECT_TRUE(Closed()) << "without waiting for the store";
  RunFor(1);
  const auto after = Take();
  EXPECT_EQ(ReviewRequests(after), Strings{"flow"}) << "nothing to launch";
  const Strings errors = ErrorLines(after);
  ASSERT_EQ(errors.size(), 1u) << ErrorText();
  EXPECT_NE(errors[0].find("ErrorRequestingFlow"), std::string::npos) << errors[0];
}

TEST_F(RateUsTest, AtTimeScaleZeroTheDelayedCloseWaits) {
  Build();
  prompt_->CloseRateUs(1);
  Time::SetTimeScale(0);
  RunFor(3);
  EXPECT_FALSE(Closed());
  Time::SetTimeScale(1);
  RunFor(0.25);
  EXPECT_TRUE(Closed());
}

}  // namespace
}  // namespace bb::test
