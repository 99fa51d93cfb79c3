#pragma once

#include "engine/math/Vector3.h"

#include <cstdint>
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

// Pushes that move overlapping agents apart. A flat uniform grid over the agents' bounds (cells at
// least as wide as the widest agent, wider when the bounds are vast) finds the candidates, so the
// cost grows with the number of agents, not of pairs; pairs are still taken in index order, so the
// pushes are exactly those of testing every pair.
class AgentSeparation {
public:
    // Adds to push[i] (sized like `agents`) agent i's share of every overlap it is in.
    void Compute(const std::vector<SeparationAgent>& agents, std::vector<Vector3>& push);

private:
    std::vector<int32_t> cellOf_;     // grid cell of each agent, -1 when it takes no part
    std::vector<uint32_t> cellStart_; // per cell, its first slot (one extra entry closes the last)
    std::vector<uint32_t> fill_;      // per cell, the next free slot while filling
    std::vector<uint32_t> slots_;     // agent indices grouped by cell, ascending in each
    std::vector<uint32_t> near_;      // candidates of one agent
};

} // namespace engine::detail
