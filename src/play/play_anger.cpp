// The anger meter step of every combo step, and angry mode: its alarm, the player cat's angry
// face and ten angry volleys in 9 s.
#include "anger_meter.h"
#include "engine/runtime.h"
#include "play_screen.h"
#include "player_cat.h"

namespace wb {

namespace {

constexpr double kMeterX = 24;
constexpr double kShotY = 192;
constexpr double kShotOffset = 36;
constexpr double kShotRange = 800;
constexpr double kAngryCatSink = 1.8;
constexpr double kMaxMeterSink = 2.3;
constexpr double kCardMove = 0.3;

AngryMeterMc_96* meterOf(const Play_67& p) { return p.child<AngryMeterMc_96>("angryMeterMc"); }
NekoPlayMc_87* catOf(const Play_67& p) { return p.child<NekoPlayMc_87>("playerMc"); }

void showAngryFace(const Play_67& p, bool shown) {
    if (NekoPlayMc_87* cat = catOf(p))
        if (Clip* face = cat->angryFaceMc()) face->visible = shown;
}

// Just behind the clock, so that the clock stays in front of the alarm.
int clockIndex(const Play_67& p) {
    Clip* clock = p.timerMc();
    int i = clock ? p.getChildIndex(clock) : -1;
    return i < 0 ? p.numChildren() : i;
}

std::shared_ptr<Clip> makeFlame(Play_67& p, double y, double rotation) {
    auto flame = p.runtime().create("AngryFlameMc");
    flame->x = 400;
    flame->y = y;
    flame->setRotation(rotation);
    p.addChildAt(flame, clockIndex(p));
    return flame;
}

}  // namespace

void Play_67::angryStep() {
    AngryMeterMc_96* meter = meterOf(*this);
    // The game's first combo step slides the meter in, unless the time-up has come: a meter
    // slid out at the time-up never comes back.
    if (angrySwitch == 0) {
        angrySwitch = 1;
        if (angrySwitch2 == 0 && meter) {
            angryInSound.play();
            // A time-up during the slide-in leaves the meter parked once the slide has ended.
            Ref<Play_67> self = ref<Play_67>();
            meter->tween({.x = kMeterX, .time = 0.6, .transition = Curve::EaseOutElastic, .onComplete = cb(meter, [self, meter] {
                              if (Play_67* p = self.get(); p && p->timeUpCalled) meter->x = -meter->width();
                          })});
        }
    }
    // Rise while it may; the step that finds it full starts angry mode.
    if (angrySwitch2 != 0 || !meter) return;
    if (!meter->full()) meter->rise();
    else angryModeStart();
}

void Play_67::angryModeStart() {
    Runtime& rt = runtime();
    // The alarm.
    angrySound.play();
    // The angry cat card, just behind the clock; after its sink it goes to its clean-up frame.
    angryCatMc = rt.create("AngryCatMc");
    slideInCard(*this, angryCatMc, clockIndex(*this), SlideInCard{.sinkTime = kAngryCatSink, .sinkCurve = Curve::Linear});
    callLater(*this, kAngryCatSink + kCardMove, cb(this, [this] {
        if (!angryCatMc) return;
        if (angryCatMc->hasLabel("5")) angryCatMc->gotoAndStop("5");
        removeChild(angryCatMc.get());
        angryCatMc.reset();
    }));
    // The flames, hanging from the top edge and standing on the bottom edge.
    angryFlameMc = makeFlame(*this, 0, 180);
    angryFlameMc2 = makeFlame(*this, 480, 0);
    // No more anger steps while it lasts.
    angrySwitch2 = 1;
    // The meter face.
    if (AngryMeterMc_96* meter = meterOf(*this))
        if (Clip* face = meter->angryMeterMc()) face->gotoAndPlay("2");
    // The player cat's angry face.
    showAngryFace(*this, true);
    // Ten volleys: one now, nine at 1 s intervals.
    angryShot();
    if (angryTimer) {
        angryTimer->reset();
        angryTimer->start();
    }
    // The full-meter card, on top.
    slideInCard(*this, rt.create("MaxAngryMeterMc"), -1, SlideInCard{.sinkTime = kMaxMeterSink});
}

// Two shots from the player cat, one each way: A the way it faces, B the other way, B between
// the cat and A.
void Play_67::angryShot() {
    impactSound.play();
    NekoPlayMc_87* cat = catOf(*this);
    if (!cat) return;
    Runtime& rt = runtime();
    double catX = cat->x;
    int muki = cat->muki;
    for (int way : {muki, -muki}) {
        auto shot = rt.create<AngryShotMc>("AngryShotMc");
        shot->x = catX + kShotOffset * way;
        shot->y = kShotY;
        addChild(shot);
        setChildIndex(shot.get(), getChildIndex(cat) + 1);
        shot->moveX = static_cast<int>(shot->x + kShotRange * way);
        shot->scaleX = way;
    }
}

void Play_67::AngryTimer() { angryShot(); }

// Angry mode is over: the meter breaks up at the end of its bubble cycle.
void Play_67::AngryTimerComp() {
    if (AngryMeterMc_96* meter = meterOf(*this)) ++meter->timeUp;
    showAngryFace(*this, false);
    if (angryTimer) {
        angryTimer->removeTick(this, &Play_67::AngryTimer);
        angryTimer->removeComplete(this, &Play_67::AngryTimerComp);
    }
}

}  // namespace wb
