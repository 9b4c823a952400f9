#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace wb {

class Store;

// The top-8 table `highScore1` to `highScore8`: the best distinct game totals, highest first,
// 0 in unfilled places.
using TopEight = std::array<int64_t, 8>;
TopEight readTopEight(const Store& so);
// A total the table already holds (a 0 in an unfilled place counts) leaves it as it is, only
// sorted; any other total takes its place among the nine and the lowest drops out.
TopEight withTotal(const TopEight& table, int64_t total);
void writeTopEight(Store& so, const TopEight& table);

// The medals of a game total: 0 for 0, then one per 300 begun, at most 5.
int medalsFor(int64_t total);

// "I just scored 1,234 Mew in #Whiskerbop!! ( Free Android Game ) <link>"
std::string tweetTextFor(int64_t total, const std::string& shortLink);

}  // namespace wb
