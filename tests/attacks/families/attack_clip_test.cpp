// The attack-clip contract: a piece without timeUp (a star, a seagull) scores only in its first
// hit cycle.
#include <gtest/gtest.h>

#include <string>

#include "attacks/attack_fixture.h"
#include "attacks/kitty_potter/kitty_potter.h"

using namespace wbtest;
using namespace wb;

namespace {

// A piece without timeUp held over the main target scores there once, in its first hit cycle;
// one that first comes over it later scores nothing, though its flight goes on.
TEST(PiecesWithoutTimeUp, ScoreOnlyInTheirFirstHitCycle) {
    for (const char* symbol : {"KittyPotterStarMc", "NekoSurfSeagullMc"}) {
        for (double overFromMs : {0.0, 300.0}) {
            SCOPED_TRACE(std::string(symbol) + " over the target from " + std::to_string(overFromMs));
            AttackParty p(24, 1);  // a party that scores nothing of its own
            auto piece = p.rt->create(symbol);
            piece->x = 900;
            piece->y = 300;
            p.play->addChild(piece);
            if (auto* star = dynamic_cast<KittyPotterStarMc*>(piece.get())) star->fly(900, 0, 300);
            double from = p.now();
            Clip* area = p.play->targetMc()->childByName("hitMc");
            std::weak_ptr<Clip> alive = piece;
            Clip* raw = piece.get();
            piece.reset();
            p.rt->runUntil(
                [&] {
                    if (alive.expired()) return true;
                    if (p.now() - from >= overFromMs) {
                        auto b = area->boundsIn(nullptr);
                        raw->x = b.x + b.w / 2;
                        raw->y = b.y + b.h / 2;
                    }
                    return p.now() - from >= 800;
                },
                2000);
            EXPECT_EQ(p.log.count(symbol, 1), overFromMs == 0 ? 1 : 0);
        }
    }
}

}  // namespace
