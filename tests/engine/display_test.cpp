// The display tree: the child list, transforms, size and bounds, coordinates, hit tests, and
// alpha and visibility as drawn.
#include <gtest/gtest.h>

#include <cmath>

#include "test_support.h"

using namespace wbtest;

namespace {

// The sizes here feed the numbers below. Dp_Nest has 100 x 50 art of its own and a hidden 20 x 10
// child that starts at x 100, so its full bounds are 120 x 50 while its drawn part ends at x 100.
// Dp_Empty has no art and serves as a plain holder or as a clip without size.
const char* kLib = R"({"symbols":{
  "Dp_Box": {"art": [{"frame": 1, "shapes": [{"rect": [0, 0, 100, 50], "fill": "#FF0000"}]}]},
  "Dp_Small": {"art": [{"frame": 1, "shapes": [{"rect": [0, 0, 20, 10], "fill": "#00FF00"}]}]},
  "Dp_Nest": {"art": [{"frame": 1, "shapes": [{"rect": [0, 0, 100, 50], "fill": "#0000FF"}]}],
              "children": [{"name": "kid", "symbol": "Dp_Small", "x": 100, "y": 0, "visible": false}]},
  "Dp_Empty": {}
}})";

// Gives each test a runtime of its own with kLib. A test that also makes a ChildList or a second
// Fixture has two runtimes, and must take clips and stage from the same one.
struct Display : ::testing::Test, Fixture {
    Display() : Fixture(kLib) {}
};

// A holder with the children a, b, c, d; e and f are made but not added.
struct ChildList : Fixture {
    // The base Fixture is built before these members, so onStage can already be used here, and
    // both holders exist by the time the constructor body fills p.
    std::shared_ptr<wb::Clip> p = onStage("Dp_Empty");
    std::shared_ptr<wb::Clip> other = onStage("Dp_Empty");
    // Holds a shared pointer to each clip by name, so a clip that an operation takes out of p is
    // still alive when its parent is checked afterwards.
    std::map<std::string, std::shared_ptr<wb::Clip>> k;
    ChildList() : Fixture(kLib) {
        for (const char* n : {"a", "b", "c", "d", "e"}) {
            k[n] = rt->create("Dp_Small");
            k[n]->setName(n);
        }
        for (const char* n : {"a", "b", "c", "d"}) p->addChild(k[n]);
    }
    // Reads p's children from index 0, the back, to the top, as names with spaces between.
    // Grandchildren do not appear.
    std::string order() const {
        std::vector<std::string> n;
        for (int i = 0; i < p->numChildren(); ++i) n.push_back(p->childAt(i)->name());
        return joined(n);
    }
};

// One operation on a new ChildList, and the names then expected in p from back to front. The
// operation may use any of the clips in k and the second holder.
struct ListCase {
    const char* name;
    std::function<void(ChildList&)> op;
    const char* order;
};

