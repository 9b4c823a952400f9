/*
 * Serves the game's calls to the platform on a desktop, using SDL for message boxes, clipboard,
 * battery, display and window title, and drawing toasts, a progress dialog and a list over the
 * stage. Calls come in through a session and end in one dispatcher, which answers at once or
 * changes state that the drawing, the press handling and the ticker read later. That state belongs
 * to the side, so sessions share one toast queue, one progress dialog and one list. Times are in
 * the runtime's microseconds, and the ticker runs while a toast, a title message or a battery
 * watch needs it.
 */
#include "native_side.h"

#include <algorithm>
#include <cmath>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/utsname.h>
#endif

#include "bridge/native_side_texts.h"
#include "engine/runtime.h"
#include "engine/timer.h"

namespace wb::desktop {

namespace {

constexpr int64_t kLongToastUs = 3500000;
constexpr int64_t kShortToastUs = 2000000;
// The toast on show stays at the front of the queue until it ends, so it counts towards this
// limit. A toast that finds the queue full is dropped without a word to the caller.
constexpr size_t kMaxQueuedToasts = 32;
constexpr int64_t kToastFadeUs = 150000;
constexpr int64_t kTitleMessageUs = 4000000;
constexpr int64_t kBatteryPollUs = 1000000;
constexpr int kTickMs = 100;

// Red, green and blue run from 0 to 255 here, but alpha runs from 0 to 1.
const Color kInk{33, 33, 33, 1};
const Color kWhite{255, 255, 255, 1};
const Color kAccent{51, 153, 204, 1};

// Adds the triangles to `out` and draws nothing yet; they reach the canvas when the next text
// flushes the batch or at the end of drawOverlays. `alpha` fades the whole shape on top of the
// alpha in `c`.
void fillRect(std::vector<Vertex>& out, const Matrix& m, double x, double y, double w, double h, double radius,
              Color c, double alpha = 1) {
    Shape s;
    s.kind = radius > 0 ? Shape::Kind::RoundRect : Shape::Kind::Rect;
    s.x = x;
    s.y = y;
    s.w = w;
    s.h = h;
    s.radius = radius;
    s.fill = c;
    tessellate(s, m, alpha, nullptr, out);
}

void fillCircle(std::vector<Vertex>& out, const Matrix& m, double cx, double cy, double r, Color c, double alpha) {
    Shape s;
    s.kind = Shape::Kind::Ellipse;
    s.x = cx;
    s.y = cy;
    s.rx = s.ry = r;
    s.fill = c;
    tessellate(s, m, alpha, nullptr, out);
}

// Text with its top-left (or top-centre, top-right) anchor at a stage point. Triangles drawn so
// far go first, so that the text lies above them.
void drawText(Canvas& canvas, std::vector<Vertex>& batch, const Matrix& m, const std::string& text, double x,
              double y, double size, Color c, Shape::Align align, double alpha = 1) {
    if (!batch.empty()) {
        canvas.triangles(batch);
        batch.clear();
    }
    TextDraw t;
    t.text = text;
    t.size = size;
    t.color = c;
    t.align = align;
    // The shift is applied before `m`, so x and y are stage points and the text scales with the
    // stage.
    t.transform = m * Matrix{1, 0, 0, 1, x, y};
    t.alpha = alpha;
    canvas.text(t);
}

// Cuts a text to fit `width` points at `size`, ending it with "..." when cut.
std::string fitted(const std::string& text, double size, double width) {
    // A text that fits comes back unchanged. Otherwise characters go from the end until the rest
    // and the dots fit together; when not even one character fits, the result is "..." alone.
    if (textWidth(text, size) <= width) return text;
    std::string s = text;
    while (!s.empty() && textWidth(s + "...", size) > width) {
        // One whole UTF-8 character: its continuation bytes, then its first byte.
        while (!s.empty() && (static_cast<unsigned char>(s.back()) & 0xC0) == 0x80) s.pop_back();
        // Takes the first byte of the character, or a plain ASCII one. For "é" (C3 A9) the loop
        // above removes A9 and this removes C3, so no half character is left for the text drawing.
        if (!s.empty()) s.pop_back();
    }
    return s + "...";
}

PowerState powerStateOf(SDL_PowerState s) {
    switch (s) {
        case SDL_POWERSTATE_ON_BATTERY: return PowerState::OnBattery;
        case SDL_POWERSTATE_NO_BATTERY: return PowerState::NoBattery;
        case SDL_POWERSTATE_CHARGING: return PowerState::Charging;
        case SDL_POWERSTATE_CHARGED: return PowerState::Charged;
        default: return PowerState::Unknown;
    }
}

}  // namespace

// ---------------------------------------------------------------- sessions

class DesktopNativeSide::Session : public NativeSession {
public:
    Session(DesktopNativeSide& side, int id, NativeEventSender send) : side_(side), id_(id), send_(std::move(send)) {}
    // The session holds a plain reference to its side, so the side has to outlive it. The side's
    // destructor sees to that by removing the extension before anything else.
    ~Session() override { side_.sessionClosed(id_); }
    std::optional<std::string> call(const std::string& function, const NativeArgs& args) override {
        return side_.call(id_, send_, function, args);
    }

private:
    DesktopNativeSide& side_;
    int id_;
    NativeEventSender send_;
};

DesktopNativeSide::DesktopNativeSide(Runtime& rt, WindowGetter window, std::string extensionId)
    : extensions_(rt), rt_(rt), window_(std::move(window)), id_(std::move(extensionId)) {
    ticker_ = std::make_shared<Timer>(&rt_, kTickMs, 0);
    // The tick is tied to `anchor_` through a weak pointer, as are the posted dialog callbacks, so
    // that a callback can tell when this side is gone. The ticker is not started here;
    // ensureTicking does that once there is something to time.
    ticker_->onTickCallback(keyOfTag(anchor_.get(), 0), Callback(std::weak_ptr<const void>(anchor_), [this] { tick(); }));
    // Registered last, so that a call coming in through a session finds `ticker_` already made.
    extensions_.add(id_, *this);
}

DesktopNativeSide::~DesktopNativeSide() {
    extensions_.remove(id_);  // ends the sessions while this side still stands
    ticker_->stop();
    // A title message may still be showing; without this the window would keep it after the side
    // has gone.
    if (titleUntilUs_ >= 0)
        if (SDL_Window* w = window_ ? window_() : nullptr) SDL_SetWindowTitle(w, baseTitle_.c_str());
}

std::unique_ptr<NativeSession> DesktopNativeSide::open(const std::string&, NativeEventSender send) {
    return std::make_unique<Session>(*this, ++nextSession_, std::move(send));
}

// Erasing an id that is not in the map does nothing, so a session that never watched the battery
// can close the same way.
void DesktopNativeSide::sessionClosed(int session) { batteryWatchers_.erase(session); }

// ---------------------------------------------------------------- calls

std::optional<std::string> DesktopNativeSide::call(int session, const NativeEventSender& send,
                                                   const std::string& function, const NativeArgs& args) {
    // Functions are told apart by name, and one that is not known falls through to the end and
    // returns no value. Those that answer later do so through `send`, which is copied into the
    // box, the list or the battery watch.
    if (function == "toast") {
        if (toasts_.size() < kMaxQueuedToasts)
            toasts_.push_back({textArg(args, 0), intArg(args, 1) == 1 ? kLongToastUs : kShortToastUs});
        // Starts the toast's time now if none is showing; otherwise it waits its turn behind the
        // others.
        advanceToasts();
        ensureTicking();
        return std::nullopt;
    }
    if (function == "get_display_size") return displaySize();
    if (function == "alert_dialog") {
        Box b;
        // The count is held to 1 to 3 because `labels` has three entries and messageBoxButtons
        // uses button ids 0 to 2. A count of 0 thus still gives a box with one button.
        b.buttons = std::clamp<int32_t>(intArg(args, 0), 1, 3);
        b.title = textArg(args, 1);
        b.message = textArg(args, 2);
        for (int i = 0; i < 3; ++i) b.labels[i] = textArg(args, 3 + i);
        b.send = send;
        requestBox(std::move(b));
        return std::nullopt;
    }
    if (function == "get_battery_status") {
        // 0 starts the watch for this session and any other number ends it. Other sessions keep
        // theirs.
        if (intArg(args, 0) == 0) startBattery(session, send);
        else batteryWatchers_.erase(session);
        return std::nullopt;
    }
    if (function == "set_titlebar_image") {
        if (const NativeBitmap* b = bitmapArg(args, 1)) setIcon(*b);
        return std::nullopt;
    }
    if (function == "clip_board") {
        switch (intArg(args, 0)) {
            case 0: SDL_SetClipboardText(textArg(args, 1).c_str()); return std::nullopt;
            case 1: {
                // SDL hands over a string that the caller must release with SDL_free, so it is
                // copied first.
                char* t = SDL_GetClipboardText();
                std::string s = t ? t : "";
                SDL_free(t);
                return s;
            }
            case 2: return std::string(SDL_HasClipboardText() ? "1" : "0");
            default: return std::nullopt;
        }
    }
    if (function == "get_device_status") return deviceStatus();
    if (function == "progress_dialog") {
        switch (intArg(args, 0)) {
            case 1: {
                // A new dialog replaces the one showing, built from defaults, so nothing of the
                // old one stays. The three numbers are read just for the bar form; the spinner has
                // no use for them.
                Progress p;
                p.bar = intArg(args, 1) == 1;
                p.title = textArg(args, 2);
                p.message = textArg(args, 3);
                if (p.bar) {
                    p.max = intArg(args, 4);
                    p.progress = intArg(args, 5);
                    p.secondary = intArg(args, 6);
                }
                progress_ = std::move(p);
                break;
            }
            case 2:
                // An update with no dialog open is ignored and does not open one.
                if (progress_) progress_->progress = intArg(args, 1);
                break;
            case 0: progress_.reset(); break;
            default: break;
        }
        return std::nullopt;
    }
    if (function == "statusbar_message") {
        statusBarMessage(textArg(args, 0));  // the whole number has no meaning on the desktop
        return std::nullopt;
    }
    if (function == "list_view") {
        // 0 shows a list in place of any earlier one, 1 takes it away, and other numbers leave it
        // alone. The sender is kept with the items, so a tap is answered to the session that asked
        // for the list.
        if (intArg(args, 0) == 0) list_ = ListView{splitListItems(textArg(args, 2)), send};
        else if (intArg(args, 0) == 1) list_.reset();
        return std::nullopt;
    }
    return std::nullopt;
}

// ---------------------------------------------------------------- alert dialogs

// The box is shown after the event that asked for it, from the runtime's queue; the dialog
// asked for last is shown first, as it would lie on top. After a box closes, its answer goes
// out before the next box is shown, so each answer is handled in between.
void DesktopNativeSide::requestBox(Box box) {
    boxes_.push_back(std::move(box));
    // One posted callback is enough for several requests, since showNextBox posts again while
    // boxes remain.
    if (boxScheduled_) return;
    boxScheduled_ = true;
    std::weak_ptr<int> alive = anchor_;
    rt_.post([this, alive] {
        if (alive.expired()) return;
        showNextBox();
    });
}

// Lists the buttons from the highest id down, which with the left-to-right flag puts button 0 at
// the right: a count of 2 gives ids 1, 0. Return presses button 0 and Escape button 1, if there is
// one. The entries point into `labels`, so those strings must live until the box has closed.
std::vector<SDL_MessageBoxButtonData> messageBoxButtons(int count, const std::string (&labels)[3]) {
    std::vector<SDL_MessageBoxButtonData> buttons;
    for (int id : {2, 1, 0}) {
        if (id >= count) continue;
        Uint32 flags = 0;
        if (id == 0) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        if (id == 1) flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        buttons.push_back(SDL_MessageBoxButtonData{flags, id, labels[id].c_str()});
    }
    return buttons;
}

// Clicks and touches made on the window while the box was open would otherwise be handled
// afterwards as presses on the stage. Pumping comes first because flushing reaches just what is
// already in SDL's queue. Each range covers the press and its release; other events, such as keys
// or a window close, stay.
void dropPressesMadeDuringBox() {
    SDL_PumpEvents();  // what the window got meanwhile, into SDL's queue
    SDL_FlushEvents(SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP);
    SDL_FlushEvents(SDL_FINGERDOWN, SDL_FINGERUP);
}

void DesktopNativeSide::showNextBox() {
    // Cleared before the box opens, so that a dialog asked for while this one's answer is handled
    // can schedule itself.
    boxScheduled_ = false;
    if (boxes_.empty()) return;
    Box box = std::move(boxes_.back());
    boxes_.pop_back();

    SDL_Window* window = window_ ? window_() : nullptr;
    if (!window) {
        // Without a window, as when headless, the dialog is dropped with a trace line and no
        // answer goes to the game. Boxes still waiting get their turn below.
        rt_.traceLine("native side: no window for the dialog \"" + box.message + "\"; it is not shown");
    } else {
        std::vector<SDL_MessageBoxButtonData> buttons = messageBoxButtons(box.buttons, box.labels);
        std::string title = box.title;
        if (title.empty()) title = SDL_GetWindowTitle(window);
        SDL_MessageBoxData data{};
        data.flags = SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
        data.window = window;
        data.title = title.c_str();
        data.message = box.message.c_str();
        data.numbuttons = static_cast<int>(buttons.size());
        data.buttons = buttons.data();

        int pressed = -1;
        // The game's thread waits in the box; the window loop takes the stall as one frame, so
        // the time spent in the box is not game time.
        int result = SDL_ShowMessageBox(&data, &pressed);
        dropPressesMadeDuringBox();
        if (result < 0) rt_.traceLine(std::string("native side: the message box failed: ") + SDL_GetError());
        // When messageBoxAnswer gives no code, nothing is sent.
        if (auto code = messageBoxAnswer(result, pressed, box.buttons)) box.send(kAlertDialogClicked, std::to_string(*code));
    }

    if (!boxes_.empty()) {
        // Queued behind the answer just sent.
        boxScheduled_ = true;
        std::weak_ptr<int> alive = anchor_;
        rt_.postFromAnyThread([this, alive] {
            if (alive.expired()) return;
            showNextBox();
        });
    }
}

// ---------------------------------------------------------------- battery, device, display

std::string DesktopNativeSide::batteryNow() const {
    // Stays -1 when SDL cannot tell the charge, so the record is made from -1 and not from a false
    // 0 percent.
    int percent = -1;
    SDL_PowerState state = SDL_GetPowerInfo(nullptr, &percent);
    return batteryRecord(powerStateOf(state), percent);
}

// The caller gets the present reading at once, without waiting for a change. Asking again from the
// same session replaces its sender.
void DesktopNativeSide::startBattery(int session, const NativeEventSender& send) {
    batteryWatchers_[session] = send;
    std::string now = batteryNow();
    lastBattery_ = now;
    lastBatteryPollUs_ = rt_.nowUs();
    send(kBatteryChanged, now);
    ensureTicking();
}

std::string DesktopNativeSide::deviceStatus() const {
    std::string sysname, release, version, machine;
#if defined(__unix__) || defined(__APPLE__)
    struct utsname u {};
    if (uname(&u) == 0) {  // the node name (the host name) is left out
        sysname = u.sysname;
        release = u.release;
        version = u.version;
        machine = u.machine;
    }
#endif
    SDL_version v;
    // Gives the version of the SDL library in use at run time, which can differ from the headers
    // the program was built with.
    SDL_GetVersion(&v);
    std::string sdl = std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch);
    const char* driver = SDL_GetCurrentVideoDriver();
    // Where uname is absent or fails, the names stay empty and the model is "desktop"; otherwise
    // it is the system name, followed by the machine when there is one, as in "Linux x86_64".
    std::string model = sysname.empty() ? std::string("desktop") : sysname + (machine.empty() ? "" : " " + machine);
    return deviceRecord({{"device", SDL_GetPlatform()},
                         {"model", model},
                         {"cpu_abi", machine},
                         {"cpu_abi2", ""},
                         {"product", "desktop"},
                         {"display", driver ? driver : ""},
                         {"ver_codename", "REL"},
                         {"ver_incremental", version},
                         {"ver_release", release},
                         {"ver_sdk", sdl},
                         {"ver_sdk_int", std::to_string(SDL_VERSIONNUM(v.major, v.minor, v.patch))}});
}

