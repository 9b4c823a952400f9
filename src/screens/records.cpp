/*
 * Keeps the eight best game totals in the store, and works out a game's medals and share text from
 * its total.
 */
#include "screens/records.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/store.h"
#include "root/mechanisms.h"

namespace wb {

TopEight readTopEight(const Store& so) {
    TopEight t{};
    for (int i = 0; i < 8; ++i) t[static_cast<size_t>(i)] = so.get("highScore" + std::to_string(i + 1));
    return t;
}

TopEight withTotal(const TopEight& table, int64_t total) {
    std::vector<int64_t> list(table.begin(), table.end());
    // With 900, 500 and six zeros, a total of 600 makes nine entries and sorts in second; one zero
    // falls off the end. A second 500 would not be added.
    if (std::find(list.begin(), list.end(), total) == list.end()) list.push_back(total);
    std::sort(list.begin(), list.end(), std::greater<int64_t>());
    TopEight out{};
    for (size_t i = 0; i < out.size(); ++i) out[i] = list[i];
    return out;
}

void writeTopEight(Store& so, const TopEight& table) {
    for (int i = 0; i < 8; ++i) so.set("highScore" + std::to_string(i + 1), table[static_cast<size_t>(i)]);
}

int medalsFor(int64_t total) {
    // So 299 earns one medal, 300 two, and 1200 or more five.
    if (total <= 0) return 0;
    if (total < 300) return 1;
    if (total < 600) return 2;
    if (total < 900) return 3;
    if (total < 1200) return 4;
    return 5;
}

std::string tweetTextFor(int64_t total, const std::string& shortLink) {
    return "I just scored " + commaGrouped(total) + " Mew in #Whiskerbop!! ( Free Android Game ) " + shortLink;
}

}  // namespace wb
