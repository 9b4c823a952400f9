/*
 * Finds an attack clip's place on the play screen, puts its spawns there and takes the clip down
 * at its end. The screen is looked up by walking the parent chain on each call, so the answer
 * follows where the clip hangs at that moment. Both ends pass through stopAll, whose body runs
 * once, and then leave: finish leaves at the next frame event, finishNow at once.
 */
#include "attack_clip.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "families.h"
#include "play/hit_detectors.h"
#include "root/clip_kinds.h"

namespace wb {

AttackClip::AttackClip(const ClipInit& init) : Clip(init) {}

AttackStage* AttackClip::stage() const {
    for (Clip* c = parent(); c; c = c->parent())
        if (auto* p = dynamic_cast<AttackStage*>(c)) return p;
    return nullptr;
}

Clip* AttackClip::topLevel() const {
    // With no play screen above, the walk ends at the root of the chain, so the result is never
    // null.
    const Clip* c = this;
    while (c->parent() && !dynamic_cast<const AttackStage*>(c->parent())) c = c->parent();
    return const_cast<Clip*>(c);
}

int AttackClip::marginGoal(Random& rnd, double margin, double width) {
    // With margin 20 and width 60 the edge is 50, and a draw of 0.5 gives ceil(0.5 x 700) + 50 =
    // 400.
    double edge = margin + width / 2;
    return static_cast<int>(std::ceil(rnd.next() * (800 - 2 * edge)) + edge);
}

int AttackClip::rangeGoal(Random& rnd, double a) {
    return static_cast<int>(std::ceil(rnd.next() * (800 - 2 * a)) + a);
}

void AttackClip::takeOwner() { parentObject = ownerLink<Clip>(*this); }

bool AttackClip::placeOnTop(const std::shared_ptr<Clip>& piece) {
    AttackStage* p = stage();
    if (!p || !piece) return false;
    p->stageClip().addChild(piece);
    return true;
}

bool AttackClip::placeNear(const std::shared_ptr<Clip>& piece, int offset) {
    AttackStage* p = stage();
    if (!p || !piece) return false;
    p->addAtAnchor(piece, topLevel(), offset);
    return true;
}

bool AttackClip::placeAtAnchor(const std::shared_ptr<Clip>& piece, Anchor anchor, int offset) {
    AttackStage* p = stage();
    if (!p || !piece) return false;
    p->addAtAnchor(piece, p->anchorClip(anchor), offset);
    return true;
}

void endHitDetectors(Clip& holder) {
    // The loop runs over a copy that shares ownership, so a change to the holder's child list
    // cannot upset it.
    for (auto& c : std::vector<std::shared_ptr<Clip>>(holder.children())) {
        const std::string& n = c->name();
        if (n.rfind("hitMc", 0) != 0) continue;
        if (auto* d = dynamic_cast<HitCycle*>(c.get())) {
            if (d->currentFrame() != 4) d->gotoAndStop(4);
        }
    }
}

void AttackClip::endHitAreas() { endHitDetectors(*this); }

void AttackClip::endInnerClips() {
    for (auto& c : std::vector<std::shared_ptr<Clip>>(children())) {
        if (auto* a = dynamic_cast<LoopingAnimator*>(c.get())) a->finish();
        else if (auto* l = dynamic_cast<TimelineLoop*>(c.get())) l->finish();
        else if (auto* inner = dynamic_cast<InnerClip*>(c.get())) inner->end();
    }
    // The table comes last, so its frame wins over what the loop above did to the same child;
    // names without a child are skipped.
    for (auto& [name, frame] : endFrames_)
        if (Clip* c = childByName(name)) c->gotoAndStop(frame);
}

// Stops what the clip runs, once: its hit areas and inner clips, movers, timers and tweens.
bool AttackClip::stopAll() {
    // The flag is set before the clean-up, so a nested or repeated call does nothing.
    if (finished_) return false;
    finished_ = true;
    endHitAreas();
    endInnerClips();
    stopMovers();
    return true;
}

void AttackClip::stopMovers() {
    removeAllFrameHandlers();
    stopTimers();
    cancelTweens();
}

void AttackClip::finish() {
    // stopAll removes the frame handlers, so the one that leaves must be added after it.
    if (stopAll()) onNextFrame(this, &AttackClip::leave);
}

void AttackClip::finishNow() {
    stopAll();
    leave();
}

// Taking the clip off its owner may end it: what it releases is dropped first.
void AttackClip::leave() {
    KeepAlive keep(*this);
    released();
    parentObject.reset();
    myTimer.reset();
    removeFromParent();
}

void AttackClip::tweenThenLeave(TweenSpec t) {
    // A completion callback already in the spec is overwritten.
    t.onComplete = cb(this, [this] { finishNow(); });
    tween(std::move(t));
}

bool AttackClip::hitIfOverlapping(const Clip* area, int which) {
    AttackStage* p = stage();
    if (!p || !area) return false;
    if (!overlapsHitArea(area, p->target(which))) return false;
    // The top-level clip is passed on even when the area belongs to an inner clip.
    scoreOnTarget(*p, which, *topLevel());
    return true;
}

}  // namespace wb
