/*
 * Talks to the score server: it reads the global table and the global sum, and posts single scores
 * and lifetime totals. The reads build a URL from the configured base, hand the body to a tolerant
 * parser and pass the result to the caller's callback while the owner lives. The sends go through
 * one shared form post. With an empty base no request is made, and callers waiting for an outcome
 * still get one through the runtime's queue.
 */
#include "screens/score_server.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/runtime.h"
#include "engine/web.h"
#include "root/build_settings.h"

namespace wb {

namespace {

// Returns a view into the caller's characters, so it is valid only as long as they are. Text of
// blanks alone gives an empty view.
std::string_view trim(std::string_view s) {
    const char* space = " \t\r\n\f\v";
    size_t a = s.find_first_not_of(space);
    if (a == std::string_view::npos) return {};
    size_t b = s.find_last_not_of(space);
    return s.substr(a, b - a + 1);
}

// Empty pieces are kept, because the table parser finds its entries by position: "a&&b" gives
// three pieces, and an empty text gives one empty piece.
std::vector<std::string_view> split(std::string_view s, char sep) {
    std::vector<std::string_view> out;
    size_t start = 0;
    for (;;) {
        size_t at = s.find(sep, start);
        if (at == std::string_view::npos) {
            out.push_back(s.substr(start));
            return out;
        }
        out.push_back(s.substr(start, at - start));
        start = at + 1;
    }
}

// False for an empty text, a sign or a point. Callers check with this before clampedValue, which
// subtracts '0' from each character unchecked.
bool allDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Decimal digits as a whole number, stopping at the 32-bit maximum.
int32_t clampedValue(std::string_view digits) {
    int64_t v = 0;
    for (char c : digits) {
        v = v * 10 + (c - '0');
        // Tested after each digit, so v is at most 2147483647 before the next multiplication and
        // the 64-bit value cannot overflow, however long the text.
        if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(v);
}

// Gives 0 to 15, or -1 for a character that is no hex digit; urlDecode tests for that before it
// combines two digits.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// URL-decoding: "+" is a space and %XX a byte; a "%" without two hex digits stays as it is.
std::string urlDecode(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < s.size() && hexValue(s[i + 1]) >= 0 && hexValue(s[i + 2]) >= 0) {
            // For "%41" this is 4 * 16 + 1 = 65, the letter A.
            out += static_cast<char>(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// A read that cannot start fails all the same: later, on the runtime's thread, while its owner lives.
void failLater(Runtime& rt, std::weak_ptr<const void> owner, std::function<void()> onError) {
    rt.post([owner = std::move(owner), onError = std::move(onError)] {
        // Locked until the callback returns, so the owner stays alive while onError runs.
        auto keep = owner.lock();
        if (keep && onError) onError();
    });
}

// Sends the fields; `ended`, when given, comes on the runtime's thread once the exchange has
// ended in any way (answered, failed or timed out), and only while `guard` lives.
void post(Runtime& rt, const std::string& path, std::vector<std::pair<std::string, std::string>> fields,
          std::weak_ptr<const void> guard = {}, std::function<void()> ended = nullptr) {
    std::string base = scoreServer::base();
    if (base.empty()) {
        // No server: nothing is sent, and the end comes later, as every outcome does.
        if (ended)
            rt.post([guard, ended] {
                if (guard.lock()) ended();
            });
        return;
    }
    WebRequest req;
    req.method = WebRequest::Method::Post;
    req.url = base + path;
    req.body = formEncode(fields);
    // Without `ended` nobody waits for the outcome, so the request carries neither owner nor
    // callbacks.
    if (!ended) {
        webRequest(rt, std::move(req), {}, nullptr, nullptr);
        return;
    }
    webRequest(
        rt, std::move(req), std::move(guard), [ended](const std::string&) { ended(); },
        [ended](const std::string&) { ended(); });
}

}  // namespace

std::string scoreServer::base() {
    // Trailing slashes go, so a setting written with or without them gives the same URLs; a
    // setting of slashes alone counts as no server.
    std::string b = BuildSettings::get().scoreServer;
    while (!b.empty() && b.back() == '/') b.pop_back();
    return b;
}

// Compares the parsed value, not the shown digits: an entry of 12345 shows 9999 but matches only
// 12345.
bool GlobalTable::lists(int64_t total) const {
    return std::any_of(entries.begin(), entries.end(), [&](auto& e) { return e.present && e.value == total; });
}

bool GlobalTable::anyPresent() const {
    return std::any_of(entries.begin(), entries.end(), [](auto& e) { return e.present; });
}

// Entry r is read from field 2r, counting both from 0, so the fields between are skipped. An
// unreadable field leaves its own entry absent and the later ones keep their ranks; a short answer
// leaves the rest absent.
GlobalTable parseGlobalTable(std::string_view answer) {
    GlobalTable t;
    auto fields = split(answer, '&');
    t.fields = static_cast<int>(fields.size());
    for (size_t r = 0; r < t.entries.size(); ++r) {
        size_t f = 2 * r;  // field 2r - 1, counting from 1
        if (f >= fields.size()) break;
        std::string_view field = fields[f];
        size_t eq = field.find('=');
        if (eq == std::string_view::npos) continue;
        std::string_view rest = field.substr(eq + 1);
        // Only the text between the first and second "=" counts: "a=120=b" gives 120.
        std::string_view value = trim(rest.substr(0, rest.find('=')));
        if (!allDigits(value)) continue;
        GlobalTableEntry& e = t.entries[r];
        e.present = true;
        e.value = clampedValue(value);
        e.digits = value.size() <= 4 ? std::string(value) : std::string("9999");
    }
    return t;
}

// The first pair whose key is "countdata" decides. A missing key, a missing or malformed value and
// a negative number all give 0.
int32_t parseGlobalSum(std::string_view answer) {
    for (std::string_view pair : split(answer, '&')) {
        size_t eq = pair.find('=');
        std::string key = urlDecode(trim(pair.substr(0, eq)));
        if (key != "countdata") continue;
        if (eq == std::string_view::npos) return 0;
        std::string text = urlDecode(pair.substr(eq + 1));
        // Trimmed after decoding, since "+" has become a space by now: "+12" reads as 12, and a
        // real plus sign has to arrive as %2B.
        std::string_view v = trim(text);
        bool negative = false;
        if (!v.empty() && (v[0] == '+' || v[0] == '-')) {
            negative = v[0] == '-';
            v.remove_prefix(1);
        }
        std::string_view whole = v.substr(0, v.find('.'));
        if (!allDigits(whole)) return 0;
        // A fraction is checked and then dropped. For "12.5" the whole part has 2 characters, the
        // + 1 steps over the point and "5" is tested; "12.x" gives 0.
        if (whole.size() < v.size() && !std::all_of(v.begin() + static_cast<long>(whole.size()) + 1, v.end(),
                                                     [](char c) { return c >= '0' && c <= '9'; }))
            return 0;
        if (negative) return 0;
        return clampedValue(whole);
    }
    return 0;
}

// Maps 0.5 to 500; the clamp keeps an input of 1.0 at 999.
int cacheBuster(double r) { return std::clamp(static_cast<int>(r * 1000), 0, 999); }

void readGlobalTable(Runtime& rt, std::weak_ptr<const void> owner, std::function<void(const GlobalTable&)> onLoad,
                     std::function<void()> onError) {
    std::string base = scoreServer::base();
    if (base.empty()) return failLater(rt, std::move(owner), std::move(onError));
    WebRequest req;
    req.url = base + scoreServer::kTablePath;
    webRequest(rt, std::move(req), std::move(owner),
               [onLoad, onError](const std::string& body) {
                   // An answer without a single readable entry (a web page, junk) is no table.
                   GlobalTable t = parseGlobalTable(body);
                   if (t.anyPresent()) {
                       if (onLoad) onLoad(t);
                   } else if (onError) {
                       onError();
                   }
               },
               [onError](const std::string&) {
                   if (onError) onError();
               });
}

void readGlobalSum(Runtime& rt, std::weak_ptr<const void> owner, std::function<void(int32_t)> onLoad,
                   std::function<void()> onError) {
    std::string base = scoreServer::base();
    if (base.empty()) return failLater(rt, std::move(owner), std::move(onError));
    WebRequest req;
    // The changing number makes a repeated read a different URL, so a cached answer is less likely
    // to be served.
    req.url = base + scoreServer::kSumPath + "?" + std::to_string(cacheBuster(rt.r()));
    webRequest(rt, std::move(req), std::move(owner),
               [onLoad](const std::string& body) {
                   // An unreadable body arrives here as a sum of 0, not as an error, unlike an
                   // unreadable table.
                   if (onLoad) onLoad(parseGlobalSum(body));
               },
               [onError](const std::string&) {
                   if (onError) onError();
               });
}

void whiskerbopScoreCGI::query(const std::string& name, int64_t score, std::weak_ptr<const void> guard,
                               std::function<void()> ended) {
    post(rt_, scoreServer::kTablePath, {{"name", name}, {"score", std::to_string(score)}}, std::move(guard),
         std::move(ended));
}

void whiskerbopGlobalTotalScoreCGI::query(int64_t total) {
    post(rt_, scoreServer::kSumPath, {{"total", std::to_string(total)}});
}

}  // namespace wb
