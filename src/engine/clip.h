#pragma once
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "art.h"
#include "callback.h"
#include "geometry.h"
#include "tween.h"

namespace wb {

class Runtime;
class Timer;
class Clip;

// What the library hands to a clip's constructor.
struct ClipInit {
    Runtime* runtime = nullptr;
    const Symbol* symbol = nullptr;
};

// A frame given by number or by label.
struct FrameRef {
    int number = 0;
    std::string label;
    FrameRef(int n) : number(n) {}
    FrameRef(const char* l) : label(l) {}
    FrameRef(std::string l) : label(std::move(l)) {}
};

// A clip: a timeline of frames with optional frame scripts, vector art per frame,
// editor-placed children and children added in code. Clips are made by makeGuarded (the
// library does so): one whose last owner goes while one of its callbacks runs is destroyed when
// that callback returns.
class Clip : public Guarded, public std::enable_shared_from_this<Clip> {
    // A frame script: a member function of the clip's own class, called through `run` with no
    // allocation and no copy, or any other function.
    struct Script {
        void (*run)(Clip&, const Script&) = nullptr;
        alignas(8) unsigned char member[16] = {};
        std::unique_ptr<std::function<void()>> fn;
    };
    struct ChildWalk;
    Runtime* runtime_;
    const Symbol* symbol_;
    ChildWalk* walks_ = nullptr;
    uint64_t created_ = 0;
    uint64_t attached_ = 0;  // the frame event in which it was last added to a holder (0: none)
    double rotation_ = 0;

public:
    explicit Clip(const ClipInit& init);
    virtual ~Clip();
    Clip(const Clip&) = delete;
    Clip& operator=(const Clip&) = delete;

    Runtime& runtime() const { return *runtime_; }
    const Symbol& symbol() const { return *symbol_; }
    const std::string& symbolName() const;
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }

    // ---- timeline
    int currentFrame() const { return frame_; }
    int totalFrames() const;
    // The label in which the playhead stands: the current frame's, else the nearest labelled
    // frame before it, else "".
    std::string currentLabel() const;
    std::string currentFrameLabel() const;  // the label of exactly the current frame, or ""
    bool isPlaying() const { return playing_; }
    void gotoAndStop(const FrameRef& f);
    void gotoAndPlay(const FrameRef& f);
    void nextFrame();
    void prevFrame();
    void stop() { playing_ = false; }
    void play() { playing_ = true; }
    int frameNumber(const FrameRef& f) const;  // throws naming the label when unknown
    bool hasLabel(const std::string& label) const;

    // ---- display tree (index 0 at the back)
    Clip* parent() const { return parent_; }
    // Adding a clip into itself or into one of its own descendants throws std::invalid_argument.
    std::shared_ptr<Clip> addChild(std::shared_ptr<Clip> child);
    std::shared_ptr<Clip> addChildAt(std::shared_ptr<Clip> child, int index);
    void removeChild(Clip* child);  // a clip that is not a child: nothing happens
    void removeFromParent();
    int numChildren() const { return static_cast<int>(children_.size()); }
    Clip* childAt(int i) const;
    int getChildIndex(const Clip* child) const;  // -1 when not a child
    // Takes the child out and reinserts it at index (clamped to the child list).
    void setChildIndex(Clip* child, int index);
    // A child the clip's symbol places (on some frame): under a watch of asked names a name the
    // symbol never places is reported at the lookup that missed it.
    Clip* childByName(const std::string& n) const;
    // A child that may be missing for good: one code adds, or a name some of the symbols the
    // asking code serves never place.
    Clip* childIfAny(const std::string& n) const;
    template <class T>
    T* child(const std::string& n) const {
        return dynamic_cast<T*>(childByName(n));
    }
    const std::vector<std::shared_ptr<Clip>>& children() const { return children_; }
    bool onStage() const;
    // Empty for a clip whose last owner has gone (it is being destroyed).
    template <class T = Clip>
    Ref<T> ref() {
        if (going()) return Ref<T>();
        return Ref<T>(std::dynamic_pointer_cast<T>(shared_from_this()));
    }
    // Keeps a clip alive for the scope: a pin when it was made by makeGuarded, else a reference.
    class KeepAlive {
    public:
        explicit KeepAlive(Clip& c) : pin_(pinOf(&c)), ref_(c.pinnable() ? nullptr : c.shared_from_this()) {}

    private:
        Guarded::Pin pin_;
        std::shared_ptr<Clip> ref_;
    };

