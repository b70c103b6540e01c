#pragma once
/// Registration of the engine's own component types: each subsystem registers its own, in its
/// own folder; the declarations are here, at the bottom of the engine, so that no subsystem
/// includes the set-up that calls them all (engine/app).
namespace bb {
/// Canvas, rect, image, text, button, slider, grid layout, scroll view.
void RegisterUiTypes();
/// The on-screen joystick.
void RegisterInputTypes();
/// Camera, light, mesh renderer, virtual camera.
void RegisterRenderTypes();
/// The audio source.
void RegisterAudioTypes();
/// The particle system.
void RegisterParticleTypes();
/// The animator (its controller and parameters by name).
void RegisterAnimationTypes();
/// Navigation surfaces, obstacles and agents.
void RegisterNavigationTypes();
/// Rigidbody, the colliders and the scene's layer names.
void RegisterPhysicsTypes();
/// Scene links for buttons that open a scene.
void RegisterSceneTypes();
/// All of the above.
void RegisterEngineTypes();
}  // namespace bb
