// The attack families on the real play screen: the movers' numbers (jumps, the pogo hop, the
// exit leap) and the edge cases of the actor cycle and the hopper.
#include <gtest/gtest.h>

#include "attacks/attack_fixture.h"
#include "attacks/families/families.h"
#include "engine/library.h"

using namespace wbtest;
using namespace wb;

namespace {

// A walker-jumper with a small jump, for the small-jump numbers.
class FamTestSmallJumper : public AttackActor {
public:
    explicit FamTestSmallJumper(const ClipInit& i)
        : AttackActor(i, ActorSpec{.margin = attack::kJumperMargin, .jump = kSmallJump}) {}
};
// Made without the class registry, so that every registered class still has a game symbol.
std::shared_ptr<Clip> makeSmallJumper(Runtime& rt) {
    return std::make_shared<FamTestSmallJumper>(ClipInit{&rt, &gameLibrary().get("FamTestSmallJumper")});
}

bool addTestSymbols() {
    static bool added = [] {
        gameLibrary().loadJsonText(R"({"symbols":{
          "FamTestSmallJumper": {"frames":4,"labels":{"1":1,"2":2,"3":3,"4":4},
             "art":[{"frames":[1,4],"shapes":[{"rect":[-20,-60,40,60]}]}]}}})",
                                   "families_test.json");
        return true;
    }();
    return added;
}

// A clip of `symbol` put on the ground line at x; the small jumper is made without the registry.
template <class T = Clip>
std::shared_ptr<T> putJumper(OnStage& g, const std::string& symbol, double x) {
    if (symbol == "FamTestSmallJumper") return g.place(std::dynamic_pointer_cast<T>(makeSmallJumper(*g.rt)), x);
    return g.put<T>(symbol, x);
}

struct Flight {
    int steps = 0;      // steps from take-off to landing
    int peakStep = 0;   // the step after which it was highest
    double rise = 0;    // highest point above the floor
    double distance = 0;
    double firstTurn = 0;  // the rotation after the first step
};

// Follows one jump from the take-off (`airborne` turns true) to the landing, when the clip
// leaves its frame "3". Every step moves it across, so steps are counted by its x.
Flight followJump(OnStage& g, Clip& c, const std::function<bool()>& airborne, double floor = 468) {
    EXPECT_TRUE(g.rt->runUntil(airborne, 5000));
    Flight f;
    double x0 = c.x, lastX = c.x, top = c.y;
    g.rt->runUntil(
        [&] {
            if (c.x != lastX) {
                ++f.steps;
                lastX = c.x;
                if (f.steps == 1) f.firstTurn = c.rotation();
                if (c.y < top) {
                    top = c.y;
                    f.peakStep = f.steps;
                }
            }
            return c.currentFrameLabel() != "3";
        },
        3000);
    f.rise = floor - top;
    f.distance = std::abs(c.x - x0);
    return f;
}

TEST(Movers, JumpsAndHopsFollowTheirNumbers) {
    ASSERT_TRUE(addTestSymbols());
    struct Case {
        const char* symbol;
        int steps, peakStep;
        double rise, distance;
        double floor = 468;
        double firstTurn = 0;  // a spinning jump's turn a step (facing right after a ride to the right)
    };
    // A big jump lands on its 21st step, highest (200) after its 10th, 126 on; a small jump on its
    // 12th, 60 after its 5th, 72 on; a pogo hop on its 18th, 216 after its 8th (and 9th), 108 on.
    // The spinning big jumps of the skaters and the bikers land on their own lines and turn 30
    // degrees a step, the skaters against the clock, the bikers with it.
    for (Case c : {Case{"HyperJumpMcL", 21, 10, 200, 126}, Case{"FamTestSmallJumper", 12, 5, 60, 72},
                   Case{"DoublePogoMcL", 18, 8, 216, 108}, Case{"McTwistMcL", 21, 10, 200, 126, 399, -30},
                   Case{"BmxTrickMcL", 21, 10, 200, 126, 396, 30}}) {
        SCOPED_TRACE(c.symbol);
        OnStage g;
        // Put at the far left, so that its first ride (from the edge line) goes to the right.
        auto clip = putJumper<Clip>(g, c.symbol, c.firstTurn != 0 ? 100 : 400);
        clip->y = c.floor;
        auto* actor = dynamic_cast<AttackActor*>(clip.get());
        auto* hopper = dynamic_cast<AttackHopper*>(clip.get());
        // A jumper walks first: the jump starts when its step handler is attached.
        std::function<bool()> airborne = [&] {
            auto& t = actor ? actor->moveTimer : hopper->moveTimer;
            return t && t->hasTickHandlers();
        };
        Flight f = followJump(g, *clip, airborne, c.floor);
        EXPECT_EQ(f.steps, c.steps);
        EXPECT_EQ(f.peakStep, c.peakStep);
        EXPECT_EQ(f.rise, c.rise);
        EXPECT_EQ(f.distance, c.distance);
        EXPECT_EQ(clip->y, c.floor);
        EXPECT_EQ(f.firstTurn, c.firstTurn);
        EXPECT_EQ(clip->rotation(), 0) << "upright on landing";
    }
}

