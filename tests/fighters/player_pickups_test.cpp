// The player's contacts in a headless engine: what an eating gives (score, health up to a full
// bar, the fill's colour, the effect and label, the banana's return), the coin and health-bag
// panels, and what a rival's blow costs at each size class, with the loss test after it.
#include <gtest/gtest.h>

#include <string>

#include "arena/banana_spawner.h"
#include "arena/text_rotation.h"
#include "arena/text_rotation2.h"
#include "support/contacts_fixture.h"
#include "platform/particles.h"

namespace bb::test {
namespace {

constexpr const char* kFailed = "***********You Failed************";

/// A player with a health bar, its fill and gradient, the eating effect, the two sounds, the
/// two panels and the two pickup labels (placed before the player, as a scene would).
class PlayerContactsTest : public ContactsTest {
 protected:
  void SetUp() override {
    ContactsTest::SetUp();
    Boot();
    bananaLabel = Make<TextRotation>("BananaLabel");
    bunchLabel = Make<TextRotation2>("BunchLabel");
    player = MakePlayer();
    bar = HealthBar("PlayerBar", 100);
    player->HealthBar = bar;
    player->Fill = FillOf(bar);
    player->HealhtBarGradient = RedToGreen();
    eatEffect = GameObject::Create("EatFx", nullptr, false);
    player->bananaEatEffect = eatEffect;
    player->Banancollector = Sound("MunchSound", "munch");
    player->PunchSound = Sound("PunchSound");
    coinsPanel = GameObject::Create("CoinsPanel", nullptr, false);
    bagPanel = GameObject::Create("BagPanel", nullptr, false);
    player->CoinsRewardedPanel = coinsPanel;
    player->healthbag = bagPanel;
    Prefs::SetInt("Sound", 1);
    Prefs::SetInt("Vibration", 1);
    Frames(1);  // scene start: the labels hide themselves and are hidden by the player
    Take();
  }

  PlayerMovement* player = nullptr;
  Slider* bar = nullptr;
  GameObject* eatEffect = nullptr;
  GameObject* coinsPanel = nullptr;
  GameObject* bagPanel = nullptr;
  TextRotation* bananaLabel = nullptr;
  TextRotation2* bunchLabel = nullptr;
};

TEST_F(PlayerContactsTest, EatingGivesScoreAndHealthUpToAFullBarAndShowsTheRightLabel) {
  // A bunch gives what a banana gives; only the label differs. At a full bar neither the value
  // nor the colour changes (the fill keeps the marker colour put on it).
  struct Case {
    const char* tag;
    float before, after;
    bool recoloured;
    bool bananaLabelShown, bunchLabelShown;
  };
  const Case cases[] = {
      {"single_Banana", 95, 100, true, true, false},
      {"single_Banana", 100, 100, false, true, false},
      {"Bunch", 50, 60, true, false, true},
      {"Bunch", 100, 100, false, false, true},
  };
  const Color marker{0.2f, 0.3f, 0.4f, 1};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + " at " + std::to_string(c.before));
    bar->SetValueWithoutNotify(c.before);
    FillOf(bar)->color = marker;
    const int score = player->Score;
    SphereCollider* banana = Banana(c.tag);
    GameObject* root = banana->gameObject().transform().parent();

    player->OnTriggerEnter(*banana);
    EXPECT_EQ(player->Score, score + 10);
    EXPECT_EQ(bar->value(), c.after);
    EXPECT_EQ(FillOf(bar)->color, c.recoloured ? RedToGreen().Evaluate(c.after / 100) : marker);
    EXPECT_FALSE(root->activeSelf()) << "the eaten banana is hidden";
    EXPECT_TRUE(eatEffect->activeSelf());
    EXPECT_EQ(bananaLabel->gameObject().activeSelf(), c.bananaLabelShown);
    EXPECT_EQ(bunchLabel->gameObject().activeSelf(), c.bunchLabelShown);
    EXPECT_EQ(Feedback(), (Strings{"haptic:pop", "sound:MunchSound"}));

    RunFor(0.7);  // the show ends after 0.6 s
    EXPECT_FALSE(eatEffect->activeSelf());
    EXPECT_FALSE(bananaLabel->gameObject().activeSelf());
    EXPECT_FALSE(bunchLabel->gameObject().activeSelf());
    EXPECT_FALSE(root->activeSelf());
    RunFor(1.4);  // 2.1 s after the eating
    EXPECT_TRUE(root->activeSelf()) << "the banana is back after 2 s";
  }
}

