#pragma once
/// Registration of the front-end components (the screens around the arenas) with the type
/// registry, one function per screen group so each group registers next to its own code.
namespace bb {
/// Every front-end component.
void RegisterFrontendTypes();
/// The first scene (consent, splash), the settings panel and the music player.
void RegisterStartTypes();
/// The main menu, the character picker and the level list.
void RegisterMenuTypes();
}  // namespace bb
