#pragma once
#include <string>

#include "engine/clip.h"

namespace wb {

// Puts the editor-placed child `name` of `holder` back to the look the editor gave it
// (position, scale, rotation, alpha, visibility) and ends its running tweens, so that a tween
// to a fixed end value starts from the placed look every time. Returns the child, or nullptr.
inline Clip* restorePlacedLook(Clip& holder, const std::string& name) {
    Clip* c = holder.childByName(name);
    if (!c) return nullptr;
    c->cancelTweens();
    const PlacedChild* placed = nullptr;
    for (const PlacedChild& s : holder.symbol().children) {
        if (s.name != name) continue;
        bool here = holder.currentFrame() >= s.from && holder.currentFrame() <= s.to;
        if (!placed || here) placed = &s;
        if (here) break;
    }
    if (placed) {
        const PlacedChild& s = *placed;
        c->x = s.x;
        c->y = s.y;
        c->scaleX = s.scaleX;
        c->scaleY = s.scaleY;
        c->setRotation(s.rotation);
        c->alpha = s.alpha;
        c->visible = s.visible;
    }
    return c;
}

}  // namespace wb
