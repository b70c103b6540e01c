#pragma once
/// Installs the sound and particle subsystems, before any scene enables a source or an emitter.
namespace bb {
class Engine;
/// Adds the audio system (silent when headless) and the particle world to `engine`.
void InstallMediaSubsystems(Engine& engine);
}  // namespace bb
