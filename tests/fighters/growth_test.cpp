// The player's growth: form swaps at the exact thresholds and scale steps in between, the
// power-up offer in the last form while the timer has fill, the power-up and its end, and the
// action buttons that forward to the player and the growth component.
#include <gtest/gtest.h>

#include <vector>

#include "support/fighters_fixture.h"
#include "platform/tween.h"

namespace bb::test {
namespace {

class GrowthTest : public FightersTest {
 protected:
  /// The player with a growth component of `forms` forms, thresholds `score`, a full timer and
  /// a hidden offer.
  Enavling_Chracter* MakeGrowth(int forms, std::vector<int> score) {
    player = MakePlayer();
    growth = player->gameObject().AddComponent<Enavling_Chracter>();
    for (int i = 0; i < forms; ++i) {
      GameObject* form = GameObject::Create("Form" + std::to_string(i), &player->gameObject(), i == 0);
      growth->chracters.push_back(form);
    }
    growth->Score = std::move(score);
    clock = Make<Image>("Timer");
    clock->fillAmount = 1;
    growth->timer = clock;
    offer = GameObject::Create("PowerupOffer", nullptr, false);
    growth->Powerup = offer;
    Frames(1);
    return growth;
  }
  /// One banana eaten: the score goes up by 10, then the growth step.
  void Eat() {
    player->Score += 10;
    growth->CheckState();
  }
  bool FormShown(int i) const { return growth->chracters[i]->activeSelf(); }
  float Scale() const { return growth->transform().localScale().x; }