TEST_F(PlayerContactsTest, EatenBananaReturnsAfterTwoSecondsWithOrWithoutASpawner) {
  for (bool spawner : {true, false}) {
    SCOPED_TRACE(spawner ? "with a spawner" : "without one");
    BananaSpawner* s = spawner ? Make<BananaSpawner>("BananaSpawner") : nullptr;
    if (s) {
      // Its own bananas fall far below the arena, out of every fighter's reach.
      GameObject* spare = GameObject::Create("Spare", nullptr, false);
      s->SingleBanna = spare;
      s->Bunch_Of_Banana = spare;
      s->PlanSize = {1, 1, 1};
      s->transform().SetPosition({0, -100, 0});
    }
    SphereCollider* banana = Banana();
    GameObject* root = banana->gameObject().transform().parent();
    player->OnTriggerEnter(*banana);
    RunFor(1.9);
    EXPECT_FALSE(root->activeSelf());
    RunFor(0.2);
    EXPECT_TRUE(root->activeSelf());
    if (s) GameObject::Destroy(&s->gameObject());
    Frames(1);
  }
  EXPECT_EQ(FighterErrors(Take()), 0);
}

TEST_F(PlayerContactsTest, APlayerHiddenWithinTheTwoSecondsLeavesTheBananaAway) {
  SphereCollider* banana = Banana();
  GameObject* root = banana->gameObject().transform().parent();
  player->OnTriggerEnter(*banana);
  RunFor(1.0);
  player->gameObject().SetActive(false);  // the loss hides the player
  RunFor(1.5);
  player->gameObject().SetActive(true);
  RunFor(1.5);
  EXPECT_FALSE(root->activeSelf());
}

