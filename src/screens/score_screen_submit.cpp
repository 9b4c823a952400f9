/*
 * Posts a name and a score as a form to the score server's table path and maps both an answer and
 * an error to the same `ended` call. With an empty base address it only queues that call on the
 * runtime.
 */
#include "score_screen_submit.h"

#include "engine/runtime.h"
#include "engine/web.h"
#include "screens/score_server.h"

namespace wb {

void submitBestTotal(Runtime& rt, const std::string& name, int64_t score, std::weak_ptr<const void> guard,
                     std::function<void()> ended) {
    std::string base = scoreServer::base();
    if (base.empty()) {
        // No server: nothing is sent, and the end comes later, as every outcome does.
        rt.post([guard, ended] {
            // `keep` holds the guarded object until `ended` returns, so it cannot go away in
            // mid-call.
            if (auto keep = guard.lock(); keep && ended) ended();
        });
        return;
    }
    WebRequest req;
    req.method = WebRequest::Method::Post;
    req.url = base + scoreServer::kTablePath;
    req.body = formEncode({{"name", name}, {"score", std::to_string(score)}});
    webRequest(
        rt, std::move(req), std::move(guard), [ended](const std::string&) { if (ended) ended(); },
        [ended](const std::string&) {
            if (ended) ended();
        });
}

}  // namespace wb
