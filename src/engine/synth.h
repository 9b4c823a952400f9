#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace wb {

constexpr int kSynthRate = 44100;

// Renders a sound recipe (the JSON object stored for a sound symbol in assets/) into mono
// 16-bit PCM at kSynthRate. Throws std::runtime_error naming the problem on a bad recipe.
std::vector<int16_t> synthesize(const std::string& recipeJson);

// How loud a sound is: the loudness of its loudest 400 ms (blocks every 100 ms; a shorter
// sound counts as one block padded with silence), K-weighted as broadcast loudness is, in LUFS
// of full scale (1.0, or 32768 for PCM).
double loudestLoudness(const float* pcm, size_t n);
double loudestLoudness(const std::vector<int16_t>& pcm);

// Length of one play of the recipe in microseconds, without rendering it.
int64_t recipeLengthUs(const std::string& recipeJson);

}  // namespace wb
