#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/callback.h"

namespace wb {

class Runtime;

// The score server: one base address (the build setting WB_SCORE_SERVER) and two paths. With
// no base address every exchange fails at once, later on the runtime's thread.
namespace scoreServer {
inline constexpr const char* kTablePath = "/whiskerbop/whiskerbopScore.cgi";
inline constexpr const char* kSumPath = "/whiskerbop/whiskerbopGlobalTotalScore.cgi";
// The base address without a trailing "/".
std::string base();
}  // namespace scoreServer

// The global table as the server sends it: fields split at "&"; entry r (1 to 8) is field
// 2r - 1, its value the text between the field's first "=" and the next "=" (or the end).
struct GlobalTableEntry {
    bool present = false;  // a value of 1 to 4 ASCII digits, or of more digits (shown as 9999)
    std::string digits;    // what the row shows
    int32_t value = 0;     // the value as a whole number (clamped to the 32-bit range)
};
struct GlobalTable {
    std::array<GlobalTableEntry, 8> entries{};
    int fields = 0;  // fields in the answer
    // True when `total` equals one of the entries present.
    bool lists(int64_t total) const;
    bool anyPresent() const;
};
// Never reads past the fields present, trims white space and line ends around each value, and
// never throws. A value that is not all digits, or empty, leaves its row blank.
GlobalTable parseGlobalTable(std::string_view answer);

// The global sum: the URL-encoded variable `countdata`, strict decimal (a sign and a fraction
// allowed, the fraction truncated toward zero), clamped to 0 .. 2^31 - 1; 0 when it is missing
// or not a number. Never throws.
int32_t parseGlobalSum(std::string_view answer);
// The whole-number part of r x 1000 for r in [0, 1): 0 to 999, a fresh number per request.
int cacheBuster(double r);

// Reads for the rankings screen. Each outcome reaches the runtime's thread later, and only
// while `owner` lives. A table answer from which no entry at all can be read is an error.
void readGlobalTable(Runtime& rt, std::weak_ptr<const void> owner, std::function<void(const GlobalTable&)> onLoad,
                     std::function<void()> onError);
void readGlobalSum(Runtime& rt, std::weak_ptr<const void> owner, std::function<void(int32_t)> onLoad,
                   std::function<void()> onError);

// Submits a best total under a player name: a POST of the form fields "name" and "score" to the
// table path. Nothing of the answer comes back; `ended`, when given, says that the exchange has
// ended (answered, failed or timed out), on the runtime's thread while `guard` lives.
class whiskerbopScoreCGI {
public:
    explicit whiskerbopScoreCGI(Runtime& rt) : rt_(rt) {}
    void query(const std::string& name, int64_t score, std::weak_ptr<const void> guard = {},
               std::function<void()> ended = nullptr);

private:
    Runtime& rt_;
};

// Adds one game total to the global sum: a POST of the form field "total" to the sum path.
// Made and forgotten; nothing comes back.
class whiskerbopGlobalTotalScoreCGI {
public:
    explicit whiskerbopGlobalTotalScoreCGI(Runtime& rt) : rt_(rt) {}
    void query(int64_t total);

private:
    Runtime& rt_;
};

}  // namespace wb