TEST_F(Display, TheChildListRunsBackToFront) {
    // An index means the place after the move. Moving a to 2 in "a b c d" first closes the gap to
    // "b c d" and then puts a at 2, which gives "b c a d".
    const ListCase cases[] = {
        {"addChild puts on top", [](ChildList& l) { l.p->addChild(l.k["e"]); }, "a b c d e"},
        {"addChild of a child moves it on top", [](ChildList& l) { l.p->addChild(l.k["b"]); }, "a c d b"},
        {"addChildAt inserts", [](ChildList& l) { l.p->addChildAt(l.k["e"], 1); }, "a e b c d"},
        {"setChildIndex up shifts those between down by one",
         [](ChildList& l) { l.p->setChildIndex(l.k["a"].get(), 2); }, "b c a d"},
        {"setChildIndex down shifts those between up by one",
         [](ChildList& l) { l.p->setChildIndex(l.k["d"].get(), 0); }, "d a b c"},
        {"setChildIndex past the end goes on top", [](ChildList& l) { l.p->setChildIndex(l.k["b"].get(), 99); },
         "a c d b"},
        {"setChildIndex to its own index", [](ChildList& l) { l.p->setChildIndex(l.k["c"].get(), 2); }, "a b c d"},
        {"setChildIndex of a clip that is not a child", [](ChildList& l) { l.p->setChildIndex(l.k["e"].get(), 0); },
         "a b c d"},
        {"removeChild", [](ChildList& l) { l.p->removeChild(l.k["c"].get()); }, "a b d"},
        {"removeChild of a clip that is not a child does nothing",
         [](ChildList& l) { l.p->removeChild(l.k["e"].get()); }, "a b c d"},
        {"removeChild of a grandchild does nothing",
         [](ChildList& l) {
             // With e under a, p is an ancestor of e but not its parent, so the removal must leave
             // p's own list as it was.
             l.k["a"]->addChild(l.k["e"]);
             l.p->removeChild(l.k["e"].get());
         },
         "a b c d"},
        {"adding to another holder takes it out of this one", [](ChildList& l) { l.other->addChild(l.k["b"]); },
         "a c d"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new list for each case, so that no operation sees the order the one before left.
        ChildList l;
        c.op(l);
        EXPECT_EQ(l.order(), c.order);
        // The list and the links must agree both ways: a child's index is its place in the list,
        // and its parent is p.
        for (int i = 0; i < l.p->numChildren(); ++i) {
            EXPECT_EQ(l.p->getChildIndex(l.p->childAt(i)), i);
            EXPECT_EQ(l.p->childAt(i)->parent(), l.p.get());
        }
        // The other direction: a clip that is no longer in p's list, or never was, must not name p
        // as its parent.
        for (auto& [n, clip] : l.k) {
            if (l.p->getChildIndex(clip.get()) < 0) {
                EXPECT_NE(clip->parent(), l.p.get()) << n;
            }
        }
    }
}

TEST_F(Display, ChildrenAreFoundByNameAndParentsAreKnown) {
    ChildList l;
    EXPECT_EQ(l.p->childByName("c"), l.k["c"].get());
    EXPECT_EQ(l.p->childByName("e"), nullptr);
    EXPECT_EQ(l.p->child<wb::Clip>("a"), l.k["a"].get());
    // p has four children at 0 to 3, so 4 is the first index past the end. A bad index gives null
    // and does not throw.
    EXPECT_EQ(l.p->childAt(4), nullptr);
    EXPECT_EQ(l.p->childAt(-1), nullptr);
    EXPECT_EQ(l.p->getChildIndex(l.k["e"].get()), -1);
    // The stage of the list's own runtime, not that of the test's fixture.
    EXPECT_EQ(l.p->parent(), &l.rt->stage());
    EXPECT_TRUE(l.k["a"]->onStage());
    EXPECT_FALSE(l.k["e"]->onStage());
}

TEST_F(Display, AClipCannotBeAddedIntoItselfOrItsOwnChildren) {
    ChildList l;
    auto& a = l.k["a"];
    // Makes the chain p, a, e. Adding p to e would then close a ring, which a walk down the tree
    // could never leave.
    a->addChild(l.k["e"]);
    EXPECT_THROW(l.k["e"]->addChild(l.p), std::invalid_argument);
    EXPECT_THROW(a->addChild(a), std::invalid_argument);
    // The refused calls must change nothing: a is still in its place, and p has not been taken off
    // the stage on the way to the throw.
    EXPECT_EQ(l.order(), "a b c d");
    EXPECT_EQ(l.p->parent(), &l.rt->stage());
}

TEST_F(Display, RotationReadsBackWithinMinus180To180) {
    auto c = onStage("Dp_Box");
    // The range leaves out -180 and includes 180, so -180 reads back as 180. Whole turns are
    // dropped: 1000 less three turns of 360 is -80, and 540 less one is 180.
    const std::pair<double, double> cases[] = {
        {0, 0},     {90, 90},   {180, 180},  {-180, 180}, {190, -170}, {-190, 170},
        {360, 0},   {720, 0},   {540, 180},  {1000, -80}, {-45, -45},  {359.5, -0.5},
    };
    for (auto [set, read] : cases) {
        c->setRotation(set);
        EXPECT_DOUBLE_EQ(c->rotation(), read) << set;
    }
    // Clockwise on the stage (y grows downward): a quarter turn takes +x to +y.
    c->setRotation(90);
    wb::Point p = c->localToStage({10, 0});
    EXPECT_NEAR(p.x, 0, 1e-9);
    EXPECT_NEAR(p.y, 10, 1e-9);
}

// An unturned clip's transform is the turned one's at a turn of zero, bit for bit (signed zeros
// included: they decide which way a zero-width edge rounds when shapes are drawn).
TEST(Transform, AnUnturnedClipsMatrixIsTheTurnedFormulaAtZero) {
    // Both zeros are listed because the sign of a zero scale carries into the products of the
    // matrix.
    const double scales[] = {1, -1, 2.5, -0.5, 0.0, -0.0};
    for (double rot : {0.0, -0.0})
        for (double sx : scales)
            for (double sy : scales) {
                SCOPED_TRACE(std::to_string(rot) + " " + std::to_string(sx) + " " + std::to_string(sy));
                const double r = rot * M_PI / 180.0, cs = std::cos(r), sn = std::sin(r);
                // At a turn of 0 the sine is zero, but its negation still matters: with sy = 1 the
                // third entry is -0.0, where a shortcut that writes plain 0 would give +0.0.
                const wb::Matrix want{cs * sx, sn * sx, -sn * sy, cs * sy, 3, 4};
                const wb::Matrix got = wb::Matrix::fromTransform(3, 4, sx, sy, rot);
                // The first pair names its type and the bare braces after it take the same one.
                for (auto [g, w] : {std::pair{got.a, want.a}, {got.b, want.b}, {got.c, want.c}, {got.d, want.d}}) {
                    EXPECT_EQ(g, w);
                    // EXPECT_EQ alone would pass here, since -0.0 == 0.0, so the sign is compared
                    // separately.
                    EXPECT_EQ(std::signbit(g), std::signbit(w));
                }
                EXPECT_EQ(got.tx, 3);
                EXPECT_EQ(got.ty, 4);
            }
}

// A clip's own scale and rotation, and the width and height it must then report in its parent's
// space.
struct SizeCase {
    const char* name;
    double scaleX, scaleY, rotation;
    double width, height;
};

// Width and height: the axis-aligned bounds in the parent's space of the content and every
// descendant, hidden ones too; always positive; scale included.
TEST_F(Display, WidthAndHeightAreTheBoundsInTheParentsSpace) {
    // At 45 degrees each piece is turned and boxed by itself. In units of 1/r2, the own art spans
    // x -50 to 100 and y 0 to 150, and the child x 90 to 120 and y 100 to 130, together 170 by
    // 150. Turning the joint 120 x 50 box instead would give a height of 170.
    const double r2 = std::sqrt(2.0);
    const SizeCase cases[] = {
        {"own art and a hidden child", 1, 1, 0, 120, 50},
        {"scaled", 2, 0.5, 0, 240, 25},
        {"mirrored: still positive", -1, -2, 0, 120, 100},
        {"a quarter turn", 1, 1, 90, 50, 120},
        {"an eighth turn, bounds of each piece", 1, 1, 45, 170 / r2, 150 / r2},
    };
    auto holder = onStage("Dp_Empty");
    holder->x = 30;
    holder->scaleX = 3;  // the parent's own transform does not count
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto n = holder->addChild(rt->create("Dp_Nest"));
        // An offset moves the bounds but must not change their size.
        n->x = 7;
        n->scaleX = c.scaleX;
        n->scaleY = c.scaleY;
        n->setRotation(c.rotation);
        EXPECT_NEAR(n->width(), c.width, 1e-9);
        EXPECT_NEAR(n->height(), c.height, 1e-9);
        wb::Rect inParent = n->boundsIn(holder.get());
        EXPECT_NEAR(inParent.w, n->width(), 1e-9);
        EXPECT_NEAR(inParent.h, n->height(), 1e-9);
        holder->removeChild(n.get());
    }
    EXPECT_EQ(rt->create("Dp_Empty")->width(), 0);
}

