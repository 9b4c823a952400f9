#include "desktop.h"

#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <optional>

#include "audio.h"
#include "build_settings_defaults.h"
#include "engine/store.h"
#include "engine/web.h"
#include "tilt.h"
#include "tree_dump.h"

namespace wb::desktop {

namespace {

constexpr int kWaitMs = 4;            // longest sleep between looks at the clock
constexpr uint64_t kOverlayMs = 33;   // overlays that animate are redrawn this often
constexpr Color kSky{0x9E, 0xD8, 0xFF, 1};

uint64_t timeSeed() {
    auto a = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    auto b = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return a ^ (b << 21) ^ (b >> 7);
}

Library loadedLibrary(const DesktopOptions& o) {
    Library lib;
    lib.loadDirectory(assetDirectory(o));
    lib.validate();
    return lib;
}

}  // namespace

bool pictureDue(const PictureState& s) {
    if (!s.active) return false;
    if (s.frameStepped || s.dirty) return true;
    return (s.overlaysAnimating || s.overlaysAnimated) && s.msSincePicture >= kOverlayMs;
}

std::string assetDirectory(const DesktopOptions& o) {
    if (!o.assetDir.empty()) return o.assetDir;
    if (const char* env = std::getenv("WHISKERBOP_ASSETS"); env && *env) return env;
    return WB_DEFAULT_ASSET_DIR;
}

// ---------------------------------------------------------------- SDL session

Desktop::Session::Session(bool headless, bool sensors) {
    // Leaving a full-screen window for another one is not sending the app away.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // On a phone every tap counts, so does the click that brings the window to the front.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Headless: events only (Ctrl+C arrives as a quit event); no video, no audio.
    Uint32 flags = SDL_INIT_EVENTS | SDL_INIT_TIMER | (headless ? 0 : SDL_INIT_VIDEO);
    if (SDL_Init(flags) != 0) throw sdlError("cannot start SDL");
    if (!headless) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) SDL_Log("no game controllers: %s", SDL_GetError());
        if (sensors && SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) SDL_Log("no sensors: %s", SDL_GetError());
    }
    IMG_Init(IMG_INIT_PNG);
}

Desktop::Session::~Session() {
    IMG_Quit();
    SDL_Quit();
}

// ---------------------------------------------------------------- Desktop

