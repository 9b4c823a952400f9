#pragma once

namespace wb {

// What a party score earns: the rating card's frame, the reward coins and the coin-rush banner.
// Below 50 the card stays on its first frame and a fish shower falls instead of coins.
struct Rating {
    int cardFrame = 1;
    int coins = 0;
    bool coinRush = false;
};
Rating ratingFor(int partyScore);

constexpr int kCoinRushScore = 50;  // the party score that pays coins and shows the banner
constexpr int kDropIntervalMs = 99; // one coin or fish per tick
constexpr int kShowerFish = 13;

}  // namespace wb
