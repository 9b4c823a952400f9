#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/callback.h"
#include "engine/geometry.h"
#include "engine/native_extension.h"

namespace wb {

// A callback of the device bridge: a function of one text. Made with pellCb(owner, f) it runs
// only while `owner` lives (and keeps it alive while it runs).
class PellCallback {
public:
    PellCallback() = default;
    PellCallback(std::nullptr_t) {}
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, PellCallback> &&
                                                std::is_invocable_v<F&, const std::string&>>>
    PellCallback(F f) : fn_(std::move(f)) {}
    PellCallback(std::weak_ptr<const void> guard, std::function<void(const std::string&)> fn)
        : guarded_(true), guard_(std::move(guard)), fn_(std::move(fn)) {}

    explicit operator bool() const { return static_cast<bool>(fn_); }
    void operator()(const std::string& text) const {
        if (!fn_) return;
        std::shared_ptr<const void> keep;
        if (guarded_) {
            keep = guard_.lock();
            if (!keep) return;
        }
        auto fn = fn_;  // the call may replace this callback
        fn(text);
    }

private:
    bool guarded_ = false;
    std::weak_ptr<const void> guard_;
    std::function<void(const std::string&)> fn_;
};

// pellCb(this, [this](const std::string& answer) { ... }): runs only while `owner` lives.
template <class T, class F>
PellCallback pellCb(T* owner, F&& f) {
    return PellCallback(guardOf(owner), std::function<void(const std::string&)>(std::forward<F>(f)));
}

// The device bridge's core, all static: the one extension context, the stored callbacks, every
// native call and the dispatch of status events. Every operation but `dispose` makes the
// context first when there is none. When no context can be made, that is logged once; the
// calls then do nothing and the ones with a result give an empty text (or 0, or no).
class PellCore {
public:
    PellCore() = delete;

    // The identifier of the native extension (a setting of the build).
    static std::string EXTENSION_ID();

    static void initialize();
    static void dispose();

    static void toast(const std::string& text, bool longTime);
    static Point displaySize();
    static void alertDialog(const std::string& title, const std::string& message, PellCallback callback,
                            const std::string& positiveLabel, const std::string& negativeLabel = "",
                            const std::string& neutralLabel = "");
    static void batteryStatus(PellCallback callback);
    static void stopBatteryStatus();
    static void setStatusBarImage(const NativeBitmap& picture);
    static void setClipBoardText(const std::string& text);
    static std::string getClipBoardText();
    static bool hasClipBoardText();
    static std::string deviceStatus();
    static void progressDialogSpinner(const std::string& title, const std::string& message);
    static void progressDialogHorizontal(const std::string& title, const std::string& message, int32_t max = 100,
                                         int32_t progress = 0, int32_t secondaryProgress = 0);
    static void progressDialogSetProgress(int32_t progress);
    static void progressDialogDismiss();
    static void statusBarMessage(const std::string& text, int32_t value);
    static void setListView(const std::vector<std::string>& items, PellCallback callback);
    static void removeListView();

    // The number of buttons an alert dialog gets: 1, plus 1 with a negative label, plus 1 more
    // with a neutral label as well (a neutral label alone adds nothing).
    static int32_t alertButtonCount(const std::string& negativeLabel, const std::string& neutralLabel);
    // The items as one text, separated by "---,".
    static std::string joinListItems(const std::vector<std::string>& items);

    // A fresh start: disposes of the context and forgets every stored callback and the logged
    // failure (tests, and a restart on another runtime).
    static void reset();

private:
    static void ensureContext();
    static std::optional<std::string> call(const std::string& function, NativeArgs args);
    static void onStatus(const std::string& code, const std::string& level);

    static std::shared_ptr<ExtensionContext> _context;
    static int _listener;
    static bool _failureLogged;
    static PellCallback _alertDialogCallback;
    static PellCallback _batteryStatusCallback;
    static PellCallback _listViewTapedCallback;
};

}  // namespace wb
