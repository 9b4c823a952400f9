#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/library.h"
#include "engine/runtime.h"
#include "play/coins.h"
#include "play/fish_item.h"
#include "play/party_backdrop.h"
#include "play/play_screen.h"
#include "play/spawn_table.h"
#include "support/game_fixture.h"

using namespace wb;
using wbtest::Game;

namespace {

int played(Runtime& rt, const std::string& symbol, double sinceMs = 0) {
    int n = 0;
    for (auto& s : rt.sound().played()) n += s.symbol == symbol && s.timeUs >= sinceMs * 1000;
    return n;
}

// ---- the fish on its own: a holder with a backdrop in front of which the catch burst goes

const char* kFish = R"({"symbols":{
  "Plain": {"art":[{"frame":1,"shapes":[{"rect":[0,0,10,10]}]}]},
  "Box": {"art":[{"frame":1,"shapes":[{"rect":[-20,-10,40,20]}]}]},
  "ItemMc_85": {"frames": 8, "children": [
     {"name":"fishShineMc","symbol":"Plain","frames":[1,8],"rotation":15,"alpha":0.8},
     {"name":"fishShineMc2","symbol":"Plain","frames":[1,8],"rotation":-15},
     {"name":"hitMc","symbol":"Box","frames":[1,8],"y":-22}]},
  "FishImpactMc": {"art":[{"frame":1,"shapes":[{"ellipse":[0,0,20,20]}]}]},
  "Screen": {"children": [{"name":"backMc","symbol":"Plain"}, {"name":"groundMc","symbol":"Plain"},
     {"name":"itemMc","symbol":"ItemMc_85","y":-60}, {"name":"top","symbol":"Plain"}]}
}})";

struct Fish : ::testing::Test {
    Library lib;
    std::unique_ptr<Runtime> rt;
    std::shared_ptr<Clip> screen;
    ItemMc_85* fish = nullptr;
    double t0 = 0;
    void SetUp() override {
        lib.loadJsonText(kFish, "inline.json");
        rt = std::make_unique<Runtime>(lib, std::make_unique<NullMixer>());
        rt->trace().setEcho(false);
        rt->random().seed(9);
        screen = rt->create("Screen");
        rt->stage().addChild(screen);
        fish = dynamic_cast<ItemMc_85*>(screen->childByName("itemMc"));
        rt->runFor(100);  // the fish's first frame
    }
    // The clock's call: the fish plays on from "3", between two frame events.
    void visit() {
        rt->runFor(10);
        t0 = rt->nowMs();
        fish->gotoAndPlay("3");
    }
    void runTo(double ms) { rt->advanceTo(static_cast<int64_t>((t0 + ms) * 1000)); }
    std::string frame() const { return std::to_string(fish->currentFrame()); }
};

}  // namespace

TEST_F(Fish, AVisitThatNobodyCatches) {
    ASSERT_NE(fish, nullptr);
    EXPECT_FALSE(fish->visible) << "hidden until the first visit";
    visit();
    EXPECT_TRUE(fish->visible);
    EXPECT_GE(fish->x, 148);
    EXPECT_LE(fish->x, 653);
    EXPECT_EQ(played(*rt, "TimerSound"), 1);
    runTo(300);
    EXPECT_EQ(fish->y, 42) << "in at the top in 0.2 s";
    std::set<double> xs;
    while (rt->nowMs() < t0 + 1990) {
        rt->runFor(62.5);
        xs.insert(fish->x);
    }
    EXPECT_GT(xs.size(), 3u) << "it wanders";
    for (double x : xs) {
        EXPECT_GE(x, 147);
        EXPECT_LE(x, 654);
    }
    runTo(2010);
    EXPECT_EQ(frame(), "6") << "the stay ends at 2 s";
    EXPECT_EQ(played(*rt, "FishDownSound"), 1);
    double xAtDrop = fish->x;
    runTo(2600);
    EXPECT_EQ(fish->y, 228);
    EXPECT_EQ(fish->x, xAtDrop) << "the wander stopped where it was";
    runTo(3950);
    EXPECT_EQ(played(*rt, "FishUpSound"), 0);
    runTo(4100);
    EXPECT_EQ(played(*rt, "FishUpSound"), 1) << "up again at 4.0 s";
    runTo(4600);
    EXPECT_EQ(fish->y, 0);
    EXPECT_FALSE(fish->visible);
    EXPECT_EQ(frame(), "2");
    EXPECT_EQ(fish->hitMc()->y, -22);
}

