#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace wb {

class Runtime;

// A picture handed to a native call: `width` x `height` pixels, rows top to bottom, each pixel
// 0xRRGGBBAA (red in the high byte, alpha in the low byte).
struct NativeBitmap {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> rgba;
    bool valid() const;  // positive size, at most 4096 x 4096, one value per pixel
    bool operator==(const NativeBitmap&) const = default;
};

// One positional argument of a native call: a 32-bit whole number, a text or a picture.
using NativeArg = std::variant<int32_t, std::string, NativeBitmap>;
using NativeArgs = std::vector<NativeArg>;

// Reading arguments on the native side: a missing argument, or one of another kind, reads as
// 0, the empty text or no picture.
int32_t intArg(const NativeArgs& args, size_t i);
std::string textArg(const NativeArgs& args, size_t i);
const NativeBitmap* bitmapArg(const NativeArgs& args, size_t i);

// Sends one status event (a code and a level) from the native half of a context. The event
// reaches the context's listeners later, on the runtime's thread, never inside the call that
// sends it. Safe to call from any thread while the provider is registered; after that, or
// after the context is disposed of, it does nothing.
using NativeEventSender = std::function<void(const std::string& code, const std::string& level)>;

// The native half of one extension context.
class NativeSession {
public:
    virtual ~NativeSession() = default;
    // A named call; the result is a text or nothing.
    virtual std::optional<std::string> call(const std::string& function, const NativeArgs& args) = 0;
};

// The native side of one extension identifier: makes the native half of each new context.
class NativeProvider {
public:
    virtual ~NativeProvider() = default;
    // Null when the context cannot be made.
    virtual std::unique_ptr<NativeSession> open(const std::string& contextType, NativeEventSender send) = 0;
};

// The native extensions of one runtime: the providers registered per extension identifier.
// While it lives it is the current set that ExtensionContext::create looks in (the one made
// last, when several live). It must end before its runtime, and each provider must stay alive
// while it is registered; `remove` and the end of this object close the provider's sessions.
class NativeExtensions {
public:
    explicit NativeExtensions(Runtime& rt);
    ~NativeExtensions();
    NativeExtensions(const NativeExtensions&) = delete;
    NativeExtensions& operator=(const NativeExtensions&) = delete;

    static NativeExtensions* current();
    Runtime& runtime() { return rt_; }

    // Replaces any provider registered for `extensionId` (closing its sessions).
    void add(const std::string& extensionId, NativeProvider& provider);
    void remove(const std::string& extensionId);
    bool has(const std::string& extensionId) const;

    // A line for the log: the current runtime's trace, or standard error when there is none.
    static void log(const std::string& line);

    struct State;  // shared with the contexts, which hold it weakly

private:
    friend class ExtensionContext;
    Runtime& rt_;
    std::shared_ptr<State> state_;
};

// An extension context: made by extension identifier, it makes named calls to the native side
// and hands the status events that the native side sends to its listeners on the runtime's
// thread. A context whose native side has gone (its provider removed) makes no calls: every
// call returns nothing.
class ExtensionContext : public std::enable_shared_from_this<ExtensionContext> {
public:
    using Listener = std::function<void(const std::string& code, const std::string& level)>;

    // Null when no provider is registered for `extensionId` in the current native extensions,
    // or the provider refuses. Logs nothing: the caller decides what to report.
    static std::shared_ptr<ExtensionContext> create(const std::string& extensionId,
                                                    const std::string& contextType = "");
    ~ExtensionContext();

    const std::string& extensionId() const { return id_; }
    std::optional<std::string> call(const std::string& function, NativeArgs args = {});
    // True while the context is not disposed of and its native side is still there.
    bool usable() const;

    int addStatusListener(Listener l);  // returns a handle for removal
    void removeStatusListener(int handle);
    // Stops the events, closes the native half. Calls afterwards return nothing.
    void dispose();

    // Runtime side of an event: runs the listeners (a copy of the list, so one may remove
    // itself or others).
    void deliver(const std::string& code, const std::string& level);

private:
    ExtensionContext() = default;
    std::string id_;
    uint64_t sessionKey_ = 0;
    std::weak_ptr<NativeExtensions::State> host_;
    std::weak_ptr<NativeSession> session_;
    bool disposed_ = false;
    int nextListener_ = 0;
    std::vector<std::pair<int, Listener>> listeners_;
};

// A native side for tests: records every call, answers from scripted results and sends the
// events that a test asks for to every open context.
class RecordingNativeSide : public NativeProvider {
public:
    struct Call {
        std::string function;
        NativeArgs args;
    };
    std::unique_ptr<NativeSession> open(const std::string& contextType, NativeEventSender send) override;

    // The next calls of `function` return `result` (until changed); unscripted calls return nothing.
    void answer(const std::string& function, std::optional<std::string> result) { results_[function] = std::move(result); }
    // Sends a status event from every open context.
    void send(const std::string& code, const std::string& level);
    // When false, contexts cannot be made.
    void setAccepting(bool a) { accepting_ = a; }

    std::vector<Call> calls;
    int opened = 0;
    int openSessions() const { return static_cast<int>(senders_.size()); }

private:
    class Session;
    std::map<std::string, std::optional<std::string>> results_;
    std::map<int, NativeEventSender> senders_;
    int nextSession_ = 0;
    bool accepting_ = true;
};

}  // namespace wb
