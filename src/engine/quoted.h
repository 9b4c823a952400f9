#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace wb {

// How much of someone else's input a message quotes: a damaged file may hold a name or a number
// millions of bytes long, and the message must stay one readable line.
constexpr size_t kQuotedBytes = 80;

// `text` whole when it is short, else its first bytes (cut where a character ends) and "...".
std::string quotedInput(std::string_view text, size_t most = kQuotedBytes);

// A parser's message with every 'quoted' part of it cut as quotedInput does; whatever the
// quotes, the whole message stays a few lines long at most.
std::string withQuotesCut(std::string_view message, size_t most = kQuotedBytes);

}  // namespace wb