TEST_F(Display, SettingWidthOrHeightScales) {
    auto n = onStage("Dp_Nest");
    // The width is 120 at scale 1, hidden child included, so 60 needs a scale of 0.5. The height
    // goes from 50 to 100 in the same way, with a scale of 2.
    n->setWidth(60);
    EXPECT_DOUBLE_EQ(n->scaleX, 0.5);
    n->setHeight(100);
    EXPECT_DOUBLE_EQ(n->scaleY, 2);
    EXPECT_DOUBLE_EQ(n->width(), 60);
    EXPECT_DOUBLE_EQ(n->height(), 100);
    n->scaleX = -1;
    n->setWidth(240);
    EXPECT_DOUBLE_EQ(n->scaleX, -2);  // the mirror is kept
    auto empty = onStage("Dp_Empty");
    // A clip without content has width 0, and no scale can make that 50, so the scale is left
    // alone.
    empty->setWidth(50);
    EXPECT_EQ(empty->scaleX, 1);
}

TEST_F(Display, PointsMapToTheStageAndBackAndBoundsMapToAnyClipsSpace) {
    auto p = onStage("Dp_Empty");
    p->x = 100;
    p->y = 50;
    p->scaleX = p->scaleY = 2;
    auto q = p->addChild(rt->create("Dp_Small"));
    q->x = 10;
    q->setRotation(90);
    // The quarter turn takes (5, 0) to (0, 5), q's offset makes it (10, 5) in p, and p's scale and
    // position make it (120, 60) on the stage.
    wb::Point s = q->localToStage({5, 0});
    EXPECT_NEAR(s.x, 120, 1e-9);
    EXPECT_NEAR(s.y, 60, 1e-9);
    wb::Point back = q->stageToLocal(s);
    EXPECT_NEAR(back.x, 5, 1e-9);
    EXPECT_NEAR(back.y, 0, 1e-9);

    // q's art (20 x 10) turned a quarter: x -10..0, y 0..20 in p, then doubled on the stage.
    wb::Rect inP = q->boundsIn(p.get());
    // q's x of 10 moves the turned span of -10..0 to 0..10, so the box starts at p's origin.
    EXPECT_NEAR(inP.x, 0, 1e-9);
    EXPECT_NEAR(inP.y, 0, 1e-9);
    EXPECT_NEAR(inP.w, 10, 1e-9);
    EXPECT_NEAR(inP.h, 20, 1e-9);
    // Null asks for stage coordinates: p's box of 10 x 20 doubled, starting at p's position.
    wb::Rect onStageBox = q->boundsIn(nullptr);
    EXPECT_NEAR(onStageBox.x, 100, 1e-9);
    EXPECT_NEAR(onStageBox.y, 50, 1e-9);
    EXPECT_NEAR(onStageBox.w, 20, 1e-9);
    EXPECT_NEAR(onStageBox.h, 40, 1e-9);
    // In its own space a clip's position and turn do not count, so the art has its plain 20 x 10
    // again.
    wb::Rect inOwn = q->boundsIn(q.get());
    EXPECT_NEAR(inOwn.w, 20, 1e-9);
    EXPECT_NEAR(inOwn.h, 10, 1e-9);
}