// Caught while wandering or during the drop: up and away at once, a burst in front of the
// backdrop, and nothing of the visit follows.
TEST_F(Fish, ACatchEndsTheVisit) {
    for (double at : {1000.0, 2900.0}) {
        visit();
        runTo(at);
        double fx = fish->x, fy = fish->y;
        int downs = played(*rt, "FishDownSound"), ups = played(*rt, "FishUpSound");
        fish->gotoAndStop("7");
        EXPECT_EQ(fish->hitMc()->y, -1000) << at;
        Clip* burst = screen->childAt(screen->getChildIndex(screen->childByName("backMc")) + 1);
        ASSERT_NE(burst, nullptr);
        EXPECT_EQ(burst->symbolName(), "FishImpactMc");
        EXPECT_EQ(burst->x, fx);
        EXPECT_EQ(burst->y, fy - 57);
        EXPECT_DOUBLE_EQ(burst->alpha, 0.9);
        EXPECT_EQ(burst->scaleX, 0);
        runTo(at + 190);
        EXPECT_EQ(fish->y, fy) << "it waits 0.2 s";
        EXPECT_EQ(fish->hitMc()->y, -1000) << "a second overlap finds nothing";
        runTo(at + 750);
        EXPECT_EQ(fish->y, 0);
        EXPECT_FALSE(fish->visible);
        EXPECT_EQ(fish->hitMc()->y, -22) << "back in the fish once it hides";
        runTo(at + 880);
        EXPECT_EQ(screen->getChildIndex(burst), -1) << "the burst is gone after 0.8 s";
        runTo(5000);
        EXPECT_EQ(frame(), "2");
        EXPECT_EQ(played(*rt, "FishDownSound"), downs) << "no drop follows a catch";
        EXPECT_EQ(played(*rt, "FishUpSound"), ups) << "no rise sound follows a catch";
        rt->runFor(14000);  // the next visit comes much later
    }
}

// The shines turn to fixed end values; every visit starts them from their placed look.
TEST_F(Fish, ShinesStartFromTheirPlacedLookOnEveryVisit) {
    for (int v = 0; v < 2; ++v) {
        visit();
        EXPECT_EQ(fish->fishShineMc()->rotation(), 15) << v;
        EXPECT_DOUBLE_EQ(fish->fishShineMc()->alpha, 0.8) << v;
        EXPECT_EQ(fish->fishShineMc2()->rotation(), -15) << v;
        runTo(3000);
        EXPECT_NEAR(fish->fishShineMc()->rotation(), 15 + (120 - 15) / 2.0, 2) << v;
        EXPECT_NEAR(fish->fishShineMc2()->rotation(), -15 + (-120 + 15) / 2.0, 2) << v;
        runTo(18000);
        EXPECT_EQ(fish->fishShineMc()->rotation(), 120) << v;
        EXPECT_EQ(fish->fishShineMc2()->rotation(), -120) << v;
    }
}

TEST_F(Fish, TheHandOverEndsAVisit) {
    visit();
    runTo(500);
    fish->gotoAndStop("8");
    runTo(6000);
    EXPECT_EQ(frame(), "8") << "the stay timer no longer sends the drop";
    EXPECT_EQ(played(*rt, "FishDownSound"), 0);
}

// ---- party time on the real play screen

namespace {

struct PartyGame : Game {
    Play_67* play = nullptr;
    explicit PartyGame(int newCostumes = 0, int worn = 0, uint64_t seed = 13) : Game(seed, false) {
        rt->accelerometer().setSupported(false);  // the cat stays off the stage: no fish is caught
        if (newCostumes) rt->store("MyData")->set("NewCosplayUnlocked", newCostumes);
        if (worn) rt->store("MyData")->set("cosplayNum", worn);
        startRoot("play");
        runStartUp();
        play = dynamic_cast<Play_67*>(root->screen());
        rt->runFor(6000);  // past the intro
    }
    // The party event from a timer tick, between frame events.
    double party() {
        rt->runFor(10);
        double t = rt->nowMs();
        play->catPartyEvent();
        return t;
    }
};

double placedRotation(const Clip& holder, const std::string& name) {
    for (auto& s : holder.symbol().children)
        if (s.name == name) return s.rotation;
    return 0;
}

}  // namespace

