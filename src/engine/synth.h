#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace wb {

constexpr int kSynthRate = 44100;

// Renders a sound recipe (the JSON object stored for a sound symbol in assets/) into mono
// 16-bit PCM at kSynthRate. Throws std::runtime_error naming the problem on a bad recipe.
std::vector<int16_t> synthesize(const std::string& recipeJson);

// Length of one play of the recipe in microseconds, without rendering it.
int64_t recipeLengthUs(const std::string& recipeJson);

}  // namespace wb
