#pragma once
/// Registration of the engine's own component types: each subsystem registers its own.
namespace bb {
/// Canvas, rect, image, text, button, slider, grid layout, scroll view.
void RegisterUiTypes();
/// The on-screen joystick.
void RegisterInputTypes();
/// Camera, light, mesh renderer.
void RegisterRenderTypes();
/// Rigidbody, the colliders and the scene's layer names.
void RegisterPhysicsTypes();
/// All of the above.
void RegisterEngineTypes();
}  // namespace bb
