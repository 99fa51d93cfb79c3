/*
 * Checks the stateless calculations of TournamentRules one at a time: ranks, skill tiers and
 * quotas, difficulty blend, standings, race order and rank rewards. Most tests are tables of input
 * and expected output, weighted toward the edges of each range, since these functions clamp or
 * ignore bad numbers instead of failing. Two tests instead check general properties, over random
 * quota shares and over every triple of awkward race entries. The standings tests share Roster,
 * which builds participants from short rows, and Ids, which reduces a table to its order while
 * checking its placements.
 */
#include "tournament/InvalidOperationException.h"
#include "tournament/TournamentRules.h"

#include "engine/core/RandomGenerator.h"

#include <gtest/gtest.h>

#include <type_traits>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <vector>

namespace Karvex {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A rank spans 100 points and a tier three ranks. For 750, 750 / 100 = 7, so the tier is 7 / 3 = 2
// (Gold), the rank 7 % 3 + 1 = 2 and the progress 50.
TEST(TournamentRulesRank, TableOfTotals) {
    struct Case {
        int points;
        TournamentTier tier;
        int rank, clampedPoints, progress;
        bool isMax;
        const char* name;
    };
    // Totals are clamped to 0..1200. The top rank is the one place where progress reaches 100; at
    // 1199 the rank is already Diamond 3 but not yet the maximum.
    const Case cases[] = {
        {-50, TournamentTier::Bronze, 1, 0, 0, false, "Bronze 1"},
        {0, TournamentTier::Bronze, 1, 0, 0, false, "Bronze 1"},
        {99, TournamentTier::Bronze, 1, 99, 99, false, "Bronze 1"},
        {100, TournamentTier::Bronze, 2, 100, 0, false, "Bronze 2"},
        {299, TournamentTier::Bronze, 3, 299, 99, false, "Bronze 3"},
        {300, TournamentTier::Silver, 1, 300, 0, false, "Silver 1"},
        {750, TournamentTier::Gold, 2, 750, 50, false, "Gold 2"},
        {1199, TournamentTier::Diamond, 3, 1199, 99, false, "Diamond 3"},
        {1200, TournamentTier::Diamond, 3, 1200, 100, true, "Diamond 3"},
        {5000, TournamentTier::Diamond, 3, 1200, 100, true, "Diamond 3"},
        {INT_MIN, TournamentTier::Bronze, 1, 0, 0, false, "Bronze 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        const TournamentRankInfo info = TournamentRules::GetRank(c.points);
        EXPECT_EQ(info.tier, c.tier);
        EXPECT_EQ(info.rank, c.rank);
        EXPECT_EQ(info.points, c.clampedPoints);
        EXPECT_EQ(info.progress, c.progress);
        EXPECT_EQ(info.isMaxRank, c.isMax);
        EXPECT_EQ(info.DisplayName(), c.name);
    }
}

TEST(TournamentRulesRank, PreviousAndSkillTiers) {
    const auto tier = [](int v) { return static_cast<TournamentTier>(v); };
    struct PreviousCase {
        int tier, expected;
    };
    // Out-of-range tiers are clamped before stepping down: 9 becomes 3 and then 2, while -4
    // becomes 0 and stays there.
    for (const PreviousCase c : {PreviousCase{0, 0}, {1, 0}, {2, 1}, {3, 2}, {-4, 0}, {9, 2}}) {
        SCOPED_TRACE(c.tier);
        EXPECT_EQ(TournamentRules::GetPreviousTier(tier(c.tier)), tier(c.expected));
    }
    struct SkillCase {
        int tier, skill, expected;
    };
    // Skill 0 shifts the tier down by one, 1 keeps it and 2 shifts it up, and the result stays
    // within the table. The order of clamping matters: for -5 with skill 2, shifting first would
    // give -4 and then 0 instead of 1.
    const SkillCase skills[] = {
        {0, 0, 0},  {0, 1, 0}, {0, 2, 1}, {1, 2, 2},
        {2, 0, 1},  {3, 2, 3}, {3, 0, 2}, {-5, 2, 1}, // garbage tier clamps to Bronze first
        {12, 0, 2},                                   // and to Diamond
        {1, 7, 1},                                    // unknown skill shifts nothing
    };
    for (const SkillCase& c : skills) {
        SCOPED_TRACE(testing::Message() << c.tier << "/" << c.skill);
        EXPECT_EQ(TournamentRules::GetSkillTier(tier(c.tier), static_cast<TournamentAISkill>(c.skill)),
                  tier(c.expected));
    }
}

// Each group first gets the floor of its share, then the leftover places go to the largest
// remainders. For 19 the shares are 3.8, 9.5 and 5.7; the floors 3, 9 and 5 leave two places,
// which go to the .8 and the .7, giving 4, 9 and 6.
TEST(TournamentRulesQuotas, LargestRemainderTable) {
    struct Case {
        int count;
        float weak, average, skilled;
        int expectWeak, expectAverage, expectSkilled;
    };
    const Case cases[] = {
        {19, 0.2f, 0.5f, 0.3f, 4, 9, 6},  {19, 0.f, 0.f, 0.f, 0, 19, 0}, // nothing set: everyone Average
        {10, kNaN, kInf, 0.5f, 0, 0, 10},                                // non-finite shares read 0
        {10, -1.f, 3.f, 1.f, 0, 5, 5},                                   // clamped to 0..1 before normalising
        {3, 1.f, 1.f, 1.f, 1, 1, 1},                                     // exact thirds
        {2, 1.f, 1.f, 1.f, 1, 1, 0},                                     // tie goes to the earlier group
        {1, 0.f, 0.f, 1.f, 0, 0, 1},      {0, 0.2f, 0.5f, 0.3f, 0, 0, 0}, {-7, 0.2f, 0.5f, 0.3f, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // Starting from -1 exposes a path that returns without writing an output, which matters
        // most where the expected count is 0.
        int weak = -1, average = -1, skilled = -1;
        TournamentRules::GetSkillQuotas(c.count, c.weak, c.average, c.skilled, weak, average, skilled);
        EXPECT_EQ(weak, c.expectWeak);
        EXPECT_EQ(average, c.expectAverage);
        EXPECT_EQ(skilled, c.expectSkilled);
    }
}

TEST(TournamentRulesQuotas, SweepAlwaysSumsToCountWithinOneOfFloor) {
    // The fixed seed makes a failing trial repeatable.
    engine::RandomGenerator random(1234);
    const float oddValues[] = {0.f, 1.f, kNaN, kInf, -kInf, -0.5f, 2.f};
    for (int trial = 0; trial < 4000; ++trial) {
        const int count = random.Range(1, 200);
        float shares[3];
        // About one share in ten is an odd value, so bad and ordinary shares meet in one call.
        // Indexing seven entries with Range(0, 7) relies on the upper bound being exclusive.
        for (float& share : shares)
            share = random.Value() < 0.1f ? oddValues[random.Range(0, 7)] : random.Value();
        int counts[3];
        TournamentRules::GetSkillQuotas(count, shares[0], shares[1], shares[2], counts[0], counts[1],
                                        counts[2]);
        ASSERT_EQ(counts[0] + counts[1] + counts[2], count) << "trial " << trial;
        float clamped[3];
        float sum = 0.f;
        for (int i = 0; i < 3; ++i) {
            clamped[i] = std::isfinite(shares[i]) ? std::clamp(shares[i], 0.f, 1.f) : 0.f;
            sum += clamped[i];
        }
        for (int i = 0; i < 3; ++i) {
            // When the cleaned shares add up to almost nothing, the whole count belongs to the
            // middle group, which also avoids dividing by zero.
            const float share = sum <= 0.000001f ? (i == 1 ? 1.f : 0.f) : clamped[i] / sum;
            const int floor = static_cast<int>(std::floor(share * static_cast<float>(count)));
            ASSERT_GE(counts[i], floor) << "trial " << trial;
            // Three fractional parts add up to less than 3, so at most two places are left over
            // and no group needs more than one of them.
            ASSERT_LE(counts[i], floor + 1) << "trial " << trial;
        }
    }
    int weak, average, skilled;
    TournamentRules::GetSkillQuotas(INT_MAX, 0.2f, 0.5f, 0.3f, weak, average, skilled);
    // Widening the first operand makes the whole sum 64-bit, so counts that are too large show up
    // as a mismatch instead of overflowing an int.
    EXPECT_EQ(static_cast<int64_t>(weak) + average + skilled, INT_MAX);
    EXPECT_GE(weak, 0);
    EXPECT_GE(skilled, 0);
}

// The blend grows linearly from 0 in first place to the maximum in last: for 11 of 20 it is 10 /
// 19 * 0.7, about 0.3684. Placements are clamped to 1..count and the maximum to 0..1, NaN reads as
// 0, and a field of one or none gives 0 because count - 1 could not be a divisor.
TEST(TournamentRulesBlend, PlacementTable) {
    struct Case {
        int placement, count;
        float maximum, expected;
    };
    const Case cases[] = {
        {1, 20, 0.7f, 0.f},   {20, 20, 0.7f, 0.7f}, {11, 20, 0.7f, 0.36842105f}, {-3, 20, 0.7f, 0.f},
        {40, 20, 0.7f, 0.7f}, {5, 1, 0.7f, 0.f},    {1, 0, 0.7f, 0.f},           {20, 20, kNaN, 0.f},
        {20, 20, 3.f, 1.f},   {20, 20, -1.f, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.placement << "/" << c.count << "/" << c.maximum);
        EXPECT_FLOAT_EQ(TournamentRules::GetPlacementDifficultyBlend(c.placement, c.count, c.maximum),
                        c.expected);
    }
}

// Each row is an id, a total and the last round's points. The id doubles as the display name, and
// only the id "player" sets the player flag, so a roster without that row has no player.
std::vector<TournamentParticipantState>
Roster(std::initializer_list<std::tuple<const char*, int, int>> rows) {
    std::vector<TournamentParticipantState> participants;
    for (const auto& [id, total, round] : rows) {
        TournamentParticipantState p(id, id, std::string(id) == "player", false);
        p.totalPoints = total;
        p.lastRoundPoints = round;
        participants.push_back(p);
    }
    return participants;
}

// Besides collecting the order, this verifies that placements run 1, 2, 3 without gaps or shared
// places, even for tied totals. EXPECT is used because gtest's ASSERT macros do not compile in a
// function that returns a value.
std::vector<std::string> Ids(const std::vector<TournamentStanding>& standings) {
    std::vector<std::string> ids;
    for (size_t i = 0; i < standings.size(); ++i) {
        EXPECT_EQ(standings[i].placement, static_cast<int>(i) + 1);
        ids.push_back(standings[i].id);
    }
    return ids;
}

TEST(TournamentRulesStandings, OverallTieChainIsOrdinalId) {
    const auto participants = Roster({{"rival_10", 50, 0},
                                      {"rival_02", 50, 0},
                                      {"player", 50, 0},
                                      {"rival_01", 80, 0},
                                      {"Rival_05", 50, 0}});
    // Ordinal: capitals sort before lower case, so "Rival_05" leads the tied group.
    EXPECT_EQ(Ids(TournamentRules::CreateStandings(participants)),
              (std::vector<std::string>{"rival_01", "Rival_05", "player", "rival_02", "rival_10"}));
}

// Round points decide first, so rival_01 comes last in spite of the highest total, 99. Among the
// three with 20, rival_02 leads on its total of 90, and player and rival_03 tie on both figures
// and fall back to the id.
TEST(TournamentRulesStandings, RoundTieChainIsRoundThenTotalThenId) {
    const auto participants = Roster({{"rival_03", 10, 20},
                                      {"rival_02", 90, 20},
                                      {"rival_10", 40, 30},
                                      {"player", 10, 20},
                                      {"rival_01", 99, 5}});
    EXPECT_EQ(Ids(TournamentRules::CreateRoundStandings(participants)),
              (std::vector<std::string>{"rival_10", "rival_02", "player", "rival_03", "rival_01"}));
}

TEST(TournamentRulesStandings, FindPlayerStanding) {
    const auto standings = TournamentRules::CreateStandings(Roster({{"rival_01", 5, 0}, {"player", 1, 0}}));
    EXPECT_EQ(TournamentRules::FindPlayerStanding(standings).placement, 2);

    const auto rivals = TournamentRules::CreateStandings(Roster({{"rival_01", 5, 0}}));
    try {
        TournamentRules::FindPlayerStanding(rivals);
        FAIL() << "expected an error";
    } catch (const InvalidOperationException& error) {
        EXPECT_STREQ(error.what(), "The tournament standings do not contain a player.");
    }
    // An empty table is handled like one without a player: it throws instead of returning a blank
    // standing.
    EXPECT_THROW(TournamentRules::FindPlayerStanding({}), std::logic_error);

    // The table is a temporary here: what comes back must outlive it.
    static_assert(!std::is_reference_v<decltype(TournamentRules::FindPlayerStanding({}))>);
    // Binding a by-value result to a const reference extends its lifetime. A reference into the
    // table would dangle, because the temporary table is destroyed at the end of this statement.
    const auto& me = TournamentRules::FindPlayerStanding(
        TournamentRules::CreateStandings(Roster({{"rival_01", 5, 0}, {"player", 9, 0}})));
    EXPECT_EQ(me.placement, 1);
    EXPECT_EQ(me.id, "player");
}

// Entries fall into blocks in the order finished, running, dead, unknown, and each block has its
// own rule before the id decides.
TEST(TournamentRulesRaceOrder, PairsAcrossAndInsideBlocks) {
    using P = TournamentRioterProgress;
    struct Case {
        P left, right;
        int expected;
    };
    // In the early rows the left entry has the later id "b" and still wins, and where "a" is
    // expected to lose it has the earlier id. A comparison that fell through to the id would
    // therefore give the opposite sign.
    const Case cases[] = {
        {P("b", 1, -50.f, 0), P("a", 0, -1.f, 0), -1},  // finished before running
        {P("b", 3, -kInf, 0), P("a", 0, -kInf, 2), -1}, // finished before dead
        {P("b", 0, -90.f, 0), P("a", 0, -5.f, 1), -1},  // running before dead
        {P("b", 0, -90.f, 0), P("a", 0, -kInf, 0), -1}, // running before unknown
        {P("a", 2, 0.f, 0), P("b", 1, 0.f, 0), 1},      // lower finish order first
        {P("a", 0, -20.f, 0), P("b", 0, -10.f, 0), 1},  // nearer the finish first
        {P("a", 0, -kInf, 1), P("b", 0, -kInf, 3), 1},  // later death first
        {P("a", 0, -kInf, 0), P("b", 0, -kInf, 1), 1},  // alive but unknown after every dead one
        {P("a", 0, kNaN, 0), P("b", 0, -kInf, 0), -1},  // NaN progress reads as unknown: id decides
        {P("a", 0, kNaN, 0), P("b", 0, -1000.f, 0), 1}, // and sorts after any known progress
        {P("rival_02", 0, -5.f, 0), P("rival_10", 0, -5.f, 0), -1},
        {P("rival_10", 1, 0.f, 0), P("rival_10", 1, 0.f, 0), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left.id << " vs " << c.right.id << " expecting " << c.expected);
        EXPECT_EQ(TournamentRules::CompareRioterRaceOrder(c.left, c.right), c.expected);
        // Swapping the arguments must flip the sign exactly, so the function has to return -1, 0
        // or 1 and not just any negative or positive number.
        EXPECT_EQ(TournamentRules::CompareRioterRaceOrder(c.right, c.left), -c.expected);
    }
}

// Sorting with a comparison that is not a strict weak order is undefined behaviour. Comparing a
// raw NaN would break the order: it would seem equal to both -10 and 0, which are not equal to
// each other.
TEST(TournamentRulesRaceOrder, IsStrictWeakOrderWithNaNAndInfinity) {
    std::vector<TournamentRioterProgress> entries;
    const float progresses[] = {-kInf, kNaN, -10.f, -3.f, -3.f, 0.f, kInf};
    // Ids repeat after five entries, so the 28 combinations contain pairs that share an id as well
    // as pairs that differ in it.
    int n = 0;
    for (float progress : progresses)
        for (int finish : {0, 2})
            for (int death : {0, 1})
                entries.emplace_back("r" + std::to_string(n++ % 5), finish, progress, death);
    const auto less = [](const auto& a, const auto& b) {
        return TournamentRules::CompareRioterRaceOrder(a, b) < 0;
    };
    for (const auto& a : entries) {
        EXPECT_FALSE(less(a, a));
        for (const auto& b : entries) {
            // Two entries are equivalent when neither sorts before the other. This relation must
            // carry over from a to c through b, just as the ordering itself must.
            const bool equivalentAB = !less(a, b) && !less(b, a);
            for (const auto& c : entries) {
                if (less(a, b) && less(b, c)) {
                    ASSERT_TRUE(less(a, c));
                }
                const bool equivalentBC = !less(b, c) && !less(c, b);
                if (equivalentAB && equivalentBC) {
                    ASSERT_TRUE(!less(a, c) && !less(c, a));
                }
            }
        }
    }
}

// Placement n reads entry n - 1. A negative reward is raised to 0, and a placement outside the
// list, including 0 and INT_MAX, earns nothing rather than reading out of bounds.
TEST(TournamentRulesRankReward, Table) {
    const std::vector<int> rewards{100, -5, 70};
    struct Case {
        int placement, expected;
    };
    for (const Case c : {Case{1, 100}, {2, 0}, {3, 70}, {4, 0}, {0, 0}, {-1, 0}, {INT_MAX, 0}}) {
        SCOPED_TRACE(c.placement);
        EXPECT_EQ(TournamentRules::GetRankReward(c.placement, rewards), c.expected);
    }
    EXPECT_EQ(TournamentRules::GetRankReward(1, {}), 0);
}

} // namespace
} // namespace Karvex
