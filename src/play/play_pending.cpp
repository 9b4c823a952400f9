// Stand-ins, weakly defined, for play-screen operations whose areas are still being written.
// A real definition elsewhere replaces each of these at link time; remove them once all exist.
#include "play_screen.h"

namespace wb {
#define WB_PENDING(name) __attribute__((weak)) void Play_67::name() {}
WB_PENDING(hitSound)
WB_PENDING(dispScore)
WB_PENDING(dispCombo)
WB_PENDING(angryStep)
WB_PENDING(angryShot)
WB_PENDING(AngryTimer)
WB_PENDING(AngryTimerComp)
#undef WB_PENDING
}  // namespace wb
