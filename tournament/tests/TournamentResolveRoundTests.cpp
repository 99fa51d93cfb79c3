/*
 * Drives TournamentRules::ResolveRound through a police round, a rioter player who finishes, fails
 * or is arrested, and incomplete input. The fixture owns the roster, race, arrests and rolls;
 * SetUp points the input record at them, so a test edits the containers, sets the round flags and
 * calls Resolve. Under the default rules rivals score by one scheme: free rioters take 30, 28, 26
 * and so on in race order, the n-th arrested takes 2n, a killed one takes half its place's points,
 * and police take 20 per arrest. Looping tests reuse one fixture, so each case must reset what the
 * last one left.
 */
#include "tournament/ArgumentNullException.h"
#include "tournament/TournamentConfig.h"
#include "tournament/TournamentRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Karvex {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

using Points = std::map<std::string, int>;
using Ids = std::vector<std::string>;

// A round being resolved: the roster, the frozen race and the rolls, with the default rules.
class ResolveRoundTest : public testing::Test {
protected:
    TournamentConfig config;
    std::vector<TournamentParticipantState> participants;
    std::vector<TournamentRioterProgress> progress;
    std::set<std::string> killed;
    std::map<std::string, int> arrestOrders;
    std::set<std::string> arrested;
    std::map<std::string, int> policeCounts;
    std::vector<float> rolls;
    TournamentRoundResolutionInput input;

    // The input holds the addresses of the fixture's containers, not copies. Clearing, refilling
    // or assigning a container keeps its address, so the next Resolve sees the new contents
    // without any rewiring.
    void SetUp() override {
        input.participants = &participants;
        input.rioterProgress = &progress;
        input.killedRioterIds = &killed;
        input.rioterArrestOrders = &arrestOrders;
        input.arrestedRioterIds = &arrested;
        input.policeArrestCounts = &policeCounts;
        input.automaticArrestRolls = &rolls;
    }

    void AddPlayer(bool police, int total = 0) {
        participants.emplace_back("player", "Me", true, police);
        participants.back().totalPoints = total;
    }
    void AddRival(const std::string& id, bool police, int total = 0) {
        participants.emplace_back(id, id, false, police);
        participants.back().totalPoints = total;
    }
    // The forward value is a signed distance: 0 at the finish, more negative farther back, and
    // -kInf when unknown. A finish or death order of 0 means that it has not happened.
    void Race(const std::string& id, int finish, float forward, int death = 0) {
        progress.emplace_back(id, finish, forward, death);
    }
    // Fills the arrested set and the order map together. A test that wants an arrest without a
    // recorded order inserts into the set alone.
    void Arrest(const std::string& id, int order) {
        arrested.insert(id);
        arrestOrders[id] = order;
    }
    // rival_01..rival_<count> as rioters, rival_i standing i * 10 m from the finish.
    void AddRunners(int count) {
        // Runners are appended in id order, so with an empty progress list rival i ends up at
        // index i - 1, and a higher number means farther behind.
        for (int i = 1; i <= count; ++i) {
            const std::string id = TournamentConfig::OpponentId(i);
            AddRival(id, false);
            Race(id, 0, -10.f * static_cast<float>(i));
        }
    }

    TournamentRoundResolutionResult Resolve() { return TournamentRules::ResolveRound(&config, &input); }
};

