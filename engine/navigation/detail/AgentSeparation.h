#pragma once

#include "engine/math/Vector3.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine::detail {

// One agent as the separation pass sees it.
struct SeparationAgent {
    Vector3 position;      // where this frame's step would take it
    float radius = 0.f;    // avoidance radius
    float height = 0.f;    // avoidance height
    int agentTypeID = 0;   // only agents of one type push each other
    int priority = 50;     // lower values matter more
    bool avoids = false;   // takes part in avoidance at all
    bool pushable = false; // may be moved by a push
};

// Pushes that move overlapping agents apart. A uniform grid (cells as wide as the widest agent)
// finds the candidates, so the cost grows with the number of agents, not of pairs; pairs are still
// taken in index order, so the pushes are exactly those of testing every pair.
class AgentSeparation {
public:
    // Adds to push[i] (sized like `agents`) agent i's share of every overlap it is in.
    void Compute(const std::vector<SeparationAgent>& agents, std::vector<Vector3>& push);

private:
    struct Cell {
        uint32_t begin = 0, end = 0; // range in slots_
    };
    std::vector<uint64_t> keys_;               // cell of each agent
    std::unordered_map<uint64_t, Cell> cells_; // kept across frames for its buckets
    std::vector<uint32_t> slots_;              // agent indices grouped by cell, ascending in each
    std::vector<uint32_t> near_;               // candidates of one agent
};

} // namespace engine::detail
