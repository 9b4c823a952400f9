#pragma once
#include <SDL.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bridge/extension_id.h"
#include "engine/native_extension.h"
#include "engine/render.h"

namespace wb {
class Runtime;
class Timer;
}  // namespace wb

namespace wb::desktop {

// The desktop's native side of the device bridge. It registers itself as the provider of the
// bridge's extension identifier and does each named call for real:
// - alert dialogs as SDL message boxes on the game window (Return presses the positive
//   button, Escape the negative one); the pressed button's code is sent after the box closes,
//   and a box closed without a button, or one that cannot be shown, sends nothing;
// - toasts (queued, 3.5 s long and 2 s short), progress dialogs and the list view as overlays
//   drawn above the stage (drawOverlays); taps on the list view come through handlePress;
// - the clipboard through SDL; battery reports from SDL's power info (one at once, then one on
//   each change, checked every second); device facts from uname and SDL (no host name); the
//   desktop display mode's size; status-bar messages in the window title for 4 s; the
//   title-bar image as the window icon.
// It never deactivates the app. It must end before its runtime; `window` may give null (no
// window, or headless): then nothing is shown in a message box and the window is left alone.
// The buttons of a message box of `count` (1 to 3) buttons: shown left to right as neutral,
// negative, positive; their ids are the places 0, 1, 2 of `labels` (positive, negative,
// neutral); Return presses the positive one, Escape the negative one. The labels must outlive
// the buttons.
std::vector<SDL_MessageBoxButtonData> messageBoxButtons(int count, const std::string (&labels)[3]);
// A message box is modal, but clicks and touches made on the game's window while it was open
// wait in SDL's queue (the box reads its own events): this drops them once it has closed, so
// that none of them presses a button behind the box. Everything else stays queued.
void dropPressesMadeDuringBox();

class DesktopNativeSide : public NativeProvider {
public:
    using WindowGetter = std::function<SDL_Window*()>;

    DesktopNativeSide(Runtime& rt, WindowGetter window, std::string extensionId = bridgeExtensionId());
    ~DesktopNativeSide() override;
    DesktopNativeSide(const DesktopNativeSide&) = delete;
    DesktopNativeSide& operator=(const DesktopNativeSide&) = delete;

    // Toasts, the progress dialog and the list view, in stage points mapped through
    // stageToScreen, drawn after the stage.
    void drawOverlays(Canvas& canvas, const Matrix& stageToScreen);
    // True while an overlay changes by itself, with no call from the game: a toast fading in or
    // out (or one whose time is up, until it is taken away) and a progress dialog's spinner. A
    // still toast, a progress bar and the list view change only when the game calls.
    bool overlaysAnimating() const;
    // A press at a stage point: true when an overlay took it (a list-view row, the list view's
    // panel, or anything while a progress dialog is shown); then it must not reach the stage.
    bool handlePress(double stageX, double stageY);

    // The native extensions this side is registered in (others may be added there).
    NativeExtensions& extensions() { return extensions_; }
    const std::string& extensionId() const { return id_; }

    std::unique_ptr<NativeSession> open(const std::string& contextType, NativeEventSender send) override;

    // What the overlays show, for tools and tests.
    bool toastShowing() const { return !toasts_.empty(); }
    bool listShowing() const { return list_.has_value(); }

private:
    class Session;
    struct Toast {
        std::string text;
        int64_t durationUs = 0;
    };
    struct Progress {
        bool bar = false;
        std::string title, message;
        int32_t max = 100, progress = 0, secondary = 0;
    };
    struct ListView {
        std::vector<std::string> items;
        NativeEventSender send;
    };
    struct Box {
        int32_t buttons = 1;
        std::string title, message;
        std::string labels[3];  // positive, negative, neutral
        NativeEventSender send;
    };
    struct ListLayout {
        double x, y, w, rowH;
        int rows;
    };

    std::optional<std::string> call(int session, const NativeEventSender& send, const std::string& function,
                                    const NativeArgs& args);
    void sessionClosed(int session);

    void requestBox(Box box);
    void showNextBox();
    void startBattery(int session, const NativeEventSender& send);
    std::string batteryNow() const;
    std::string deviceStatus() const;
    std::string displaySize() const;
    void setIcon(const NativeBitmap& picture);
    void statusBarMessage(const std::string& text);
    void tick();
    void ensureTicking();
    void advanceToasts();
    ListLayout listLayout() const;

    NativeExtensions extensions_;  // first up, last down
    Runtime& rt_;
    WindowGetter window_;
    std::string id_;
    std::shared_ptr<int> anchor_ = std::make_shared<int>(0);  // guards posted work and the ticker
    std::shared_ptr<Timer> ticker_;
    int nextSession_ = 0;

    std::vector<Box> boxes_;  // waiting to be shown, newest last (shown first)
    bool boxScheduled_ = false;

    std::deque<Toast> toasts_;
    int64_t toastStartUs_ = -1;  // when the front toast appeared; -1: not yet shown
    std::optional<Progress> progress_;
    std::optional<ListView> list_;

    std::map<int, NativeEventSender> batteryWatchers_;
    std::string lastBattery_;
    int64_t lastBatteryPollUs_ = 0;

    std::string baseTitle_;
    int64_t titleUntilUs_ = -1;  // -1: the window shows its own title
};

}  // namespace wb::desktop
