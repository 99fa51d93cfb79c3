#pragma once

namespace engine {

// Which mesh (agent type) and which areas a query may use.
struct NavMeshQueryFilter {
    int agentTypeID = 0; // mesh of this agent type
    int areaMask = -1;   // one bit per area; -1 = all areas
};

} // namespace engine
