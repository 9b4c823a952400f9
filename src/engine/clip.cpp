#include "clip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "library.h"
#include "render.h"
#include "runtime.h"
#include "timer.h"

namespace wb {

Clip::Clip(const ClipInit& init) : runtime_(init.runtime), symbol_(init.symbol) {
    if (!runtime_ || !symbol_) throw std::logic_error("a clip needs a runtime and a symbol");
    frames_ = std::max(1, symbol_->frames);
    placesChildren_ = !symbol_->children.empty();
    if (frames_ > 2) moreScripts_.resize(static_cast<size_t>(frames_ - 2));
    placed_.resize(symbol_->children.size());
    created_ = runtime_->currentEvent();
    ++runtime_->liveClips_;
    takesTaps_ = symbol_->takesTaps;
    playing_ = !symbol_->startsStopped;
    runtimeAlive_ = runtime_->aliveToken();
}

// What the clip started ends with it: its timers stop even where someone else still holds
// them, its frame handlers, tweens, callbacks and springs are dropped.
Clip::~Clip() {
    for (auto& c : children_) c->parent_ = nullptr;
    children_.clear();
    for (auto& t : timers_) t->stop();
    if (runtimeAlive_.expired()) return;  // the runtime went first and took all that with it
    --runtime_->liveClips_;
    runtime_->removeFrameHandlersOf(this);
    runtime_->tweens().forget(*this);
}

const std::string& Clip::symbolName() const { return symbol_->name; }

int Clip::totalFrames() const { return frames_; }

std::string Clip::currentLabel() const {
    std::string best;
    int bestFrame = 0;
    for (auto& [l, f] : symbol_->labels)
        if (f <= frame_ && f > bestFrame) {
            best = l;
            bestFrame = f;
        }
    return best;
}

std::string Clip::currentFrameLabel() const {
    for (auto& [l, f] : symbol_->labels)
        if (f == frame_) return l;
    return "";
}

bool Clip::hasLabel(const std::string& label) const { return symbol_->frameOfLabel(label) != 0; }

int Clip::frameNumber(const FrameRef& f) const {
    if (f.label.empty()) {
        if (f.number < 1 || f.number > totalFrames())
            throw std::out_of_range("frame " + std::to_string(f.number) + " is outside symbol '" +
                                    symbol_->name + "' (" + std::to_string(totalFrames()) + " frames)");
        return f.number;
    }
    int n = symbol_->frameOfLabel(f.label);
    if (n == 0) throw AssetError("symbol '" + symbol_->name + "' has no label '" + f.label + "'");
    return n;
}

void Clip::bindScript(int frame, std::function<void()> fn) {
    Script s;
    if (fn) {
        s.fn = std::make_unique<std::function<void()>>(std::move(fn));
        s.run = [](Clip&, const Script& s) {
            auto* f = s.fn.get();  // kept alive when the script replaces itself
            (*f)();
        };
    }
    bindScript(frame, std::move(s));
}

void Clip::bindScript(int frame, Script s) {
    auto& slot = scriptOf(frame);
    if (slot.fn && scriptsRunning_ > 0) {
        retiredScripts_.push_back(std::move(slot.fn));
        scriptsRetired_ = true;
    }
    slot = std::move(s);
}

// Inline: every frame a clip enters comes through here.
[[gnu::always_inline]] inline void Clip::runScript(int f) {
    const Script& s = scriptOf(f);
    if (!s.run) return;
    ++scriptsRunning_;
    struct End {
        Clip& c;
        ~End() {
            if (--c.scriptsRunning_ == 0 && c.scriptsRetired_) {
                c.scriptsRetired_ = false;
                c.retiredScripts_.clear();
            }
        }
    } end{*this};
    s.run(*this, s);
}

void Clip::touch() { touched_ = runtime_->currentEvent(); }

// Going to a frame runs the destination frame's script at once, before the call returns;
// going to the frame already shown runs nothing (the stop / play state still follows the call).
// Rule: a clip not yet set up that is sent to another frame counts as set up, so its frame-1
// script does not run later on top; one sent to frame 1, where it stands, stays waiting for
// its set-up, since that goto ran nothing.
void Clip::gotoAndStop(const FrameRef& f) {
    int n = frameNumber(f);
    playing_ = false;
    touch();
    if (n == frame_) return;
    started_ = true;
    showFrame(n);
}

void Clip::gotoAndPlay(const FrameRef& f) {
    int n = frameNumber(f);
    playing_ = true;
    touch();
    if (n == frame_) return;
    started_ = true;
    showFrame(n);
}

void Clip::nextFrame() {
    if (frame_ < totalFrames()) gotoAndStop(frame_ + 1);
    else playing_ = false;
}

void Clip::prevFrame() {
    if (frame_ > 1) gotoAndStop(frame_ - 1);
    else playing_ = false;
}

void Clip::showFrame(int f) {
    KeepAlive keep(*this);  // a script may remove this clip; it lives until we return
    enterFrame(f);
}

void Clip::enterFrame(int f) {
    int old = frame_;
    frame_ = f;
    if (placesChildren_) {
        std::vector<std::shared_ptr<Clip>> created;
        syncPlacedChildren(old, f, created);
        for (auto& c : created)
            if (c->parent_ == this) c->engineStart();  // not one an earlier one's set-up took away
    }
    runScript(f);
}

// Editor-placed children exist on the frames the asset data gives them: created when the
// holder enters their range, removed when it leaves it. A child removed by code while in range
// is not made again until the holder has left the range and comes back. A new child goes just
// above the nearest earlier placed child that exists, else at the back. The child list is
// rebuilt once for all that leave and once for all that enter, so that a frame of many
// children costs time in proportion to them.
void Clip::syncPlacedChildren(int oldFrame, int newFrame, std::vector<std::shared_ptr<Clip>>& created) {
    const auto& entries = symbol_->children;
    auto inRange = [](const PlacedChild& s, int f) { return f != 0 && f >= s.from && f <= s.to; };

    std::unordered_set<const Clip*> leaving;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (inRange(entries[i], newFrame)) continue;
        if (auto inst = placed_[i].lock(); inst && inst->parent_ == this) leaving.insert(inst.get());
        placed_[i].reset();
    }
    if (!leaving.empty()) {
        childrenWillChange();
        std::vector<std::shared_ptr<Clip>> gone;  // the last owners may go once the list is consistent
        std::vector<std::shared_ptr<Clip>> kept;
        kept.reserve(children_.size());
        for (auto& c : children_) {
            if (leaving.count(c.get())) {
                c->parent_ = nullptr;
                gone.push_back(std::move(c));
            } else {
                kept.push_back(std::move(c));
            }
        }
        children_ = std::move(kept);
    }