Desktop::Desktop(DesktopOptions options)
    : opts_(std::move(options)),
      lib_(loadedLibrary(opts_)),
      presentation_(opts_.headless ? Presentation::WindowSurface
                                   : choosePresentation(UserHints::fromEnvironment(), [this] { return probe_ = probeWindowRenderer(); })),
      session_(opts_.headless, opts_.accelerometer) {
    std::string mixerNote;
    std::unique_ptr<MixerBackend> mixer;
    if (opts_.headless) mixer = makeNullMixer(lib_);
    else mixer = makeAudioMixer(lib_, [&](const std::string& l) { mixerNote = l; });
    rt_ = std::make_unique<Runtime>(lib_, std::move(mixer));
    if (!mixerNote.empty()) rt_->traceLine(mixerNote);

    uint64_t seed = opts_.seed ? *opts_.seed : timeSeed();
    rt_->random().seed(seed);
    if (!opts_.seed) rt_->traceLine("random seed " + std::to_string(seed) + " (--seed repeats this run)");
    // One copy of the game at a time on one data directory: a second one would lose games.
    std::string dataDir = defaultStoreDirectory();
    storeLock_ = std::make_unique<DataDirectoryLock>(dataDir, [this](const std::string& l) { rt_->traceLine(l); });
    rt_->setStoreDirectory(dataDir);
    // The sounds played are logged only for the tree dump, which lists them.
    rt_->sound().setKeepLog(!opts_.dumpTreePath.empty());
    rt_->accelerometer().setSupported(opts_.accelerometer);
    rt_->accelerometer().setReading(tiltReading({}));

    auto log = [this](const std::string& l) { rt_->traceLine(l); };
    if (opts_.headless) {
        software_ = std::make_unique<SoftwareTarget>(static_cast<int>(kStageWidth), static_cast<int>(kStageHeight));
        view_ = std::make_unique<StageView>(software_->renderer(), software_->surface(), log);
    } else {
        openWindow();
        std::string why = UserHints::fromEnvironment().renderDriver.empty() ? describe(probe_) : "SDL_RENDER_DRIVER names it";
        if (windowRenderer_) {
            frame_ = std::make_unique<SoftwareFrame>(windowRenderer_.get(), log);
            SDL_RendererInfo info{};
            SDL_GetRendererInfo(windowRenderer_.get(), &info);
            rt_->traceLine(std::string("the window shows the game's own picture through the renderer ") +
                           (info.name ? info.name : "?") + " (" + why + ")");
        } else {
            frame_ = std::make_unique<SoftwareFrame>(window_.get(), log);
            rt_->traceLine("the window shows the game's own picture through its surface, without a GPU renderer (" + why + ")");
        }
        SDL_DisableScreenSaver();
        if (opts_.accelerometer && SDL_WasInit(SDL_INIT_SENSOR)) {
            for (int i = 0; i < SDL_NumSensors() && !accelSensor_; ++i)
                if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) accelSensor_ = SDL_SensorOpen(i);
            if (accelSensor_) rt_->traceLine(std::string("accelerometer: ") + SDL_SensorGetName(accelSensor_));
        }
    }
    // The picture is drawn once the loop has stepped the runtime, not after every frame event of
    // a catch-up: the hook only notes that a frame event ran.
    rt_->setDrawHook([this] { frameStepped_ = true; });
}

Desktop::~Desktop() {
    filters_.clear();
    overlays_.clear();
    overlayAnimations_.clear();
    services_.clear();
    rt_->setDrawHook(nullptr);
    rt_.reset();  // the game goes first, while everything it might reach still stands
    closeControllers();
    if (accelSensor_) SDL_SensorClose(accelSensor_);
}

