#pragma once
#include "apps/strikeline/CommandLine.h"

namespace strikeline {

// Exit statuses of the game.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1; // a failed script line, a failed screenshot, content or window trouble
constexpr int kExitUsage = 2;   // a wrong command line

// Starts the chosen host with the demo content, runs frames until the window closes, the game
// quits, the frame limit or the script ends, and returns the exit status.
int RunGame(const Options& options);

// Every engine and game type that content files may name.
void RegisterTypes();

} // namespace strikeline
