#include "engine/app/engine_setup.h"

#include "engine/animation/animation_system.h"
#include "engine/core/engine_types.h"
#include "engine/audio/audio_system.h"
#include "engine/navigation/navigation_system.h"
#include "engine/particles/particle_world.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera_director.h"
#include "engine/render/draw_registry.h"
#include "engine/scenes/scene_manager.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/widget_registry.h"

namespace bb {

void RegisterEngineTypes() {
  RegisterUiTypes();
  RegisterInputTypes();
  RegisterRenderTypes();
  RegisterAudioTypes();
  RegisterParticleTypes();
  RegisterAnimationTypes();
  RegisterNavigationTypes();
  RegisterPhysicsTypes();
  RegisterSceneTypes();
}

std::unique_ptr<Engine> CreateEngine(const EngineSetup& setup) {
  Engine::Options options;
  options.headless = setup.headless;
  auto engine = std::make_unique<Engine>(options);
  // Before any scene: what the scenes enable registers with these as it is enabled.
  engine->AddSubsystem(std::make_unique<render::DrawRegistry>());
  engine->AddSubsystem(std::make_unique<WidgetRegistry>());
  engine->AddSubsystem(std::make_unique<render::CameraDirector>());
  // First in the input phase: the widgets answer the frame's keys before anything else runs.
  engine->AddSubsystem(UiLayout::MakeKeySubsystem());
  audio::AudioSystem::Of(*engine);  // silent when headless
  particles::ParticleWorld::Of(*engine);
  engine->AddSubsystem(std::make_unique<physics::PhysicsWorld>());
  anim::AnimationSystem::Of(*engine);  // installs it, so its place among the subsystems is fixed here
  SceneManager::Install(*engine, setup.scenesDir);
  NavigationSystem::Install(*engine);  // after the scenes: its bake is one of their prepare steps
  return engine;
}

}  // namespace bb