    // Runs of new children, each above the child that was there before them (null: the back).
    struct Run {
        const Clip* above;
        size_t first, count;  // in `created`
    };
    std::vector<Run> runs;
    const size_t firstMade = created.size();
    auto attach = [&] {
        if (runs.empty()) return;
        std::unordered_map<const Clip*, size_t> runAbove;
        for (size_t r = 0; r < runs.size(); ++r)
            if (runs[r].above) runAbove[runs[r].above] = r;
        std::vector<std::shared_ptr<Clip>> next;
        next.reserve(children_.size() + created.size() - firstMade);
        auto put = [&](const Run& r) {
            for (size_t k = r.first; k < r.first + r.count; ++k) next.push_back(created[k]);
        };
        if (!runs.front().above) put(runs.front());
        for (auto& c : children_) {
            next.push_back(c);
            if (auto it = runAbove.find(c.get()); it != runAbove.end()) put(runs[it->second]);
        }
        childrenWillChange();
        children_ = std::move(next);
        for (size_t k = firstMade; k < created.size(); ++k) {
            auto& c = created[k];
            c->parent_ = this;
            c->attached_ = runtime_->currentEvent();
            c->markSetUpsBelow();
        }
    };
    try {
        const Clip* nearest = nullptr;  // the nearest earlier placed child that exists
        bool nearestIsNew = false;
        for (size_t i = 0; i < entries.size(); ++i) {
            const auto& s = entries[i];
            if (!inRange(s, newFrame)) continue;
            if (inRange(s, oldFrame)) {
                auto inst = placed_[i].lock();
                if (inst && inst->parent_ == this) {
                    nearest = inst.get();
                    nearestIsNew = false;
                }
                continue;
            }
            auto c = runtime_->library().instantiate(*runtime_, s.symbol);
            c->name_ = s.name;
            c->x = s.x;
            c->y = s.y;
            c->scaleX = s.scaleX;
            c->scaleY = s.scaleY;
            c->rotation_ = s.rotation;
            c->alpha = s.alpha;
            c->visible = s.visible;
            if (s.tint) c->tint = s.tint;
            c->maskedBy = s.mask;
            if (!nearestIsNew) runs.push_back({nearest, created.size(), 0});
            ++runs.back().count;
            placed_[i] = c;
            nearest = c.get();
            nearestIsNew = true;
            created.push_back(std::move(c));
        }
    } catch (...) {
        attach();  // the children made before the failure are in place, as they would be one by one
        throw;
    }
    attach();
}