TEST_F(PlayerContactsTest, SoundsFollowTheStoredSettingAndThePopTheVibrationSetting) {
  constexpr int kAbsent = -1000;  // "Vibration" not stored at all
  struct Case {
    int sound, vibration;
    Strings eat, blow;
  };
  const Case cases[] = {
      {1, 1, {"haptic:pop", "sound:MunchSound"}, {"sound:PunchSound"}},
      {0, 1, {"haptic:pop"}, {}},
      {0, 7, {"haptic:pop"}, {}},  // any value but 0 gives the pop
      {2, 0, {}, {}},              // only exactly 1 turns the sounds on
      // Before the settings screen has ever started it has stored nothing: an absent setting
      // reads as 0, so no pop.
      {1, kAbsent, {"sound:MunchSound"}, {"sound:PunchSound"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("Sound " + std::to_string(c.sound) + ", Vibration " +
                 (c.vibration == kAbsent ? std::string("absent") : std::to_string(c.vibration)));
    Prefs::SetInt("Sound", c.sound);
    if (c.vibration == kAbsent)
      Prefs::DeleteKey("Vibration");
    else
      Prefs::SetInt("Vibration", c.vibration);
    bar->SetValueWithoutNotify(50);
    const int score = player->Score;
    player->OnTriggerEnter(*Banana());
    EXPECT_EQ(Feedback(), c.eat);
    EXPECT_EQ(player->Score, score + 10) << "the setting changes only what is heard";
    EXPECT_EQ(bar->value(), 60);
    player->OnTriggerEnter(*Trigger("Fist", "EnemyPunching"));
    EXPECT_EQ(Feedback(), c.blow);
    EXPECT_EQ(bar->value(), 59);
  }
}

TEST_F(PlayerContactsTest, CoinsAndHealthBagsOpenTheirPanelsAndTheBagPausesTheGame) {
  SphereCollider* coin = Trigger("Coin", "Coins");
  player->OnTriggerEnter(*coin);
  EXPECT_TRUE(coinsPanel->activeSelf());
  EXPECT_TRUE(coin->gameObject().activeSelf()) << "the coin stays; the panel decides";
  EXPECT_EQ(Time::timeScale(), 1.0f);

  SphereCollider* bag = Trigger("Bag", "HealthBag");
  player->OnTriggerEnter(*bag);
  EXPECT_TRUE(bagPanel->activeSelf());
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_TRUE(bag->gameObject().activeSelf());
  // Touching it with the panel open pauses again; after the panel closed it opens again.
  Time::SetTimeScale(1.0f);
  player->OnTriggerEnter(*bag);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  bagPanel->SetActive(false);
  Time::SetTimeScale(1.0f);
  player->OnTriggerEnter(*bag);
  EXPECT_TRUE(bagPanel->activeSelf());
  EXPECT_EQ(Time::timeScale(), 0.0f);
  Time::SetTimeScale(1.0f);
}

TEST_F(PlayerContactsTest, ABlowCostsHealthByTheSizeClassAndTheLossTestFollowsEveryBlow) {
  // The loss test runs after every blow; the jungle manager's first step logs the failure only
  // when the bar holds exactly 0 (a blow below 0 stops there).
  Jungle();
  Enavling_Chracter* growth = Growth(3.5f);
  struct Case {
    float size, before, after;
    bool failed;
  };
  const Case cases[] = {
      {3.5f, 50, 49, false},  {4.0f, 50, 48.5f, false}, {4.5f, 50, 48.5f, false}, {5.0f, 50, 48.5f, false},
      {5.5f, 50, 48, false},  {6.0f, 50, 48.5f, false}, {6.5f, 50, 48.5f, false}, {7.0f, 50, 49, false},
      {5.5f, 2.5f, 0.5f, false}, {5.5f, 2, 0, true},    {5.5f, 1, 0, true},       {4.5f, 1.5f, 0, true},
      {7.0f, 1, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("size " + std::to_string(c.size) + " at " + std::to_string(c.before));
    growth->size = c.size;
    bar->SetValueWithoutNotify(c.before);
    player->OnTriggerEnter(*Trigger("Fist", "EnemyPunching"));
    EXPECT_FLOAT_EQ(bar->value(), c.after);
    EXPECT_EQ(FillOf(bar)->color, RedToGreen().Evaluate(c.after / 100));
    EXPECT_EQ(Lines(Take(), "info", kFailed), c.failed ? 1 : 0);
    // A fall happens once until a revive; revive for the next case.
    if (c.failed) GameManager::Instance->RevivePlayer();
  }
}

TEST_F(PlayerContactsTest, TwoBlowsInOneStepEachMakeAnEffectCopyThatGoesOnceItHasPlayed) {
  Jungle();
  GameObject* effect = GameObject::Create("HitFx");
  effect->SetTag("HitFx");
  ParticleSystem* burst = GameObject::Create("Burst", effect)->AddComponent<ParticleSystem>();
  burst->lifetime = 0.4f;
  player->HitEffect = effect;
  player->transform().SetPosition({2, 0.5f, 3});
  bar->SetValueWithoutNotify(50);
  player->OnTriggerEnter(*Trigger("FistL", "EnemyPunching"));
  player->OnTriggerEnter(*Trigger("FistR", "EnemyPunching"));
  EXPECT_EQ(bar->value(), 48);
  const auto copies = GameObject::FindGameObjectsWithTag("HitFx");
  ASSERT_EQ(copies.size(), 3u) << "the original and two copies";
  for (GameObject* copy : copies) {
    if (copy == effect) continue;
    EXPECT_EQ(copy->transform().position(), (Vec3{2, 5.5f, 3})) << "5 units above the fighter";
    EXPECT_EQ(copy->transform().rotation(), Quat::Identity());
  }
  // Each copy goes once its burst has died out, within the burst's lifetime.
  RunFor(0.35);
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("HitFx").size(), 3u);
  RunFor(0.1);
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("HitFx").size(), 1u) << "only the original is left";
}

TEST_F(PlayerContactsTest, MissingSceneValuesAreSkippedAndABananaWithoutARootIsNamed) {
  // A bare player: no bar, effects, sounds, panels, labels, manager or growth component.
  PlayerMovement* bare = MakePlayer();
  bananaLabel->gameObject().SetActive(false);
  GameObject::Destroy(&bananaLabel->gameObject());
  GameObject::Destroy(&bunchLabel->gameObject());
  Frames(1);
  Take();
  for (const char* tag : {"single_Banana", "Bunch", "Coins", "HealthBag", "EnemyPunching", "Untagged"})
    bare->OnTriggerEnter(*Banana(tag));
  Time::SetTimeScale(1.0f);
  EXPECT_EQ(bare->Score, 20);
  RunFor(2.5);
  EXPECT_EQ(FighterErrors(Take()), 0);

  bare->OnTriggerEnter(*Trigger("Loose", "single_Banana"));
  EXPECT_EQ(bare->Score, 20) << "a banana without its root is passed over";
  EXPECT_EQ(Lines(Take(), "error", "'Loose' is tagged single_Banana but has no banana root above it; the pickup is ignored"), 1);
}

}  // namespace
}  // namespace bb::test
