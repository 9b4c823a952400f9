// Idol star: the sway with its exact ends and centre passes, the spotlights' depths, and the
// performers' staggered exits.
#include <gtest/gtest.h>

#include "attack_fixture.h"
#include "attacks/idol_star/idol_star.h"

using namespace wbtest;

namespace {


// The first idol's sway starts at x 600 and moves left first: its first frame event counts as
// the first of eight centre passes, the eighth at the 141st, having touched 555 four times and
// 645 three times, with the poses changing only at the two ends; its spotlight keeps its x.
TEST(IdolStar, TheSwayCountsEightCentrePassesAndTouchesItsEndsExactly) {
    AttackParty p(44, 2);
    auto* idol = dynamic_cast<wb::IdolStarPerformer*>(p.firstOnPlay("IdolStarMc"));
    ASSERT_NE(idol, nullptr);
    ASSERT_TRUE(p.rt->runUntil([&] { return idol->currentFrameLabel() == "3"; }, 3000));
    std::vector<double> xs;
    int left = 0, right = 0, poseChanges = 0;
    std::string pose = idol->figure()->currentFrameLabel();
    uint64_t frames = p.rt->frameEvents();
    p.rt->runUntil(
        [&] {
            if (p.rt->frameEvents() == frames) return false;
            frames = p.rt->frameEvents();
            if (idol->currentFrameLabel() != "3") return true;
            xs.push_back(idol->x);
            if (wb::Clip* light = idol->mc1.get()) {
                EXPECT_EQ(light->x, idol->x) << "the spotlight follows its performer";
            }
            left += idol->x == 555;
            right += idol->x == 645;
            std::string now = idol->figure()->currentFrameLabel();
            if (now != pose) {
                ++poseChanges;
                EXPECT_TRUE((now == "2" && idol->x == 555) || (now == "1" && idol->x == 645)) << now << " at " << idol->x;
                pose = now;
            }
            return false;
        },
        12000);
    // The frame event after the sway starts is its first step; the eighth pass ends it at once.
    ASSERT_EQ(xs.size(), 140u);
    EXPECT_EQ(xs.front(), 600);
    EXPECT_EQ(left, 4);
    EXPECT_EQ(right, 3);
    EXPECT_EQ(poseChanges, 7);
    EXPECT_EQ(idol->currentFrameLabel(), "4");
}

// Each spotlight goes behind the clip that was just behind its performer when it was made.
TEST(IdolStar, TheSpotlightsLieInTheirOrder) {
    AttackParty p(44, 4);
    p.runParty(2000);
    std::vector<std::string> order;
    for (auto& c : p.play->children()) {
        const std::string& n = c->symbolName();
        if (n.rfind("IdolStar", 0) == 0 && n != "IdolStarStarMc" && n != "IdolStarAttackMc") order.push_back(n);
        if (c.get() == p.play->groundMc()) order.push_back("ground");
    }
    EXPECT_EQ(order, (std::vector<std::string>{"IdolStarLightMc", "ground", "IdolStarMc2", "IdolStarLightMc",
                                               "IdolStarLightMc", "IdolStarMouseMc", "IdolStarMc"}));
}

}  // namespace
