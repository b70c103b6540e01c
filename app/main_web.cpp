// Banana Brawl in a browser: the page's program (the web build's app/main.cpp).
//
// A page has no command line and must never block: main() opens the window (the page's
// canvas), starts the session on the first scene and hands the frame loop to the browser, which
// calls one frame per display refresh (requestAnimationFrame) and draws what it left. The
// session then lives as long as the page. There are no threads: the outside-service stand-ins,
// the watchdog and the scene loader's worker stage all run on the frame loop, paced as they are
// in a headless run.
//
// The game data is the packaged /assets (cmake/web.cmake); the data folder is /data, which
// web/persistent_store.js keeps in the page's IndexedDB.
#include <emscripten.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "app/game_data.h"
#include "app/session.h"
#include "app/settings_file.h"
#include "engine/window/window.h"
#include "state/scene_index.h"

namespace {

/// What the page keeps between frames; made once and never freed: the page's end is the end.
struct WebRun {
  std::unique_ptr<bb::Window> window;
  std::unique_ptr<bb::Session> session;
};
WebRun* run = nullptr;

void RunFrame() {
  if (!run) return;
  try {
    run->session->Frame(run->window.get());
  } catch (const std::exception& e) {
    // As on the desktop, what a frame could not get past ends the run, with one line.
    std::fprintf(stderr, "bananabrawl: %s\n", e.what());
    emscripten_cancel_main_loop();
  }
}

/// Why the page cannot start, on the console; the frame loop goes too.
int Refuse(int exitCode, const std::string& line) {
  std::fprintf(stderr, "bananabrawl: %s\n", line.c_str());
  emscripten_cancel_main_loop();
  return exitCode;
}

}  // namespace

int main() {
  // The loop first: the window's vsync choice sets the loop's timing, which needs a loop to
  // set. 0: at the display's rate. Frames do nothing until the session is there.
  emscripten_set_main_loop(RunFrame, 0, false);
  const bb::GameDataSearch data = bb::FindGameData("/assets");
  if (!data.found) return Refuse(2, data.error);
  bb::UseGameData(*data.found);
  try {
    bb::SessionOptions options;
    options.dataDir = "/data";
    // The log stays in memory, outside the data folder: every copy of the folder to IndexedDB
    // would take the whole growing file again, and a player has no way to read it there.
    // The page's console still gets the errors.
    options.logFile = "/tmp/bananabrawl.log";
    options.settings = bb::LoadSettings({});
    options.headless = false;
    options.threads = false;
    bb::WindowOptions windowOptions;
    // The canvas is sized by the page (it fills the screen in portrait); the window follows it.
    windowOptions.resizable = true;
    // A page has one canvas and one context: "auto" cannot open a second window with samples
    // once it knows the renderer, as the desktop does. Without samples unless the settings ask:
    // a phone's canvas at its device pixel ratio is sharp enough, and a GPU's time is better
    // spent on the frame rate.
    windowOptions.msaa = options.settings.msaa == bb::GameSettings::kAutoMsaa ? 0 : options.settings.msaa;
    std::string whyNot;
    auto window = bb::Window::Open(windowOptions, &whyNot);
    if (!window) return Refuse(1, "Banana Brawl cannot open its window: " + whyNot);
    run = new WebRun{std::move(window), std::make_unique<bb::Session>(std::move(options))};
    run->session->Start(bb::kFirstScene);
  } catch (const std::exception& e) {
    return Refuse(1, e.what());
  }
  // main() returns; the runtime stays for the frames to come.
  return 0;
}
