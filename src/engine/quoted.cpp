#include "quoted.h"

namespace wb {

std::string quotedInput(std::string_view text, size_t most) {
    if (text.size() <= most) return std::string(text);
    size_t cut = most;
    // Back to the first byte of a character, not into the middle of one.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return std::string(text.substr(0, cut)) + "...";
}

std::string withQuotesCut(std::string_view message, size_t most) {
    std::string out;
    size_t at = 0;
    while (at < message.size()) {
        size_t open = message.find('\'', at);
        size_t close = open == std::string_view::npos ? open : message.find('\'', open + 1);
        if (close == std::string_view::npos) {
            out += message.substr(at);
            break;
        }
        out += message.substr(at, open + 1 - at);
        out += quotedInput(message.substr(open + 1, close - open - 1), most);
        out += '\'';
        at = close + 1;
    }
    // Quotes inside the quoted input may leave long stretches outside any pair.
    return quotedInput(out, 6 * most);
}

}  // namespace wb
