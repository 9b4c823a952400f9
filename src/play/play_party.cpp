// Party time: the party event, the attack's clips and its title card.
#include <cmath>

#include "engine/library.h"
#include "engine/runtime.h"
#include "play_screen.h"
#include "spawn_table.h"

namespace wb {

Ref<Clip>* Play_67::slot(int n) {
    switch (n) {
        case 1: return &mc1;
        case 2: return &mc2;
        case 3: return &mc3;
        case 4: return &mc4;
        case 5: return &mc5;
    }
    return nullptr;
}

void Play_67::stopPartyTimeSound() {
    partyTimeSoundChannels.stopAll();
    partyTimeSound_channel.stop();
}

// Starts party time, at once and in this order.
void Play_67::catPartyEvent() {
    Runtime& rt = runtime();
    GameRoot* r = root();
    // The jingle: each party's own, kept so that the screen's clean-up can stop it.
    partyTimeSound = rt.makeSound("PartyTimeSound");
    partyTimeSound_channel = partyTimeSound.play(15, 1);
    partyTimeSoundChannels.channels.push_back(partyTimeSound_channel);
    // The banner; its sound is the jingle just started.
    partyTimeMc = popBanner(*this, "PartyTimeMc", Sound());
    // A costume from the costume bag, worn from the player cat's next pose.
    if (NewCosplayUnlocked > 0 && r) {
        int costume = cosplayUnlockList.draw(rt.random());
        r->cosplayNum = costume;
        if (r->so) r->so->set("cosplayNum", costume);
    }
    // The party score starts from 0.
    partyTimeScore = 0;
    // The party target comes in for 11.5 s.
    if (Clip* t2 = childByName("targetMc2")) t2->gotoAndStop("2");
    // The party clock starts.
    if (Clip* b = backMc()) b->gotoAndStop("3");
    // The attack, drawn without repeats from the root's bag (the bag leaves out the
    // attack just played when it refills).
    if (r && r->forcedAttack >= 1 && r->forcedAttack <= kAttacks) attackNum = r->forcedAttack;
    else attackNum = r ? r->miniCatAttackList.draw(rt.random()) : 1 + static_cast<int>(std::floor(rt.r() * kAttacks));
    // The attack's clips and its title card.
    spawnAttack(attackNum);
}

// An attack appears whole or not at all: when any of its rows cannot be created (its class or
// symbol is missing from the library) or its card is missing, the party shows nothing of it, not
// even its title card.
void Play_67::spawnAttack(int attack) {
    if (attack < 1 || attack > kAttacks) return;
    const SpawnEntry& entry = spawnEntry(attack);
    if (!canSpawnEntry(runtime(), entry)) return;
    spawnRows(*this, entry);
    {
        auto card = runtime().create(entry.titleCard);
        achiAttackMc = card;
        achiEvent();
    }
}

// The title card rises 0.5 s after the party starts and sinks back at 2.8 s; once it is taken
// off the screen nothing holds it, so `achiAttackMc` is empty again.
void Play_67::achiEvent() {
    auto card = achiAttackMc.lock();
    if (!card) return;
    slideInCard(*this, card, -1, SlideInCard{.riseDelay = 0.5, .sinkTime = 2.8});
}

}  // namespace wb