    // ---- transform and look (x, y, scaleX, scaleY and alpha stand with the frame event's fields)
    bool visible = true;
    double rotation() const;  // reads back within -180..180
    void setRotation(double deg) { rotation_ = deg; }
    std::optional<Color> tint;
    // A mask: the name of a sibling clip (its holder's child) whose bounding box, shown or not,
    // clips this clip's picture and its children's; empty for none. The mask clip is placed
    // hidden, so that only its box counts. Texts are not clipped.
    std::string maskedBy;

    Matrix localMatrix() const;
    Matrix stageMatrix() const;  // own space to stage space
    // Bounds of own art and all descendants (hidden ones too) in `space`'s coordinates
    // (nullptr: the stage).
    Rect boundsIn(const Clip* space) const;
    Rect contentBounds() const;  // in own coordinates
    double width() const;
    double height() const;
    void setWidth(double w);
    void setHeight(double h);
    Point localToStage(Point p) const;
    Point stageToLocal(Point p) const;
    // Axis-aligned bounding boxes in stage coordinates, shown or not; positive-area overlap.
    bool hitTestObject(const Clip& other) const;

    // ---- input
    bool takesTaps() const { return takesTaps_; }
    // The pointer shows a hand over this clip and its children (a button).
    bool handCursor = false;
    void setTakesTaps(bool t) { takesTaps_ = t; }
    template <class T, class R, class C>
    void onPress(T* owner, R (C::*m)()) {
        addPress(keyOf(owner, m), cb(owner, m));
    }
    template <class T, class R, class C>
    void removePress(T* owner, R (C::*m)()) {
        removePressKey(keyOf(owner, m));
    }
    void removeAllPressHandlers() { press_.clear(); }
    bool hasPressHandlers() const { return !press_.empty(); }
    void dispatchPress();  // runs this clip's press handlers

    // ---- frame handlers (run once per frame event, in the order added)
    template <class T, class R, class C>
    void addFrameHandler(T* owner, R (C::*m)()) {
        addFrameHandlerKey(keyOf(owner, m), cb(owner, m), false);
    }
    template <class T, class R, class C>
    void addFrameHandlerOnce(T* owner, R (C::*m)()) {
        addFrameHandlerKey(keyOf(owner, m), cb(owner, m), true);
    }
    template <class T, class R, class C>
    void removeFrameHandler(T* owner, R (C::*m)()) {
        removeFrameHandlerKey(keyOf(owner, m));
    }
    template <class R, class C>
    void addFrameHandler(R (C::*m)()) { addFrameHandler(static_cast<C*>(this), m); }
    template <class R, class C>
    void removeFrameHandler(R (C::*m)()) { removeFrameHandler(static_cast<C*>(this), m); }
    void removeAllFrameHandlers();
    bool hasFrameHandlers() const;

    // ---- timers, tweens and springs that live and die with this clip
    std::shared_ptr<Timer> makeTimer(int intervalMs, int repeatCount);
    // Makes a fresh timer in `slot` in place of the one it holds, which is stopped and loses its
    // handlers first: a dropped timer that still runs would keep ticking.
    std::shared_ptr<Timer>& remakeTimer(std::shared_ptr<Timer>& slot, int intervalMs, int repeatCount);
    // Stops every timer this clip made and drops their handlers (the end of a clip's life).
    void stopTimers();
    // Tween on this clip (no property: a timed callback). Unknown curves throw at the call.
    void tween(TweenSpec&& want);
    void tween(const TweenSpec& want) { tween(TweenSpec(want)); }
    void springScale(double sx, double sy, double strength, SpringCurve curve = SpringCurve::Wobble);
    // The rotation jumps to its rest + angle and springs back to the rest; a kick during a kick
    // keeps the first one's rest.
    void kickRotation(double angle, double strength);
    void cancelTweens();  // cancels every tween and pending callback on this clip
    void pauseTweens();   // pausing is cancelling: paused tweens never resume
    int activeTweens() const;

    // ---- frame scripts
    template <class C>
    void script(const FrameRef& f, void (C::*m)()) {
        static_assert(sizeof(m) <= sizeof(Script::member), "member function pointer too large");
        Script s;
        std::memcpy(s.member, &m, sizeof(m));
        s.run = [](Clip& c, const Script& s) {
            void (C::*m)();
            std::memcpy(&m, s.member, sizeof(m));  // a copy: the script may replace itself
            (static_cast<C&>(c).*m)();
        };
        bindScript(frameNumber(f), std::move(s));
    }
    bool started() const { return started_; }
    // Asks the memory for what a frame event reads of this clip, ahead of the walk reaching it:
    // the fields at the end of the clip and the first of its own class's.
    void prefetchFrameFields() const {
        const char* p = reinterpret_cast<const char*>(firstScripts_);
        const char* end = reinterpret_cast<const char*>(&alpha + 1) + 8;
        for (; p < end; p += 64) __builtin_prefetch(p);
        __builtin_prefetch(end - 1);
    }

