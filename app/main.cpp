// Whisker Bop on the desktop: the SDL front end runs the game's runtime.
#include "desktop/desktop.h"
#include "start_scene.h"

int main(int argc, char** argv) {
    wb::desktop::AppHooks hooks;
    // The game's own command-line options are declared in hooks.options and read back with
    // options.has(name) / options.value(name) in the hooks below.
    hooks.setupGame = [](wb::Runtime& /*rt*/, const wb::desktop::DesktopOptions& /*options*/) {
        // Game-specific services (sharing, score server, settings of the build) go here.
    };
    hooks.buildScene = buildStartScene;
    return wb::desktop::runApp(argc, argv, hooks);
}
