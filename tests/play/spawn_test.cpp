#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/library.h"
#include "engine/runtime.h"
#include "play/play_screen.h"
#include "play/spawn_table.h"
#include "support/game_fixture.h"

using namespace wb;

namespace {

// Stand-in attack clips, registered under names that only these tests use (the test program
// shares one class registry with every other play test).
class SpawnStandIn : public Clip {
public:
    using Clip::Clip;
};
ClipFactory makeStandIn = [](const ClipInit& i) { return std::static_pointer_cast<Clip>(std::make_shared<SpawnStandIn>(i)); };
ClassRegistrar regA("SpawnTestA", makeStandIn);
ClassRegistrar regB("SpawnTestB", makeStandIn);
ClassRegistrar regC("SpawnTestC", makeStandIn);

// A play screen with the four depth anchors and a child between each of them; never started, so
// only the child list is in play. A is 40 x 20, B 60 x 30, C 10 x 10.
const char* kScreen = R"({"symbols":{
  "Plain": {"art":[{"frame":1,"shapes":[{"rect":[0,0,10,10]}]}]},
  "Play_67": {"frames": 2, "children": [
     {"name":"sky","symbol":"Plain"}, {"name":"backMc","symbol":"Plain"}, {"name":"hills","symbol":"Plain"},
     {"name":"groundMc","symbol":"Plain"}, {"name":"targetMc","symbol":"Plain"},
     {"name":"shadow","symbol":"Plain"}, {"name":"playerMc","symbol":"Plain"},
     {"name":"timerMc","symbol":"Plain"}, {"name":"scoreMc","symbol":"Plain"}]},
  "SpawnTestA": {"art":[{"frame":1,"shapes":[{"rect":[-20,-20,40,20]}]}]},
  "SpawnTestB": {"art":[{"frame":1,"shapes":[{"rect":[-30,-30,60,30]}]}]},
  "SpawnTestC": {"art":[{"frame":1,"shapes":[{"rect":[0,0,10,10]}]}]},
  "SpawnTestArtWithoutClass": {"art":[{"frame":1,"shapes":[{"rect":[0,0,10,10]}]}]},
  "HyperJumpAttackMc": {"art":[{"frame":1,"shapes":[{"rect":[-200,0,400,80]}]}]},
  "PartyTimeMc": {"frames": 7}
}})";

struct Spawn : ::testing::Test {
    Library lib;
    std::unique_ptr<Runtime> rt;
    std::shared_ptr<Play_67> play;
    void SetUp() override {
        lib.loadJsonText(kScreen, "inline.json");
        rt = std::make_unique<Runtime>(lib, std::make_unique<NullMixer>());
        rt->trace().setEcho(false);
        rt->random().seed(5);
        play = rt->create<Play_67>("Play_67");
    }
    // Back-to-front names of the play screen's children; spawned clips are named by the test.
    std::vector<std::string> order() const {
        std::vector<std::string> out;
        for (auto& c : play->children()) out.push_back(c->name());
        return out;
    }
    std::vector<std::shared_ptr<Clip>> spawn(const SpawnEntry& e) {
        auto made = spawnRows(*play, e);
        for (size_t i = 0; i < made.size(); ++i)
            if (made[i]) made[i]->setName("row" + std::to_string(i + 1));
        return made;
    }
};

SpawnRow standIn(const char* cls, int slot, Anchor a, int offset, XPos x = {XRule::At, 0}, YPos y = {YRule::At, 0},
                 bool mirror = false) {
    return SpawnRow{cls, slot, x, y, Depth{a, offset}, mirror};
}

}  // namespace

