/*
 * Joins extension contexts to the native providers registered for a runtime.
 * ExtensionContext::create asks the provider in the newest live set for a session, which the set's
 * State owns while the context holds it weakly, so removing a provider cuts off its contexts.
 * Calls run directly on the session, whereas events are posted to the runtime and reach the
 * listeners through deliver. RecordingNativeSide is a scripted provider that works through the
 * same path.
 */
#include "native_extension.h"

#include <algorithm>
#include <cstdio>

#include "runtime.h"

namespace wb {

// ---------------------------------------------------------------- bitmaps and arguments

bool NativeBitmap::valid() const {
    // Checking the sides first keeps negative sizes out of the unsigned product below.
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096) return false;
    return rgba.size() == static_cast<size_t>(width) * static_cast<size_t>(height);
}

// Nothing is converted: the text "5" reads as 0 here.
int32_t intArg(const NativeArgs& args, size_t i) {
    if (i >= args.size()) return 0;
    if (auto* v = std::get_if<int32_t>(&args[i])) return *v;
    return 0;
}

std::string textArg(const NativeArgs& args, size_t i) {
    if (i >= args.size()) return {};
    if (auto* v = std::get_if<std::string>(&args[i])) return *v;
    return {};
}

// The pointer leads into args itself, so it holds only while args lives unchanged.
const NativeBitmap* bitmapArg(const NativeArgs& args, size_t i) {
    if (i >= args.size()) return nullptr;
    return std::get_if<NativeBitmap>(&args[i]);
}

// ---------------------------------------------------------------- NativeExtensions

struct NativeExtensions::State {
    Runtime* rt = nullptr;
    // Not owned: a provider must outlive its entry here.
    std::map<std::string, NativeProvider*> providers;
    struct Open {
        std::string id;
        std::shared_ptr<NativeSession> session;
    };
    // The lasting owner of every session; a context locks its weak pointer only while a call runs.
    std::map<uint64_t, Open> sessions;
    // Keys are not reused, so a context whose session was closed from this side cannot erase a
    // later one when it is disposed of.
    uint64_t nextKey = 0;

    // Takes the sessions of `id` out first and ends them afterwards, so that a session that
    // calls back while it ends finds the table in order.
    void closeSessionsOf(const std::string& id) {
        std::vector<std::shared_ptr<NativeSession>> ending;
        for (auto it = sessions.begin(); it != sessions.end();) {
            if (it->second.id == id) {
                ending.push_back(std::move(it->second.session));
                it = sessions.erase(it);
            } else {
                ++it;
            }
        }
        // Sessions end here, except one that is inside a call, which lives until that call
        // returns.
        ending.clear();
    }
};

namespace {
std::vector<NativeExtensions*>& liveSets() {
    static std::vector<NativeExtensions*> sets;
    return sets;
}
}  // namespace

NativeExtensions::NativeExtensions(Runtime& rt) : rt_(rt), state_(std::make_shared<State>()) {
    state_->rt = &rt;
    liveSets().push_back(this);
}

NativeExtensions::~NativeExtensions() {
    auto& sets = liveSets();
    // Found by value, as sets may end in any order. Leaving the list first means a session that
    // ends below no longer finds this set as the current one.
    sets.erase(std::remove(sets.begin(), sets.end(), this), sets.end());
    // The ids are copied because remove erases from the map being walked.
    std::vector<std::string> ids;
    for (auto& [id, p] : state_->providers) ids.push_back(id);
    for (auto& id : ids) remove(id);
}

NativeExtensions* NativeExtensions::current() {
    auto& sets = liveSets();
    return sets.empty() ? nullptr : sets.back();
}

void NativeExtensions::add(const std::string& extensionId, NativeProvider& provider) {
    remove(extensionId);
    state_->providers[extensionId] = &provider;
}

void NativeExtensions::remove(const std::string& extensionId) {
    state_->closeSessionsOf(extensionId);
    state_->providers.erase(extensionId);
}

bool NativeExtensions::has(const std::string& extensionId) const { return state_->providers.count(extensionId) > 0; }

void NativeExtensions::log(const std::string& line) {
    if (auto* set = current()) set->rt_.traceLine(line);
    else std::fprintf(stderr, "%s\n", line.c_str());
}

// ---------------------------------------------------------------- ExtensionContext