TEST(Party, OrderOfEvents) {
    PartyGame g;
    ASSERT_NE(g.play, nullptr);
    Play_67& p = *g.play;
    p.partyTimeScore = 77;
    g.root->miniCatAttackList.setValues({1, 4});  // two attacks that are built
    size_t bagBefore = g.root->miniCatAttackList.values().size();
    double t = g.party();
    // The jingle with a loop count of 15, the banner from its squashed start.
    ASSERT_FALSE(g.rt->sound().played().empty());
    auto& jingle = *std::find_if(g.rt->sound().played().rbegin(), g.rt->sound().played().rend(),
                                 [](auto& s) { return s.symbol == "PartyTimeSound"; });
    EXPECT_EQ(jingle.loops, 15);
    EXPECT_EQ(jingle.volume, 1);
    EXPECT_EQ(played(*g.rt, "PartyTimeSound"), 1);
    Clip* banner = p.partyTimeMc.get();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->symbolName(), "PartyTimeMc");
    EXPECT_EQ(banner->x, 400);
    EXPECT_EQ(banner->y, 240);
    EXPECT_EQ(banner->scaleX, 2);
    EXPECT_EQ(p.partyTimeScore, 0);
    EXPECT_EQ(p.childByName("targetMc2")->currentFrame(), 2);
    Clip* back = p.backMc();
    EXPECT_EQ(back->currentFrame(), 3);
    Clip* line = back->childByName("lineworkMc");
    ASSERT_NE(line, nullptr) << "the party look has its linework";
    auto keepLine = line->shared_from_this();  // the look after the party may drop it
    EXPECT_EQ(line->rotation(), placedRotation(*back, "lineworkMc"));
    // The attack, out of the root's bag, and its title card on top of everything, below the stage.
    EXPECT_TRUE(p.attackNum == 1 || p.attackNum == 4) << p.attackNum;
    auto& bag = g.root->miniCatAttackList.values();
    EXPECT_EQ(bag.size(), bagBefore - 1);
    EXPECT_EQ(std::count(bag.begin(), bag.end(), p.attackNum), 0);
    Clip* card = p.achiAttackMc.get();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->symbolName(), spawnEntry(p.attackNum).titleCard);
    EXPECT_EQ(p.children().back().get(), card);
    EXPECT_LT(p.getChildIndex(banner), p.getChildIndex(card));
    EXPECT_EQ(card->y, 480);
    double h = card->height();
    g.rt->advanceTo(static_cast<int64_t>((t + 480) * 1000));
    EXPECT_EQ(card->y, 480);
    g.rt->advanceTo(static_cast<int64_t>((t + 870) * 1000));
    EXPECT_EQ(card->y, 480 - h) << "risen by its own height from 0.5 to 0.8 s";
    // The rating comes once, when the linework has turned and faded: 12.2 s after the event.
    ASSERT_TRUE(g.rt->runUntil([&] { return p.ratingMc.get() != nullptr; }, 15000));
    double ratedAt = g.rt->nowMs() - t;
    EXPECT_GE(ratedAt, 12200);
    EXPECT_LT(ratedAt, 12200 + 62.5);
    EXPECT_FALSE(p.achiAttackMc) << "the card went at 3.1 s";
    EXPECT_EQ(line->rotation(), 180);
    EXPECT_EQ(line->alpha, 0);
    EXPECT_EQ(back->currentFrame(), 2) << "the backdrop rests after the party";
    EXPECT_EQ(played(*g.rt, "TereUpSound", t), 1);
    g.rt->runFor(8000);
    EXPECT_EQ(played(*g.rt, "TereUpSound", t), 1) << "one rating a party";
    // The next party starts the linework from its placed look again.
    g.party();
    line = back->childByName("lineworkMc");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->rotation(), placedRotation(*back, "lineworkMc"));
    EXPECT_EQ(line->alpha, 1);
}

// With one new costume announced and costume 0 worn, the parties dress the cat in 1, 0, 1, root
// and store together; with none announced nothing changes and nothing is written.
TEST(Party, CostumeChange) {
    {
        PartyGame g(1, 0);
        std::vector<int> worn;
        for (int i = 0; i < 3; ++i) {
            g.party();
            worn.push_back(g.root->cosplayNum);
            EXPECT_EQ(g.rt->store("MyData")->get("cosplayNum"), g.root->cosplayNum);
            g.rt->runFor(14000);
        }
        EXPECT_EQ(worn, (std::vector<int>{1, 0, 1}));
    }
    {
        PartyGame g(0, 3);
        g.rt->store("MyData")->clear();  // the worn costume came from here; now the key is unset
        g.party();
        EXPECT_EQ(g.root->cosplayNum, 3);
        EXPECT_FALSE(g.rt->store("MyData")->has("cosplayNum"));
    }
}

