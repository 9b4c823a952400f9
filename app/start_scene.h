#pragma once
#include "desktop/options.h"
#include "engine/runtime.h"

// The scene the app starts with: the game's root clip "GameRoot" when the library has it,
// otherwise a small demo scene that shows the window is alive.
void buildStartScene(wb::Runtime& rt, const wb::desktop::DesktopOptions& options);
