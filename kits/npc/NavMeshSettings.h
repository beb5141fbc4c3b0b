#pragma once
#include "engine/content/Reflect.h"

#include <cstdint>

namespace kits::npc {

// How a level's walkable surface is worked out, authored per level on its NavMeshSurface.
struct NavMeshSettings {
    float agentRadius = 0.4f; // metres kept clear of walls
    float agentHeight = 1.8f; // headroom needed
    float maxClimb = 0.4f;    // step height walked over
    float maxSlope = 45;      // degrees
    float cellSize = 0.2f;    // horizontal resolution, metres
    float cellHeight = 0.1f;  // vertical resolution, metres
    int32_t tileSize = 48;    // cells along a tile's side

    // A message naming the first bad value, or empty.
    std::string Check() const;

    STRIKE_RECORD(NavMeshSettings) {
        r.Field("agentRadius", &NavMeshSettings::agentRadius);
        r.Field("agentHeight", &NavMeshSettings::agentHeight);
        r.Field("maxClimb", &NavMeshSettings::maxClimb);
        r.Field("maxSlope", &NavMeshSettings::maxSlope);
        r.Field("cellSize", &NavMeshSettings::cellSize);
        r.Field("cellHeight", &NavMeshSettings::cellHeight);
        r.Field("tileSize", &NavMeshSettings::tileSize);
    }
};

} // namespace kits::npc