// The exits: the standard one (0.6 s "easeInBack" over 800 + width toward the twin's entry side)
// and the bikers' wheelie (tilted back 45 degrees at y 383.15, 1 s "linear" over 800 plus the
// tilted width). Each starts here at the end of a ride whose lifetime ran out during it; only the
// left biker shows its end pose from there on.
TEST(Movers, ExitsCoverTheStageTowardTheTwinsEntrySide) {
    struct Case {
        const char* symbol;
        double floor;
        int side;
        double time, rotation, y;
        const char* riderFrame;  // the rider clip's frame during the exit ("" none)
    };
    for (Case c : {Case{"HyperJumpMcL", 468, 1, 0.6, 0, 468, ""}, Case{"McTwistMcR", 399, -1, 0.6, 0, 399, ""},
                   Case{"BmxTrickMcL", 396, 1, 1, -45, 383.15, "5"},
                   Case{"BmxTrickMcR", 396, -1, 1, 45, 383.15, "1"}}) {
        SCOPED_TRACE(c.symbol);
        OnStage g;
        auto clip = putJumper<AttackActor>(g, c.symbol, 400);
        clip->y = c.floor;
        ASSERT_TRUE(g.rt->runUntil([&] { return clip->currentFrameLabel() == "3"; }, 1000));
        clip->timeUp = 1;
        ASSERT_TRUE(g.rt->runUntil([&] { return clip->currentFrameLabel() == "4"; }, 2000));
        double x0 = clip->x, w = clip->width(), t0 = g.rt->nowMs();
        EXPECT_EQ(clip->scaleX, c.side);
        EXPECT_EQ(clip->rotation(), c.rotation);
        EXPECT_DOUBLE_EQ(clip->y, c.y);
        if (*c.riderFrame) {
            EXPECT_EQ(clip->miniCatMc()->currentFrameLabel(), c.riderFrame);
        }
        ASSERT_TRUE(g.rt->runUntil([&] { return clip->finished(); }, 3000));
        EXPECT_DOUBLE_EQ(clip->x, x0 + c.side * (800 + w));
        double took = (g.rt->nowMs() - t0) / 1000;
        EXPECT_GE(took, c.time);
        EXPECT_LE(took, c.time + 0.0625 + 1e-9);
    }
}

// The exit leap: only the frame mover moves the cat (dy from -108 by +6 a frame, 6 a frame
// across), and the cat leaves in the very frame it clears the top.
TEST(Movers, TheExitLeapClearsTheTopAndLeavesInThatFrame) {
    OnStage g;
    auto cat = g.put<AttackHopper>("DoublePogoMcL", 300);
    g.rt->runFor(200);
    cat->timeUp = 1;
    ASSERT_TRUE(g.rt->runUntil([&] { return cat->currentFrameLabel() == "4"; }, 2000));
    std::weak_ptr<Clip> gone = cat;
    Clip* raw = cat.get();
    cat.reset();
    std::vector<double> ys;
    uint64_t frames = 0;
    g.rt->runUntil(
        [&] {
            if (gone.expired()) return true;
            if (g.rt->frameEvents() != frames) {
                frames = g.rt->frameEvents();
                ys.push_back(raw->y);
            }
            return false;
        },
        3000);
    EXPECT_TRUE(gone.expired());
    ASSERT_GE(ys.size(), 3u);
    // From the ground line, frame by frame: 468 - 102, then - 96 more ...
    std::vector<double> rises;
    for (size_t i = 1; i < ys.size(); ++i) rises.push_back(ys[i - 1] - ys[i]);
    for (size_t i = 1; i < rises.size(); ++i)
        if (rises[i - 1] > 0 && rises[i] > 0) {
            EXPECT_EQ(rises[i - 1] - rises[i], 6);
        }
}

// A jumper whose lifetime ends during a walk leaves at the end of that walk without jumping; one
// whose lifetime ends in mid-jump lands first.
TEST(ActorCycle, TheLifetimeEndsAStepOnlyAtItsEnd) {
    for (bool midJump : {false, true}) {
        SCOPED_TRACE(midJump ? "mid-jump" : "mid-walk");
        OnStage g;
        auto cat = g.put<AttackActor>("HyperJumpMcL", 300);
        // The walk in from x 300 (first move 0.5 s), then the first jump.
        ASSERT_TRUE(g.rt->runUntil([&] { return cat->currentFrameLabel() == "3"; }, 1000));
        if (midJump) {
            ASSERT_TRUE(g.rt->runUntil([&] { return cat->y < 400; }, 2000));
        }
        int jumps = g.played("JumpSound");
        cat->timeUp = 1;
        ASSERT_TRUE(g.rt->runUntil([&] { return cat->currentFrameLabel() == "4"; }, 2000));
        EXPECT_EQ(cat->y, 468) << "on the ground when it leaves";
        EXPECT_EQ(g.played("JumpSound"), jumps) << "no jump after the lifetime";
        EXPECT_EQ(cat->scaleX, 1) << "the left twin leaves to the right";
        std::weak_ptr<Clip> gone = cat;
        cat.reset();
        g.rt->runFor(800);
        EXPECT_TRUE(gone.expired());
    }
}

// The first four hops go inward whatever the bag yields (each still takes a value out of it);
// from the fifth on, each pair of hops goes one each way.
TEST(Hopper, TheOpeningHopsGoInward) {
    for (bool left : {true, false}) {
        SCOPED_TRACE(left ? "left" : "right");
        OnStage g;
        auto cat = g.put<AttackHopper>(left ? "DoublePogoMcL" : "DoublePogoMcR", 400);
        std::vector<int> dirs;
        std::string last;
        g.rt->runUntil(
            [&] {
                std::string f = cat->currentFrameLabel();
                if (f == "3" && last != "3") dirs.push_back(cat->muki);
                last = f;
                return dirs.size() >= 8;
            },
            10000);
        ASSERT_EQ(dirs.size(), 8u);
        int inward = left ? 1 : -1;
        for (int i = 0; i < 4; ++i) EXPECT_EQ(dirs[i], inward) << "hop " << i + 1;
        EXPECT_EQ(dirs[4] + dirs[5], 0);
        EXPECT_EQ(dirs[6] + dirs[7], 0);
    }
}

}  // namespace
