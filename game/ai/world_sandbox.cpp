// Setting the world aside for an empty one on a copy of the level, and putting it back.
#include "ai/world_sandbox.h"

#include "entities/entity.h"
#include "entities/jump_pad.h"
#include "match/match.h"
#include "startup/random.h"
#include "startup/sound.h"

#include <cstring>

namespace {

void freeEntities() {
    while (entityHead)
        removeEntity(entityHead);
}

} // namespace

WorldSandbox::WorldSandbox()
    : savedPlayerCount_(playerCount), savedEntityHead_(entityHead), savedMap_(tileMap),
      savedRandom_(randomState()), savedFrameCounter_(frameCounter), savedMuted_(soundsMuted()),
      fighter_(nullptr) {
    std::memcpy(savedPlayers_, players, sizeof players);
    if (Entity* entity = entityHead) {
        do {
            // A pad resting after a throw is ready again long before a fighter could get back to it.
            if (auto* pad = dynamic_cast<JumpPad*>(entity))
                pads_.push_back({pad->x, pad->y, pad->frame});
            entity = entity->next;
        } while (entity != entityHead);
    }
    std::memset(players, 0, sizeof players);
    playerCount = 0;
    entityHead = nullptr;
    frameCounter = 0;
    muteSounds(true);
    for (int cell = 0; cell < mapCells; ++cell)
        if (tileMap.item[cell] != itemLadder)
            tileMap.item[cell] = 0;
    resetEntities();
    fighter_ = new Player;
}

WorldSandbox::~WorldSandbox() {
    removeAllPlayers();
    freeEntities();
    std::memcpy(players, savedPlayers_, sizeof players);
    playerCount = savedPlayerCount_;
    entityHead = savedEntityHead_;
    tileMap = savedMap_;
    seedRandom(savedRandom_);
    frameCounter = savedFrameCounter_;
    muteSounds(savedMuted_);
}

void WorldSandbox::resetEntities() {
    bool onlyPads = true;
    if (Entity* entity = entityHead) {
        do {
            auto* pad = dynamic_cast<JumpPad*>(entity);
            if (pad)
                pad->age = 0;
            onlyPads = onlyPads && pad;
            entity = entity->next;
        } while (entity != entityHead);
    }
    if (onlyPads && entityHead)
        return;
    freeEntities();
    for (const Pad& pad : pads_)
        new JumpPad(pad.x, pad.y, pad.frame);
    padList_.clear();
    if (Entity* entity = entityHead) {
        do {
            padList_.push_back(entity);
            entity = entity->next;
        } while (entity != entityHead);
    }
}

void WorldSandbox::savePads(int32_t* ages) const {
    for (Entity* pad : padList_)
        *ages++ = pad->age;
}

void WorldSandbox::restorePads(const int32_t* ages) {
    for (Entity* pad : padList_)
        pad->age = *ages++;
}