// A police player scores 20 per arrest, but only when the round succeeded: 3 arrests give 60, a
// failed round gives 0, and a negative count is read as 0. The rivals' points are the same in all
// three cases, because the player's outcome does not affect them.
TEST_F(ResolveRoundTest, PoliceRound) {
    struct Case {
        bool succeeded;
        int arrests, expected;
    };
    for (const Case c : {Case{true, 3, 60}, {false, 3, 0}, {true, -2, 0}}) {
        SCOPED_TRACE(testing::Message() << c.succeeded << "/" << c.arrests);
        // The fixture lives for the whole test, so without these clears the second case would add
        // another player and duplicate rivals.
        participants.clear();
        progress.clear();
        arrested.clear();
        arrestOrders.clear();
        AddPlayer(true);
        AddRival("rival_01", true);
        policeCounts = {{"rival_01", 2}};
        AddRival("rival_02", false);
        AddRival("rival_03", false);
        AddRival("rival_04", false);
        AddRival("rival_05", false);
        // The finish orders run against the id order, so rival_03 must take 30 and rival_02 28;
        // scoring by id or by insertion would swap them.
        Race("rival_02", 2, 0.f);
        Race("rival_03", 1, 0.f);
        Race("rival_04", 0, -10.f);
        Arrest("rival_05", 1);
        input.isPoliceRound = true;
        input.playerSucceeded = c.succeeded;
        input.playerArrestCount = c.arrests;

        const auto result = Resolve();
        EXPECT_EQ(result.playerRoundPoints, c.expected);
        EXPECT_EQ(result.playerRoundPlacement, 0);
        // rival_01 made 2 arrests for 40. The free rioters follow as 03, 02, 04 with 30, 28 and
        // 26, and rival_05, arrested first, gets 2 instead of a place.
        EXPECT_EQ(result.roundPoints, (Points{{"player", c.expected},
                                              {"rival_01", 40},
                                              {"rival_02", 28},
                                              {"rival_03", 30},
                                              {"rival_04", 26},
                                              {"rival_05", 2}}));
        EXPECT_TRUE(result.automaticArrestedRioterIds.empty());
    }
}

// Death wins when a rioter is both killed and arrested. Such a rioter keeps a place in the race
// order, behind the finished and the running, and gets half that place's points instead of arrest
// points.
TEST_F(ResolveRoundTest, DiedAndArrestedScoresAsKilled) {
    AddPlayer(true);
    AddRival("rival_01", false);
    AddRival("rival_02", false);
    AddRival("rival_03", false);
    Race("rival_01", 1, 0.f);
    Race("rival_02", 0, -kInf, 1);
    Race("rival_03", 0, -5.f);
    Arrest("rival_02", 2);
    killed.insert("rival_02");
    input.isPoliceRound = true;
    input.playerSucceeded = true;

    const auto result = Resolve();
    EXPECT_EQ(result.roundPoints.at("rival_01"), 30);
    EXPECT_EQ(result.roundPoints.at("rival_03"), 28);
    EXPECT_EQ(result.roundPoints.at("rival_02"), 13); // third place, halved
    // The full map is compared, so it also shows that only killed rioters are listed with a figure
    // from before the penalty.
    EXPECT_EQ(result.roundPointsBeforeDeathPenalty, (Points{{"rival_02", 26}}));
    EXPECT_EQ(result.killedRioterIds, (std::set<std::string>{"rival_02"}));
    // The killed rioter must leave both the arrested set and the order map, or later readers would
    // see two outcomes for one id.
    EXPECT_FALSE(result.arrestedRioterIds.count("rival_02"));
    EXPECT_FALSE(result.rioterArrestOrders.count("rival_02"));
}

