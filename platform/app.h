#pragma once
/// The app around the game: opening an address in the browser or store, quitting.
#include <functional>
#include <string_view>

namespace bb::App {

/// Opens `address` in the system's browser or store (recorded, not opened, in headless runs).
/// Only http and https addresses are opened.
void OpenURL(std::string_view address);
/// Ends the run at the end of the frame.
void Quit();
/// Hands `fn` to the frame loop, which runs it at the start of the next frame. Safe from any
/// thread: outside services' callbacks arriving on their own threads post their work here, so
/// game objects are only ever touched on the frame loop. Dropped when the game is shutting down.
void RunOnMainThread(std::function<void()> fn);
/// Whether the run has no window (tests, scenarios, the headless demo).
bool IsHeadless();

}  // namespace bb::App