    // Runtime internals.
    void engineStart();                  // runs the frame-1 set-up (children first)
    void playOn(uint64_t event);  // plays on one frame, for a clip that playsOn(event)
    // Whether this frame event moves the playhead: set up, playing, not already sent to a frame
    // in this event, and with more than one frame.
    bool playsOn(uint64_t event) const { return started_ && playing_ && touched_ != event && frames_ > 1; }
    void addPress(HandlerKey k, Callback c);
    void removePressKey(const HandlerKey& k);
    void addFrameHandlerKey(HandlerKey k, Callback c, bool once);
    void removeFrameHandlerKey(const HandlerKey& k);

protected:
    void bindScript(int frame, std::function<void()> fn);

private:
    void bindScript(int frame, Script s);
    Script& scriptOf(int frame) { return frame <= 2 ? firstScripts_[frame - 1] : moreScripts_[static_cast<size_t>(frame - 3)]; }

private:
    friend class Runtime;
    friend class Library;
    friend class Tweens;
    // A walk over the child list as it stood when the walk began. While nothing changes the list
    // the walk reads it in place; the first change hands every walk under way a copy of the list
    // as it was (which also keeps the clips on it alive until the walk ends).
    struct ChildWalk {
        Clip& holder;
        ChildWalk* outer;
        size_t size;
        std::vector<std::shared_ptr<Clip>> before;
        bool copied = false;
        explicit ChildWalk(Clip& c) : holder(c), outer(c.walks_), size(c.children_.size()) { c.walks_ = this; }
        ~ChildWalk() { holder.walks_ = outer; }
        ChildWalk(const ChildWalk&) = delete;
        ChildWalk& operator=(const ChildWalk&) = delete;
        Clip* at(size_t i) const { return (copied ? before : holder.children_)[i].get(); }
    };
    void childrenWillChange();
    void showFrame(int f);
    void enterFrame(int f);  // showFrame for a caller that keeps this clip alive
    void runScript(int f);
    Rect boundsUnder(const Matrix& m) const;  // own art and descendants, each piece mapped by m
    void syncPlacedChildren(int oldFrame, int newFrame, std::vector<std::shared_ptr<Clip>>& created);
    void attach(Clip* parent);
    void markSetUpsBelow();  // this clip and every holder above it
    void touch();

    std::string name_;
    std::vector<std::weak_ptr<Clip>> placed_;  // per PlacedChild of the symbol
    std::vector<Script> moreScripts_;
    std::vector<std::unique_ptr<std::function<void()>>> retiredScripts_;
    bool takesTaps_ = true;
    std::weak_ptr<const void> runtimeAlive_;
    struct PressEntry {
        HandlerKey key;
        Callback fn;
    };
    std::vector<PressEntry> press_;
    std::vector<std::shared_ptr<Timer>> timers_;

    // What a frame event reads of every clip (the walk, the frame scripts, the tween step), at
    // the end of the object: the few cache lines it fills run on into the fields of the clip's
    // own class, which its scripts and handlers use.
    // The scripts of frames 1 and 2 are kept in the clip (most clips have no more frames), those
    // of frame 3 on in `moreScripts_` (index frame - 3). A script function replaced while
    // scripts of this clip run is kept until they end.
    Script firstScripts_[2];
    Clip* parent_ = nullptr;
    std::vector<std::shared_ptr<Clip>> children_;
    uint64_t touched_ = 0;
    int frame_ = 1;
    int frames_;  // the symbol's frame count (at least 1), read here rather than from the symbol
    int scriptsRunning_ = 0;
    int tweenItems_ = 0;  // the tween list's items on this clip
    bool playing_ = true;
    bool started_ = false;
    // This clip or one below it may still wait for its set-up: the set-up walk goes only where
    // this is marked. Outside the walk, a holder is marked whenever anything below it is.
    bool setUpsBelow_ = false;
    bool placesChildren_;  // the symbol places children on some frames
    bool scriptsRetired_ = false;  // retiredScripts_ holds some (looked at here, with the scripts)

public:
    double x = 0, y = 0, scaleX = 1, scaleY = 1, alpha = 1;
};

// The owner link of a clip: its display parent as a T, or empty when the parent is not one.
template <class T>
Ref<T> ownerLink(const Clip& c) {
    Clip* p = c.parent();
    return p && !p->going() ? Ref<T>(std::dynamic_pointer_cast<T>(p->shared_from_this())) : Ref<T>();
}

}  // namespace wb
