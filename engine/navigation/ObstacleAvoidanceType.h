#pragma once

namespace engine {

// How much an agent avoids others. Every level but NoObstacleAvoidance uses the same separation.
enum class ObstacleAvoidanceType {
    NoObstacleAvoidance,
    LowQualityObstacleAvoidance,
    MedQualityObstacleAvoidance,
    GoodQualityObstacleAvoidance,
    HighQualityObstacleAvoidance,
};

} // namespace engine
