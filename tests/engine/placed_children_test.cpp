// Children placed in the editor: made and set up when their holder enters their frames,
// removed when it leaves them, at their place in the child list.
#include <gtest/gtest.h>

#include "test_support.h"

using namespace wbtest;

namespace {

const bool kRegistered =
    registerAs<Rec>({"Pc_Root", "Pc_Title", "Pc_Play", "Pc_Leaf", "Pc_Anim", "Pc_Pair"}) && registerAs<Act>({"Pc_Act"});

const char* kLib = R"({"symbols":{
  "Pc_Root": {"frames": 4, "labels": {"title": 2, "play": 3, "end": 4}, "children": [
     {"name": "bg", "symbol": "Pc_Leaf", "frames": [1, 4]},
     {"name": "titleMc", "symbol": "Pc_Title", "frame": 2},
     {"name": "playMc", "symbol": "Pc_Play", "frames": [3, 4]},
     {"name": "curtain", "symbol": "Pc_Leaf", "frames": [1, 4]}]},
  "Pc_Title": {"children": [{"name": "btn", "symbol": "Pc_Leaf"}]},
  "Pc_Play": {"frames": 2, "children": [
     {"name": "a", "symbol": "Pc_Leaf", "frames": [1, 2]},
     {"name": "b", "symbol": "Pc_Anim", "frame": 2, "x": 5, "y": 6, "scaleX": 2, "scaleY": 3, "rotation": 30,
      "alpha": 0.5, "visible": false}]},
  "Pc_Leaf": {"art": [{"frame": 1, "shapes": [{"rect": [0, 0, 10, 10]}]}]},
  "Pc_Anim": {"frames": 3},
  "Pc_Pair": {"frames": 2, "children": [
     {"name": "p", "symbol": "Pc_Leaf", "frames": [1, 2]}, {"name": "q", "symbol": "Pc_Leaf", "frames": [1, 2]},
     {"name": "x", "symbol": "Pc_Leaf", "frame": 2}, {"name": "y", "symbol": "Pc_Leaf", "frame": 2}]},
  "Pc_Act": {}
}})";

std::string childNames(const wb::Clip& c) {
    std::vector<std::string> n;
    for (auto& k : c.children()) n.push_back(k->name());
    return joined(n);
}

struct Placed : ::testing::Test, Fixture {
    Placed() : Fixture(kLib) {}
    std::shared_ptr<wb::Clip> root;
    void SetUp() override {
        ASSERT_TRUE(kRegistered);
        hooks()["Pc_Root:1"] = [](Rec& r) { r.stop(); };
        root = onStage("Pc_Root");
        rt->runFor(62.5);
        events().clear();
    }
    // Runs f inside a timer tick, as game code would.
    void fromTimerTick(std::function<void()> f) {
        auto act = onStage<Act>("Pc_Act");
        act->a = std::move(f);
        auto t = act->makeTimer(1, 1);
        t->onTick(act.get(), &Act::runA);
        t->start();
        rt->runFor(1);
        act->removeFromParent();
    }
};

TEST_F(Placed, AHolderIsSetUpAfterItsPlacedChildren) {
    EXPECT_EQ(childNames(*root), "bg curtain");
    Fixture g(kLib);
    g.onStage("Pc_Title");
    g.rt->runFor(62.5);
    EXPECT_EQ(joined(events()), "btn:1 Pc_Title:1");
}

TEST_F(Placed, GoingToALabelBuildsAndSetsUpTheScreenWithinTheGoto) {
    wb::Ref<wb::Clip> title;
    fromTimerTick([&] {
        root->gotoAndStop("title");
        note("returned");
        title = wb::Ref<wb::Clip>(root->childByName("titleMc")->shared_from_this());
    });
    EXPECT_EQ(joined(events()), "btn:1 titleMc:1 Pc_Root:2 returned");
    EXPECT_EQ(childNames(*root), "bg titleMc curtain");
    ASSERT_TRUE(title);
    EXPECT_NE(title->childByName("btn"), nullptr);

    events().clear();
    fromTimerTick([&] {
        root->gotoAndStop("play");
        note("returned");
    });
    EXPECT_EQ(joined(events()), "a:1 playMc:1 Pc_Root:3 returned");
    EXPECT_EQ(childNames(*root), "bg playMc curtain");
    EXPECT_FALSE(title);  // the left screen is gone
}

