/*
 * Checks the grid-based agent separation against a brute-force reference that visits each pair of
 * agents once in index order. A seeded generator makes crowds from a table of cases, the reference
 * and the grid each turn the same crowd into one push vector per agent, and the x and z parts must
 * be equal with no tolerance. Float addition depends on order, so finding the right pairs is not
 * enough: the grid must also add their pushes in the reference's order.
 */
#include "engine/navigation/detail/AgentSeparation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace engine::detail {
namespace {

// Every pair in index order: the behaviour the grid must reproduce bit for bit.
std::vector<Vector3> AllPairs(const std::vector<SeparationAgent>& agents) {
    std::vector<Vector3> push(agents.size(), Vector3::Zero());
    for (size_t i = 0; i < agents.size(); ++i) {
        const SeparationAgent& a = agents[i];
        if (!a.avoids)
            continue;
        for (size_t j = i + 1; j < agents.size(); ++j) {
            const SeparationAgent& b = agents[j];
            if (!b.avoids || b.agentTypeID != a.agentTypeID)
                continue;
            // Heights 2 and 1 give a limit of 1.5: a pair whose y values differ by that much or
            // more is left alone, however close in x and z.
            if (std::fabs(a.position.y - b.position.y) >= 0.5f * (a.height + b.height))
                continue;
            Vector3 d{a.position.x - b.position.x, 0.f, a.position.z - b.position.z};
            const float dist = d.Magnitude();
            const float overlap = a.radius + b.radius - dist;
            // Written as a negated comparison, so agents that just touch (overlap 0) are skipped
            // and a NaN is skipped as well.
            if (!(overlap > 0.f))
                continue;
            // Coincident centres have no direction to divide out, so a fixed one is used: the
            // lower index goes right and the higher index goes left.
            d = dist > 1e-4f ? d / dist : Vector3::Right();
            float wa = a.pushable ? 1.f : 0.f;
            float wb = b.pushable ? 1.f : 0.f;
            // Priority matters only when both can move, and the lower number holds its place. With
            // an overlap of 0.2, equal priorities move 0.1 each, while 25 against 50 moves only
            // the second agent, by the full 0.2.
            if (wa > 0.f && wb > 0.f) {
                if (a.priority < b.priority)
                    wa = 0.f;
                else if (b.priority < a.priority)
                    wb = 0.f;
            }
            const float total = wa + wb;
            if (total <= 0.f)
                continue;
            push[i] = push[i] + d * (overlap * wa / total);
            push[j] = push[j] - d * (overlap * wb / total);
        }
    }
    return push;
}

struct CrowdCase {
    const char* name;
    int count;
    float area;      // agents spread over [-area, area] in x and z
    float minRadius; // radii drawn from [minRadius, maxRadius]
    float maxRadius;
    int types;        // agent types drawn from [0, types)
    float snap;       // > 0: positions on a lattice of this pitch, so many coincide or touch exactly
    float farOutlier; // > 0: one agent this far away, far beyond any sensible cell index
};

// GoogleTest finds this overload through the argument's namespace and prints the case name in
// failures instead of the raw bytes of the struct.
void PrintTo(const CrowdCase& c, std::ostream* os) {
    *os << c.name;
}

class AgentSeparationTest : public ::testing::TestWithParam<CrowdCase> {};

std::vector<SeparationAgent> Crowd(const CrowdCase& c, uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> pos(-c.area, c.area);
    std::uniform_real_distribution<float> radius(c.minRadius, c.maxRadius);
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    std::vector<SeparationAgent> agents(static_cast<size_t>(c.count));
    for (SeparationAgent& a : agents) {
        a.position = {pos(rng), unit(rng) < 0.2f ? 2.f * unit(rng) : 0.f, pos(rng)};
        if (c.snap > 0.f) {
            a.position.x = std::round(a.position.x / c.snap) * c.snap;
            a.position.z = std::round(a.position.z / c.snap) * c.snap;
        }
        a.radius = radius(rng);
        a.height = 0.5f + 2.f * unit(rng);
        // The modulo folds a product that rounds up to `types` back to type 0, so the range stays
        // [0, types).
        a.agentTypeID = static_cast<int>(unit(rng) * static_cast<float>(c.types)) % c.types;
        a.priority = static_cast<int>(unit(rng) * 4.f) * 25; // few values, so ties are common
        a.avoids = unit(rng) < 0.9f;
        a.pushable = a.avoids && unit(rng) < 0.85f;
    }
    // Floats near 1e12 are 65536 apart, so adding 0.1 changes nothing: the first and last agents
    // land on one spot and take the fixed-direction branch.
    if (c.farOutlier > 0.f) {
        agents.back().position = {c.farOutlier, 0.f, -c.farOutlier};
        agents.front().position = {c.farOutlier + 0.1f, 0.f, -c.farOutlier};
    }
    return agents;
}

TEST_P(AgentSeparationTest, GridGivesTheSamePushesAsEveryPair) {
    const CrowdCase& c = GetParam();
    AgentSeparation grid; // reused across frames, as the system does
    for (uint32_t seed = 1; seed <= 5; ++seed) {
        const std::vector<SeparationAgent> agents = Crowd(c, seed);
        const std::vector<Vector3> expected = AllPairs(agents);
        std::vector<Vector3> push(agents.size(), Vector3::Zero());
        grid.Compute(agents, push);
        int pushed = 0;
        for (size_t i = 0; i < agents.size(); ++i) {
            // Bitwise: the same pairs added in the same order.
            EXPECT_EQ(push[i].x, expected[i].x) << "seed " << seed << " agent " << i;
            EXPECT_EQ(push[i].z, expected[i].z) << "seed " << seed << " agent " << i;
            pushed += expected[i] != Vector3::Zero() ? 1 : 0;
        }
        // Guards against a comparison of zeros with zeros: 400 agents must give more than 40
        // pushed ones. With zero radii the overlap is never positive, so that case is exempt.
        if (c.maxRadius > 0.f) {
            EXPECT_GT(pushed, c.count / 10) << "sanity: the crowd overlaps";
        }
    }
}

// In the lattice case the radii are 0.5 and the pitch is 0.5, so neighbours two steps apart are
// exactly 1 apart and have an overlap of exactly 0.
INSTANTIATE_TEST_SUITE_P(
    Crowds, AgentSeparationTest,
    ::testing::Values(CrowdCase{"Dense", 400, 6.f, 0.3f, 0.6f, 1, 0.f, 0.f},
                      CrowdCase{"MixedSizesAndTypes", 300, 10.f, 0.1f, 1.5f, 3, 0.f, 0.f},
                      CrowdCase{"LatticeWithCoincidentAgents", 300, 4.f, 0.5f, 0.5f, 2, 0.5f, 0.f},
                      CrowdCase{"NegativeAndFarCoordinates", 200, 5.f, 0.4f, 0.4f, 1, 0.f, 1e12f},
                      CrowdCase{"NoWidth", 50, 2.f, 0.f, 0.f, 1, 0.f, 0.f}),
    [](const auto& p) { return std::string(p.param.name); });

} // namespace
} // namespace engine::detail