// The table against the attacks' own lists, counted by hand: 124 rows; 9 entries of one row, 10
// of two, 16 of three, 8 of four, 3 of five; anchors groundMc + 1 in 102 rows, backMc + 1 in 16,
// playerMc - 1 in 4, playerMc + 1 in 1, scoreMc - 1 in 1.
TEST(SpawnTable, TotalsMatchTheAttacks) {
    int rows = 0;
    std::map<size_t, int> entriesBySize;
    std::map<std::pair<Anchor, int>, int> anchors;
    std::set<std::string> cards;
    int mirrors = 0;
    for (int a = 1; a <= kAttacks; ++a) {
        const SpawnEntry& e = spawnEntry(a);
        EXPECT_EQ(e.attack, a);
        rows += static_cast<int>(e.rows.size());
        ++entriesBySize[e.rows.size()];
        std::string card = e.titleCard;
        EXPECT_TRUE(card.size() > 8 && card.compare(card.size() - 8, 8, "AttackMc") == 0) << card;
        cards.insert(card);
        for (auto& r : e.rows) {
            ++anchors[{r.depth.anchor, r.depth.offset}];
            mirrors += r.mirror;
            EXPECT_GE(r.slot, 1);
            EXPECT_LE(r.slot, 5);
        }
    }
    EXPECT_EQ(rows, 124);
    EXPECT_EQ(entriesBySize, (std::map<size_t, int>{{1, 9}, {2, 10}, {3, 16}, {4, 8}, {5, 3}}));
    auto count = [&](Anchor a, int offset) { return anchors[std::make_pair(a, offset)]; };
    EXPECT_EQ(count(Anchor::Ground, 1), 102);
    EXPECT_EQ(count(Anchor::Back, 1), 16);
    EXPECT_EQ(count(Anchor::Player, -1), 4);
    EXPECT_EQ(count(Anchor::Player, 1), 1);
    EXPECT_EQ(count(Anchor::Score, -1), 1);
    EXPECT_EQ(anchors.size(), 5u);
    EXPECT_EQ(cards.size(), 46u) << "every attack has its own title card";
    EXPECT_EQ(mirrors, 1) << "only the spider of attack 14 mirrors";
    EXPECT_THROW(spawnEntry(0), std::out_of_range);
    EXPECT_THROW(spawnEntry(47), std::out_of_range);
}

// The rows that the attacks single out.
TEST(SpawnTable, SpecialRows) {
    const auto& six = spawnEntry(6).rows;
    ASSERT_EQ(six.size(), 4u);
    EXPECT_STREQ(six[2].cls, "SpyCatMc");
    EXPECT_STREQ(six[3].cls, "SpyCatMc");
    EXPECT_EQ(six[2].x.n, 152);
    EXPECT_EQ(six[3].x.n, 397);
    EXPECT_EQ(six[2].slot, 4);
    EXPECT_EQ(six[3].slot, 4);
    const auto& spider = spawnEntry(14).rows[1];
    EXPECT_STREQ(spider.cls, "SpiderCatMc");
    EXPECT_TRUE(spider.mirror);
    EXPECT_EQ(spider.x.rule, XRule::RandomSpot);
    EXPECT_EQ(spawnEntry(27).rows[2].slot, 1) << "the cheer mouse takes the first cat's slot";
    EXPECT_EQ(spawnEntry(39).rows[0].y.rule, YRule::BelowWidth);
    EXPECT_EQ(spawnEntry(33).rows[0].x.rule, XRule::RandomColumn);
    for (int a : {32, 45}) {
        int behind = 0;
        for (auto& r : spawnEntry(a).rows) behind += r.depth.anchor == Anchor::Player && r.depth.offset == -1;
        EXPECT_EQ(behind, 2) << a;
    }
    EXPECT_EQ(spawnEntry(43).rows[0].depth.anchor, Anchor::Player);
    EXPECT_EQ(spawnEntry(45).rows[2].depth.anchor, Anchor::Score);
    // Classes shared by two attacks.
    EXPECT_STREQ(spawnEntry(2).rows[3].cls, spawnEntry(42).rows[1].cls);
    EXPECT_STREQ(spawnEntry(9).rows[2].cls, spawnEntry(17).rows[2].cls);
    EXPECT_STREQ(spawnEntry(15).rows[3].cls, spawnEntry(29).rows[3].cls);
    EXPECT_STREQ(spawnEntry(15).rows[4].cls, spawnEntry(29).rows[4].cls);
}

TEST(SpawnTable, StartPositionRules) {
    Random rnd(1);
    const double w = 40, h = 20;
    struct XCase {
        XRule rule;
        double expect;
    } xs[] = {{XRule::LeftOut, -40},     {XRule::RightOut, 840},    {XRule::HalfLeftOut, -20},
              {XRule::HalfRightOut, 820}, {XRule::LeftOutGap, -46}, {XRule::RightOutGap, 846}};
    for (auto& c : xs) EXPECT_EQ(startX({c.rule}, w, rnd), c.expect) << static_cast<int>(c.rule);
    EXPECT_EQ(startX({XRule::At, 152}, w, rnd), 152);
    struct YCase {
        YRule rule;
        double expect;
    } ys[] = {{YRule::Standing, 458}, {YRule::Below, 500}, {YRule::HalfAbove, -10}, {YRule::Above, -20},
              {YRule::BelowWidth, 520}};
    for (auto& c : ys) EXPECT_EQ(startY({c.rule}, w, h, rnd), c.expect) << static_cast<int>(c.rule);
    // Random rules, r from 0 up to 1: ceil(r x 392) + 46 and 6 x ceil(r x 86) + 142.
    struct RCase {
        XRule rule;
        double r, expect;
    } rs[] = {{XRule::RandomSpot, 0.0001, 47},  {XRule::RandomSpot, 0.9999, 438},
              {XRule::RandomSpot, 353.5 / 392, 400}, {XRule::RandomSpot, 354.5 / 392, 401},
              {XRule::RandomColumn, 0.0001, 148}, {XRule::RandomColumn, 0.9999, 658},
              {XRule::RandomColumn, 0.5, 400}};
    for (auto& c : rs) {
        rnd.script({c.r});
        EXPECT_EQ(startX({c.rule}, w, rnd), c.expect) << c.r;
    }
}

