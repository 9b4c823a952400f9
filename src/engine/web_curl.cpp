// The web transport over libcurl: one easy handle per transfer, driven through a multi handle
// on the worker that runs it, so that a stop is noticed within a poll (50 ms).
#include <curl/curl.h>

#include <cctype>
#include <mutex>

#include "web.h"

namespace wb {

namespace {

constexpr int kPollMs = 50;

// The state that perform shares with onData through CURLOPT_WRITEDATA. It lives on perform's
// stack, so the easy handle must be done with before perform returns.
struct Transfer {
    std::string body;
    size_t maxBytes = 0;
    bool tooLarge = false;
};

size_t onData(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    // The size is tested before the append, so body never grows past maxBytes: with a limit of
    // 65536 and 65000 held, a chunk of 536 bytes fits and one of 537 is refused whole. tooLarge
    // keeps the cause, since libcurl itself reports just a failed write.
    if (t->body.size() + n > t->maxBytes) {
        t->tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    t->body.append(data, n);
    return n;
}

bool startsWithNoCase(const std::string& s, const char* prefix) {
    for (size_t i = 0; prefix[i]; ++i)
        if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

const char* redirectProtocols(const std::string& url) { return startsWithNoCase(url, "https:") ? "https" : "http,https"; }

namespace {

class CurlTransport : public WebTransport {
public:
    WebResult perform(const WebRequest& request, const WebLimits& limits, const std::atomic<bool>& cancelled) override {
        WebResult r;
        CURL* h = curl_easy_init();
        CURLM* multi = curl_multi_init();
        if (!h || !multi) {
            if (h) curl_easy_cleanup(h);
            if (multi) curl_multi_cleanup(multi);
            r.error = "the transfer could not be set up";
            return r;
        }
        Transfer t;
        t.maxBytes = limits.maxBodyBytes;
        curl_slist* headers = nullptr;

        curl_easy_setopt(h, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
        // A redirect may go from http to https, never from https back to plain http.
        curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, redirectProtocols(request.url));
        curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(h, CURLOPT_MAXREDIRS, static_cast<long>(limits.maxRedirects));
        curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectTimeoutMs));
        curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.totalTimeoutMs));
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
        // Transfers run on worker threads, where libcurl must not use signals for its timeouts.
        curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBodyBytes));
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &onData);
        curl_easy_setopt(h, CURLOPT_WRITEDATA, &t);
        if (request.method == WebRequest::Method::Post) {
            curl_easy_setopt(h, CURLOPT_POST, 1L);
            // The size has to be set before COPYPOSTFIELDS, which copies that many bytes; without
            // it the body would end at its first zero byte.
            curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
            curl_easy_setopt(h, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
            std::string type = request.contentType.empty() ? "application/x-www-form-urlencoded" : request.contentType;
            headers = curl_slist_append(headers, ("Content-Type: " + type).c_str());
            curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers);
        }

        curl_multi_add_handle(multi, h);
        bool stopped = false;
        int running = 1;
        while (running > 0) {
            if (curl_multi_perform(multi, &running) != CURLM_OK) break;
            // The end is tested before the stop, so a transfer that finishes in this pass keeps
            // its result even when cancelled is already true.
            if (running == 0) break;
            if (cancelled.load()) {
                stopped = true;
                break;
            }
            curl_multi_poll(multi, nullptr, 0, kPollMs, nullptr);
        }
        // Stays a failure when the loop left without a DONE message, so a broken drive of the
        // multi handle cannot pass for a success.
        CURLcode code = CURLE_FAILED_INIT;
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left))
            if (msg->msg == CURLMSG_DONE && msg->easy_handle == h) code = msg->data.result;

        long status = 0;
        curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
        r.status = static_cast<int>(status);
        // A stop comes first because code then still holds its failing start value, and the size
        // comes before the other codes because onData's refusal would read as a write error. The
        // status counts only once the transfer itself succeeded: 204 passes, 304 fails.
        if (stopped) {
            r.error = "the transfer was stopped";
        } else if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            r.error = "the answer is larger than " + std::to_string(limits.maxBodyBytes) + " bytes";
        } else if (code != CURLE_OK) {
            r.error = curl_easy_strerror(code);
        } else if (status < 200 || status > 299) {
            r.error = "the server answered with status " + std::to_string(status);
        } else {
            r.ok = true;
            r.body = std::move(t.body);
        }
        // The easy handle leaves the multi handle before either is cleaned up, and the header
        // list, which libcurl does not copy, is freed once the transfer is over.
        curl_multi_remove_handle(multi, h);
        curl_multi_cleanup(multi);
        curl_slist_free_all(headers);
        curl_easy_cleanup(h);
        return r;
    }
};

}  // namespace

std::shared_ptr<WebTransport> makeCurlTransport() {
    // libcurl's global set-up is not safe to run on several threads at once: once, here.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    return std::make_shared<CurlTransport>();
}

}  // namespace wb