TEST_F(Placed, ANewScreenTakesItsPlaceBelowLaterPlacedChildrenAndCodeAddedOnes) {
    auto extra = root->addChild(rt->create("Pc_Leaf"));
    extra->setName("extra");
    root->gotoAndStop("title");
    EXPECT_EQ(childNames(*root), "bg titleMc curtain extra");
    root->setChildIndex(root->childByName("bg"), 3);  // code moves an earlier placed child up
    root->gotoAndStop("play");
    EXPECT_EQ(childNames(*root), "curtain extra bg playMc");
}

TEST_F(Placed, NoFrameIsDrawnWithAClipThatHasNotBeenSetUp) {
    int drawn = 0;
    std::vector<std::string> unset;
    rt->setDrawHook([&] {
        ++drawn;
        forEachBelow(rt->stage(), [&](const wb::Clip& c) {
            if (!c.started()) unset.push_back(c.name() + "@" + std::to_string(rt->frameEvents()));
        });
    });
    // The root plays through all its screens, and is sent back to "title" by frame handlers.
    root->play();
    auto act = onStage<Act>("Pc_Act");
    act->a = [r = root.get()] {
        if (r->currentFrame() == 4) r->gotoAndPlay("title");
    };
    act->addFrameHandler(act.get(), &Act::runA);
    rt->runFor(62.5 * 12);
    EXPECT_EQ(drawn, 12);
    EXPECT_TRUE(unset.empty()) << joined(unset);
    EXPECT_NE(joined(events()).find("titleMc:1"), std::string::npos);
    EXPECT_NE(joined(events()).find("b:1"), std::string::npos);
}

TEST_F(Placed, APlacedChildTakesItsNameAndLookFromTheData) {
    hooks()["playMc:2"] = [](Rec& r) { r.stop(); };
    root->gotoAndStop("play");
    auto* play = root->childByName("playMc");
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->childByName("b"), nullptr);  // not on frame 1
    rt->runFor(62.5);                             // playMc plays into frame 2
    auto* b = play->childByName("b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->parent(), play);
    EXPECT_EQ(b->symbolName(), "Pc_Anim");
    EXPECT_EQ(b->x, 5);
    EXPECT_EQ(b->y, 6);
    EXPECT_EQ(b->scaleX, 2);
    EXPECT_EQ(b->scaleY, 3);
    EXPECT_DOUBLE_EQ(b->rotation(), 30);
    EXPECT_EQ(b->alpha, 0.5);
    EXPECT_FALSE(b->visible);
    EXPECT_EQ(childNames(*play), "a b");
    // Made and set up in this event, it does not also advance in it.
    EXPECT_EQ(b->currentFrame(), 1);
    EXPECT_EQ(joined(events()), "a:1 playMc:1 Pc_Root:3 b:1 playMc:2");
    rt->runFor(62.5);
    EXPECT_EQ(b->currentFrame(), 2);
}

TEST_F(Placed, LeavingTheRangeRemovesAChildAndComingBackMakesANewOne) {
    root->gotoAndStop("title");
    wb::Ref<wb::Clip> first(root->childByName("titleMc")->shared_from_this());
    root->gotoAndStop("play");
    EXPECT_FALSE(first);
    EXPECT_EQ(root->childByName("titleMc"), nullptr);
    events().clear();
    root->gotoAndStop("title");
    EXPECT_EQ(joined(events()), "btn:1 titleMc:1 Pc_Root:2");
    ASSERT_NE(root->childByName("titleMc"), nullptr);
}

// Rule: a placed child that code removed while its holder stays in its range is not made
// again until the holder has left the range and come back.
TEST_F(Placed, AChildRemovedByCodeComesBackOnlyAfterTheHolderLeftItsRange) {
    root->gotoAndStop("play");
    root->removeChild(root->childByName("playMc"));
    root->gotoAndStop("end");
    EXPECT_EQ(root->childByName("playMc"), nullptr);
    root->gotoAndStop("play");
    EXPECT_EQ(root->childByName("playMc"), nullptr);
    root->gotoAndStop("title");
    root->gotoAndStop("play");
    EXPECT_NE(root->childByName("playMc"), nullptr);
}