// The window gets a renderer only where one draws on a real GPU; elsewhere the picture goes into
// the window's own surface, with SDL's framebuffer acceleration off so that SDL loads no OpenGL
// behind it. Either way the game fills the picture itself, as for the headless pictures. Where
// one way cannot be had (no renderer; a video driver whose windows have no plain surface, as
// Wayland's and macOS's in SDL 2) the other is taken.
void Desktop::openWindow() {
    window_.reset(SDL_CreateWindow("Whisker Bop", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   static_cast<int>(kStageWidth), static_cast<int>(kStageHeight),
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window_) throw sdlError("cannot open the window");
    SDL_SetWindowMinimumSize(window_.get(), 200, 120);
    auto makeRenderer = [this] {
        windowRenderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
        return windowRenderer_ != nullptr;
    };
    if (presentation_ == Presentation::Renderer && !makeRenderer()) {
        rt_->traceLine(std::string("no renderer for the window (") + SDL_GetError() + "): it shows its own surface");
        presentation_ = Presentation::WindowSurface;
    }
    if (presentation_ == Presentation::WindowSurface) {
        preferPlainFramebuffer();
        if (!SDL_GetWindowSurface(window_.get())) {
            rt_->traceLine(std::string("the window has no surface of its own (") + SDL_GetError() + "): it shows through a renderer");
            if (!makeRenderer()) throw sdlError("cannot draw in the window");
            presentation_ = Presentation::Renderer;
        }
    }
}

Letterbox Desktop::windowLetterbox() const {
    int w = static_cast<int>(kStageWidth), h = static_cast<int>(kStageHeight);
    if (window_) SDL_GetWindowSize(window_.get(), &w, &h);
    return Letterbox::fit(w, h);
}

void Desktop::showSymbol(const std::string& symbol) {
    auto c = rt_->create(symbol);  // an unknown symbol throws, naming it
    c->x = kStageWidth / 2;
    c->y = kStageHeight / 2;
    rt_->stage().addChild(c);
    view().setBackground(kSky);
}

int Desktop::run() {
    if (opts_.headless) runHeadless();
    else runWindow();
    // Requests still in flight (the report of a game that has just ended) get a second to reach
    // the server before the end of the run stops them.
    if (WebRequests* web = WebRequests::of(*rt_)) web->settle(1000);
    writeOutputs();
    return 0;
}

namespace {
int64_t toUs(double seconds) { return static_cast<int64_t>(std::llround(seconds * 1e6)); }
}  // namespace

int64_t Desktop::nextScriptedUs() const {
    int64_t next = std::numeric_limits<int64_t>::max();
    if (nextPress_ < opts_.presses.size()) next = std::min(next, toUs(opts_.presses[nextPress_].t));
    if (nextTilt_ < opts_.tilts.size()) next = std::min(next, toUs(opts_.tilts[nextTilt_].t));
    return next;
}

void Desktop::runScript() {
    bool tilted = false;
    while (nextTilt_ < opts_.tilts.size() && toUs(opts_.tilts[nextTilt_].t) <= rt_->nowUs()) {
        scriptedTilt_ = opts_.tilts[nextTilt_++].v;
        tilted = true;
    }
    if (tilted && !window_) {
        TiltSources s;
        s.scripted = scriptedTilt_;
        handSteering_ = wb::desktop::steeredByHand(s);
        rt_->accelerometer().setReading(tiltReading(s));
    }
    while (nextPress_ < opts_.presses.size() && toUs(opts_.presses[nextPress_].t) <= rt_->nowUs()) {
        auto p = opts_.presses[nextPress_++];
        scriptedPress(p.x, p.y);
    }
}

// A scripted press takes the way of a click: the event filters (a dialog on show) first.
void Desktop::scriptedPress(double x, double y) {
    Point at = windowLetterbox().toScreen(Point{x, y});
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.clicks = 1;
    e.button.x = static_cast<Sint32>(std::lround(at.x));
    e.button.y = static_cast<Sint32>(std::lround(at.y));
    handle(e);
}

void Desktop::writeOutputs() {
    if (!opts_.screenshotPath.empty()) {
        auto picture = frame_ ? frame_->capture(rt_->stage(), overlays_) : view_->capture(rt_->stage(), overlays_);
        writePng(picture.get(), opts_.screenshotPath);
        dirty_ = true;
    }
    if (!opts_.dumpTreePath.empty()) writeTreeDump(*rt_, opts_.dumpTreePath);
}

void Desktop::runHeadless() {
    auto pump = [this] {
        SDL_Event e;
        while (SDL_PollEvent(&e)) handle(e);
    };
    if (opts_.runForSeconds) {
        // As fast as possible, a frame's worth of clock at a time so that an exit stops it soon;
        // but while a request to the server is in flight, no faster than real time, so that its
        // answer lands when a player would see it and the timeouts mean what they say.
        int64_t end = toUs(*opts_.runForSeconds);
        WebRequests* web = WebRequests::of(*rt_);
        std::optional<std::pair<std::chrono::steady_clock::time_point, int64_t>> paced;  // real, game
        runScript();
        while (rt_->nowUs() < end && !quit_ && !rt_->app().exitRequested()) {
            int64_t target = std::min({end, rt_->nowUs() + kFrameUs, nextScriptedUs()});
            if (web && web->inFlight() > 0) {
                auto realUs = [&] {
                    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - paced->first)
                        .count();
                };
                if (!paced) paced.emplace(std::chrono::steady_clock::now(), rt_->nowUs());
                int64_t allowed = paced->second + realUs();
                if (allowed < target) {
                    web->waitForOutcome(static_cast<int>(std::clamp<int64_t>((target - allowed) / 1000, 1, kWaitMs)));
                    allowed = paced->second + realUs();
                }
                target = std::max(rt_->nowUs(), std::min(target, allowed));
            } else {
                paced.reset();
            }
            rt_->advanceTo(target);
            runScript();
            pump();
        }
        return;
    }
    uint64_t last = SDL_GetTicks64();
    runScript();
    while (!quit_ && !rt_->app().exitRequested()) {
        SDL_Delay(kWaitMs);
        pump();
        uint64_t now = SDL_GetTicks64();
        rt_->feedRealTime(static_cast<int64_t>(now - last) * 1000);
        runScript();
        last = now;
    }
}