// Where to put the two boxes and the holder before the test, and whether they must then hit.
struct HitCase {
    const char* name;
    std::function<void(wb::Clip& a, wb::Clip& b, wb::Clip& holder)> place;
    bool hit;
};

// Axis-aligned boxes compared in stage coordinates, shown or not; only a positive-area overlap
// counts. a is a 100 x 50 box at the origin, b a 20 x 10 box inside a holder.
TEST_F(Display, HitTestsCompareBoundingBoxesOnTheStage) {
    const HitCase cases[] = {
        {"overlapping", [](wb::Clip&, wb::Clip& b, wb::Clip&) { b.x = 90, b.y = 40; }, true},
        {"inside", [](wb::Clip&, wb::Clip& b, wb::Clip&) { b.x = 10, b.y = 10; }, true},
        {"apart", [](wb::Clip&, wb::Clip& b, wb::Clip&) { b.x = 200, b.y = 200; }, false},
        {"touching edges", [](wb::Clip&, wb::Clip& b, wb::Clip&) { b.x = 100, b.y = 0; }, false},
        {"touching corners", [](wb::Clip&, wb::Clip& b, wb::Clip&) { b.x = 100, b.y = 50; }, false},
        {"hidden", [](wb::Clip& a, wb::Clip& b, wb::Clip&) { b.x = 10, b.y = 10, a.visible = false; }, true},
        {"in a hidden holder", [](wb::Clip&, wb::Clip& b, wb::Clip& h) { b.x = 10, b.y = 10, h.visible = false; },
         true},
        {"alpha 0", [](wb::Clip&, wb::Clip& b, wb::Clip&) { b.x = 10, b.y = 10, b.alpha = 0; }, true},
        {"moved into place by the holder's transform",
         [](wb::Clip&, wb::Clip& b, wb::Clip& h) {
             // Without the holder's transform b would lie at x 200..220, clear of a, so a test in
             // local coordinates would miss this hit.
             b.x = 200;
             h.scaleX = 0.5;
             h.x = -30;  // b's box: x 70..80 on the stage
         },
         true},
        {"turned into place", [](wb::Clip&, wb::Clip& b, wb::Clip&) { b.x = 105, b.y = 10, b.setRotation(90); },
         true},  // x 95..105 once turned; 105..125 unturned
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture g(kLib);
        auto a = g.onStage("Dp_Box");
        auto holder = g.onStage("Dp_Empty");
        auto b = holder->addChild(g.rt->create("Dp_Small"));
        c.place(*a, *b, *holder);
        // Asked from both sides, since the answer must not depend on which clip asks.
        EXPECT_EQ(a->hitTestObject(*b), c.hit);
        EXPECT_EQ(b->hitTestObject(*a), c.hit);
    }
    Fixture g(kLib);
    auto a = g.onStage("Dp_Box");
    auto empty = g.onStage("Dp_Empty");
    // Dp_Empty has no art and so no area that could overlap, even though it is on the stage.
    EXPECT_FALSE(a->hitTestObject(*empty));
}