// This is the size of the desktop on the display that holds the window, not of the window or the
// stage. With no window, or when its display is not known, display 0 is taken, and "0,0" means
// that SDL gave no mode.
std::string DesktopNativeSide::displaySize() const {
    SDL_Window* w = window_ ? window_() : nullptr;
    int index = w ? SDL_GetWindowDisplayIndex(w) : 0;
    if (index < 0) index = 0;
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(index, &mode) != 0) return "0,0";
    return std::to_string(mode.w) + "," + std::to_string(mode.h);
}

// ---------------------------------------------------------------- window title and icon

void DesktopNativeSide::setIcon(const NativeBitmap& picture) {
    SDL_Window* w = window_ ? window_() : nullptr;
    if (!w) return;
    if (!picture.valid()) {
        rt_.traceLine("native side: the title-bar image is not a whole picture; the icon is left as it was");
        return;
    }
    // The surface made below uses these pixels in place and wants them writable, so it gets a
    // copy, which must outlive the surface. The masks put red in the top byte of each 32-bit value
    // and alpha in the lowest.
    std::vector<uint32_t> pixels = picture.rgba;
    SDL_Surface* s = SDL_CreateRGBSurfaceFrom(pixels.data(), picture.width, picture.height, 32, picture.width * 4,
                                              0xFF000000u, 0x00FF0000u, 0x0000FF00u, 0x000000FFu);
    if (!s) {
        rt_.traceLine(std::string("native side: the window icon failed: ") + SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(w, s);  // the window keeps a copy
    SDL_FreeSurface(s);
}

void DesktopNativeSide::statusBarMessage(const std::string& text) {
    SDL_Window* w = window_ ? window_() : nullptr;
    if (!w) return;
    // The title is read just when no message is showing. Otherwise a second message within four
    // seconds would take the first for part of the base title: with the window titled "Game", A
    // and then B must give "Game — B", and afterwards "Game" again.
    if (titleUntilUs_ < 0) baseTitle_ = SDL_GetWindowTitle(w);
    std::string title = text.empty() ? baseTitle_ : baseTitle_ + " \xE2\x80\x94 " + text;
    SDL_SetWindowTitle(w, title.c_str());
    // Each message starts the four seconds afresh, and an empty one shows the base title for that
    // time.
    titleUntilUs_ = rt_.nowUs() + kTitleMessageUs;
    ensureTicking();
}

// ---------------------------------------------------------------- ticking

void DesktopNativeSide::ensureTicking() {
    if (!ticker_->running()) ticker_->start();
}

// Does the timed work of the side and stops the ticker when none is left. Progress dialogs and
// lists need no tick, as they stay until a call changes them.
void DesktopNativeSide::tick() {
    int64_t now = rt_.nowUs();
    advanceToasts();
    if (titleUntilUs_ >= 0 && now >= titleUntilUs_) {
        titleUntilUs_ = -1;
        if (SDL_Window* w = window_ ? window_() : nullptr) SDL_SetWindowTitle(w, baseTitle_.c_str());
    }
    if (!batteryWatchers_.empty() && now - lastBatteryPollUs_ >= kBatteryPollUs) {
        lastBatteryPollUs_ = now;
        std::string b = batteryNow();
        if (b != lastBattery_) {
            lastBattery_ = b;
            // The loop runs over a copy, because a receiver may stop its watch or close its
            // session while it is being told, which erases from the map.
            auto watchers = batteryWatchers_;
            for (auto& [id, send] : watchers) send(kBatteryChanged, b);
        }
    }
    if (toasts_.empty() && titleUntilUs_ < 0 && batteryWatchers_.empty()) ticker_->stop();
}

// Drops the toasts whose time is over and starts the next. A start of -1 means that none is being
// timed. It may be called as often as wanted, and the tick, a new toast and the drawing all do so.
void DesktopNativeSide::advanceToasts() {
    int64_t now = rt_.nowUs();
    while (!toasts_.empty()) {
        if (toastStartUs_ < 0) {
            toastStartUs_ = now;
            return;
        }
        int64_t end = toastStartUs_ + toasts_.front().durationUs;
        if (now < end) return;
        toasts_.pop_front();
        // The next toast starts when the last one ended, not when this was noticed, so late looks
        // do not add up. With two short toasts from time 0, a look at 2.06 s starts the second at
        // 2.0 s, and one at 4.1 s finds both over.
        toastStartUs_ = toasts_.empty() ? -1 : end;
    }
}

// ---------------------------------------------------------------- overlays

DesktopNativeSide::ListLayout DesktopNativeSide::listLayout() const {
    ListLayout l{};
    int n = list_ ? static_cast<int>(list_->items.size()) : 0;
    l.w = 360;
    // The rows share 400 points but stay between 24 and 44 high. Five items get 44 each, 220 in
    // all; ten get 40; twenty would get 20, so they are held at 24 and the first 16 are shown.
    l.rowH = n > 0 ? std::clamp(400.0 / n, 24.0, 44.0) : 44.0;
    l.rows = std::min(n, static_cast<int>(400.0 / l.rowH));
    // An empty list still takes the height of one row, so its box can be seen and pressed.
    double h = std::max(1, l.rows) * l.rowH;
    l.x = (kStageWidth - l.w) / 2;
    l.y = (kStageHeight - h) / 2;
    return l;
}

// Draws from back to front: the list, the progress dialog over it, and the toast on top. Shapes
// gather in `batch` and each text flushes them first, so the order of the calls is the order of
// the layers.
void DesktopNativeSide::drawOverlays(Canvas& canvas, const Matrix& m) {
    advanceToasts();
    int64_t now = rt_.nowUs();
    std::vector<Vertex> batch;

    if (list_) {
        ListLayout l = listLayout();
        double h = std::max(1, l.rows) * l.rowH;
        fillRect(batch, m, l.x - 2, l.y - 2, l.w + 4, h + 4, 6, Color{0, 0, 0, 0.35});
        fillRect(batch, m, l.x, l.y, l.w, h, 4, kWhite);
        double size = std::min(18.0, l.rowH * 0.5);
        for (int i = 0; i < l.rows; ++i) {
            double y = l.y + i * l.rowH;
            if (i > 0) fillRect(batch, m, l.x + 8, y, l.w - 16, 1, 0, Color{210, 210, 210, 1});
            drawText(canvas, batch, m, fitted(list_->items[i], size, l.w - 32), l.x + 16, y + (l.rowH - size * 1.2) / 2,
                     size, kInk, Shape::Align::Left);
        }
    }

    if (progress_) {
        const Progress& p = *progress_;
        fillRect(batch, m, 0, 0, kStageWidth, kStageHeight, 0, Color{0, 0, 0, 0.45});
        double w = 440, h = p.title.empty() ? 110 : 150;
        double x = (kStageWidth - w) / 2, y = (kStageHeight - h) / 2;
        fillRect(batch, m, x, y, w, h, 8, kWhite);
        double cy = y + 20;
        if (!p.title.empty()) {
            drawText(canvas, batch, m, fitted(p.title, 20, w - 40), x + 20, cy, 20, kAccent, Shape::Align::Left);
            cy += 32;
            fillRect(batch, m, x, cy, w, 2, 0, kAccent);
            cy += 14;
        }
        if (!p.bar) {
            // Eight dots about a centre, the bright one going round once a second.
            double scx = x + 44, scy = cy + 22;
            // Each step lasts 125 ms, so eight of them make a second.
            int lit = static_cast<int>((now / 125000) % 8);
            for (int i = 0; i < 8; ++i) {
                double t = i * M_PI / 4;
                // Counts how many steps ago a dot was the bright one, with 8 added to keep it from
                // going negative. With dot 2 lit, dot 1 has age 1 and alpha 0.89, while dot 3 has
                // age 7 and alpha 0.23.
                int age = (lit - i + 8) % 8;
                fillCircle(batch, m, scx + std::cos(t) * 14, scy + std::sin(t) * 14, 3.5, kAccent, 1.0 - age * 0.11);
            }
            drawText(canvas, batch, m, fitted(p.message, 16, w - 110), x + 84, scy - 10, 16, kInk, Shape::Align::Left);
        } else {
            drawText(canvas, batch, m, fitted(p.message, 16, w - 40), x + 20, cy, 16, kInk, Shape::Align::Left);
            double bx = x + 20, by = cy + 28, bw = w - 40;
            // At least 1, so that a maximum of zero or less cannot lead to a division by zero.
            // Progress 150 of 200 gives a bar three quarters full, "75%" and "150/200"; values
            // beyond either end are clamped in the bar and in both texts.
            double max = std::max<int32_t>(1, p.max);
            auto frac = [&](int32_t v) { return std::clamp(v / max, 0.0, 1.0); };
            fillRect(batch, m, bx, by, bw, 8, 0, Color{220, 220, 220, 1});
            fillRect(batch, m, bx, by, bw * frac(p.secondary), 8, 0, Color{160, 205, 230, 1});
            fillRect(batch, m, bx, by, bw * frac(p.progress), 8, 0, kAccent);
            int32_t shown = std::clamp<int32_t>(p.progress, 0, static_cast<int32_t>(max));
            drawText(canvas, batch, m, std::to_string(static_cast<int>(std::lround(frac(p.progress) * 100))) + "%", bx,
                     by + 14, 14, kInk, Shape::Align::Left);
            drawText(canvas, batch, m, std::to_string(shown) + "/" + std::to_string(static_cast<int32_t>(max)), bx + bw,
                     by + 14, 14, kInk, Shape::Align::Right);
        }
    }

    if (!toasts_.empty() && toastStartUs_ >= 0) {
        const Toast& t = toasts_.front();
        int64_t age = now - toastStartUs_;
        // The nearer end of the toast's life sets its strength, so one formula fades it in and
        // out. At an age of 75 ms alpha is 0.5, in the middle it is 1, and 50 ms before the end it
        // is about 0.33.
        double alpha = std::clamp(std::min(static_cast<double>(age), static_cast<double>(t.durationUs - age)) /
                                      static_cast<double>(kToastFadeUs),
                                  0.0, 1.0);
        std::string text = fitted(t.text, 18, 660);
        double w = textWidth(text, 18) + 48, h = 44;
        double x = (kStageWidth - w) / 2, y = kStageHeight - 64 - h;
        fillRect(batch, m, x, y, w, h, h / 2, Color{48, 48, 48, 0.88}, alpha);
        drawText(canvas, batch, m, text, kStageWidth / 2, y + (h - 18 * 1.2) / 2, 18, kWhite, Shape::Align::Center, alpha);
    }

    // Shapes added after the last text have not been flushed yet.
    if (!batch.empty()) canvas.triangles(batch);
}

// True while a picture would differ from the last with no call from the game: the spinner turns,
// or a toast is in its first or last 150 ms. A short toast is thus steady from 0.15 s to 1.85 s.
// Lists and progress bars stand still between calls.
bool DesktopNativeSide::overlaysAnimating() const {
    if (progress_ && !progress_->bar) return true;
    if (toasts_.empty() || toastStartUs_ < 0) return false;
    int64_t age = rt_.nowUs() - toastStartUs_;
    return age < kToastFadeUs || age > toasts_.front().durationUs - kToastFadeUs;
}

// Returns true when the press is used up here and must not reach the stage. A press beside the
// list is left to the stage, and the list stays open after a tap until a call removes it.
bool DesktopNativeSide::handlePress(double stageX, double stageY) {
    if (progress_) return true;  // a progress dialog keeps the stage from taps while it shows
    if (!list_) return false;
    ListLayout l = listLayout();
    double h = std::max(1, l.rows) * l.rowH;
    if (stageX < l.x || stageX > l.x + l.w || stageY < l.y || stageY > l.y + h) return false;
    int row = static_cast<int>((stageY - l.y) / l.rowH);
    // Rows count from 0: with five items the list starts at y 130, so a press at y 200 falls in
    // row 1. The test is needed for an empty list and for a press exactly on the lower edge, which
    // are taken but send nothing.
    if (row >= 0 && row < l.rows) list_->send(kListViewTaped, listItemRecord(list_->items[row], row));
    return true;
}

}  // namespace wb::desktop
