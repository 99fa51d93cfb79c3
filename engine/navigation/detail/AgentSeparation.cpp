#include "engine/navigation/detail/AgentSeparation.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

namespace {

// Far enough for any map; clamping keeps neighbour cells adjacent and the key in range.
constexpr double kMaxCell = 1 << 30;

int32_t CellCoord(float v, float cell) {
    const double c = std::floor(static_cast<double>(v) / static_cast<double>(cell));
    if (!(c > -kMaxCell))
        return static_cast<int32_t>(-kMaxCell); // also NaN
    return static_cast<int32_t>(std::min(c, kMaxCell));
}

uint64_t Key(int32_t x, int32_t z) {
    return static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32 | static_cast<uint32_t>(z);
}

void PushPair(const SeparationAgent& a, const SeparationAgent& b, Vector3& pushA, Vector3& pushB) {
    const Vector3 pa = a.position, pb = b.position;
    if (std::fabs(pa.y - pb.y) >= 0.5f * (a.height + b.height))
        return;
    Vector3 d{pa.x - pb.x, 0.f, pa.z - pb.z};
    const float dist = d.Magnitude();
    const float overlap = a.radius + b.radius - dist;
    if (!(overlap > 0.f))
        return;
    d = dist > 1e-4f ? d / dist : Vector3::Right(); // coincident: split along x, in order
    float wa = a.pushable ? 1.f : 0.f;
    float wb = b.pushable ? 1.f : 0.f;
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

void AgentSeparation::Compute(const std::vector<SeparationAgent>& agents, std::vector<Vector3>& push) {
    float cell = 0.f;
    for (const SeparationAgent& a : agents)
        if (a.avoids)
            cell = std::max(cell, 2.f * a.radius);
    // Agents without width never overlap.
    if (!(cell > 0.f) || !std::isfinite(cell))
        return;

    const size_t n = agents.size();
    keys_.assign(n, 0);
    cells_.clear();
    for (size_t i = 0; i < n; ++i) {
        if (!agents[i].avoids)
            continue;
        keys_[i] = Key(CellCoord(agents[i].position.x, cell), CellCoord(agents[i].position.z, cell));
        ++cells_[keys_[i]].end;
    }
    uint32_t next = 0;
    for (auto& [key, c] : cells_) {
        const uint32_t count = c.end;
        c.begin = c.end = next;
        next += count;
    }
    slots_.resize(next);
    for (size_t i = 0; i < n; ++i)
        if (agents[i].avoids)
            slots_[cells_[keys_[i]].end++] = static_cast<uint32_t>(i);

    for (size_t i = 0; i < n; ++i) {
        const SeparationAgent& a = agents[i];
        if (!a.avoids)
            continue;
        const int32_t cx = static_cast<int32_t>(keys_[i] >> 32);
        const int32_t cz = static_cast<int32_t>(static_cast<uint32_t>(keys_[i]));
        near_.clear();
        for (int32_t dx = -1; dx <= 1; ++dx)
            for (int32_t dz = -1; dz <= 1; ++dz) {
                auto it = cells_.find(Key(cx + dx, cz + dz));
                if (it == cells_.end())
                    continue;
                for (uint32_t s = it->second.begin; s < it->second.end; ++s)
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
