// The level rules and the reach check over a move map built for the layers given.
#include "ai/level_file_check.h"

#include "ai/level_check.h"
#include "ai/move_map.h"
#include "ai/world_sandbox.h"

#include <utility>

LevelCheck checkLevelLayers(const TileMap& layers, SheetTiles sheets) {
    LevelCheck check{levelRuleFindings(layers, sheets), {}};
    const SandboxLevel level = levelOfLayers(layers);
    LevelReach reach = levelReach(MoveMapBuild(level).finish(), layers, level);
    check.findings.insert(check.findings.end(), reach.problems.begin(), reach.problems.end());
    check.reachable = std::move(reach.reached);
    return check;
}
