// Setting the world aside for an empty one on a copy of the level, and putting it back.
#include "ai/world_sandbox.h"

#include "entities/entity.h"
#include "entities/jump_pad.h"
#include "map/tilemap.h"
#include "platform/sound.h"
#include "random/random.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

namespace {

void freeEntities() {
    while (entityHead)
        removeEntity(entityHead);
}

// Only ladders stay of the items.
void keepLadders(TileMap& map) {
    for (int cell = 0; cell < mapCells; ++cell)
        if (map.item[cell] != itemLadder)
            map.item[cell] = 0;
    std::fill(std::begin(map.regrowTimer), std::end(map.regrowTimer), int16_t{0});
}

void sortPads(std::vector<SandboxLevel::Pad>& pads) {
    std::sort(pads.begin(), pads.end(), [](const SandboxLevel::Pad& a, const SandboxLevel::Pad& b) {
        return a.y != b.y ? a.y < b.y : a.x < b.x;
    });
}

} // namespace

SandboxLevel levelOfWorld() {
    SandboxLevel level{tileMap, {}};
    keepLadders(level.map);
    if (Entity* entity = entityHead) {
        do {
            // A pad resting after a throw is ready again long before a fighter could get back to it.
            if (auto* pad = dynamic_cast<JumpPad*>(entity))
                level.pads.push_back({pad->x, pad->y, pad->frame});
            entity = entity->next;
        } while (entity != entityHead);
    }
    sortPads(level.pads);
    return level;
}

std::optional<SandboxLevel> levelOfFile(const std::string& bytes) {
    // A short file leaves the rest of the layers as the loaded map has them, as loading it would.
    TileMap layers = tileMap;
    if (!mapBytesInto(bytes, layers))
        return std::nullopt;
    return levelOfLayers(layers);
}

SandboxLevel levelOfLayers(const TileMap& layers) {
    SandboxLevel level{layers, {}};
    // Where the level start puts the pads.
    for (int cell = 0; cell < mapCells; ++cell)
        if (level.map.item[cell] == itemJumpPadMarker)
            level.pads.push_back({cellSize * (cell % mapColumns) + 10, cellSize * (cell / mapColumns) + 30,
                                  itemJumpPadMarker - 1});
    keepLadders(level.map);
    sortPads(level.pads);
    return level;
}

bool sameLevel(const SandboxLevel& a, const SandboxLevel& b) {
    return std::memcmp(&a.map, &b.map, sizeof a.map) == 0 && a.pads.size() == b.pads.size() &&
           std::equal(a.pads.begin(), a.pads.end(), b.pads.begin(),
                      [](const SandboxLevel::Pad& p, const SandboxLevel::Pad& q) {
                          return p.x == q.x && p.y == q.y && p.frame == q.frame;
                      });
}

WorldSandbox::WorldSandbox() : WorldSandbox(levelOfWorld()) {}

WorldSandbox::WorldSandbox(const SandboxLevel& level)
    : savedPlayerCount_(playerCount), savedEntityHead_(entityHead), savedMap_(tileMap),
      savedRandom_(randomState()), savedFrameCounter_(frameCounter), savedMuted_(soundsMuted()),
      pads_(level.pads), fighter_(nullptr) {
    std::memcpy(savedPlayers_, players, sizeof players);
    std::memset(players, 0, sizeof players);
    playerCount = 0;
    entityHead = nullptr;
    frameCounter = 0;
    muteSounds(true);
    tileMap = level.map;
    resetEntities();
    fighter_ = new Player;
    // No player's: the match's statistics count players 0 and 1, and the fighter's falls and burns in
    // here must count for neither, nor stand as the last harm a real player took.
    fighter_->index = -1;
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
    // Every play starts here: mostly the list holds just the pads made below (nothing was harmed), which
    // are only made ready again. The first time, none are made yet.
    size_t listed = 0;
    bool onlyPads = true;
    if (Entity* entity = entityHead) {
        do {
            onlyPads = onlyPads && listed < padList_.size() && entity == padList_[listed];
            ++listed;
            entity = entity->next;
        } while (onlyPads && entity != entityHead);
    }
    if (onlyPads && listed == padList_.size() && padList_.size() == pads_.size()) {
        for (Entity* pad : padList_)
            pad->age = 0;
        return;
    }
    freeEntities();
    for (const SandboxLevel::Pad& pad : pads_)
        new JumpPad(pad.x, pad.y, pad.frame);
    padList_.clear();
    if (Entity* entity = entityHead) {
        do {
            padList_.push_back(entity);
            entity = entity->next;
        } while (entity != entityHead);
    }
}

int WorldSandbox::updatePads() {
    // A ready pad throws only a fighter within its reach, half a cell; one further off than a whole cell
    // is left out, since its update would do nothing. A resting pad counts its rest down; a ready one
    // that throws starts its rest.
    const Player& fighter = *fighter_;
    int thrower = -1;
    for (size_t n = 0; n < padList_.size(); ++n) {
        Entity* pad = padList_[n];
        if (pad->age != 0) {
            pad->update();
        } else if (std::fabs(pad->x - fighter.x) < cellSize && std::fabs(pad->y - fighter.y) < cellSize) {
            pad->update();
            if (pad->age != 0)
                thrower = static_cast<int>(n);
        }
    }
    return thrower;
}