// 46 parties play every attack once; the next never repeats the one before.
TEST(Party, AttacksWithoutRepeats) {
    PartyGame g;
    std::vector<int> drawn;
    for (int i = 0; i < 47; ++i) {
        g.play->catPartyEvent();
        drawn.push_back(g.play->attackNum);
    }
    std::set<int> first(drawn.begin(), drawn.begin() + 46);
    EXPECT_EQ(first.size(), 46u);
    EXPECT_NE(drawn[46], drawn[45]);
}

// Every jingle a screen started stops when the screen ends, however many parties it had.
TEST(Party, JinglesStopWithThePlayScreen) {
    PartyGame g;
    g.party();
    g.rt->runFor(1000);
    g.party();
    auto channels = g.play->partyTimeSoundChannels.channels;
    ASSERT_EQ(channels.size(), 2u);
    EXPECT_TRUE(channels[0].playing());
    EXPECT_TRUE(channels[1].playing());
    g.play->timeUp();
    ASSERT_TRUE(g.rt->runUntil([&] { return g.label() == "result"; }, 4000));
    g.rt->runFor(100);
    EXPECT_FALSE(channels[0].playing());
    EXPECT_FALSE(channels[1].playing());
}

// The party target waits hidden at y 0 (its placed place, and where every party leaves it), and
// its hit area is tested all the time: there nothing that scores may reach it. The fist reaches
// up to its highest point, attack detectors up to the main target's hit area at y 0; coins test
// only the fist.
TEST(PartyTarget, OutOfReachWhileWaiting) {
    PartyGame g;
    Play_67& p = *g.play;
    Clip* target2 = p.childByName("targetMc2");
    Clip* target = p.childByName("targetMc");
    ASSERT_TRUE(target2 && target);
    Clip* area2 = target2->childByName("hitMc");
    Clip* area = target->childByName("hitMc");
    Clip* cat = p.childByName("playerMc");
    Clip* fist = CoinMc::fistOf(p);
    ASSERT_TRUE(area2 && area && cat && fist);
    // The fist's reach: both poses (the pose clip moves it), both facings, across the stage.
    double fistTop = 1e9;
    double keepX = cat->x, keepScale = cat->scaleX, keepFist = fist->x;
    for (double fx : {249.0, 207.0})
        for (double facing : {1.0, -1.0})
            for (double cx : {-4.0, 0.0, 400.0, 800.0, 804.0}) {
                fist->x = fx;
                cat->scaleX = facing;
                cat->x = cx;
                Rect r = fist->boundsIn(&p);
                fistTop = std::min(fistTop, r.y);
            }
    cat->x = keepX;
    cat->scaleX = keepScale;
    fist->x = keepFist;
    Rect waiting = area2->boundsIn(&p);
    EXPECT_EQ(target2->y, 0) << "it waits at y 0";
    target->y = 0;
    Rect mainAtTop = area->boundsIn(&p);
    // Boxes are tested axis-aligned at any x, so the heights decide.
    EXPECT_LE(waiting.bottom(), fistTop) << "no fist reaches the waiting party target";
    EXPECT_LE(waiting.bottom(), 0) << "it waits above the stage";
    EXPECT_LT(waiting.bottom(), mainAtTop.y) << "above anything that can reach the main target";
    // In play it can be reached: the fist reaches the main target at y 0 and the party target at 234.
    EXPECT_LT(fistTop, mainAtTop.bottom());
    target2->y = 234;
    EXPECT_LT(fistTop, area2->boundsIn(&p).bottom());
    target2->y = 0;
    // A coin lying on the waiting party target scores nothing: coins test only the fist.
    auto coin = g.rt->create("CoinMc");
    coin->x = waiting.x + waiting.w / 2;
    coin->y = waiting.y + waiting.h / 2;
    p.addChild(coin);
    int score = p.scoreNum, party = p.partyTimeScore;
    g.rt->runFor(1500);
    EXPECT_EQ(p.scoreNum, score);
    EXPECT_EQ(p.partyTimeScore, party);
}
