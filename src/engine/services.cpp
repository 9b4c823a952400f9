#include "services.h"

#include <cstdio>

namespace wb {

std::string percentEncode(const std::string& s) {
    std::string out;
    out.reserve(s.size() * 3);
    for (unsigned char c : s) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '_' || c == '.' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}

void UrlSharingService::composeMail(const std::string& subject, const std::string& recipients,
                                    const std::string& body, bool /*html*/, const SharedPicture& /*picture*/) {
    if (!opener_) return;
    // mailto:<recipients>?subject=..&body=.. ; the picture cannot travel in a mailto: address.
    // Line breaks of the body travel as CR LF, as mailto: addresses write them.
    std::string crlf;
    for (char c : body) {
        if (c == '\n' && (crlf.empty() || crlf.back() != '\r')) crlf += '\r';
        crlf += c;
    }
    opener_->open("mailto:" + percentEncode(recipients) + "?subject=" + percentEncode(subject) +
                  "&body=" + percentEncode(crlf));
}

void UrlSharingService::showTweetSheet(const std::string& text) {
    if (!opener_) return;
    opener_->open(shareBase_ + percentEncode(text));
}

}  // namespace wb