// A player finishing in the top five locks the first five places, and arrests are then forced on
// the farthest of the others until the target count is met. No rolls are supplied, so these
// arrests do not depend on chance.
TEST_F(ResolveRoundTest, TopFinishForcesArrestsAndCreditsPolice) {
    AddPlayer(false, 100);
    AddRunners(12);
    // The projected total counts the credit being handed out, at 20 points each. Against 126, the
    // first pass projects 120 for rival_14, 110 for rival_15 and 20 for rival_13. In the second
    // pass rival_14 would reach 140 and rival_15 130, so rival_15 moves ahead.
    AddRival("rival_13", true, 0);
    AddRival("rival_14", true, 100);
    AddRival("rival_15", true, 90);
    input.playerSucceeded = true;
    input.playerRoundPlacement = 3;
    input.automaticArrestTargetCount = 6;

    const auto result = Resolve();
    // The first five places (player third) are locked; the six farthest of the rest are arrested.
    EXPECT_EQ(result.automaticArrestedRioterIds,
              (Ids{"rival_12", "rival_11", "rival_10", "rival_09", "rival_08", "rival_07"}));
    EXPECT_EQ(result.playerRoundPlacement, 3);
    EXPECT_EQ(result.playerRoundPoints, 26);
    // The player's third place takes 26 out of the sequence, so rival_03 drops to 24. Arrest
    // points rise with the arrest order: rival_12 goes first for 2 and rival_07 sixth for 12.
    const Points expected{{"player", 26},   {"rival_01", 30}, {"rival_02", 28}, {"rival_03", 24},
                          {"rival_04", 22}, {"rival_05", 20}, {"rival_06", 18}, {"rival_12", 2},
                          {"rival_11", 4},  {"rival_10", 6},  {"rival_09", 8},  {"rival_08", 10},
                          {"rival_07", 12}, {"rival_13", 40}, {"rival_14", 40}, {"rival_15", 40}};
    EXPECT_EQ(result.roundPoints, expected);
    // Credit goes to the fewest arrests, then to the officer whose total lands nearest the
    // player's (100 + 26): 14, 15, 13, then 15, 14, 13.
    EXPECT_EQ(result.policeArrestCounts, (Points{{"rival_13", 2}, {"rival_14", 2}, {"rival_15", 2}}));
}

