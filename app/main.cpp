// Whisker Bop on the desktop: the SDL front end runs the game's runtime.
#include "desktop/desktop.h"
#include "start_scene.h"

int main(int argc, char** argv) {
    wb::desktop::AppHooks hooks;
    hooks.options = gameOptions();
    hooks.setupPlatform = setupGamePlatform;
    hooks.buildScene = buildStartScene;
    return wb::desktop::runApp(argc, argv, hooks);
}
