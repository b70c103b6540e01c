// Banana Brawl in a browser: the page's program (the web build's app/main.cpp).
//
// A page has no command line and must never block: main() opens the window (the page's
// canvas), starts the session on the scene the page's address asks for (app/page_options.h;
// the first scene by default) and hands the frame loop to the browser, which calls one frame
// per display refresh (requestAnimationFrame) and draws what it left. The session then lives as
// long as the page. There are no threads: the outside-service stand-ins, the watchdog and the
// scene loader's worker stage all run on the frame loop, paced as they are in a headless run.
//
// The page may call in (web/index.html): bb_query answers a snapshot request with each widget's
// place on the page (app/page_query.h), bb_back is the browser's back gesture.
//
// The game data is the packaged /assets (cmake/web.cmake); the data folder is /data, which
// web/persistent_store.js keeps in the page's IndexedDB.
#include <SDL2/SDL.h>
#include <emscripten.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "app/autoplay.h"
#include "app/game_data.h"
#include "app/page_options.h"
#include "app/page_query.h"
#include "app/runs.h"
#include "app/session.h"
#include "app/settings_file.h"
#include "engine/window/window.h"
#include "platform/scenes.h"

namespace {

/// What the page keeps between frames; made once and never freed: the page's end is the end.
struct WebRun {
  std::unique_ptr<bb::Window> window;
  std::unique_ptr<bb::Session> session;
  std::shared_ptr<bb::AutoplayBot> bot;
  /// Whether the page has been told of the first frame shown with a scene in it.
  bool firstFrameMarked = false;
};
WebRun* run = nullptr;

/// The first frame on screen with a scene in it, as a mark on the page's timeline that the
/// start-up benchmark reads ("bananabrawl-first-frame", its detail the scene's build index).
void MarkFirstFrame() {
  if (run->firstFrameMarked || run->window->framesShown() == 0 || bb::Scenes::ActiveIndex() < 0) return;
  run->firstFrameMarked = true;
  EM_ASM({ performance.mark('bananabrawl-first-frame', {detail: {scene: $0}}); }, bb::Scenes::ActiveIndex());
}

/// The game asked to quit (its Quit button). A page cannot close its tab: the run ends as a
/// desktop run does (the session's last hooks, the saved game's last commit kept), and the
/// page says how to play again (web/index.html shows the program's own lines).
void EndRun() {
  run->bot.reset();
  run->session.reset();
  emscripten_cancel_main_loop();
  std::printf("bananabrawl: Thanks for playing! Reload the page to play again.\n");
}

void RunFrame() {
  if (!run || !run->session) return;
  try {
    if (run->session->engine().quitRequested) return EndRun();
    run->session->Frame(run->window.get());
    MarkFirstFrame();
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

/// The address's query ("?scene=2&autoplay"), as the page was opened.
std::string PageQuery() {
  const char* query = emscripten_run_script_string("location.search");
  return query ? query : "";
}

}  // namespace

extern "C" {

/// The answer to a snapshot request (JSON text), its rectangles for a page of `width` x `height`
/// CSS pixels; valid until the next call. Before the game has started: {"error": ...}. While a
/// resize has not reached the game yet, the rectangles are those of the size the game still
/// lays out and reads touches for, so a tap at one lands where the game expects it.
EMSCRIPTEN_KEEPALIVE const char* bb_query(const char* request, double width, double height) {
  static std::string answer;
  int w = 0, h = 0;
  if (SDL_Window* window = SDL_GL_GetCurrentWindow()) SDL_GetWindowSize(window, &w, &h);
  if (w > 0 && h > 0) width = w, height = h;
  answer = run && run->session ? bb::AnswerPageQuery(*run->session, request ? request : "",
                                     {static_cast<float>(width), static_cast<float>(height)})
               : R"({"error": "the game is not running"})";
  return answer.c_str();
}

/// The browser's back gesture (or button): the back key of a phone, for the frame to come.
EMSCRIPTEN_KEEPALIVE void bb_back() {
  for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    e.key.keysym.sym = SDLK_AC_BACK;
    SDL_PushEvent(&e);
  }
}

}  // extern "C"

int main() {
  // The loop first: the window's vsync choice sets the loop's timing, which needs a loop to
  // set. 0: at the display's rate. Frames do nothing until the session is there.
  emscripten_set_main_loop(RunFrame, 0, false);
  const bb::GameDataSearch data = bb::FindGameData("/assets");
  if (!data.found) return Refuse(2, data.error);
  bb::UseGameData(*data.found);
  const bb::PageOptions page = bb::ParsePageQuery(PageQuery());
  for (const std::string& line : page.refused) std::fprintf(stderr, "Banana Brawl: %s; left out\n", line.c_str());
  try {
    bb::SessionOptions options;
    options.dataDir = "/data";
    // The log stays in memory, outside the data folder: every copy of the folder to IndexedDB
    // would take the whole growing file again, and a player has no way to read it there.
    // The page's console still gets the errors.
    options.logFile = "/tmp/bananabrawl.log";
    options.settings = bb::LoadSettings({});
    if (page.options.seed) options.settings.services.seed = *page.options.seed;
    options.logLevel = page.options.logLevel;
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
    run = new WebRun{std::move(window), std::make_unique<bb::Session>(std::move(options)), nullptr};
    if (!bb::StartAskedScene(page.options, *run->session)) return Refuse(2, "no such scene to start in");
    // As in a desktop window, the bot plays on, level after level, for anyone to watch.
    if (page.options.autoplay) run->bot = bb::AttachBot(*run->session, true);
  } catch (const std::exception& e) {
    return Refuse(1, e.what());
  }
  // main() returns; the runtime stays for the frames to come.
  return 0;
}
