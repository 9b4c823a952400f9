#pragma once
#include "engine/clip.h"

namespace wb {

// The menu backdrop, each menu screen's `backMc`: linework that turns without end behind the
// costume, settings, information, result and rankings screens. Frame 1 holds; "2" turns
// `lineworkMc` from 0 to 180 degrees in 12 s ("linear") and then, through "3", again; "4"
// stops the turning. A screen sends it to "2" when it arrives and to "4" when it is left.
class ResultBackMc_107 : public Clip {
public:
    explicit ResultBackMc_107(const ClipInit& init);
    Ref<Clip> parentObject;

private:
    void frame1();
    void turn();
    void turnEnd();
    void again();
    void end();
    void dropRefs();
};

}  // namespace wb
