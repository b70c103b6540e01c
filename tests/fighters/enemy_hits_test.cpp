// A rival's contacts in a headless engine: the player's blows (knockback always, damage by the
// player's size class only inside the attack window), the knock-out with its single win test,
// the fall and the death effect that removes itself after the rival is gone, and eating with
// growth through the rival's forms.
#include <gtest/gtest.h>

#include <string>

#include "support/contacts_fixture.h"

namespace bb::test {
namespace {

constexpr const char* kOneKill = "1Enemy Killed Count";

/// Objects tagged `tag` other than `original`: the copies of a template.
int CopiesOf(const std::string& tag, const GameObject* original) {
  int n = 0;
  for (GameObject* o : GameObject::FindGameObjectsWithTag(tag)) n += o != original;
  return n;
}

/// A rival with its body, controller, health bar and fill, knockback, hit sound and hit effect,
/// and the player whose attack window it reads.
class RivalContactsTest : public ContactsTest {
 protected:
  void SetUp() override {
    ContactsTest::SetUp();
    Boot();
    player = MakePlayer();
    hitEffect = GameObject::Create("RivalHitFx");
    hitEffect->SetTag("RivalHitFx");
    Prefs::SetInt("Sound", 1);
  }
  Enemy_Script* MakeRival(const std::string& name = "Rival", float health = 100) {
    GameObject* o = GameObject::Create(name);
    o->SetTag("Enemy");
    o->transform().SetPosition({1, 0.5f, 2});
    Rigidbody* body = o->AddComponent<Rigidbody>();
    body->useGravity = false;
    body->SetFreezeRotation(true);
    o->AddComponent<Animator>()->SetController("rival");
    Enemy_Script* e = o->AddComponent<Enemy_Script>();
    Slider* bar = HealthBar(name + "Bar", health);
    e->EnemyHealth = bar;
    e->fill = FillOf(bar);
    e->healthbarGradient = RedToGreen();
    e->speed = 2;
    e->PunchSound = Sound("RivalPunchSound");
    e->HitEffect = hitEffect;
    Frames(1);  // scene start: it finds its controller and body
    Take();
    return e;
  }
  static Slider& Bar(Enemy_Script* e) { return *e->EnemyHealth; }
  /// A blow from the player's fist, with the attack window open or closed.
  void Blow(Enemy_Script* e, bool windowOpen) {
    player->check = windowOpen;
    e->OnTriggerEnter(*fist);
  }