  PlayerMovement* player = nullptr;
  Enavling_Chracter* growth = nullptr;
  Image* clock = nullptr;
  GameObject* offer = nullptr;
};

TEST_F(GrowthTest, ThresholdsSwapFormsAndTheBananasBetweenGrowTheFighter) {
  Boot();
  MakeGrowth(3, {30, 60});
  EXPECT_EQ(Enavling_Chracter::ins.get(), growth);

  struct Step {
    int form;          // the form shown after the banana
    float scale;       // the scale reached 4 seconds later
    float size;        // the size class after the banana
  };
  // Bananas 1 and 2 grow to 3.5 and 4.0, the third (score 30) swaps, 4 and 5 grow on, the
  // sixth (score 60) swaps to the last form.
  const std::vector<Step> steps = {{0, 3.5f, 4.0f}, {0, 4.0f, 4.5f}, {1, 4.0f, 4.5f},
                                   {1, 4.5f, 5.0f}, {1, 5.0f, 5.5f}, {2, 5.0f, 5.5f}};
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE("banana " + std::to_string(i + 1));
    Eat();
    RunFor(4.1);
    EXPECT_EQ(growth->formIndex(), steps[i].form);
    for (int f = 0; f < 3; ++f) EXPECT_EQ(FormShown(f), f == steps[i].form) << "form " << f;
    EXPECT_NEAR(Scale(), steps[i].scale, 1e-4);
    EXPECT_FLOAT_EQ(growth->size, steps[i].size);
  }
  EXPECT_FALSE(offer->activeSelf());
  Eat();  // the last form: the offer, no more growth
  RunFor(4.1);
  EXPECT_TRUE(offer->activeSelf());
  EXPECT_NEAR(Scale(), 5.0f, 1e-4);
  EXPECT_FLOAT_EQ(growth->size, 5.5f);
}

TEST_F(GrowthTest, ThresholdTheScoreNeverEqualsIsNeverReached) {
  Boot();
  MakeGrowth(2, {25});
  for (int i = 0; i < 5; ++i) Eat();
  EXPECT_EQ(growth->formIndex(), 0);
  EXPECT_TRUE(FormShown(0));
  EXPECT_FLOAT_EQ(growth->size, 3.5f + 5 * 0.5f);
}

TEST_F(GrowthTest, ThresholdListShorterThanTheFormsGrowsInsteadOfFailing) {
  Boot();
  MakeGrowth(3, {10});
  Eat();
  EXPECT_EQ(growth->formIndex(), 1);
  Eat();
  Eat();
  EXPECT_EQ(growth->formIndex(), 1);
  EXPECT_FLOAT_EQ(growth->size, 4.5f);
}

struct OfferCase {
  const char* name;
  float fill;
  bool shown;
};

class Offer : public GrowthTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(Offer, OneFormStartsInTheLastFormAndTheOfferNeedsFillOnTheTimer) {
  Boot();
  MakeGrowth(1, {});
  clock->SetFillAmount(GetParam().fill);
  Eat();
  EXPECT_EQ(offer->activeSelf(), GetParam().shown);
  EXPECT_FLOAT_EQ(growth->size, 3.5f);
  EXPECT_EQ(Tween::CountOn(growth->gameObject()), 0);
}

INSTANTIATE_TEST_SUITE_P(Timers, Offer,
                         ::testing::Values(OfferCase{"Full", 1.0f, true}, OfferCase{"Nearly", 0.01f, true},
                                           OfferCase{"Empty", 0.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GrowthTest, PowerUpRunsForTheFillLeftAndEndsAtSizeFiveAndAHalf) {
  Boot();
  MakeGrowth(1, {});
  growth->size = 9.0f;  // whatever it was before
  clock->SetFillAmount(0.1f);  // two seconds' worth
  Eat();
  ASSERT_TRUE(offer->activeSelf());
  growth->PowerUP();
  EXPECT_FLOAT_EQ(growth->size, 7.0f);
  EXPECT_TRUE(growth->powerupRunning());
  RunFor(1);
  EXPECT_NEAR(clock->fillAmount, 0.05f, 0.002f);
  EXPECT_FLOAT_EQ(growth->size, 7.0f);

  RunFor(1.2);
  EXPECT_FALSE(growth->powerupRunning());
  EXPECT_FLOAT_EQ(growth->size, 5.5f);
  EXPECT_FALSE(offer->activeSelf());
  RunFor(4.1);
  EXPECT_NEAR(Scale(), 5.5f, 1e-4);

  Eat();  // spent: the offer never comes back in this scene
  EXPECT_FALSE(offer->activeSelf());
}

TEST_F(GrowthTest, FrozenTimeDoesNotDrainTheTimer) {
  Boot();
  MakeGrowth(1, {});
  growth->PowerUP();
  engine().SetTimeScale(0);
  RunFor(3);
  EXPECT_FLOAT_EQ(clock->fillAmount, 1.0f);
  EXPECT_TRUE(growth->powerupRunning());
}

TEST_F(GrowthTest, LookAtTargetFollowsTheFighter) {
  Boot();
  MakeGrowth(1, {});
  GameObject* target = GameObject::Create("LookAt");
  growth->lookAT = target;
  player->transform().SetPosition({3, 0, -2});
  Frames(1);
  EXPECT_NEAR(Vec3::Distance(target->transform().position(), {3, 0, -2}), 0.0f, 1e-4);
}

TEST_F(GrowthTest, PowerUpButtonBuysThePowerUpWithAWatchedVideo) {
  Boot();
  ReadyAds();
  MakeGrowth(1, {});
  auto* buttons = Make<UI_Controls>("Controls");
  buttons->PowerUp();
  ASSERT_TRUE(RunUntil([&] { return growth->powerupRunning(); }));
  EXPECT_FLOAT_EQ(growth->size, 7.0f);
}

TEST_F(GrowthTest, ButtonsForwardToThePlayerAndDoNothingWithoutIt) {
  Boot();
  auto* buttons = Make<UI_Controls>("Controls");
  Frames(1);
  Take();
  buttons->Punch();  // nobody there: one line each, no fault
  buttons->UpperPunch();
  buttons->PowerUp();
  const auto lines = Take();
  EXPECT_EQ(Lines(lines, "error", "UI_Controls: no player to punch"), 1);
  EXPECT_EQ(Lines(lines, "error", "UI_Controls: no player to upper-punch"), 1);
  EXPECT_EQ(Lines(lines, "error", "UI_Controls: no growth component for the power-up"), 1);
  MakeGrowth(1, {});
  buttons->Punch();
  EXPECT_TRUE(player->check);
  RunFor(0.6);
  buttons->UpperPunch();
  EXPECT_EQ(player->upperPunchCount(), 1);
  EXPECT_FALSE(player->check);
  buttons->UpperPunch();
  EXPECT_TRUE(player->check);
  buttons->PowerUp();  // no video service: nothing happens
  Frames(2);
  EXPECT_FALSE(growth->powerupRunning());
}

}  // namespace
}  // namespace bb::test
