/*
 * Carries out requests from the game to the application: opening web addresses, quitting and
 * posting work to the engine, with each address and quit request recorded.
 */
#include <SDL.h>

#include "engine/core/engine.h"
#include "engine/core/recorder.h"
#include "platform/app.h"
#include "platform/log.h"

namespace bb::App {

void OpenURL(std::string_view address) {
  std::string url(address);
  // Recorded before the checks, so refused addresses and headless runs leave a record too.
  Recorder::Emit({{"kind", "url"}, {"address", url}});
  // Only web addresses: anything else (file:, custom schemes) could start programs.
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
    Log::Error("Not opening '" + url + "': only http and https addresses are opened");
    return;
  }
  if (IsHeadless()) {
    Log::Info("Would open " + url);
    return;
  }
  if (SDL_OpenURL(url.c_str()) != 0) Log::Error("Cannot open " + url + ": " + SDL_GetError());
}

void Quit() {
  Recorder::Emit({{"kind", "quit"}});
  if (Engine* e = Engine::Current()) e->quitRequested = true;
}

void RunOnMainThread(std::function<void()> fn) { Engine::Post(std::move(fn)); }

// No engine counts as headless, so OpenURL then only logs.
bool IsHeadless() { return !Engine::Current() || Engine::Current()->headless(); }

}  // namespace bb::App