  PlayerMovement* player = nullptr;
  GameObject* hitEffect = nullptr;
  SphereCollider* fist = nullptr;
};

TEST_F(RivalContactsTest, BlowsInsideTheWindowCostHealthByThePlayersSizeAndAlwaysKnockBack) {
  fist = Trigger("FistR", "Punching");
  Enavling_Chracter* growth = Growth(3.5f);
  Enemy_Script* rival = MakeRival();
  Rigidbody* body = rival->rb.get();
  ASSERT_NE(body, nullptr);
  struct Case {
    float size;
    bool window;
    float lost;
  };
  const Case cases[] = {
      {3.5f, true, 10}, {4.0f, true, 30}, {5.5f, true, 30}, {6.0f, true, 15}, {6.5f, true, 15}, {7.0f, true, 40},
      {5.5f, false, 0},  // outside the window: the sound and the knockback only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("size " + std::to_string(c.size) + (c.window ? " in the window" : " outside it"));
    growth->size = c.size;
    Bar(rival).SetValueWithoutNotify(100);
    body->SetVelocity(Vec3::Zero());
    Blow(rival, c.window);
    EXPECT_EQ(Bar(rival).value(), 100 - c.lost);
    EXPECT_EQ(body->velocity(), (Vec3{0, 0, -2})) << "an impulse of `speed` along world -Z, mass 1";
    EXPECT_EQ(Feedback(), (Strings{"sound:RivalPunchSound"}));
    EXPECT_EQ(CopiesOf("RivalHitFx", hitEffect), c.window ? 1 : 0);
    if (c.window) {
      EXPECT_EQ(rival->fill->color, RedToGreen().Evaluate((100 - c.lost) / 100));
    }
    RunFor(0.25);
    EXPECT_EQ(CopiesOf("RivalHitFx", hitEffect), 0) << "the hit effect goes after 0.2 s";
  }
  EXPECT_TRUE(rival->isAlive());
}

TEST_F(RivalContactsTest, FourBlowsAtSizeFiveAndAHalfKnockOutWithOneWinTestAndLaterBlowsAreIgnored) {
  fist = Trigger("FistR", "Punching");
  GameObject* dieEffect = GameObject::Create("DieFx");
  dieEffect->SetTag("DieFx");
  Jungle(dieEffect);
  Growth(5.5f);
  Enemy_Script* rival = MakeRival();
  GameObject& self = rival->gameObject();
  for (float expected : {70.0f, 40.0f, 10.0f, 0.0f}) {
    Blow(rival, true);
    EXPECT_EQ(Bar(rival).value(), expected);
  }
  EXPECT_FALSE(rival->isAlive());
  Frames(1);
  EXPECT_EQ(self.GetComponent<Animator>()->CurrentState(), "KnockOut");
  // Blows on the fallen rival: no sound, no push, no second win test.
  Take();
  rival->rb->SetVelocity(Vec3::Zero());
  Blow(rival, true);
  EXPECT_EQ(rival->rb->velocity(), Vec3::Zero());
  EXPECT_EQ(Lines(Take(), "info", kOneKill), 0);
  EXPECT_EQ(OfKind(records, "sound").size(), 4u);
  EXPECT_EQ(Lines(records, "info", kOneKill), 1);
  EXPECT_EQ(Lines(records, "info", "2Enemy Killed Count"), 0);
  // Nor does it eat: a banana that drifts into the fallen rival stays, and the bar stays at 0.
  SphereCollider* banana = Banana();
  rival->OnTriggerEnter(*banana);
  EXPECT_EQ(Bar(rival).value(), 0.0f);
  EXPECT_TRUE(banana->gameObject().transform().parent()->activeSelf());

  // The fall plays for 2 s, then the rival leaves with the death effect where it stood.
  RunFor(1.9);
  EXPECT_TRUE(self.activeSelf());
  EXPECT_EQ(CopiesOf("DieFx", dieEffect), 0);
  RunFor(0.2);
  EXPECT_FALSE(self.activeSelf());
  const auto copies = GameObject::FindGameObjectsWithTag("DieFx");
  ASSERT_EQ(CopiesOf("DieFx", dieEffect), 1);
  for (GameObject* c : copies) {
    if (c != dieEffect) {
      EXPECT_EQ(c->transform().position(), self.transform().position());
    }
  }
  // The rival is inactive by now, yet its death effect is removed 3 s after it appeared.
  RunFor(2.8);
  EXPECT_EQ(CopiesOf("DieFx", dieEffect), 1);
  RunFor(0.3);
  EXPECT_EQ(CopiesOf("DieFx", dieEffect), 0);
  EXPECT_EQ(FighterErrors(Take()), 0);
}

TEST_F(RivalContactsTest, AKnockOutWithoutTheJungleManagerStillTakesTheRivalOutWithoutAnEffect) {
  fist = Trigger("FistR", "Punching");
  Growth(7.0f);
  Enemy_Script* rival = MakeRival("Rival", 40);
  Blow(rival, true);
  EXPECT_FALSE(rival->isAlive());
  RunFor(2.1);
  EXPECT_FALSE(rival->gameObject().activeSelf());
  EXPECT_EQ(FighterErrors(Take()), 0);
}

TEST_F(RivalContactsTest, ARivalNamedMonkeyGrowsThroughItsFormsAtItsThresholds) {
  // Score [20, 40] and three forms, eating below full health every time: the first banana
  // scales it to 3.5, the second (score 20) swaps form 0 for 1, the third scales it to 4.5,
  // the fourth (score 40) swaps to form 2, and later bananas change nothing but health and
  // the score.
  Enemy_Script* rival = MakeRival("Monkey", 10);
  GameObject* forms[3];
  for (int i = 0; i < 3; ++i) {
    forms[i] = GameObject::Create("Form" + std::to_string(i), &rival->gameObject());
    rival->Monkey.push_back(forms[i]);
  }
  forms[1]->SetActive(false);
  forms[2]->SetActive(false);
  rival->Score = {20, 40};
  struct Step {
    int score, index;
    float scale;
    float health;
  };
  const Step steps[] = {{10, 0, 3.5f, 20}, {20, 1, 3.5f, 30}, {30, 1, 4.5f, 40},
                        {40, 2, 4.5f, 50}, {50, 2, 4.5f, 60}, {60, 2, 4.5f, 70}};
  for (const Step& s : steps) {
    SCOPED_TRACE("score " + std::to_string(s.score));
    rival->OnTriggerEnter(*Banana());
    EXPECT_EQ(rival->scoreOfEatingBanana(), s.score) << "the score still counts once fully grown";
    EXPECT_EQ(rival->formIndex(), s.index);
    EXPECT_EQ(rival->transform().localScale(), (Vec3{s.scale, s.scale, s.scale}));
    EXPECT_EQ(Bar(rival).value(), s.health);
    EXPECT_EQ(rival->fill->color, RedToGreen().Evaluate(s.health / 100));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(forms[i]->activeSelf(), i == s.index) << "form " << i;
  }
}

TEST_F(RivalContactsTest, WhatABananaOrBunchDoesByTheRivalsHealthAndName) {
  // Healing and growth come only from a single banana below full health; growth only for a
  // rival named "Monkey". Every eating hides the banana, shows the effect and brings it back.
  struct Case {
    const char* name;
    const char* tag;
    float before, after;
    int score;
    float scale;
  };
  const Case cases[] = {
      {"Monkey", "single_Banana", 100, 100, 0, 1},  {"Monkey", "single_Banana", 50, 60, 10, 3.5f},
      {"Monkey", "Bunch", 50, 50, 0, 1},            {"Rival", "single_Banana", 50, 60, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " eats a " + c.tag + " at " + std::to_string(c.before));
    Enemy_Script* rival = MakeRival(c.name, c.before);
    GameObject* effect = GameObject::Create("AIEatFx", nullptr, false);
    rival->AI_BananaHitEffect = effect;
    rival->Monkey = {GameObject::Create("Form0", &rival->gameObject()), GameObject::Create("Form1", &rival->gameObject())};
    rival->Score = {30};
    SphereCollider* banana = Banana(c.tag);
    GameObject* root = banana->gameObject().transform().parent();
    rival->OnTriggerEnter(*banana);
    EXPECT_EQ(Bar(rival).value(), c.after);
    EXPECT_EQ(rival->scoreOfEatingBanana(), c.score);
    EXPECT_EQ(rival->transform().localScale().x, c.scale);
    EXPECT_FALSE(root->activeSelf());
    EXPECT_TRUE(effect->activeSelf());
    RunFor(1.9);
    EXPECT_FALSE(root->activeSelf());
    EXPECT_TRUE(effect->activeSelf());
    RunFor(0.2);
    EXPECT_TRUE(root->activeSelf()) << "back after 2 s";
    EXPECT_FALSE(effect->activeSelf()) << "the effect goes when the banana returns";
    GameObject::Destroy(&rival->gameObject());
    Frames(1);
  }
}

TEST_F(RivalContactsTest, ARivalGoneWithinTheTwoSecondsLeavesItsBananaAway) {
  Enemy_Script* rival = MakeRival("Rival", 50);
  SphereCollider* banana = Banana();
  GameObject* root = banana->gameObject().transform().parent();
  rival->OnTriggerEnter(*banana);
  RunFor(1.0);
  rival->gameObject().SetActive(false);
  RunFor(1.5);
  EXPECT_FALSE(root->activeSelf());
}

TEST_F(RivalContactsTest, ABareRivalSkipsWhatItLacksWithoutFault) {
  // No bar, body, controller, effects, sound, manager or growth component.
  GameObject* o = GameObject::Create("Monkey");
  Enemy_Script* rival = o->AddComponent<Enemy_Script>();
  Frames(1);
  Take();
  fist = Trigger("FistR", "Punching");
  Blow(rival, true);
  Blow(rival, false);
  rival->OnTriggerEnter(*Banana());
  rival->OnTriggerEnter(*Banana("Bunch"));
  RunFor(2.5);
  EXPECT_TRUE(rival->isAlive());
  EXPECT_EQ(FighterErrors(Take()), 0);
}

TEST_F(RivalContactsTest, ABananaTriggerWithoutARootIsNamedAndGivesNothing) {
  Enemy_Script* rival = MakeRival("Monkey", 50);
  rival->Monkey = {GameObject::Create("Form0", &rival->gameObject()), GameObject::Create("Form1", &rival->gameObject())};
  for (const char* tag : {"single_Banana", "Bunch"}) {
    SCOPED_TRACE(tag);
    rival->OnTriggerEnter(*Trigger("Loose", tag));
    EXPECT_EQ(Bar(rival).value(), 50);
    EXPECT_EQ(rival->scoreOfEatingBanana(), 0);
    EXPECT_EQ(Lines(Take(), "error", std::string("'Loose' is tagged ") + tag +
                                         " but has no banana root above it; the pickup is ignored"),
              1);
  }
}

}  // namespace
}  // namespace bb::test