// Frame-1 set-up: editor-placed children first, so that the holder's set-up has the last word.
// Only the placed children: a clip that one of their set-ups adds is made during this step and
// first acts at the next frame event (the frame event's own walk sets up code-added children).
void Clip::engineStart() {
    if (started_) return;
    started_ = true;
    KeepAlive keep(*this);
    touch();
    std::vector<std::shared_ptr<Clip>> kids;
    for (auto& w : placed_)
        if (auto k = w.lock()) kids.push_back(std::move(k));
    for (auto& k : kids)
        if (k->parent_ == this && !k->started_) k->engineStart();
    if (frame_ == 1) runScript(1);
}

void Clip::playOn(uint64_t event) {
    touched_ = event;
    enterFrame(frame_ >= frames_ ? 1 : frame_ + 1);  // the frame event's walk keeps the clip alive
}

// Every change to the child list comes here first: the frame event's walks see the list as it
// was when they began, and learn that the tree changed.
void Clip::childrenWillChange() {
    runtime_->treeChanged();
    for (ChildWalk* w = walks_; w; w = w->outer)
        if (!w->copied) {
            w->before = children_;
            w->copied = true;
        }
}

std::shared_ptr<Clip> Clip::addChild(std::shared_ptr<Clip> child) {
    return addChildAt(std::move(child), numChildren());
}

std::shared_ptr<Clip> Clip::addChildAt(std::shared_ptr<Clip> child, int index) {
    if (!child) return child;
    for (const Clip* p = this; p; p = p->parent_)
        if (p == child.get())
            throw std::invalid_argument("clip '" + child->name_ + "' (" + child->symbolName() +
                                        ") cannot be added into itself or one of its own children");
    if (child->parent_) {
        if (child->parent_ == this) {
            setChildIndex(child.get(), index);
            return child;
        }
        auto keep = child;
        child->parent_->removeChild(child.get());
    }
    index = std::clamp(index, 0, numChildren());
    childrenWillChange();
    children_.insert(children_.begin() + index, child);
    child->parent_ = this;
    child->attached_ = runtime_->currentEvent();
    child->markSetUpsBelow();
    return child;
}

// Up to the first holder that is marked already: the set-up walk clears a mark as it enters a
// clip, so a marked holder is one the walk has yet to enter, and it goes on from there.
void Clip::markSetUpsBelow() {
    setUpsBelow_ = true;
    for (Clip* c = parent_; c && !c->setUpsBelow_; c = c->parent_) c->setUpsBelow_ = true;
}

void Clip::removeChild(Clip* child) {
    if (!child || child->parent_ != this) return;
    auto it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == child; });
    if (it == children_.end()) return;
    childrenWillChange();
    auto keep = *it;  // the last owner may go now; destroy after the list is consistent
    child->parent_ = nullptr;
    children_.erase(it);
}

void Clip::removeFromParent() {
    if (parent_) parent_->removeChild(this);
}

Clip* Clip::childAt(int i) const {
    if (i < 0 || i >= numChildren()) return nullptr;
    return children_[static_cast<size_t>(i)].get();
}

int Clip::getChildIndex(const Clip* child) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return static_cast<int>(i);
    return -1;
}

void Clip::setChildIndex(Clip* child, int index) {
    int cur = getChildIndex(child);
    if (cur < 0) return;
    childrenWillChange();
    auto keep = children_[static_cast<size_t>(cur)];
    children_.erase(children_.begin() + cur);
    index = std::clamp(index, 0, numChildren());
    children_.insert(children_.begin() + index, keep);
}

Clip* Clip::childIfAny(const std::string& n) const {
    for (auto& c : children_)
        if (c->name_ == n) return c.get();
    return nullptr;
}

Clip* Clip::childByName(const std::string& n) const {
    if (Clip* c = childIfAny(n)) return c;
    if (auto& watch = runtime_->unknownChildWatch(); watch && symbol_ && !symbol_->placesChildNamed(n)) watch(*this, n);
    return nullptr;
}

bool Clip::onStage() const {
    const Clip* c = this;
    while (c->parent_) c = c->parent_;
    return c == &runtime_->stage();
}

double Clip::rotation() const {
    double r = std::fmod(rotation_, 360.0);
    if (r > 180) r -= 360;
    if (r <= -180) r += 360;
    return r;
}