// Alpha is multiplied down the tree; a hidden clip draws nothing of itself or its children.
TEST_F(Display, AlphaMultipliesDownTheTreeAndHiddenClipsAreNotDrawn) {
    auto p = onStage("Dp_Empty");
    auto box = p->addChild(rt->create("Dp_Box"));
    p->alpha = 0.5;
    box->alpha = 0.5;
    RecordingCanvas canvas;
    wb::drawTree(rt->stage(), canvas, wb::Matrix{});
    // Without this the loop would pass on an empty recording and prove nothing.
    ASSERT_FALSE(canvas.vertices.empty());
    for (auto& v : canvas.vertices) {
        // 0.5 x 0.5 x 255 is 63.75, rounded to 64. Red stays at 255, so alpha is carried beside
        // the colour and not multiplied into it.
        EXPECT_EQ(v.a, 64);  // 0.25 of 255
        EXPECT_EQ(v.r, 255);
    }
    // The box itself stays visible, so an empty recording shows that hiding the holder alone is
    // enough.
    p->visible = false;
    RecordingCanvas none;
    wb::drawTree(rt->stage(), none, wb::Matrix{});
    EXPECT_TRUE(none.vertices.empty());
    // The hidden child of Dp_Nest is not drawn; its own art is.
    p->visible = true;
    // The red box must go first, because its vertices have no blue and would fail the check below.
    p->removeChild(box.get());
    p->addChild(rt->create("Dp_Nest"));
    RecordingCanvas nest;
    wb::drawTree(rt->stage(), nest, wb::Matrix{});
    ASSERT_FALSE(nest.vertices.empty());
    for (auto& v : nest.vertices) {
        EXPECT_EQ(v.b, 255);  // only the blue own art
        // The hidden child would reach from x 100 to 120, so a vertex beyond 100 would mean that
        // it was drawn.
        EXPECT_LE(v.x, 100);
    }
}

}  // namespace
