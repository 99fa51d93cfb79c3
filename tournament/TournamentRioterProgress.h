#pragma once

#include <limits>
#include <string>
#include <utility>

namespace Karvex {

// One rioter's race state at the moment of a snapshot.
struct TournamentRioterProgress {
    std::string id;      // participant id
    int finishOrder = 0; // 1-based order of reaching the finish; 0 when not finished
    // Minus the distance to the finish line (larger is nearer); minus infinity when unknown.
    float forwardProgress = -std::numeric_limits<float>::infinity();
    int deathOrder = 0; // 1-based order of dying; 0 when alive

    // Reads as an unknown rioter: not finished, alive, progress unknown.
    TournamentRioterProgress() = default;
    // The four values in declaration order.
    TournamentRioterProgress(std::string id_, int finishOrder_, float forwardProgress_, int deathOrder_)
        : id(std::move(id_)), finishOrder(finishOrder_), forwardProgress(forwardProgress_),
          deathOrder(deathOrder_) {}
};

} // namespace Karvex