// Rows at one anchor + 1 end in reverse order just above it; rows at one anchor - 1 end in row
// order just below the child that lay beneath the anchor; positions come from the clip's own size.
TEST_F(Spawn, PlacesRowsByTheirAnchors) {
    SpawnEntry e{0,
                 {standIn("SpawnTestA", 1, Anchor::Ground, 1, {XRule::LeftOut}, {YRule::At, 468}),
                  standIn("SpawnTestB", 2, Anchor::Ground, 1, {XRule::RightOut}, {YRule::Below}),
                  standIn("SpawnTestC", 3, Anchor::Ground, 1),
                  standIn("SpawnTestA", 4, Anchor::Back, 1, {XRule::At, 400}, {YRule::HalfAbove}),
                  standIn("SpawnTestC", 5, Anchor::Player, -1),
                  standIn("SpawnTestB", 1, Anchor::Player, -1),
                  standIn("SpawnTestC", 2, Anchor::Score, -1),
                  standIn("SpawnTestC", 3, Anchor::Player, 1)},
                 "none"};
    auto made = spawn(e);
    EXPECT_EQ(order(), (std::vector<std::string>{"sky", "backMc", "row4", "hills", "groundMc", "row3", "row2", "row1",
                                                 "targetMc", "row5", "row6", "shadow", "playerMc", "row8", "row7",
                                                 "timerMc", "scoreMc"}));
    EXPECT_EQ(made[0]->x, -40);
    EXPECT_EQ(made[0]->y, 468);
    EXPECT_EQ(made[1]->x, 860);
    EXPECT_EQ(made[1]->y, 510);
    EXPECT_EQ(made[3]->x, 400);
    EXPECT_EQ(made[3]->y, -10);
    // The slots keep the last clip given to them.
    EXPECT_EQ(play->mc1.get(), made[5].get());
    EXPECT_EQ(play->mc2.get(), made[6].get());
    EXPECT_EQ(play->mc3.get(), made[7].get());
    EXPECT_EQ(play->mc4.get(), made[3].get());
    EXPECT_EQ(play->mc5.get(), made[4].get());
    EXPECT_TRUE(made[0]->parent() == play.get()) << "a clip whose slot was taken runs on";
}

// A depth move never leaves the child list: an anchor at the back with offset - 1 puts the clip
// at the very back; a missing anchor leaves it on top.
TEST_F(Spawn, DepthMovesStayInTheChildList) {
    play->setChildIndex(play->childByName("groundMc"), 0);
    play->removeChild(play->childByName("scoreMc"));
    SpawnEntry e{0,
                 {standIn("SpawnTestC", 1, Anchor::Ground, -1), standIn("SpawnTestC", 2, Anchor::Score, -1),
                  standIn("SpawnTestC", 3, Anchor::Player, 1)},
                 "none"};
    spawn(e);
    auto o = order();
    EXPECT_EQ(o.front(), "row1");
    EXPECT_EQ(o[1], "groundMc");
    EXPECT_EQ(o.back(), "row2");
    EXPECT_EQ(o[o.size() - 2], "timerMc");
}

// The mirror rule turns the clip exactly when its start x is above 400.
TEST_F(Spawn, MirrorRuleAtFourHundred) {
    struct Case {
        XPos x;
        std::vector<double> r;
        double expectX, expectScaleX;
    } cases[] = {{{XRule::At, 400}, {}, 400, 1},
                 {{XRule::At, 401}, {}, 401, -1},
                 {{XRule::RandomSpot}, {353.5 / 392}, 400, 1},
                 {{XRule::RandomSpot}, {354.5 / 392}, 401, -1},
                 {{XRule::RandomSpot}, {0.9999}, 438, -1},
                 {{XRule::RandomSpot}, {0.0001}, 47, 1}};
    for (auto& c : cases) {
        rt->random().script(c.r);
        SpawnEntry e{0, {standIn("SpawnTestA", 2, Anchor::Ground, 1, c.x, {YRule::At, -100}, true)}, "none"};
        auto made = spawn(e);
        ASSERT_TRUE(made[0]);
        EXPECT_EQ(made[0]->x, c.expectX);
        EXPECT_EQ(made[0]->scaleX, c.expectScaleX) << c.expectX;
    }
}

