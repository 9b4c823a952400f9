#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace wb {

class Runtime;

// The rankings screen's submission of a best total with word of its end. It sends what the
// submission client whiskerbopScoreCGI sends (the same request), and then, once the exchange has
// ended in any way (answered, failed or timed out), calls `ended` on the runtime's thread while
// `guard` lives. Nothing about the outcome is reported: the table is simply read again.
// (The client itself reports nothing back, and the table must not be read again before the
// submission has reached the server.)
void submitBestTotal(Runtime& rt, const std::string& name, int64_t score, std::weak_ptr<const void> guard,
                     std::function<void()> ended);

}  // namespace wb
