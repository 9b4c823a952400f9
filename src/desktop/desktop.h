#pragma once
#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/library.h"
#include "engine/runtime.h"
#include "engine/store.h"
#include "letterbox.h"
#include "options.h"
#include "sdl_canvas.h"
#include "sdl_util.h"
#include "stage_view.h"
#include "window_frame.h"

namespace wb::desktop {

// Sees every SDL event before the desktop does; true when it took the event (a press on a
// dialog then never reaches the stage).
using EventFilter = std::function<bool(const SDL_Event& e)>;

// The desktop app: SDL, the asset library, the runtime with its mixer, and a window (or, when
// headless, a software renderer on a surface and no audio device), and the loop that runs them.
class Desktop {
public:
    // Loads and checks the assets (AssetError names the file, symbol or name at fault) and
    // opens the window; throws std::runtime_error when SDL cannot start.
    explicit Desktop(DesktopOptions options);
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    Runtime& runtime() { return *rt_; }
    Library& library() { return lib_; }
    const DesktopOptions& options() const { return opts_; }
    bool headless() const { return opts_.headless; }
    SDL_Window* window() const { return window_.get(); }  // null when headless
    StageView& view() { return frame_ ? frame_->view() : *view_; }

    // Drawn after the stage, in order, on every picture (screenshots included).
    std::vector<OverlayDrawer>& overlays() { return overlays_; }
    // Asked before each new picture of the window: true while the overlay it goes with changes by
    // itself (a fade, a spinner). Only then is the picture drawn between frame events.
    std::vector<std::function<bool()>>& overlayAnimations() { return overlayAnimations_; }
    // Asked in order before the desktop handles an event.
    std::vector<EventFilter>& eventFilters() { return filters_; }
    // Services the game keeps for the whole run; they end before the runtime does.
    std::vector<std::shared_ptr<void>>& services() { return services_; }
    // The stage in the window's coordinates (those of mouse and touch events).
    Letterbox windowLetterbox() const;

    // When the game steers itself (a development autopilot), the keys, the d-pad and the stick
    // override its reading only while they are held, and a real accelerometer not at all.
    void letGameSteer(bool on) { gameSteers_ = on; }
    // A hand on the keys, the d-pad or the stick at the last look.
    bool steeredByHand() const { return handSteering_; }

    // The artists' preview: one instance of `symbol` at the stage centre on a plain sky.
    void showSymbol(const std::string& symbol);

    // Runs until the game asks to exit, the window is closed or --run-for has passed; then
    // writes the --screenshot and --dump-tree files. Returns the exit status.
    int run();
    // Writes the --screenshot and --dump-tree files of the present moment.
    void writeOutputs();

private:
    struct Session {
        explicit Session(bool headless, bool sensors);
        ~Session();
        Session(const Session&) = delete;
        Session& operator=(const Session&) = delete;
    };
    void openWindow();
    void runHeadless();
    void runWindow();
    // Scripted presses and tilts due by the runtime's present time; the time of the next one.
    void runScript();
    int64_t nextScriptedUs() const;
    void scriptedPress(double x, double y);
    void handle(const SDL_Event& e);
    void setActive(bool active);
    void updateTilt();
    void present();
    bool overlaysAnimating() const;
    void updateCursor();
    void openController(int index);
    void closeControllers();

    DesktopOptions opts_;
    // Loaded before SDL starts: SDL turns a quit signal into an event that only the loop reads,
    // and until then the signal ends the process at once, however long the assets take.
    Library lib_;
    RendererProbe probe_;        // what the window's renderer would be, when that was asked
    Presentation presentation_;  // asked before SDL starts in this process
    Session session_;  // first up of SDL, last down
    TtfSession ttf_;
    std::unique_ptr<DataDirectoryLock> storeLock_;  // let go after the runtime has saved its stores
    std::unique_ptr<Runtime> rt_;
    WindowPtr window_;
    RendererPtr windowRenderer_;
    std::unique_ptr<SoftwareTarget> software_;  // headless: the picture's surface, and
    std::unique_ptr<StageView> view_;           // the view drawing into it
    std::unique_ptr<SoftwareFrame> frame_;      // the window's picture
    std::vector<OverlayDrawer> overlays_;
    std::vector<std::function<bool()>> overlayAnimations_;
    std::vector<EventFilter> filters_;
    std::vector<std::shared_ptr<void>> services_;
    std::vector<SDL_GameController*> controllers_;
    SDL_Sensor* accelSensor_ = nullptr;

    struct CursorFree {
        void operator()(SDL_Cursor* c) const { SDL_FreeCursor(c); }
    };
    std::unique_ptr<SDL_Cursor, CursorFree> handCursor_, arrowCursor_;
    bool handShown_ = false;
    size_t nextPress_ = 0, nextTilt_ = 0;
    double scriptedTilt_ = 0;
    bool quit_ = false;
    bool active_ = true;
    bool gameSteers_ = false;
    bool handSteering_ = false;
    bool dirty_ = true;        // the picture must be drawn again
    bool frameStepped_ = false;  // a frame event ran since the last picture
    uint64_t lastPresentMs_ = 0;
    bool overlaysAnimated_ = false;  // the last picture holds an overlay that changes by itself
};

// What the window's loop knows when it decides whether to draw a new picture.
struct PictureState {
    bool active = true;              // the app is not sent away
    bool frameStepped = false;       // a frame event ran since the last picture
    bool dirty = false;              // the window needs its picture again (exposed, resized, shown)
    bool overlaysAnimating = false;  // an overlay changes by itself now
    bool overlaysAnimated = false;   // ... in the last picture (its last look must be replaced)
    uint64_t msSincePicture = 0;
};
// True when the window shows a new picture: after a frame event or when the window asks for
// one; between those, only while an overlay animates (or just did), at most every 33 ms.
bool pictureDue(const PictureState& s);

// The whole app, for main(): options, errors and exit status.
struct AppHooks {
    std::vector<OptionSpec> options;                                   // the game's own options
    std::function<void(Desktop&)> setupPlatform;                      // SDL side: dialogs, overlays
    std::function<void(Runtime&, const DesktopOptions&)> setupGame;   // game services
    std::function<void(Runtime&, const DesktopOptions&)> buildScene;  // the scene (not with --show)
};

// Exit status: 0 done, 1 an error (reported on stderr), 2 a bad command line.
int runApp(int argc, char** argv, const AppHooks& hooks);

// The asset directory: --assets, else $WHISKERBOP_ASSETS, else the one the build knows.
std::string assetDirectory(const DesktopOptions& o);

}  // namespace wb::desktop
