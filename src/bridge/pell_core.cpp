#include "bridge/pell_core.h"

#include "bridge/extension_id.h"
#include "bridge/status_records.h"

namespace wb {

std::shared_ptr<ExtensionContext> PellCore::_context;
int PellCore::_listener = 0;
bool PellCore::_failureLogged = false;
PellCallback PellCore::_alertDialogCallback;
PellCallback PellCore::_batteryStatusCallback;
PellCallback PellCore::_listViewTapedCallback;

namespace {
const char* const kAlertClicked = "ALERT_DIALOG_BTN_CLICKED";
const char* const kBatteryChanged = "BATTERY_CHANGED";
const char* const kListViewTaped = "LIST_VIEW_TAPED";
}  // namespace

std::string PellCore::EXTENSION_ID() { return bridgeExtensionId(); }

// ---------------------------------------------------------------- context

void PellCore::initialize() {
    if (_context && _context->usable()) return;
    if (_context) {
        // Its native side has gone: forget it and make a new one.
        _context->removeStatusListener(_listener);
        _context.reset();
    }
    std::string id = EXTENSION_ID();
    auto ctx = ExtensionContext::create(id, "");
    if (!ctx) {
        if (!_failureLogged) {
            NativeExtensions::log("device bridge: the native extension \"" + id +
                                  "\" is not available; bridge calls do nothing");
            _failureLogged = true;
        }
        return;
    }
    _failureLogged = false;
    _listener = ctx->addStatusListener(&PellCore::onStatus);
    _context = std::move(ctx);
}

void PellCore::ensureContext() {
    if (!_context || !_context->usable()) initialize();
}

void PellCore::dispose() {
    if (!_context) return;
    auto ctx = std::move(_context);
    _context.reset();
    ctx->removeStatusListener(_listener);
    ctx->dispose();
}

void PellCore::reset() {
    dispose();
    _failureLogged = false;
    _alertDialogCallback = nullptr;
    _batteryStatusCallback = nullptr;
    _listViewTapedCallback = nullptr;
}

std::optional<std::string> PellCore::call(const std::string& function, NativeArgs args) {
    ensureContext();
    if (!_context) return std::nullopt;
    auto ctx = _context;  // a call may dispose of the context
    return ctx->call(function, std::move(args));
}

// A callback is taken out of its slot before it runs, so that one that opens another dialog
// keeps the new dialog's callback. The battery and list callbacks stay stored: they run from a
// copy, since they may stop their reports while they run.
void PellCore::onStatus(const std::string& code, const std::string& level) {
    if (code == kAlertClicked) {
        PellCallback cb = std::move(_alertDialogCallback);
        _alertDialogCallback = nullptr;
        if (cb) cb(level);
    } else if (code == kBatteryChanged) {
        PellCallback cb = _batteryStatusCallback;
        if (cb) cb(level);
    } else if (code == kListViewTaped) {
        PellCallback cb = _listViewTapedCallback;
        if (cb) cb(level);
    }
}

// ---------------------------------------------------------------- calls

void PellCore::toast(const std::string& text, bool longTime) { call("toast", {text, longTime ? 1 : 0}); }

Point PellCore::displaySize() {
    std::string answer = call("get_display_size", {}).value_or("");
    size_t comma = answer.find(',');
    if (comma == std::string::npos) return Point{readNumber(answer), 0};
    std::string_view rest = std::string_view(answer).substr(comma + 1);
    return Point{readNumber(std::string_view(answer).substr(0, comma)), readNumber(rest.substr(0, rest.find(',')))};
}

int32_t PellCore::alertButtonCount(const std::string& negativeLabel, const std::string& neutralLabel) {
    int32_t count = 1;
    if (!negativeLabel.empty()) {
        ++count;
        if (!neutralLabel.empty()) ++count;
    }
    return count;
}

void PellCore::alertDialog(const std::string& title, const std::string& message, PellCallback callback,
                           const std::string& positiveLabel, const std::string& negativeLabel,
                           const std::string& neutralLabel) {
    ensureContext();
    int32_t count = alertButtonCount(negativeLabel, neutralLabel);
    _alertDialogCallback = std::move(callback);
    call("alert_dialog", {count, title, message, positiveLabel, negativeLabel, neutralLabel});
}

void PellCore::batteryStatus(PellCallback callback) {
    ensureContext();
    _batteryStatusCallback = std::move(callback);
    call("get_battery_status", {0});
}

void PellCore::stopBatteryStatus() {
    call("get_battery_status", {1});
    _batteryStatusCallback = nullptr;
}

void PellCore::setStatusBarImage(const NativeBitmap& picture) { call("set_titlebar_image", {1, picture}); }

void PellCore::setClipBoardText(const std::string& text) { call("clip_board", {0, text}); }

std::string PellCore::getClipBoardText() { return call("clip_board", {1}).value_or(""); }

bool PellCore::hasClipBoardText() { return call("clip_board", {2}).value_or("") == "1"; }

std::string PellCore::deviceStatus() { return call("get_device_status", {}).value_or(""); }

void PellCore::progressDialogSpinner(const std::string& title, const std::string& message) {
    call("progress_dialog", {1, 0, title, message});
}

void PellCore::progressDialogHorizontal(const std::string& title, const std::string& message, int32_t max,
                                        int32_t progress, int32_t secondaryProgress) {
    call("progress_dialog", {1, 1, title, message, max, progress, secondaryProgress});
}

void PellCore::progressDialogSetProgress(int32_t progress) { call("progress_dialog", {2, progress}); }

void PellCore::progressDialogDismiss() { call("progress_dialog", {0}); }

void PellCore::statusBarMessage(const std::string& text, int32_t value) { call("statusbar_message", {text, value}); }

std::string PellCore::joinListItems(const std::vector<std::string>& items) {
    std::string joined;
    for (auto& item : items) joined += item + "---,";
    if (joined.size() >= 4) joined.resize(joined.size() - 4);
    return joined;
}

void PellCore::setListView(const std::vector<std::string>& items, PellCallback callback) {
    ensureContext();
    _listViewTapedCallback = std::move(callback);
    call("list_view", {0, 0, joinListItems(items)});
}

void PellCore::removeListView() {
    call("list_view", {1});
    _listViewTapedCallback = nullptr;
}

}  // namespace wb
