#pragma once
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace wb {

class Runtime;

// What a request may take from the other end. Answers from the network are untrusted: a
// transfer that breaks any of these limits ends as an input-output error.
struct WebLimits {
    int connectTimeoutMs = 5000;
    int totalTimeoutMs = 10000;
    size_t maxBodyBytes = 64 * 1024;
    int maxRedirects = 3;  // and only to http or https; from https only to https
};

struct WebRequest {
    enum class Method { Get, Post };
    Method method = Method::Get;
    std::string url;
    std::string body;         // Post only
    std::string contentType;  // Post only; empty: a form (application/x-www-form-urlencoded)
};

// The outcome of one transfer: ok with the answer's body, or the reason it failed.
struct WebResult {
    bool ok = false;
    int status = 0;  // the HTTP status, 0 when no answer came
    std::string body;
    std::string error;
};

// Carries out one request to its end, blocking, on a worker thread. Only http and https
// addresses are fetched, TLS certificates are verified, a status outside 200..299 fails.
// `cancelled` turns true when the transfer must stop early.
class WebTransport {
public:
    virtual ~WebTransport() = default;
    virtual WebResult perform(const WebRequest& request, const WebLimits& limits,
                              const std::atomic<bool>& cancelled) = 0;
};

// The transport over libcurl.
std::shared_ptr<WebTransport> makeCurlTransport();
// The schemes a redirect of a request to `url` may lead to: an https request stays on https.
const char* redirectProtocols(const std::string& url);

// The web requests of one runtime. Each request runs on a worker thread of its own; its
// outcome, the answer or an input-output error, reaches the runtime's one thread later through
// postFromAnyThread, never inside the call that started it, and only while the request's guard
// lives (a request whose owner has gone delivers nothing). While it lives it is the set that
// webRequest() uses for its runtime. It must end before its runtime: the end stops the transfers
// in flight and waits for their workers, and nothing is delivered after it.
class WebRequests {
public:
    using Loaded = std::function<void(const std::string& body)>;
    using Failed = std::function<void(const std::string& why)>;

    WebRequests(Runtime& rt, std::shared_ptr<WebTransport> transport, WebLimits limits = {});
    ~WebRequests();
    WebRequests(const WebRequests&) = delete;
    WebRequests& operator=(const WebRequests&) = delete;

    // The set registered for `rt` (the one made last when several live), or nullptr.
    static WebRequests* of(const Runtime& rt);

    // Called on the runtime's thread. Null handlers: the outcome is dropped.
    void start(WebRequest request, std::weak_ptr<const void> guard, Loaded onLoad, Failed onError);

    int inFlight() const;
    const WebLimits& limits() const { return limits_; }
    void setLimits(const WebLimits& l) { limits_ = l; }
    // Waits in real time until a worker has handed over an outcome that no earlier call has
    // counted, or `ms` have passed; true when there was one (each outcome answers one wait).
    // For tests and tools that run no real clock.
    bool waitForOutcome(int ms);
    // Waits in real time until no transfer is running any more, or `ms` have passed; true when
    // none runs. The outcomes still reach the runtime as usual. For the end of a run: requests
    // in flight get a moment to finish before the end of the set stops them.
    bool settle(int ms);

    struct Shared;
    struct Pending;

private:
    void reap(bool all);
    Runtime& rt_;
    std::shared_ptr<WebTransport> transport_;
    WebLimits limits_;
    std::shared_ptr<Shared> shared_;
    std::shared_ptr<Pending> pending_;
    struct Job;
    std::vector<std::unique_ptr<Job>> jobs_;
    uint64_t nextId_ = 0;
};

// Starts a request on `rt`'s web requests. With none registered the request fails: the error
// comes later on the runtime's thread, as every outcome does.
void webRequest(Runtime& rt, WebRequest request, std::weak_ptr<const void> guard, WebRequests::Loaded onLoad,
                WebRequests::Failed onError);

// Fields as a form body: name=value pairs joined by "&", names and values percent-encoded.
std::string formEncode(const std::vector<std::pair<std::string, std::string>>& fields);

}  // namespace wb
