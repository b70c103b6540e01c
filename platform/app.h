#pragma once
/// The app around the game: opening an address in the browser or store, quitting.
#include <string_view>

namespace bb::App {

/// Opens `address` in the system's browser or store (recorded, not opened, in headless runs).
/// Only http and https addresses are opened.
void OpenURL(std::string_view address);
/// Ends the run at the end of the frame.
void Quit();
/// Whether the run has no window (tests, scenarios, the headless demo).
bool IsHeadless();

}  // namespace bb::App