// One forced arrest gives one credit to hand out, so each row isolates one step of the tie chain.
// The player places first for 30 points, which makes the target total 100 + 30 = 130.
TEST_F(ResolveRoundTest, PoliceCreditOrder) {
    struct Case {
        const char* name;
        int total13, total14, arrests13, arrests14;
        Points expected;
    };
    // In the first row rival_13 has the closer total, yet rival_14 wins with fewer arrests. In the
    // second, rival_14 projects 110 + 20 = 130, exactly the target. In the last, -9 must become 0
    // before the credit is added, or the result would be -8 instead of 1.
    const Case cases[] = {
        {"fewest arrests first", 126, 0, 1, 0, {{"rival_13", 1}, {"rival_14", 1}}},
        {"nearest the target next", 0, 110, 0, 0, {{"rival_13", 0}, {"rival_14", 1}}},
        {"ordinal id last", 50, 50, 0, 0, {{"rival_13", 1}, {"rival_14", 0}}},
        {"negative counts read 0", 50, 50, -9, 0, {{"rival_13", 1}, {"rival_14", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        participants.clear();
        progress.clear();
        AddPlayer(false, 100);
        AddRunners(6);
        AddRival("rival_13", true, c.total13);
        AddRival("rival_14", true, c.total14);
        policeCounts = {{"rival_13", c.arrests13}, {"rival_14", c.arrests14}};
        input.playerSucceeded = true;
        input.playerRoundPlacement = 1;
        input.automaticArrestTargetCount = 1;
        const auto result = Resolve();
        // ASSERT stops here on a mismatch, because the credit counts below mean nothing unless
        // exactly one arrest was made.
        ASSERT_EQ(result.automaticArrestedRioterIds, (Ids{"rival_06"}));
        EXPECT_EQ(result.policeArrestCounts, c.expected);
    }
}

TEST_F(ResolveRoundTest, TopFinishCountsEarlierArrestsAndSkipsKilled) {
    AddPlayer(false);
    AddRunners(9);
    Arrest("rival_09", 1);
    // The killed set stays empty, so a death order above 0 is enough by itself to make a rioter
    // count as dead.
    progress[7].deathOrder = 1; // rival_08 died: cannot be arrested, scored as killed
    input.playerSucceeded = true;
    input.playerRoundPlacement = 1;
    input.automaticArrestTargetCount = 3;

    const auto result = Resolve();
    // Candidates 09 (already arrested), 08 (dead), 07, 06: two more arrests make three.
    EXPECT_EQ(result.automaticArrestedRioterIds, (Ids{"rival_07", "rival_06"}));
    // New arrests continue the numbering after the recorded one, so rival_07 gets order 2 and
    // rival_06 order 3.
    EXPECT_EQ(result.rioterArrestOrders, (Points{{"rival_09", 1}, {"rival_07", 2}, {"rival_06", 3}}));
    EXPECT_EQ(result.roundPoints.at("player"), 30);
    EXPECT_EQ(result.roundPointsBeforeDeathPenalty.at("rival_08"), 18); // 7th of the free, race order
    EXPECT_EQ(result.roundPoints.at("rival_08"), 9);
    EXPECT_TRUE(result.policeArrestCounts.empty()); // no police opponent: no credit
}

// A successful player placed below the top five locks every place down to their own, here 01 to 06
// and the player in seventh. The rest are tried from the farthest forward, 09, 08, 07, each using
// one roll, and a roll below the chance arrests.
TEST_F(ResolveRoundTest, AfterTopFinishUsesRollsInOrder) {
    struct Case {
        const char* name;
        float chance;
        std::vector<float> rolls;
        Ids arrested;
        Points points07to09;
    };
    // In the first row 09 and 07 are hit for 2 and 4 points, and the free 08 moves up to eighth
    // place for 16. A roll of 0 does not beat a chance of 0, and a candidate left without a roll
    // stays free. In the NaN row the bad roll still uses up rival_09's turn, so rival_08 gets the
    // 0.
    const Case cases[] = {
        {"hits and misses",
         0.25f,
         {0.1f, 0.9f, 0.1f},
         {"rival_09", "rival_07"},
         {{"rival_07", 4}, {"rival_08", 16}, {"rival_09", 2}}},
        {"chance 0 never arrests",
         0.f,
         {0.f, 0.f, 0.f},
         {},
         {{"rival_07", 16}, {"rival_08", 14}, {"rival_09", 12}}},
        {"exhausted rolls never arrest", 1.f, {}, {}, {{"rival_07", 16}, {"rival_08", 14}, {"rival_09", 12}}},
        {"NaN roll reads 1",
         0.5f,
         {kNaN, 0.f},
         {"rival_08"},
         {{"rival_07", 16}, {"rival_08", 2}, {"rival_09", 14}}},
        {"NaN chance reads 0",
         kNaN,
         {0.f, 0.f, 0.f},
         {},
         {{"rival_07", 16}, {"rival_08", 14}, {"rival_09", 12}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        participants.clear();
        progress.clear();
        AddPlayer(false);
        AddRunners(9);
        AddRival("rival_10", true);
        input.playerSucceeded = true;
        input.playerRoundPlacement = 7;
        input.automaticArrestChance = c.chance;
        // Assigning into the member keeps the address the input already holds; pointing the input
        // at the case's own const list is not needed.
        rolls = c.rolls;

        const auto result = Resolve();
        EXPECT_EQ(result.automaticArrestedRioterIds, c.arrested);
        EXPECT_EQ(result.playerRoundPlacement, 7);
        EXPECT_EQ(result.playerRoundPoints, 18);
        EXPECT_EQ(result.roundPoints.at("rival_06"), 20);
        for (const auto& [id, points] : c.points07to09)
            EXPECT_EQ(result.roundPoints.at(id), points) << id;
    }
}

// An arrested player is placed one behind the rivals who were ahead on the track and scores half
// that place's points: four ahead means fifth, and 22 / 2 = 11. That place stays 5 even when the
// automatic arrests then remove all four.
TEST_F(ResolveRoundTest, ArrestedPlayerPlacesBehindThoseAhead) {
    struct Case {
        const char* name;
        std::vector<float> rolls;
        Points expected;
    };
    // The player takes no slot from the free rioters, so with no arrests the six rivals score 30
    // down to 20. With four hits, 04 is taken first and 01 last, even though 01 had finished, and
    // 05 and 06 inherit 30 and 28.
    const Case cases[] = {
        {"nobody arrested",
         {},
         {{"rival_01", 30},
          {"rival_02", 28},
          {"rival_03", 26},
          {"rival_04", 24},
          {"rival_05", 22},
          {"rival_06", 20}}},
        {"everyone ahead arrested",
         {0.f, 0.f, 0.f, 0.f},
         {{"rival_01", 10},
          {"rival_02", 8},
          {"rival_03", 6},
          {"rival_04", 4},
          {"rival_05", 30},
          {"rival_06", 28}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        participants.clear();
        progress.clear();
        arrested.clear();
        arrestOrders.clear();
        AddPlayer(false);
        for (const char* id : {"rival_01", "rival_02", "rival_03", "rival_04", "rival_05", "rival_06"})
            AddRival(id, false);
        AddRival("rival_07", true);
        Race("rival_01", 1, 0.f);
        Race("rival_02", 0, -10.f);
        Race("rival_03", 0, -20.f);
        Race("rival_04", 0, -30.f);
        Race("rival_05", 0, -60.f);
        // rival_06 has no entry: unknown progress, behind
        arrested.insert("player");
        input.playerForwardProgress = -50.f;
        input.automaticArrestChance = 1.f;
        rolls = c.rolls;

        const auto result = Resolve();
        EXPECT_EQ(result.playerRoundPlacement, 5);
        EXPECT_EQ(result.playerRoundPoints, 11);
        // The player was put into the arrested set without an order, so the resolver assigns 1.
        // Automatic arrests then start at order 2, which is why rival_04 gets 4 points and not 2.
        EXPECT_EQ(result.rioterArrestOrders.at("player"), 1);
        Points expected = c.expected;
        expected["player"] = 11;
        // The lone police rival is credited with the automatic arrests only; the player's own
        // arrest adds nothing.
        expected["rival_07"] = 20 * static_cast<int>(result.automaticArrestedRioterIds.size());
        EXPECT_EQ(result.roundPoints, expected);
    }
}

// With every rival's progress unknown there is nobody to measure the player against, so the
// placement falls back to the arrest order: being caught later gives a better place. Fifth place
// halves to 22 / 2 = 11.
TEST_F(ResolveRoundTest, ArrestedPlayerWithoutComparisonUsesArrestOrder) {
    AddPlayer(false);
    AddRunners(5);
    for (auto& entry : progress)
        entry.forwardProgress = -kInf;
    Arrest("player", 2);
    input.playerForwardProgress = -20.f;

    const auto result = Resolve();
    EXPECT_EQ(result.playerRoundPlacement, 5); // 6 rioters, second arrested: 6 - 2 + 1
    EXPECT_EQ(result.playerRoundPoints, 11);
    EXPECT_EQ(result.roundPoints.at("player"), 11);
}

// A player who neither succeeds nor is arrested scores 0 but still gets a placement from race
// progress. They hold no scoring slot, so rival_03 takes 28 directly after rival_01.
TEST_F(ResolveRoundTest, FailedRound) {
    AddPlayer(false);
    AddRival("rival_01", false);
    AddRival("rival_02", false);
    AddRival("rival_03", false);
    AddRival("rival_04", false);
    Race("rival_01", 1, 0.f);
    Race("rival_02", 0, -10.f);
    Race("rival_03", 0, -40.f);
    Race("rival_04", 0, -5.f);
    Arrest("rival_04", 1);
    input.playerForwardProgress = -30.f;
    input.automaticArrestChance = 0.25f;
    // Against a chance of 0.25 the roll 0.9 misses and 0.1 hits. The hit lands on rival_02, the
    // second arrest after rival_04, for 4 points.
    rolls = {0.9f, 0.1f};

    const auto result = Resolve();
    // rival_01 and rival_02 are ahead, which gives third. rival_04 was nearer the finish but
    // already arrested, so it does not count, while rival_02 still does because its arrest comes
    // later in the resolution.
    EXPECT_EQ(result.playerRoundPlacement, 3);
    EXPECT_EQ(result.playerRoundPoints, 0);
    EXPECT_EQ(result.automaticArrestedRioterIds, (Ids{"rival_02"}));
    EXPECT_EQ(result.roundPoints,
              (Points{{"player", 0}, {"rival_01", 30}, {"rival_02", 4}, {"rival_03", 28}, {"rival_04", 2}}));
}

TEST_F(ResolveRoundTest, FailedPlacementTable) {
    struct Case {
        const char* name;
        float playerProgress;
        std::vector<TournamentRioterProgress> race;
        int rivals, expected;
    };
    // With nothing to compare, the player goes last: 3 rivals make 4. A player without known
    // progress also goes last even if a rival's distance is known. A finished rival is always
    // comparable, so one finisher puts that player second, not fourth.
    const Case cases[] = {
        {"alone", -10.f, {}, 0, 1},
        {"nothing comparable", -10.f, {}, 3, 4},
        {"unknown player", -kInf, {{"rival_01", 0, -5.f, 0}}, 3, 4},
        {"one finished", -kInf, {{"rival_02", 1, 0.f, 0}}, 3, 2},
        {"ahead of everyone", 0.f, {{"rival_01", 0, -5.f, 0}, {"rival_02", 0, -6.f, 0}}, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        participants.clear();
        AddPlayer(false);
        for (int i = 1; i <= c.rivals; ++i)
            AddRival(TournamentConfig::OpponentId(i), false);
        progress = c.race;
        input.playerForwardProgress = c.playerProgress;
        EXPECT_EQ(Resolve().playerRoundPlacement, c.expected);
    }
}

// Only the config is mandatory. A missing input or roster gives an empty result, and blank ids are
// dropped from every collection that is copied across.
TEST_F(ResolveRoundTest, MissingPiecesAndBlankIds) {
    try {
        TournamentRules::ResolveRound(nullptr, &input);
        FAIL() << "expected an error";
    } catch (const ArgumentNullException& error) {
        EXPECT_EQ(error.paramName(), "config");
    }
    // The missing config is reported even when the input is null too, although a null input alone
    // is accepted.
    EXPECT_THROW(TournamentRules::ResolveRound(nullptr, nullptr), std::invalid_argument);

    EXPECT_TRUE(TournamentRules::ResolveRound(&config, nullptr).roundPoints.empty());
    input.participants = nullptr;
    EXPECT_TRUE(Resolve().roundPoints.empty());
    input.participants = &participants;

    // No player: only the copied arrests and the killed set.
    AddRival("rival_01", false);
    AddRival("rival_02", true);
    Arrest("rival_01", 1);
    Arrest(" ", 3);
    // rival_05 has an order of 0 and is not in the arrested set, so it must not appear in the
    // resulting orders.
    arrestOrders["rival_05"] = 0;
    policeCounts = {{"rival_02", -4}, {"", 2}};
    killed = {"rival_03", "  "};
    // rival_04 is not in the roster, yet its death order adds it to the killed set beside the ids
    // supplied directly.
    Race("rival_04", 0, -kInf, 2);
    auto result = Resolve();
    EXPECT_TRUE(result.roundPoints.empty());
    EXPECT_EQ(result.arrestedRioterIds, (std::set<std::string>{"rival_01"}));
    EXPECT_EQ(result.rioterArrestOrders, (Points{{"rival_01", 1}}));
    EXPECT_EQ(result.policeArrestCounts, (Points{{"rival_02", 0}}));
    EXPECT_EQ(result.killedRioterIds, (std::set<std::string>{"rival_03", "rival_04"}));

    // A blank rioter gets nothing, not even placement points.
    AddPlayer(false);
    AddRival("", false);
    input.playerSucceeded = true;
    input.playerRoundPlacement = 1;
    result = Resolve();
    EXPECT_FALSE(result.roundPoints.count(""));
    EXPECT_EQ(result.roundPoints.at("player"), 30);
}

// The zero entry does not keep second place: the player in second gets 26, not 0. Only two scoring
// places remain, so the third and fourth rioters are listed with 0 points.
TEST_F(ResolveRoundTest, ScoreTableShapesPoints) {
    config.SetRioterPlacementPoints(std::vector<int>{30, 0, 26});
    AddPlayer(false);
    AddRunners(3);
    input.playerSucceeded = true;
    input.playerRoundPlacement = 2;
    const auto result = Resolve();
    EXPECT_EQ(result.roundPoints,
              (Points{{"player", 26}, {"rival_01", 30}, {"rival_02", 0}, {"rival_03", 0}}));
}

} // namespace
} // namespace Karvex