void Desktop::runWindow() {
    std::optional<int64_t> end;
    if (opts_.runForSeconds) end = static_cast<int64_t>(std::llround(*opts_.runForSeconds * 1e6));
    const double ticksPerUs = static_cast<double>(SDL_GetPerformanceFrequency()) / 1e6;
    uint64_t last = SDL_GetPerformanceCounter();
    double carryUs = 0;
    present();
    while (!quit_ && !rt_->app().exitRequested()) {
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, kWaitMs)) {
            handle(e);
            while (SDL_PollEvent(&e)) handle(e);
        }
        if (quit_) break;
        updateTilt();

        uint64_t now = SDL_GetPerformanceCounter();
        double us = static_cast<double>(now - last) / ticksPerUs + carryUs;
        last = now;
        auto step = static_cast<int64_t>(us);
        carryUs = us - static_cast<double>(step);
        if (end) step = std::min(step, *end - rt_->nowUs());
        rt_->feedRealTime(step);  // a long stall is cut short there
        runScript();
        if (rt_->app().exitRequested() || (end && rt_->nowUs() >= *end)) break;

        PictureState s;
        s.active = active_;
        s.frameStepped = frameStepped_;
        s.dirty = dirty_;
        s.overlaysAnimated = overlaysAnimated_;
        s.msSincePicture = SDL_GetTicks64() - lastPresentMs_;
        s.overlaysAnimating = overlaysAnimating();
        if (pictureDue(s)) present();
    }
}

bool Desktop::overlaysAnimating() const {
    for (auto& a : overlayAnimations_)
        if (a && a()) return true;
    return false;
}

void Desktop::present() {
    frameStepped_ = dirty_ = false;
    lastPresentMs_ = SDL_GetTicks64();
    frame_->draw(rt_->stage(), overlays_);
    // After the drawing, which takes away a toast whose time is up.
    overlaysAnimated_ = overlaysAnimating();
    frame_->present();
    updateCursor();
}

// A hand over buttons, the arrow elsewhere; checked at every picture, since buttons move under a
// pointer that stands still.
void Desktop::updateCursor() {
    if (!window_ || !(SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_MOUSE_FOCUS)) return;
    int mx = 0, my = 0;
    SDL_GetMouseState(&mx, &my);
    Point p = windowLetterbox().toStage(mx, my);
    bool hand = rt_->handCursorAt(p.x, p.y);
    if (hand == handShown_) return;
    handShown_ = hand;
    if (!handCursor_) handCursor_.reset(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND));
    if (!arrowCursor_) arrowCursor_.reset(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW));
    SDL_Cursor* c = hand ? handCursor_.get() : arrowCursor_.get();
    if (c) SDL_SetCursor(c);
}