std::shared_ptr<ExtensionContext> ExtensionContext::create(const std::string& extensionId,
                                                           const std::string& contextType) {
    NativeExtensions* set = NativeExtensions::current();
    if (!set) return nullptr;
    std::shared_ptr<NativeExtensions::State> state = set->state_;
    auto it = state->providers.find(extensionId);
    if (it == state->providers.end()) return nullptr;

    std::shared_ptr<ExtensionContext> ctx(new ExtensionContext());
    ctx->id_ = extensionId;
    ctx->host_ = state;
    std::weak_ptr<ExtensionContext> weakCtx = ctx;
    std::weak_ptr<NativeExtensions::State> weakState = state;
    // Both captures are weak, so a sender kept by native code, or an event still queued, keeps
    // neither the context nor the set's state alive. The context is looked up only when the posted
    // event runs, by which time it may be gone.
    NativeEventSender send = [weakCtx, weakState](const std::string& code, const std::string& level) {
        auto s = weakState.lock();
        if (!s) return;
        s->rt->postFromAnyThread([weakCtx, code, level] {
            if (auto c = weakCtx.lock()) c->deliver(code, level);
        });
    };
    std::unique_ptr<NativeSession> session = it->second->open(contextType, std::move(send));
    // On refusal ctx dies with this return, and events sent during open find no context.
    if (!session) return nullptr;
    uint64_t key = ++state->nextKey;
    std::shared_ptr<NativeSession> shared(std::move(session));
    state->sessions[key] = NativeExtensions::State::Open{extensionId, shared};
    ctx->session_ = shared;
    ctx->sessionKey_ = key;
    return ctx;
}

ExtensionContext::~ExtensionContext() { dispose(); }

std::optional<std::string> ExtensionContext::call(const std::string& function, NativeArgs args) {
    if (disposed_) return std::nullopt;
    // Without this reference, a call that removes its own provider would destroy the session it is
    // running in.
    auto session = session_.lock();  // kept while the call runs
    if (!session) return std::nullopt;
    return session->call(function, args);
}

bool ExtensionContext::usable() const { return !disposed_ && !session_.expired(); }

int ExtensionContext::addStatusListener(Listener l) {
    // Handles start at 1 and are not reused, so an old handle cannot remove a newer listener.
    int h = ++nextListener_;
    listeners_.emplace_back(h, std::move(l));
    return h;
}

void ExtensionContext::removeStatusListener(int handle) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [&](auto& e) { return e.first == handle; }),
                     listeners_.end());
}

void ExtensionContext::dispose() {
    if (disposed_) return;
    // Set before anything is torn down, so a session that calls dispose again while ending returns
    // at once, and a deliver in progress stops.
    disposed_ = true;
    listeners_.clear();
    // Declared out here so that the session ends last, when the table no longer lists it and
    // session_ is empty.
    std::shared_ptr<NativeSession> ending;
    if (auto state = host_.lock()) {
        auto it = state->sessions.find(sessionKey_);
        if (it != state->sessions.end()) {
            ending = std::move(it->second.session);
            state->sessions.erase(it);
        }
    }
    session_.reset();
}

void ExtensionContext::deliver(const std::string& code, const std::string& level) {
    if (disposed_) return;
    // A listener may drop the last outside reference to this context, which must survive the loop.
    auto keep = shared_from_this();
    auto snapshot = listeners_;
    for (auto& [handle, fn] : snapshot) {
        if (disposed_) return;
        // A listener removed earlier in the same event is skipped: if 1 removes 2 out of 1, 2 and
        // 3, then 1 and 3 run. One added meanwhile waits for the next event.
        bool still = std::any_of(listeners_.begin(), listeners_.end(), [h = handle](auto& e) { return e.first == h; });
        if (still) fn(code, level);
    }
}

// ---------------------------------------------------------------- RecordingNativeSide

class RecordingNativeSide::Session : public NativeSession {
public:
    Session(RecordingNativeSide& side, int id) : side_(side), id_(id) {}
    // Taking the sender out stops later events for this session and keeps openSessions right. The
    // side must outlive its sessions, as they refer back to it.
    ~Session() override { side_.senders_.erase(id_); }
    std::optional<std::string> call(const std::string& function, const NativeArgs& args) override {
        // Recorded before the lookup, so calls with no scripted answer are listed too.
        side_.calls.push_back({function, args});
        auto it = side_.results_.find(function);
        return it == side_.results_.end() ? std::nullopt : it->second;
    }

private:
    RecordingNativeSide& side_;
    int id_;
};

std::unique_ptr<NativeSession> RecordingNativeSide::open(const std::string&, NativeEventSender send) {
    if (!accepting_) return nullptr;
    ++opened;
    int id = ++nextSession_;
    senders_[id] = std::move(send);
    return std::make_unique<Session>(*this, id);
}

void RecordingNativeSide::send(const std::string& code, const std::string& level) {
    // A copy, so the loop holds even if sessions open or close while the events go out.
    auto senders = senders_;
    for (auto& [id, s] : senders) s(code, level);
}

}  // namespace wb
