/*
 * Publishes the fighter components to the global type registry under string names, so that their
 * state can be read or set and their methods run by name. Public members are bound directly as
 * fields. Private state goes through accessor pairs, and a property given no setter offers only
 * its getter. Two kinds of value are checked on the way in, the rival's layer masks and its form
 * position, and a bad one throws FieldError before the component changes.
 */
#include "fighters/fighters_types.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "fighters/enavling_chracter.h"
#include "fighters/enemy_script.h"
#include "fighters/player_movement.h"
#include "fighters/ui_controls.h"
#include "platform/registry.h"

namespace bb {

namespace {
/// Layer masks are written as whole numbers (bit n for layer n); anything else is refused so a
/// typo in a scene cannot turn into an unexpected set of layers.
std::uint32_t MaskFrom(double v) {
  // The range is tested before the cast because converting a double that does not fit the target
  // integer is undefined. Layers 0 and 3 together are written as 9; -1 and 2.5 are refused.
  if (!std::isfinite(v) || v < 0 || v > 4294967295.0 || v != std::floor(v))
    throw FieldError("expected a layer mask: a whole number from 0 to 4294967295");
  // Exact for each accepted value, since a double holds every 32-bit whole number without
  // rounding.
  return static_cast<std::uint32_t>(v);
}
}  // namespace

void RegisterFightersTypes() {
  auto& r = TypeRegistry::Global();

  // The instance lambda reads the static reference when it is called, so it does not capture
  // whatever was there at registration. Inputs and hasLastRotation have getters only, while
  // UpperPunchCount can also be set.
  r.Register<PlayerMovement>("PlayerMovement")
      .Instance([] { return PlayerMovement::instance.get(); })
      .Field("js", &PlayerMovement::js)
      .Field("rb", &PlayerMovement::rb)
      .Property<float>("Xinput", [](const PlayerMovement& p) { return p.xInput(); })
      .Property<float>("Yinput", [](const PlayerMovement& p) { return p.yInput(); })
      .Field("Walkspeed", &PlayerMovement::Walkspeed)
      .Field("animator", &PlayerMovement::animator)
      .Field("rotationSpeed", &PlayerMovement::rotationSpeed)
      .Field("Score", &PlayerMovement::Score)
      .Field("HealthBar", &PlayerMovement::HealthBar)
      .Field("check", &PlayerMovement::check)
      .Property<bool>("hasLastRotation", [](const PlayerMovement& p) { return p.hasLastRotation(); })
      .Field("HealhtBarGradient", &PlayerMovement::HealhtBarGradient)
      .Field("Fill", &PlayerMovement::Fill)
      .Field("PunchBtnImg", &PlayerMovement::PunchBtnImg)
      .Field("NewPunchBtnImg", &PlayerMovement::NewPunchBtnImg)
      .Field("bananaEatEffect", &PlayerMovement::bananaEatEffect)
      .Field("HitEffect", &PlayerMovement::HitEffect)
      .Field("Banancollector", &PlayerMovement::Banancollector)
      .Field("PunchSound", &PlayerMovement::PunchSound)
      .Field("CoinsRewardedPanel", &PlayerMovement::CoinsRewardedPanel)
      .Field("healthbag", &PlayerMovement::healthbag)
      .Property<int>("UpperPunchCount", [](const PlayerMovement& p) { return p.upperPunchCount(); },
                     [](PlayerMovement& p, int n) { p.SetUpperPunchCount(n); })
      .Op("Punch", &PlayerMovement::Punch)
      .Op("UpperPunch", &PlayerMovement::UpperPunch);

  // No instance lookup here, unlike the player's components: a scene may hold several rivals. The
  // masks travel as double because a float would round large ones, such as 16777217 to 16777216.
  // Setting IsAlive stores the flag alone; it plays no fall and hides nothing.
  r.Register<Enemy_Script>("Enemy_Script")
      .Field("Agent", &Enemy_Script::Agent)
      .Property<double>("groundLayer", [](const Enemy_Script& e) { return double(e.groundLayer); },
                        [](Enemy_Script& e, double v) { e.groundLayer = MaskFrom(v); })
      .Property<double>("PlayerLayer", [](const Enemy_Script& e) { return double(e.PlayerLayer); },
                        [](Enemy_Script& e, double v) { e.PlayerLayer = MaskFrom(v); })
      .Field("WalkPoints", &Enemy_Script::WalkPoints)
      .Field("DesPos", &Enemy_Script::DesPos)
      .Field("Range", &Enemy_Script::Range)
      .Field("Player", &Enemy_Script::Player)
      .Field("PlayerInSight", &Enemy_Script::PlayerInSight)
      .Field("PlayerInAttackRange", &Enemy_Script::PlayerInAttackRange)
      .Field("AttackRanger", &Enemy_Script::AttackRanger)
      .Field("SightRange", &Enemy_Script::SightRange)
      .Field("animator", &Enemy_Script::animator)
      .Field("EnemyHealth", &Enemy_Script::EnemyHealth)
      .Field("healthbarGradient", &Enemy_Script::healthbarGradient)
      .Field("fill", &Enemy_Script::fill)
      .Field("rb", &Enemy_Script::rb)
      .Field("Monkey", &Enemy_Script::Monkey)
      .Field("speed", &Enemy_Script::speed)
      .Field("AI_BananaHitEffect", &Enemy_Script::AI_BananaHitEffect)
      .Field("Score", &Enemy_Script::Score)
      .Property<int>("ScoreOfEatingBanana", [](const Enemy_Script& e) { return e.scoreOfEatingBanana(); },
                     [](Enemy_Script& e, int score) { e.SetScoreOfEatingBanana(score); })
      .Field("HitEffect", &Enemy_Script::HitEffect)
      .Field("PunchSound", &Enemy_Script::PunchSound)
      .Property<bool>("IsAlive", [](const Enemy_Script& e) { return e.isAlive(); },
                      [](Enemy_Script& e, bool alive) { e.SetAlive(alive); })
      .Property<int>("index", [](const Enemy_Script& e) { return e.formIndex(); },
                     [](Enemy_Script& e, int i) {
                       // The growth step compares the position only with the upper end of its
                       // lists, so -1 would pass and index before their start. A position past the
                       // last form is accepted and counts as fully grown.
                       if (i < 0) throw FieldError("expected a form position of 0 or more");
                       e.SetFormIndex(i);
                     })
      .Property<float>("size", [](const Enemy_Script& e) { return e.growthSize(); },
                       [](Enemy_Script& e, float s) { e.SetGrowthSize(s); })
      .Op("petrol", &Enemy_Script::petrol)
      .Op("chase", &Enemy_Script::chase)
      .Op("Attack", &Enemy_Script::Attack)
      .Op("SearchForDes", &Enemy_Script::SearchForDes);

  // Two names differ only in case: Powerup is the offer object, powerup the running flag. Setting
  // the flag starts the timer's drain but leaves the size alone, whereas PowerUP sets both; with
  // an empty timer the next Update ends it at size 5.5.
  r.Register<Enavling_Chracter>("Enavling_Chracter")
      .Instance([] { return Enavling_Chracter::ins.get(); })
      .Field("timer", &Enavling_Chracter::timer)
      .Field("Powerup", &Enavling_Chracter::Powerup)
      .Property<bool>("powerup", [](const Enavling_Chracter& g) { return g.powerupRunning(); },
                      [](Enavling_Chracter& g, bool on) { g.SetPowerupRunning(on); })
      .Field("chracters", &Enavling_Chracter::chracters)
      .Field("Score", &Enavling_Chracter::Score)
      .Field("lookAT", &Enavling_Chracter::lookAT)
      .Property<int>("index", [](const Enavling_Chracter& g) { return g.formIndex(); },
                     [](Enavling_Chracter& g, int i) { g.SetFormIndex(i); })
      .Field("size", &Enavling_Chracter::size)
      .Op("CheckState", &Enavling_Chracter::CheckState)
      .Op("PowerupRewarded", &Enavling_Chracter::PowerupRewarded)
      .Op("PowerUP", &Enavling_Chracter::PowerUP);

  // Exposes operations only, with no fields and no instance lookup.
  r.Register<UI_Controls>("UI_Controls")
      .Op("Punch", &UI_Controls::Punch)
      .Op("UpperPunch", &UI_Controls::UpperPunch)
      .Op("PowerUp", &UI_Controls::PowerUp);
}

}  // namespace bb
