/*
 * Works out how far overlapping agents are to be pushed apart in the ground plane. Compute sorts
 * the agents that take part into a uniform grid, gathers for each the higher-numbered agents in
 * the cells around it, and lets PushPair split the overlap of each pair. Pushes add up in the
 * caller's vector while positions stay as given, so a pair is judged without regard to earlier
 * pushes. The member vectors are scratch space, so one object serves one call at a time.
 */
#include "engine/navigation/detail/AgentSeparation.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

namespace {

// The grid never has more cells than this or four per agent, whichever is more.
constexpr size_t kMinCells = 4096;

void PushPair(const SeparationAgent& a, const SeparationAgent& b, Vector3& pushA, Vector3& pushB) {
    const Vector3 pa = a.position, pb = b.position;
    if (std::fabs(pa.y - pb.y) >= 0.5f * (a.height + b.height))
        return;
    Vector3 d{pa.x - pb.x, 0.f, pa.z - pb.z};
    const float dist = d.Magnitude();
    const float overlap = a.radius + b.radius - dist;
    // Negated so that a NaN distance also ends here.
    if (!(overlap > 0.f))
        return;
    d = dist > 1e-4f ? d / dist : Vector3::Right(); // coincident: split along x, in order
    float wa = a.pushable ? 1.f : 0.f;
    float wb = b.pushable ? 1.f : 0.f;
    // Priority counts only between two agents that can both move. With radii 0.5 and 0.5 at
    // distance 0.8 the overlap is 0.2: equal priorities move 0.1 each, while priority 40 against
    // 50 leaves the first in place and moves the second 0.2.
    if (wa > 0.f && wb > 0.f) {
        if (a.priority < b.priority)
            wa = 0.f;
        else if (b.priority < a.priority)
            wb = 0.f;
    }
    const float total = wa + wb;
    if (total <= 0.f)
        return;
    pushA = pushA + d * (overlap * wa / total);
    pushB = pushB - d * (overlap * wb / total);
}

} // namespace

// `push` must already have an entry per agent; it is added to, never cleared, and the early
// returns leave it untouched. The cell size is the widest diameter, so two overlapping agents are
// at most one cell apart on either axis.
void AgentSeparation::Compute(const std::vector<SeparationAgent>& agents, std::vector<Vector3>& push) {
    float cell = 0.f;
    for (const SeparationAgent& a : agents)
        if (a.avoids)
            cell = std::max(cell, 2.f * a.radius);
    // Agents without width never overlap.
    if (!(cell > 0.f) || !std::isfinite(cell))
        return;

    // Agents at non-finite positions push nobody (every distance to them fails the overlap test).
    const size_t n = agents.size();
    double minX = 0.0, minZ = 0.0, maxX = 0.0, maxZ = 0.0;
    bool any = false;
    for (const SeparationAgent& a : agents) {
        // The binning loop below must skip exactly the same agents, since a position outside these
        // bounds, or a NaN, has no proper cell.
        if (!a.avoids || !std::isfinite(a.position.x) || !std::isfinite(a.position.z))
            continue;
        const double x = a.position.x, z = a.position.z;
        minX = any ? std::min(minX, x) : x;
        maxX = any ? std::max(maxX, x) : x;
        minZ = any ? std::min(minZ, z) : z;
        maxZ = any ? std::max(maxZ, z) : z;
        any = true;
    }
    if (!any)
        return;
    // Wider cells only add candidates, never lose a pair, so vast bounds just coarsen the grid.
    double size = cell;
    // With 1000 by 1000 bounds and cells of 1, 1001 * 1001 cells exceed 4096, so the size becomes
    // 1000 / 63, about 15.9, giving 64 * 64 cells.
    const double limit = static_cast<double>(std::max<size_t>(kMinCells, 4 * n));
    const auto cellsAlong = [&](double extent) { return std::floor(extent / size) + 1.0; };
    if (cellsAlong(maxX - minX) * cellsAlong(maxZ - minZ) > limit)
        size = std::max(maxX - minX, maxZ - minZ) / std::floor(std::sqrt(limit) - 1.0);
    const int32_t width = static_cast<int32_t>(std::min(cellsAlong(maxX - minX), limit));
    const int32_t depth = static_cast<int32_t>(std::min(cellsAlong(maxZ - minZ), limit));
    const auto coord = [&](double v, double lo, int32_t count) {
        return std::clamp(static_cast<int32_t>(std::floor((v - lo) / size)), 0, count - 1);
    };

    cellOf_.assign(n, -1);
    cellStart_.assign(static_cast<size_t>(width) * static_cast<size_t>(depth) + 1, 0);
    for (size_t i = 0; i < n; ++i) {
        const SeparationAgent& a = agents[i];
        if (!a.avoids || !std::isfinite(a.position.x) || !std::isfinite(a.position.z))
            continue;
        cellOf_[i] = coord(a.position.z, minZ, depth) * width + coord(a.position.x, minX, width);
        ++cellStart_[static_cast<size_t>(cellOf_[i]) + 1];
    }
    // Turns counts into start offsets. Agents in cells 0, 2, 0 of three give starts 0, 2, 2, 3 and
    // slots 0, 2, 1.
    for (size_t c = 1; c < cellStart_.size(); ++c)
        cellStart_[c] += cellStart_[c - 1];
    slots_.resize(cellStart_.back());
    fill_.assign(cellStart_.begin(), cellStart_.end() - 1);
    for (size_t i = 0; i < n; ++i)
        if (cellOf_[i] >= 0)
            slots_[fill_[static_cast<size_t>(cellOf_[i])]++] = static_cast<uint32_t>(i);

    for (size_t i = 0; i < n; ++i) {
        if (cellOf_[i] < 0)
            continue;
        const SeparationAgent& a = agents[i];
        const int32_t cx = cellOf_[i] % width;
        const int32_t cz = cellOf_[i] / width;
        near_.clear();
        for (int32_t z = std::max(0, cz - 1); z <= std::min(depth - 1, cz + 1); ++z)
            for (int32_t x = std::max(0, cx - 1); x <= std::min(width - 1, cx + 1); ++x) {
                const size_t c = static_cast<size_t>(z * width + x);
                // Taking higher indices only visits each pair once, from its lower agent.
                for (uint32_t s = cellStart_[c]; s < cellStart_[c + 1]; ++s)
                    if (slots_[s] > i)
                        near_.push_back(slots_[s]);
            }
        // Index order, as testing every pair would add them.
        std::sort(near_.begin(), near_.end());
        for (uint32_t j : near_) {
            const SeparationAgent& b = agents[j];
            if (b.agentTypeID == a.agentTypeID)
                PushPair(a, b, push[i], push[j]);
        }
    }
}

} // namespace engine::detail
