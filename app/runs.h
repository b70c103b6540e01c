#pragma once
/// The three ways to run the game from the command line besides scenarios, and the two steps
/// every run takes (the web page's too).
#include <memory>

#include "app/run_options.h"

namespace bb {

class AutoplayBot;
class Session;

/// Plays in a window; with no display, says so in one line and runs the headless demo (which
/// stops like a headless run).
int RunPlay(const RunOptions& options);
/// Runs without a window for --seconds and prints a summary. SIGINT, SIGTERM and SIGHUP end
/// it at the next frame, summary and all, with exit code 130, 143 or 129.
int RunHeadless(const RunOptions& options);
/// Plays for --after seconds in a window and writes a PNG of it.
int RunScreenshot(const RunOptions& options);

/// Starts the scene the options ask for (the jungle for the bot, else the first scene), on the
/// level and seed they give; false, with one line on standard error, when the game data has
/// no such scene.
bool StartAskedScene(const RunOptions& options, Session& session);
/// Puts the bot at the controls of every frame from now on; `playOn`: level after level.
std::shared_ptr<AutoplayBot> AttachBot(Session& session, bool playOn);

}  // namespace bb