TEST_F(Placed, APlacedChildRemovedByASiblingsSetUpIsNeverSetUp) {
    // Made with the holder: the set-up of p removes q.
    hooks()["p:1"] = [](Rec& r) { r.parent()->removeChild(r.parent()->childByName("q")); };
    // Made by a goto: the set-up of x removes y.
    hooks()["x:1"] = [](Rec& r) { r.parent()->removeChild(r.parent()->childByName("y")); };
    hooks()["Pc_Pair:1"] = [](Rec& r) { r.stop(); };
    auto pair = onStage("Pc_Pair");
    rt->runFor(62.5);
    pair->gotoAndStop(2);
    EXPECT_EQ(joined(events()), "p:1 Pc_Pair:1 x:1 Pc_Pair:2");
    EXPECT_EQ(childNames(*pair), "p x");
}

// Many children entering and leaving at once keep the editor's order among themselves, each
// new one just above the nearest earlier placed child there, code-added ones and code's own
// moves included.
TEST(PlacedMany, ChildrenEnteringAndLeavingTogetherTakeTheirPlaces) {
    const int n = 3000;
    std::string list;
    for (int i = 0; i < n; ++i)
        list += std::string(i ? "," : "") + R"({"name": "c)" + std::to_string(i) + R"(", "symbol": "Pm_Leaf", )" +
                (i % 3 == 0 ? R"("frames": [1, 2]})" : R"("frame": 2})");
    Fixture f(R"({"symbols": {"Pm_Leaf": {}, "Pm_Holder": {"frames": 3, "stop": true, "children": [)" + list + "]}}}");
    auto holder = f.rt->create("Pm_Holder");
    auto extra = holder->addChild(f.rt->create("Pm_Leaf"));
    extra->setName("extra");
    holder->addChildAt(f.rt->create("Pm_Leaf"), 0)->setName("under");
    holder->setChildIndex(holder->childByName("c3"), 0);  // code moves a placed child to the back
    auto expected = [&](int frame) {
        std::vector<std::string> names;
        if (frame == 2) names = {"c3", "c4", "c5", "under", "c0", "c1", "c2"};
        else if (frame == 1) names = {"c3", "under", "c0"};
        for (int i = 6; i < n; ++i)
            if (frame == 2 || i % 3 == 0) names.push_back("c" + std::to_string(i));
        if (frame != 3) names.push_back("extra");
        else names = {"under", "extra"};
        return joined(names);
    };
    EXPECT_EQ(childNames(*holder), expected(1));
    holder->gotoAndStop(2);
    EXPECT_EQ(childNames(*holder), expected(2));
    holder->gotoAndStop(3);
    EXPECT_EQ(childNames(*holder), expected(3));
    holder->gotoAndStop(2);  // all new: the editor's order, at the back, below what code added
    std::vector<std::string> fresh;
    for (int i = 0; i < n; ++i) fresh.push_back("c" + std::to_string(i));
    EXPECT_EQ(childNames(*holder), joined(fresh) + " under extra");
}

// Under a watch of asked names, a lookup of a name the holder's symbol places on no frame is
// reported; one placed on a frame not shown now, or asked as possibly missing, is not.
TEST_F(Placed, ALookupOfANameTheSymbolNeverPlacesIsReported) {
    std::vector<std::string> asked;
    rt->setUnknownChildWatch(
        [&](const wb::Clip& holder, const std::string& name) { asked.push_back(holder.symbolName() + "." + name); });
    auto play = onStage("Pc_Play");
    EXPECT_NE(play->childByName("a"), nullptr);
    EXPECT_EQ(play->childByName("b"), nullptr);  // placed on frame 2 only
    EXPECT_TRUE(asked.empty()) << joined(asked);
    EXPECT_EQ(play->childByName("c"), nullptr);
    EXPECT_EQ(play->childIfAny("d"), nullptr);
    EXPECT_EQ(joined(asked), "Pc_Play.c");
    auto added = rt->create("Pc_Leaf");
    added->setName("d");
    play->addChild(added);
    EXPECT_EQ(play->childByName("d"), added.get());  // a child code added is found as placed ones are
    EXPECT_EQ(joined(asked), "Pc_Play.c");
}

}  // namespace
