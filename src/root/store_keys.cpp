// The keys of the store "MyData" and the values each may hold: a value that is out of range (a
// hand-edited or damaged file) is brought into its key's range wherever it is read, so no
// screen ever sees a costume, level or switch that does not exist, or a negative record. Keys
// not declared here or by the screens that read them (the achievements board) are not kept
// when the store is read.
#include <climits>
#include <string>

#include "engine/store.h"

namespace wb {
namespace {

const bool kMyDataKeysDeclared = [] {
    const KeyRange anyCount{0, INT_MAX};
    std::map<std::string, KeyRange> keys = {
        {"SoundOnOff", KeyRange::onOff()},
        {"EffectOnOff", KeyRange::onOff()},
        {"cosplayNum", {0, 15}},
        {"cosplayUnlock", {0, 16}},
        {"NewCosplayUnlocked", {0, 15}},
        {"TotalScore", anyCount},
        {"BestScore", anyCount},
        {"BestCombo", anyCount},
        {"ThanksForPlaying", KeyRange::onOff()},
    };
    for (int i = 1; i <= 8; ++i) keys["highScore" + std::to_string(i)] = anyCount;
    declareStoreKeys("MyData", std::move(keys));
    return true;
}();

}  // namespace
}  // namespace wb