void Desktop::handle(const SDL_Event& e) {
    for (auto& f : filters_)
        if (f && f(e)) return;
    switch (e.type) {
        case SDL_QUIT: quit_ = true; break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE: quit_ = true; break;
                // Minimised or hidden is the app sent away; a mere loss of focus is not. The
                // window's state decides, not the event alone: opening a window can hide and show
                // it again at once (SDL recreates it for an OpenGL renderer), and those events
                // arrive when it is long shown again.
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN:
                    if (window_)
                        setActive((SDL_GetWindowFlags(window_.get()) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0);
                    dirty_ = true;
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED: dirty_ = true; break;
                default: break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND: setActive(false); break;
        case SDL_APP_DIDENTERFOREGROUND: setActive(true); break;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat && window_) {
                bool full = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0;
                SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                dirty_ = true;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Touches arrive as finger events; SDL's mouse copies of them are left out.
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                pressAt(*rt_, windowLetterbox(), e.button.x, e.button.y);
            break;
        case SDL_FINGERDOWN: {
            int w = 0, h = 0;
            if (window_) SDL_GetWindowSize(window_.get(), &w, &h);
            pressAt(*rt_, windowLetterbox(), e.tfinger.x * w, e.tfinger.y * h);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED: openController(e.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED:
            controllers_.erase(std::remove_if(controllers_.begin(), controllers_.end(),
                                              [&](SDL_GameController* c) {
                                                  bool gone = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) ==
                                                              e.cdevice.which;
                                                  if (gone) SDL_GameControllerClose(c);
                                                  return gone;
                                              }),
                               controllers_.end());
            break;
        default: break;
    }
}

// Activation changes reach the game as events of the runtime, after the current one.
void Desktop::setActive(bool active) {
    if (active == active_) return;
    active_ = active;
    Runtime* rt = rt_.get();
    rt->post([rt, active] {
        if (active) rt->app().activate();
        else rt->app().deactivate();
    });
}

void Desktop::updateTilt() {
    TiltSources s;
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    s.leftKey = keys[SDL_SCANCODE_LEFT] || keys[SDL_SCANCODE_A];
    s.rightKey = keys[SDL_SCANCODE_RIGHT] || keys[SDL_SCANCODE_D];
    for (auto* c : controllers_) {
        s.padLeft = s.padLeft || SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
        s.padRight = s.padRight || SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
        double x = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX) / 32767.0;
        if (std::abs(x) > std::abs(s.stickX)) s.stickX = x;
    }
    if (accelSensor_) {
        float v[3] = {0, 0, 0};
        if (SDL_SensorGetData(accelSensor_, v, 3) == 0) s.sensor = fromSensor(v);
    }
    s.scripted = scriptedTilt_;
    handSteering_ = wb::desktop::steeredByHand(s);
    if (gameSteers_ && !handSteering_) return;  // the game's own reading stands
    rt_->accelerometer().setReading(tiltReading(s));
}

void Desktop::openController(int index) {
    if (!SDL_IsGameController(index)) return;
    SDL_GameController* c = SDL_GameControllerOpen(index);
    if (!c) return;
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    for (auto* o : controllers_)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(o)) == id) {
            SDL_GameControllerClose(c);  // already open: SDL counted one more reference
            return;
        }
    controllers_.push_back(c);
}

void Desktop::closeControllers() {
    for (auto* c : controllers_) SDL_GameControllerClose(c);
    controllers_.clear();
}

// ---------------------------------------------------------------- runApp

int runApp(int argc, char** argv, const AppHooks& hooks) {
    const std::string program = "whiskerbop";
    DesktopOptions opts;
    try {
        opts = parseOptions(argc, argv, hooks.options);
    } catch (const UsageError& e) {
        std::cerr << program << ": " << e.what() << "\n\n" << usageText(program, hooks.options);
        return 2;
    }
    if (opts.help) {
        std::cout << usageText(program, hooks.options);
        return 0;
    }
    try {
        Desktop desk(opts);
        if (hooks.setupPlatform) hooks.setupPlatform(desk);
        if (hooks.setupGame) hooks.setupGame(desk.runtime(), desk.options());
        if (!opts.showSymbol.empty()) desk.showSymbol(opts.showSymbol);
        else if (hooks.buildScene) hooks.buildScene(desk.runtime(), desk.options());
        return desk.run();
    } catch (const DataDirectoryInUse& e) {
        std::cerr << program << ": " << e.what() << "\n";
    } catch (const AssetError& e) {
        std::cerr << program << ": asset error: " << e.what() << "\n";
    } catch (const std::exception& e) {
        std::cerr << program << ": error: " << e.what() << "\n";
    }
    return 1;
}

}  // namespace wb::desktop