// A row whose class is not written yet spawns nothing; the other rows and the party go on. Only a
// registered class with a symbol is created: a bare symbol would be a clip that never leaves.
TEST_F(Spawn, RowsWithoutAClassSpawnNothing) {
    SpawnEntry e{0,
                 {standIn("SpawnTestNothingAtAll", 1, Anchor::Ground, 1), standIn("SpawnTestArtWithoutClass", 2, Anchor::Ground, 1),
                  standIn("ItemMc_85", 3, Anchor::Ground, 1), standIn("SpawnTestC", 4, Anchor::Ground, 1)},
                 "none"};
    size_t before = play->children().size();
    auto made = spawn(e);
    EXPECT_FALSE(made[0]);
    EXPECT_FALSE(made[1]);
    EXPECT_FALSE(made[2]);
    ASSERT_TRUE(made[3]);
    EXPECT_EQ(play->children().size(), before + 1);
    EXPECT_FALSE(play->mc1);
    EXPECT_EQ(play->mc4.get(), made[3].get());
}

// An attack appears whole or not at all: while a row cannot be created (here no attack's clips
// have symbols), the party shows nothing of it, not even its title card.
TEST_F(Spawn, AnAttackThatIsNotWholeShowsNothing) {
    size_t before = play->children().size();
    play->spawnAttack(1);
    EXPECT_EQ(play->children().size(), before);
    EXPECT_FALSE(play->achiAttackMc);
    EXPECT_FALSE(play->mc1);
    SpawnEntry whole{0, {standIn("SpawnTestA", 1, Anchor::Ground, 1)}, "HyperJumpAttackMc"};
    EXPECT_TRUE(canSpawnEntry(*rt, whole));
    SpawnEntry partly{0, {standIn("SpawnTestA", 1, Anchor::Ground, 1), standIn("SpawnTestArtWithoutClass", 2, Anchor::Ground, 1)},
                      "HyperJumpAttackMc"};
    EXPECT_FALSE(canSpawnEntry(*rt, partly));
    SpawnEntry noCard{0, {standIn("SpawnTestA", 1, Anchor::Ground, 1)}, "NoSuchAttackMc"};
    EXPECT_FALSE(canSpawnEntry(*rt, noCard));
}

// The real play screen's anchors: attack 45 puts two clips behind the player cat (in row order,
// behind the child that lay beneath it), one below the clock (the child beneath the score
// display) and one directly above the backdrop.
TEST(SpawnOnThePlayScreen, Attack45Anchors) {
    static bool added = [] {
        wbtest::gameLibrary().loadJsonText(R"({"symbols":{
          "SpawnTestA": {"art":[{"frame":1,"shapes":[{"rect":[-20,-20,40,20]}]}]},
          "SpawnTestB": {"art":[{"frame":1,"shapes":[{"rect":[-30,-30,60,30]}]}]},
          "SpawnTestC": {"art":[{"frame":1,"shapes":[{"rect":[0,0,10,10]}]}]}}})",
                                           "spawn_test_stand_ins.json");
        return true;
    }();
    ASSERT_TRUE(added);
    wbtest::Game g(3, false);
    g.startRoot("play");
    g.runStartUp();
    auto* play = dynamic_cast<Play_67*>(g.root->screen());
    ASSERT_NE(play, nullptr);
    SpawnEntry e = spawnEntry(45);
    const char* standIns[] = {"SpawnTestA", "SpawnTestB", "SpawnTestC", "SpawnTestA"};
    for (size_t i = 0; i < e.rows.size(); ++i) e.rows[i].cls = standIns[i];
    Clip* beneathPlayer = play->childAt(play->getChildIndex(play->childByName("playerMc")) - 1);
    Clip* beneathScore = play->childAt(play->getChildIndex(play->scoreMc()) - 1);
    ASSERT_TRUE(beneathPlayer && beneathScore);
    auto made = spawnRows(*play, e);
    ASSERT_EQ(made.size(), 4u);
    auto at = [&](const Clip* c) { return play->getChildIndex(c); };
    EXPECT_EQ(at(made[0].get()) + 1, at(made[1].get()));
    EXPECT_EQ(at(made[1].get()) + 1, at(beneathPlayer));
    EXPECT_EQ(at(beneathPlayer) + 1, at(play->childByName("playerMc")));
    EXPECT_EQ(at(made[2].get()) + 1, at(beneathScore));
    EXPECT_EQ(at(beneathScore) + 1, at(play->scoreMc()));
    EXPECT_EQ(at(play->backMc()) + 1, at(made[3].get()));
    EXPECT_EQ(made[2]->y, 480 + made[2]->height());
    EXPECT_EQ(made[3]->x, 800 + made[3]->width());
}