Matrix Clip::localMatrix() const { return Matrix::fromTransform(x, y, scaleX, scaleY, rotation_); }

Matrix Clip::stageMatrix() const {
    Matrix m = localMatrix();
    for (const Clip* p = parent_; p; p = p->parent_) m = p->localMatrix() * m;
    return m;
}

// Bounds map each shape and each descendant's shapes on their own into the target space, so
// that turned children give tight boxes; width, height and boundsIn all measure this way.
Rect Clip::boundsUnder(const Matrix& m) const {
    Rect r;
    if (const FrameArt* art = symbol_->frameArt(frame_))
        for (auto& s : art->shapes) r.include(m.applyRect(s.bounds()));
    for (auto& c : children_) r.include(c->boundsUnder(m * c->localMatrix()));
    return r;
}

Rect Clip::contentBounds() const { return boundsUnder(Matrix{}); }

Rect Clip::boundsIn(const Clip* space) const {
    Matrix toSpace = stageMatrix();
    if (space) toSpace = space->stageMatrix().inverse() * toSpace;
    return boundsUnder(toSpace);
}

double Clip::width() const {
    Rect r = boundsUnder(localMatrix());
    return r.empty ? 0 : r.w;
}

double Clip::height() const {
    Rect r = boundsUnder(localMatrix());
    return r.empty ? 0 : r.h;
}

void Clip::setWidth(double w) {
    double cur = width();
    if (cur > 0) scaleX *= w / cur;
}

void Clip::setHeight(double h) {
    double cur = height();
    if (cur > 0) scaleY *= h / cur;
}

Point Clip::localToStage(Point p) const { return stageMatrix().apply(p); }
Point Clip::stageToLocal(Point p) const { return stageMatrix().inverse().apply(p); }

bool Clip::hitTestObject(const Clip& other) const { return boundsIn(nullptr).overlaps(other.boundsIn(nullptr)); }

void Clip::addPress(HandlerKey k, Callback c) {
    for (auto& e : press_)
        if (e.key == k) return;
    press_.push_back({k, std::move(c)});
}

void Clip::removePressKey(const HandlerKey& k) {
    press_.erase(std::remove_if(press_.begin(), press_.end(), [&](auto& e) { return e.key == k; }), press_.end());
}

void Clip::dispatchPress() {
    KeepAlive keep(*this);
    auto list = press_;
    for (auto& e : list) {
        bool still = std::any_of(press_.begin(), press_.end(), [&](auto& p) { return p.key == e.key; });
        if (still) e.fn();
    }
}

void Clip::addFrameHandlerKey(HandlerKey k, Callback c, bool once) { runtime_->addFrameHandler(this, k, std::move(c), once); }
void Clip::removeFrameHandlerKey(const HandlerKey& k) { runtime_->removeFrameHandler(this, k); }
void Clip::removeAllFrameHandlers() { runtime_->removeFrameHandlersOf(this); }
bool Clip::hasFrameHandlers() const { return runtime_->hasFrameHandlers(this); }

std::shared_ptr<Timer> Clip::makeTimer(int intervalMs, int repeatCount) {
    // Drop timers nobody but this clip refers to and that can no longer tick.
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                                 [](auto& t) { return t.use_count() == 1 && !t->running(); }),
                  timers_.end());
    auto t = std::make_shared<Timer>(runtime_, intervalMs, repeatCount);
    timers_.push_back(t);
    return t;
}

std::shared_ptr<Timer>& Clip::remakeTimer(std::shared_ptr<Timer>& slot, int intervalMs, int repeatCount) {
    if (slot) {
        slot->removeAllHandlers();
        slot->stop();
    }
    slot = makeTimer(intervalMs, repeatCount);
    return slot;
}

void Clip::stopTimers() {
    for (auto& t : timers_) {
        t->removeAllHandlers();
        t->stop();
    }
}

void Clip::tween(TweenSpec&& want) { runtime_->tweens().add(*this, std::move(want)); }
void Clip::springScale(double sx, double sy, double strength, SpringCurve curve) {
    runtime_->tweens().springScale(*this, sx, sy, strength, curve);
}
void Clip::kickRotation(double angle, double strength) { runtime_->tweens().kickRotation(*this, angle, strength); }
void Clip::cancelTweens() { runtime_->tweens().cancel(*this); }
void Clip::pauseTweens() { runtime_->tweens().cancel(*this); }
int Clip::activeTweens() const { return runtime_->tweens().countFor(*this); }

}  // namespace wb
