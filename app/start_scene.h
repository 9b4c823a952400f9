#pragma once
#include "desktop/desktop.h"

// The game's command-line options beyond the desktop's own.
std::vector<wb::desktop::OptionSpec> gameOptions();
// The platform's services for the game: addresses, sharing, the device bridge's native side.
void setupGamePlatform(wb::desktop::Desktop& d);
// The game's root clip on the stage, with the development options applied.
void buildStartScene(wb::Runtime& rt, const wb::desktop::DesktopOptions& options);
