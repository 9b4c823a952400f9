// The web transport over libcurl: one easy handle per transfer, on the worker that runs it.
#include <curl/curl.h>

#include <mutex>

#include "web.h"

namespace wb {

namespace {

struct Transfer {
    std::string body;
    size_t maxBytes = 0;
    bool tooLarge = false;
    const std::atomic<bool>* cancelled = nullptr;
};

size_t onData(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    if (t->body.size() + n > t->maxBytes) {
        t->tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    t->body.append(data, n);
    return n;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    return t->cancelled && t->cancelled->load() ? 1 : 0;
}

class CurlTransport : public WebTransport {
public:
    WebResult perform(const WebRequest& request, const WebLimits& limits, const std::atomic<bool>& cancelled) override {
        WebResult r;
        CURL* h = curl_easy_init();
        if (!h) {
            r.error = "the transfer could not be set up";
            return r;
        }
        Transfer t;
        t.maxBytes = limits.maxBodyBytes;
        t.cancelled = &cancelled;
        curl_slist* headers = nullptr;

        curl_easy_setopt(h, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(h, CURLOPT_MAXREDIRS, static_cast<long>(limits.maxRedirects));
        curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectTimeoutMs));
        curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.totalTimeoutMs));
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBodyBytes));
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &onData);
        curl_easy_setopt(h, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &onProgress);
        curl_easy_setopt(h, CURLOPT_XFERINFODATA, &t);
        if (request.method == WebRequest::Method::Post) {
            curl_easy_setopt(h, CURLOPT_POST, 1L);
            curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
            curl_easy_setopt(h, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
            std::string type = request.contentType.empty() ? "application/x-www-form-urlencoded" : request.contentType;
            headers = curl_slist_append(headers, ("Content-Type: " + type).c_str());
            curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers);
        }

        CURLcode code = curl_easy_perform(h);
        long status = 0;
        curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
        r.status = static_cast<int>(status);
        if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            r.error = "the answer is larger than " + std::to_string(limits.maxBodyBytes) + " bytes";
        } else if (code != CURLE_OK) {
            r.error = curl_easy_strerror(code);
        } else if (status < 200 || status > 299) {
            r.error = "the server answered with status " + std::to_string(status);
        } else {
            r.ok = true;
            r.body = std::move(t.body);
        }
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
