/*
 * Runs web transfers on worker threads and brings their outcomes back to the runtime's thread. A
 * request stores its handlers in a map under a fresh id, then starts a thread that performs the
 * transfer and posts a closure carrying the id and the result. That closure looks the id up again
 * and calls the matching handler if the guard still lives. Workers and the set share a mutex,
 * counters and the runtime pointer, which the set clears on its way out.
 */
#include "web.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "runtime.h"
#include "services.h"

namespace wb {

namespace {
// The live sets, newest last. Touched on the runtimes' threads only.
std::vector<std::pair<const Runtime*, WebRequests*>>& registry() {
    static std::vector<std::pair<const Runtime*, WebRequests*>> r;
    return r;
}
}  // namespace

// What the workers share with the set: the way to the runtime, closed when the set ends.
struct WebRequests::Shared {
    std::mutex m;
    std::condition_variable handedOver;
    Runtime* rt = nullptr;  // null once the set has ended
    // Outcomes handed over so far, against `seen`, those `waitForOutcome` has already reported;
    // both are guarded by `m`.
    uint64_t outcomes = 0;
    uint64_t seen = 0;
    int running = 0;  // transfers not yet handed over
    std::atomic<bool> cancelled{false};
};

// The handlers of the requests in flight, by id. Only the runtime's thread touches it; the
// workers hold it weakly and never lock it, so the handlers (and whatever they hold) are
// always made and destroyed on the runtime's thread.
struct WebRequests::Pending {
    struct Entry {
        std::weak_ptr<const void> guard;
        Loaded onLoad;
        Failed onError;
    };
    std::map<uint64_t, Entry> entries;

    // The entry leaves the map before its handler runs, so a handler may start another request
    // without disturbing this one. The locked guard is held until the handler returns; an expired
    // guard drops the outcome silently.
    void deliver(uint64_t id, const WebResult& r) {
        auto it = entries.find(id);
        if (it == entries.end()) return;
        Entry e = std::move(it->second);
        entries.erase(it);
        auto keep = e.guard.lock();
        if (!keep) return;
        if (r.ok) {
            if (e.onLoad) e.onLoad(r.body);
        } else if (e.onError) {
            e.onError(r.error);
        }
    }
};

struct WebRequests::Job {
    std::thread thread;
    std::atomic<bool> done{false};
};

WebRequests::WebRequests(Runtime& rt, std::shared_ptr<WebTransport> transport, WebLimits limits)
    : rt_(rt), transport_(std::move(transport)), limits_(limits), shared_(std::make_shared<Shared>()),
      pending_(std::make_shared<Pending>()) {
    shared_->rt = &rt_;
    registry().push_back({&rt_, this});
}

// The order matters: clearing `rt` under the lock stops further posts, the cancel flag then tells
// transfers to give up, and the join waits for the workers before the handlers are destroyed.
WebRequests::~WebRequests() {
    auto& r = registry();
    r.erase(std::remove_if(r.begin(), r.end(), [&](auto& e) { return e.second == this; }), r.end());
    {
        std::lock_guard<std::mutex> lock(shared_->m);
        shared_->rt = nullptr;
    }
    shared_->cancelled = true;
    reap(true);
    pending_->entries.clear();
}

WebRequests* WebRequests::of(const Runtime& rt) {
    auto& r = registry();
    for (auto it = r.rbegin(); it != r.rend(); ++it)
        if (it->first == &rt) return it->second;
    return nullptr;
}

// Joining a job marked done waits at most for the worker's last notification; with `all` it waits
// for whole transfers.
void WebRequests::reap(bool all) {
    for (auto it = jobs_.begin(); it != jobs_.end();) {
        if (all || (*it)->done) {
            if ((*it)->thread.joinable()) (*it)->thread.join();
            it = jobs_.erase(it);
        } else {
            ++it;
        }
    }
}

// Counts a finished transfer too, until its delivery has run.
int WebRequests::inFlight() const { return static_cast<int>(pending_->entries.size()); }

void WebRequests::start(WebRequest request, std::weak_ptr<const void> guard, Loaded onLoad, Failed onError) {
    reap(false);
    uint64_t id = ++nextId_;
    pending_->entries[id] = Pending::Entry{std::move(guard), std::move(onLoad), std::move(onError)};
    auto job = std::make_unique<Job>();
    // The worker keeps this raw pointer: the job stays at its heap address when `jobs_` grows, and
    // is erased only after the join.
    Job* j = job.get();
    {
        std::lock_guard<std::mutex> lock(shared_->m);
        ++shared_->running;
    }
    std::weak_ptr<Pending> pending = pending_;
    job->thread = std::thread([shared = shared_, transport = transport_, limits = limits_, request = std::move(request),
                               pending, id, j] {
        WebResult result;
        if (transport) result = transport->perform(request, limits, shared->cancelled);
        else result.error = "no web transport";
        {
            std::lock_guard<std::mutex> lock(shared->m);
            // Posting under the lock keeps the destructor from clearing `rt` between the test and
            // the call.
            if (shared->rt)
                shared->rt->postFromAnyThread([pending, id, result = std::move(result)] {
                    if (auto p = pending.lock()) p->deliver(id, result);
                });
            ++shared->outcomes;
            --shared->running;
            j->done = true;
        }
        shared->handedOver.notify_all();
    });
    jobs_.push_back(std::move(job));
}

// Each success consumes one outcome: after two handovers, two calls return true at once and a
// third waits up to `ms`.
bool WebRequests::waitForOutcome(int ms) {
    std::unique_lock<std::mutex> lock(shared_->m);
    bool got = shared_->handedOver.wait_for(lock, std::chrono::milliseconds(ms),
                                            [&] { return shared_->outcomes > shared_->seen; });
    if (got) ++shared_->seen;
    return got;
}

// True means no transfer is running, not that the handlers have run.
bool WebRequests::settle(int ms) {
    std::unique_lock<std::mutex> lock(shared_->m);
    return shared_->handedOver.wait_for(lock, std::chrono::milliseconds(ms), [&] { return shared_->running == 0; });
}

void webRequest(Runtime& rt, WebRequest request, std::weak_ptr<const void> guard, WebRequests::Loaded onLoad,
                WebRequests::Failed onError) {
    if (WebRequests* web = WebRequests::of(rt)) {
        web->start(std::move(request), std::move(guard), std::move(onLoad), std::move(onError));
        return;
    }
    rt.post([guard = std::move(guard), onError = std::move(onError)] {
        auto keep = guard.lock();
        if (keep && onError) onError("no web requests on this runtime");
    });
}

// Fields a=1 and b=2 give "a=1&b=2"; no fields give an empty string.
std::string formEncode(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string out;
    for (auto& [name, value] : fields) {
        if (!out.empty()) out += '&';
        out += percentEncode(name) + "=" + percentEncode(value);
    }
    return out;
}

}  // namespace wb
