/*
 * Pins down the rules of the tournament config and its data with objects built in memory, without
 * asset files. TournamentConfigData holds the raw fields and the accessors that clamp or filter
 * them. TournamentConfig reads through to that data, to a random pick from its pool, or to runtime
 * defaults it creates on first use. Several tests change one object step by step, so their
 * statements depend on the order they stand in.
 */
#include "tournament/TournamentConfig.h"
#include "tournament/TournamentDefaults.h"

#include "engine/core/RandomGenerator.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <set>

namespace Karvex {
namespace {

// Non-finite inputs for the accessor tests, where infinities and NaN follow different rules.
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(TournamentConfigData, NewAssetDefaults) {
    const TournamentConfigData data;
    // A new asset is named after its class.
    EXPECT_EQ(data.name(), "TournamentConfigData");
    EXPECT_EQ(data.requiredGoldenKeys, 3);
    EXPECT_TRUE(data.consumeKeysOnEntry);
    EXPECT_EQ(data.roundCount, 4);
    EXPECT_EQ(data.opponentsCount, 19);
    EXPECT_EQ(data.policeRoundIndex, 1);
    EXPECT_FALSE(data.randomPoliceRound);
    EXPECT_EQ(data.finalPlacementPoints, TournamentDefaults::FinalPlacementPoints());
    EXPECT_EQ(data.rioterPlacementPoints, TournamentDefaults::RioterPlacementPoints());
    EXPECT_EQ(data.policePointsPerArrest, 20);
    EXPECT_FLOAT_EQ(data.automaticArrestChance, 0.25f);
    EXPECT_EQ(data.adaptiveTopRioterPlacementCount, 5);
    EXPECT_EQ(data.topRioterAutomaticArrestMinimum, 5);
    EXPECT_EQ(data.topRioterAutomaticArrestMaximum, 7);
    EXPECT_FLOAT_EQ(data.maxDownwardDifficultyBlend, 0.7f);
    EXPECT_FLOAT_EQ(data.weakParticipantPercentage, 0.2f);
    EXPECT_FLOAT_EQ(data.averageParticipantPercentage, 0.5f);
    EXPECT_FLOAT_EQ(data.skilledParticipantPercentage, 0.3f);
    EXPECT_EQ(data.tournamentBonuses, (std::vector<GameBonus>{GameBonus::Armor, GameBonus::Roller}));
    EXPECT_FLOAT_EQ(data.tournamentRioterProtectionChance, 0.2f);
    EXPECT_EQ(data.tournamentName, "Riot Tournament");
    EXPECT_EQ(data.resultsSceneName, "TournamentResults");
    EXPECT_EQ(data.classicSceneName, "Game");
    EXPECT_TRUE(data.riotMaps.empty());
    EXPECT_TRUE(data.policeMaps.empty());
    // Opponent data starts out null in a new asset; a TournamentConfig creates it when names or
    // colours are first asked for.
    EXPECT_EQ(data._opponentData, nullptr);
}

TEST(TournamentDefaults, GoldenTables) {
    // Twenty values: one place for each of the 19 default opponents and one for the player.
    EXPECT_EQ(
        TournamentDefaults::FinalPlacementPoints(),
        (std::vector<int>{100, 85, 70, 50, 48, 45, 43, 40, 38, 35, 33, 30, 28, 25, 23, 20, 18, 15, 13, 10}));
    // Fifteen values, from 30 down to 2 in steps of 2. With 20 participants over 4 rounds, five
    // are police in a round, which leaves fifteen rioters to place.
    EXPECT_EQ(TournamentDefaults::RioterPlacementPoints(),
              (std::vector<int>{30, 28, 26, 24, 22, 20, 18, 16, 14, 12, 10, 8, 6, 4, 2}));
    const float colors[21][3] = {
        {0.15566039f, 0.20195802f, 1.f},
        {0.2028302f, 1.f, 0.24881999f},
        {0.36320752f, 0.79193789f, 1.f},
        {0.81472147f, 1.f, 0.25f},
        {1.f, 0.30660379f, 0.87485057f},
        {0.51740861f, 0.089622617f, 1.f},
        {1.f, 0.10849059f, 0.10849059f},
        {0.1745283f, 1.f, 0.67844993f},
        {0.96226418f, 0.96226418f, 0.96226418f},
        {1.f, 0.7377125f, 0.1273585f},
        {1.f, 0.42f, 0.05f},
        {1.f, 0.18f, 0.32f},
        {0.86f, 0.08f, 0.48f},
        {0.55f, 0.26f, 0.08f},
        {0.45f, 0.6f, 0.08f},
        {0.05f, 0.5f, 0.18f},
        {0.04f, 0.6f, 0.55f},
        {0.08f, 0.15f, 0.55f},
        {0.28f, 0.08f, 0.65f},
        {0.75f, 0.2f, 0.85f},
        {0.55f, 0.58f, 0.65f},
    };
    const auto& palette = TournamentDefaults::TournamentColors();
    // Must stop the test on a mismatch, since the loop below indexes the palette up to 20.
    ASSERT_EQ(palette.size(), 21u);
    for (size_t i = 0; i < 21; ++i)
        EXPECT_EQ(palette[i], engine::Color(colors[i][0], colors[i][1], colors[i][2], 1.f))
            << "colour " << i + 1;

    const std::vector<std::string> names{
        "RageMax",     "Dark_Fury",   "Brixton",    "Chaos42",     "VandalSk8",    "ShieldMaster",
        "BlueGuard",   "JusticeFR",   "Blocker",    "Zenith",      "TurboKid",     "NoScope",
        "QuickDash",   "PixelRush",   "FireByte",   "GameOver",    "MiniBoss",     "ProRunner",
        "MadMango",    "LootGoblin",  "CoinHunter", "JumpKing",    "DashLord",     "CrashTest",
        "SneakyFox",   "GhostMode",   "BoltAction", "FastNFresh",  "WinStreak",    "LuckyShot",
        "GoldGrinder", "NeonWolf",    "AstroAce",   "RocketFuel",  "SpeedDemon",   "TapMaster",
        "SwipeKing",   "DriftByte",   "NitroNinja", "BounceBack",  "BrickBreaker", "RoadRacer",
        "TrapDodger",  "ChillChamp",  "WildCard",   "TinyTitan",   "BigBrain",     "ClutchPlay",
        "SoloCarry",   "RushHour",    "MegaMole",   "SuperSonic",  "MadCactus",    "JellyBean",
        "CloudChaser", "MoonWalker",  "StarPunch",  "CometKid",    "OrbitFox",     "SolarFlare",
        "ThunderTap",  "StormByte",   "FrostBite",  "IceBreaker",  "EmberRush",    "FlameDash",
        "LavaLamp",    "AquaBolt",    "WaveRider",  "DeepDive",    "ReefRiot",     "CoralCrash",
        "MintMode",    "LimeLight",   "PurpleHaze", "PinkPanda",   "CrimsonJet",   "OrangePop",
        "YellowFlash", "GreenGiant",  "Blackout",   "WhiteNoise",  "SilverShot",   "CopperClash",
        "BronzeBeast", "DiamondDash", "RankUp",     "LevelLord",   "XPHunter",     "ScoreChaser",
        "PointBlank",  "FirstPlace",  "PodiumPro",  "TopThree",    "FinalBoss",    "LastSecond",
        "Overtime",    "Comeback",    "Underdog",   "LuckyCharm",  "RiskyMove",    "OneTap",
        "TwoFast",     "TripleJump",  "QuadRush",   "ComboKing",   "ChainReact",   "ZeroFear",
        "BraveByte",   "IronWill",    "SteelStep",  "ToughCookie", "HyperHop",     "AirTime",
        "WallRunner",  "FloorIsLava", "NoBrake",    "FullSend",    "SpeedBump",    "TurboTurtle",
        "QuickQuack",  "WobbleHead",  "RoboRiot",   "BotBuster",   "GlitchKid",    "LagLegend",
        "PingPong",    "ByteBandit",  "CodeMonkey", "DataDash",    "CtrlFreak",    "AFKHero",
        "GGNoRe",      "EZClap",      "WPWizard",   "NiceTry",     "OopsAgain",    "RetryMode",
        "RespawnPro",  "Checkpoint",  "SideQuest",  "MainQuest",   "LootLord",     "PrizePunk",
        "TokenTiger",  "KeyKeeper",
    };
    // Counts the expected list itself, so a name dropped from both lists is still noticed.
    EXPECT_EQ(names.size(), 146u);
    // Vectors compare element by element, so the order of the names is checked too.
    EXPECT_EQ(TournamentDefaults::OpponentNames(), names);
}

TEST(TournamentConfigData, ClampedAccessors) {
    // A row pairs a raw field with the accessor that reads it, through member pointers, so one
    // loop can cover accessors with different names.
    struct IntCase {
        const char* name;
        int TournamentConfigData::*field;
        int (TournamentConfigData::*accessor)() const;
        int value, expected;
    };
    // Counts have a lower limit of 1, while the arrest minimum may be 0. The police round is
    // clamped to the rounds that exist: with the default 4 rounds, index 9 becomes 3 and -2
    // becomes 0.
    const IntCase ints[] = {
        {"rounds 0", &TournamentConfigData::roundCount, &TournamentConfigData::RoundCount, 0, 1},
        {"rounds -3", &TournamentConfigData::roundCount, &TournamentConfigData::RoundCount, -3, 1},
        {"keys 0", &TournamentConfigData::requiredGoldenKeys, &TournamentConfigData::RequiredGoldenKeys, 0,
         1},
        {"opponents -1", &TournamentConfigData::opponentsCount, &TournamentConfigData::OpponentsCount, -1, 1},
        {"police 9", &TournamentConfigData::policeRoundIndex, &TournamentConfigData::PoliceRound, 9, 3},
        {"police -2", &TournamentConfigData::policeRoundIndex, &TournamentConfigData::PoliceRound, -2, 0},
        {"top 0", &TournamentConfigData::adaptiveTopRioterPlacementCount,
         &TournamentConfigData::AdaptiveTopRioterPlacementCount, 0, 1},
        {"minimum -4", &TournamentConfigData::topRioterAutomaticArrestMinimum,
         &TournamentConfigData::TopRioterAutomaticArrestMinimum, -4, 0},
    };
    for (const IntCase& c : ints) {
        SCOPED_TRACE(c.name);
        // A new object for each row keeps the other fields at their defaults. The police rows rely
        // on that, because their upper limit comes from roundCount.
        TournamentConfigData data;
        data.*c.field = c.value;
        // The parentheses are required: a call binds tighter than the member pointer operator.
        EXPECT_EQ((data.*c.accessor)(), c.expected);
    }

    TournamentConfigData data;
    // The maximum is not allowed below the minimum, so 6 and 2 read as 6 and 6.
    data.topRioterAutomaticArrestMinimum = 6;
    data.topRioterAutomaticArrestMaximum = 2;
    EXPECT_EQ(data.TopRioterAutomaticArrestMinimum(), 6);
    EXPECT_EQ(data.TopRioterAutomaticArrestMaximum(), 6);
    // The minimum is clamped first: -3 reads as 0, and -5 is then lifted to that 0.
    data.topRioterAutomaticArrestMinimum = -3;
    data.topRioterAutomaticArrestMaximum = -5;
    EXPECT_EQ(data.TopRioterAutomaticArrestMaximum(), 0);

    struct FloatCase {
        float value, share, chance;
    };
    // Shares: non-finite reads 0. Chances and the blend: NaN reads 0, infinities clamp.
    const FloatCase floats[] = {
        {kNaN, 0.f, 0.f},  {kInf, 0.f, 1.f}, {-kInf, 0.f, 0.f},
        {-0.5f, 0.f, 0.f}, {1.5f, 1.f, 1.f}, {0.4f, 0.4f, 0.4f},
    };
    for (const FloatCase& c : floats) {
        SCOPED_TRACE(c.value);
        TournamentConfigData d;
        // The three shares get the same value and are clamped one by one: 1.5 reads as 1 in each,
        // although together they exceed 1. Scaling them to a sum of 1 is the work of
        // GetParticipantSkillPercentages.
        d.weakParticipantPercentage = d.averageParticipantPercentage = d.skilledParticipantPercentage =
            c.value;
        d.automaticArrestChance = d.tournamentRioterProtectionChance = d.maxDownwardDifficultyBlend = c.value;
        EXPECT_EQ(d.WeakParticipantPercentage(), c.share);
        EXPECT_EQ(d.AverageParticipantPercentage(), c.share);
        EXPECT_EQ(d.SkilledParticipantPercentage(), c.share);
        EXPECT_EQ(d.AutomaticArrestChance(), c.chance);
        EXPECT_EQ(d.TournamentRioterProtectionChance(), c.chance);
        EXPECT_EQ(d.MaxDownwardDifficultyBlend(), c.chance);
    }
}

// The shares are cleaned first and then divided by their sum, so the results add up to 1. The
// defaults 0.2, 0.5 and 0.3 already do and come out unchanged.
TEST(TournamentConfigData, NormalisedSkillShares) {
    TournamentConfigData data;
    float weak, average, skilled;
    data.GetParticipantSkillPercentages(weak, average, skilled);
    EXPECT_FLOAT_EQ(weak + average + skilled, 1.f);
    EXPECT_FLOAT_EQ(weak, 0.2f);
    // NaN counts as 0, which leaves a sum of 2: the result is 1/2, 0 and 1/2.
    data.weakParticipantPercentage = 1.f;
    data.averageParticipantPercentage = kNaN;
    data.skilledParticipantPercentage = 1.f;
    data.GetParticipantSkillPercentages(weak, average, skilled);
    EXPECT_FLOAT_EQ(weak, 0.5f);
    EXPECT_FLOAT_EQ(average, 0.f);
    EXPECT_FLOAT_EQ(skilled, 0.5f);
    // The average share is still NaN from the step above, so the sum is 0 and there is nothing to
    // divide by. In that case the whole field counts as average.
    data.weakParticipantPercentage = data.skilledParticipantPercentage = 0.f;
    data.GetParticipantSkillPercentages(weak, average, skilled);
    EXPECT_EQ(weak, 0.f);
    EXPECT_EQ(average, 1.f);
    EXPECT_EQ(skilled, 0.f);
}

// Compares the two ways to read the rioter table. The normal lookup drops entries that are not
// positive and closes the gaps; the raw lookup keeps positions, reads negatives as 0 and uses the
// built-in table past the end.
TEST(TournamentConfigData, ScoreTablesMissingEmptyShort) {
    struct Case {
        const char* name;
        // An empty optional means the table is missing, which is different from a table that is
        // present with no entries.
        std::optional<std::vector<int>> table;
        std::vector<int> normal, raw; // placements 0..4
        int normalCount;
    };
    // For {30, 0, 26} the normal lookup gives 30 and 26 for places 1 and 2, then 0. The raw lookup
    // gives 30, 0 and 26, then the built-in 24 for place 4. A missing table makes the normal
    // lookup use the built-in points, while an empty one gives it nothing.
    const Case cases[] = {
        {"gaps skipped", std::vector<int>{30, 0, 26}, {0, 30, 26, 0, 0}, {0, 30, 0, 26, 24}, 2},
        {"negatives skipped", std::vector<int>{-5, 12}, {0, 12, 0, 0, 0}, {0, 0, 12, 26, 24}, 1},
        {"missing uses built-in", std::nullopt, {0, 30, 28, 26, 24}, {0, 30, 28, 26, 24}, 0},
        {"empty gives nothing", std::vector<int>{}, {0, 0, 0, 0, 0}, {0, 30, 28, 26, 24}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TournamentConfigData data;
        data.rioterPlacementPoints = c.table;
        // Starts at 0 to show that a place below 1 earns nothing in both lookups.
        for (int placement = 0; placement <= 4; ++placement) {
            EXPECT_EQ(data.GetNormalRioterPlacementPoints(placement), c.normal[placement]) << placement;
            EXPECT_EQ(data.GetRioterPlacementPoints(placement), c.raw[placement]) << placement;
        }
        // Counts positive entries in the asset's own table. The built-in points are not counted,
        // so a missing table gives 0 even though its places still score.
        EXPECT_EQ(data.NormalRioterPlacementCount(), c.normalCount);
    }
    TournamentConfigData data;
    // The default table has 15 entries, so place 15 is the last to score and 16 is past the end.
    EXPECT_EQ(data.GetNormalRioterPlacementPoints(16), 0);
    EXPECT_EQ(data.GetRioterPlacementPoints(15), 2);
    EXPECT_EQ(data.GetRioterPlacementPoints(16), 0);
    // With the table missing, the built-in one is read, and it ends at place 15 as well.
    data.rioterPlacementPoints.reset();
    EXPECT_EQ(data.GetNormalRioterPlacementPoints(16), 0);
    EXPECT_EQ(data.GetNormalRioterPlacementPoints(INT_MAX), 0);

    // Place 1 gives 7, and the -1 for place 2 reads as 0. Place 3 is past this table and takes the
    // built-in 70, as place 20 takes the built-in 10. Place 21 is past both tables.
    data.finalPlacementPoints = std::vector<int>{7, -1};
    EXPECT_EQ(data.GetFinalPlacementPoints(1), 7);
    EXPECT_EQ(data.GetFinalPlacementPoints(2), 0);
    EXPECT_EQ(data.GetFinalPlacementPoints(3), 70);
    EXPECT_EQ(data.GetFinalPlacementPoints(20), 10);
    EXPECT_EQ(data.GetFinalPlacementPoints(21), 0);
    EXPECT_EQ(data.GetFinalPlacementPoints(0), 0);
}

TEST(TournamentConfigData, RoundAndPolicePoints) {
    TournamentConfigData data;
    // Three arrests at the default 20 points make 60; a negative arrest count gives 0.
    EXPECT_EQ(data.GetPoliceRoundPoints(3), 60);
    EXPECT_EQ(data.GetPoliceRoundPoints(-1), 0);
    EXPECT_EQ(data.GetPoliceRoundPoints(INT_MAX), INT_MAX); // saturates
    // The first flag chooses between police and rioter scoring, and the second must be true for
    // the round to score. Police ignore the placement, and rioters ignore the arrests: place 2
    // with 9 arrests gives 28.
    EXPECT_EQ(data.GetRoundPoints(true, true, 0, 3), 60);
    EXPECT_EQ(data.GetRoundPoints(true, false, 0, 3), 0);
    EXPECT_EQ(data.GetRoundPoints(false, true, 2, 9), 28);
    EXPECT_EQ(data.GetRoundPoints(false, false, 1, 0), 0);
    // A negative value per arrest gives 0, so arrests cannot take points away.
    data.policePointsPerArrest = -20;
    EXPECT_EQ(data.GetPoliceRoundPoints(3), 0);
}

TEST(TournamentConfigData, BonusAllowlist) {
    TournamentConfigData data;
    EXPECT_EQ(data.GetTournamentBonuses(), (std::vector<GameBonus>{GameBonus::Armor, GameBonus::Roller}));
    // Repeats, the None and Count markers and a value outside the enum are filtered out. What
    // remains keeps the order of first appearance: Roller, then Quad.
    data.tournamentBonuses = {GameBonus::Roller, GameBonus::None,  GameBonus::Roller,
                              GameBonus::Quad,   GameBonus::Count, static_cast<GameBonus>(-1)};
    EXPECT_EQ(data.GetTournamentBonuses(), (std::vector<GameBonus>{GameBonus::Roller, GameBonus::Quad}));
}

TEST(TournamentConfig, RuntimeDefaultsWhenDataMissing) {
    TournamentConfig config("Cup");
    // Data() just reports what is stored and creates nothing; the RoundCount call below is what
    // builds the runtime data.
    EXPECT_EQ(config.Data(), nullptr);
    EXPECT_EQ(config.RoundCount(), 4);
    ASSERT_NE(config.Data(), nullptr);
    EXPECT_EQ(config.Data()->name(), "Cup Runtime Data");
    EXPECT_TRUE(config.Data()->runtimeOnly);
    EXPECT_EQ(&config.GetData(), config.Data().get()); // created once

    // Opponent data is created separately, on the first request for names or colours, so it is
    // still null after the rules have been read.
    EXPECT_EQ(config.OpponentData(), nullptr);
    EXPECT_EQ(config.opponentNames(), TournamentDefaults::OpponentNames());
    ASSERT_NE(config.OpponentData(), nullptr);
    EXPECT_EQ(config.OpponentData()->name(), "Cup Runtime Opponent Data");
    EXPECT_TRUE(config.OpponentData()->runtimeOnly);
    EXPECT_EQ(config.tournamentColors(), TournamentDefaults::TournamentColors());
    EXPECT_FALSE(config.DebugForceTournament());
    EXPECT_EQ(config.DebugTournamentConfigData(), nullptr);

    // Used without a config, the data does not create opponent data and returns an empty name
    // list.
    TournamentConfigData bare;
    EXPECT_TRUE(bare.GetOpponentNames().empty());
}

// The round count identifies the data in use: 2 and 3 belong to the pool entries, and the default
// 4 belongs to the config's own data.
TEST(TournamentConfig, PoolPickSkipsMissingAndIsKept) {
    auto own = std::make_shared<TournamentConfigData>();
    auto first = std::make_shared<TournamentConfigData>();
    auto third = std::make_shared<TournamentConfigData>();
    first->roundCount = 2;
    third->roundCount = 3;
    TournamentConfig config;
    config.SetData(own);
    config.SetRandomTournamentConfigs({first, nullptr, third});

    // The fixed seed makes the sequence of draws the same in each run.
    engine::RandomGenerator random(7);
    const auto draw = [&random](int min, int max) { return random.Range(min, max); };
    std::set<int> seen;
    for (int i = 0; i < 64; ++i) {
        // The first call draws from the pool. The repeat must return the same entry without a new
        // choice, and the config's plain accessors read that entry too.
        const int rounds = config.SelectRandomTournamentData(draw).roundCount;
        EXPECT_TRUE(rounds == 2 || rounds == 3);
        EXPECT_EQ(config.SelectRandomTournamentData(draw).roundCount, rounds); // kept
        EXPECT_EQ(config.roundCount(), rounds);
        seen.insert(rounds);
        // Without this the first pick would stay for the rest of the loop, and the other entry
        // would not be seen.
        config.ClearSelectedTournamentData();
        EXPECT_EQ(&config.GetData(), own.get());
    }
    EXPECT_EQ(seen, (std::set<int>{2, 3}));

    // The upper limit passed to the draw is exclusive, so max - 1 selects the last usable entry.
    // The null in the middle does not shift that.
    config.SelectRandomTournamentData([](int, int max) { return max - 1; });
    EXPECT_EQ(&config.GetData(), third.get());
    config.SetData(own);
    EXPECT_EQ(&config.GetData(), own.get()); // SetData forgets the pick

    // A pool with nothing usable leaves the selection empty, and the config's own data is
    // returned.
    config.SetRandomTournamentConfigs({nullptr, nullptr});
    EXPECT_EQ(&config.SelectRandomTournamentData(draw), own.get());
    EXPECT_EQ(config.SelectedTournamentData(), nullptr);
    // A generator that answers out of range cannot index past the pool.
    config.SetRandomTournamentConfigs({first});
    EXPECT_EQ(&config.SelectRandomTournamentData([](int, int) { return 5; }), first.get());
}

// A participant is police in round (index + start) % rounds. With start 1 and 4 rounds,
// participant 3 gets (3 + 1) % 4 = 0, the first round. Twenty participants over four rounds give
// five police in each round.
TEST(TournamentConfig, PoliceRotationCoversEveryoneOnce) {
    TournamentConfig config;
    const int participants = 20, rounds = 4, start = 1;
    std::vector<std::vector<int>> policeByRound(rounds);
    for (int i = 0; i < participants; ++i) {
        int times = 0;
        for (int r = 0; r < rounds; ++r) {
            if (config.IsPoliceParticipant(i, r, start)) {
                ++times;
                policeByRound[r].push_back(i);
            }
        }
        EXPECT_EQ(times, 1) << "participant " << i;
        // These two calls pass no start, so they use the configured police round, whose default of
        // 1 equals start here.
        EXPECT_EQ(config.GetPoliceRoundForParticipant(i), (i + start) % rounds);
        EXPECT_EQ(config.IsPoliceParticipant(i, (i + 1) % rounds), true);
    }
    EXPECT_EQ(policeByRound[0], (std::vector<int>{3, 7, 11, 15, 19}));
    EXPECT_EQ(policeByRound[1], (std::vector<int>{0, 4, 8, 12, 16}));
    EXPECT_EQ(policeByRound[2], (std::vector<int>{1, 5, 9, 13, 17}));
    EXPECT_EQ(policeByRound[3], (std::vector<int>{2, 6, 10, 14, 18}));

    // Out-of-range indices clamp; huge indices do not overflow.
    EXPECT_TRUE(config.IsPoliceParticipant(-5, 1, 1));
    EXPECT_TRUE(config.IsPoliceParticipant(1, -1, 9)); // round 0, start 3: (1 + 3) % 4 = 0
    // Participant 3 with start clamped to 3 is police in round (3 + 3) % 4 = 2, not in round 0.
    EXPECT_FALSE(config.IsPoliceParticipant(3, -1, 9));
    // The expected value is worked out in 64 bits, because INT_MAX + 1 does not fit an int. The
    // sum is 2147483648, which gives round 0.
    EXPECT_EQ(config.GetPoliceRoundForParticipant(INT_MAX), static_cast<int>((int64_t{INT_MAX} + 1) % 4));

    // Any number modulo 1 is 0, so the single round claims each participant.
    config.SetRoundCount(1);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(config.IsPoliceParticipant(i, 0, 0)) << "one round: everyone is police";

    // With start 0, participants 0 to 2 are police in rounds 0 to 2, which leaves rounds 3 to 5
    // without police.
    config.SetRoundCount(6);
    int policeInRound5 = 0;
    for (int i = 0; i < 3; ++i)
        policeInRound5 += config.IsPoliceParticipant(i, 5, 0);
    EXPECT_EQ(policeInRound5, 0); // more rounds than participants: some rounds have no police
}

TEST(TournamentConfig, OpponentIdsAndCompatibility) {
    TournamentConfig config;
    auto definitions = config.GetOpponentDefinitions();
    // Guards the front() and back() calls, which need a list that is not empty.
    ASSERT_EQ(definitions.size(), 19u);
    EXPECT_EQ(definitions.front().id, "rival_01");
    EXPECT_EQ(definitions.back().id, "rival_19");
    config.SetOpponentCount(120);
    EXPECT_EQ(config.opponentsCount(), 120);
    definitions = config.GetOpponentDefinitions();
    // Ids count from 1 while the list counts from 0, so entry 98 is rival_99. Numbers are padded
    // to at least two digits and grow to three from 100 on.
    EXPECT_EQ(definitions[98].id, "rival_99");
    EXPECT_EQ(definitions[99].id, "rival_100");
    // The lowercase getter returns the stored 0, while OpponentCount and the definition list treat
    // it as at least 1.
    config.SetOpponentsCount(0);
    EXPECT_EQ(config.opponentCount(), 0);
    EXPECT_EQ(config.OpponentCount(), 1);
    EXPECT_EQ(config.GetOpponentDefinitions().size(), 1u);

    // 100 and 70 are the first and third values of the default final table.
    EXPECT_EQ(config.winnerRankPoints(), 100);
    EXPECT_EQ(config.podiumRankPoints(), 70);
    // A negative value reads back as 0.
    config.SetPodiumRankPoints(-9);
    EXPECT_EQ(config.podiumRankPoints(), 0);
    config.SetWinnerRankPoints(120);
    EXPECT_EQ(config.winnerRankPoints(), 120);

    auto shortTable = std::make_shared<TournamentConfigData>();
    shortTable->finalPlacementPoints = std::vector<int>{50};
    config.SetData(shortTable);
    // Place 4 lies past the single entry, so the table grows to four and the skipped places 2 and
    // 3 are filled with 0. The change shows in shortTable because the config shares that object
    // and does not copy it.
    config.SetFinalPlacementPoints(4, 9);
    EXPECT_EQ(shortTable->finalPlacementPoints, (std::vector<int>{50, 0, 0, 9}));
    // Places start at 1, so 0 is ignored and the table keeps its four entries.
    config.SetFinalPlacementPoints(0, 9);
    EXPECT_EQ(shortTable->finalPlacementPoints->size(), 4u);
    shortTable->finalPlacementPoints.reset();
    config.SetFinalPlacementPoints(2, 9);
    EXPECT_FALSE(shortTable->finalPlacementPoints.has_value()); // nothing to pad
}

TEST(TournamentConfig, ColourByIndex) {
    TournamentConfig config;
    const auto& palette = TournamentDefaults::TournamentColors();
    EXPECT_EQ(config.GetTournamentColor(0), palette[0]);
    // The index wraps around the 21 colours and its sign is dropped: 22 and -22 both lead to entry
    // 1.
    EXPECT_EQ(config.GetTournamentColor(22), palette[1]);
    EXPECT_EQ(config.GetTournamentColor(-22), palette[1]);
    // The magnitude of INT_MIN does not fit an int, so the expected index is worked out in 64
    // bits: 2147483648 % 21 = 2.
    EXPECT_EQ(config.GetTournamentColor(INT_MIN), palette[static_cast<size_t>(2147483648LL % 21)]);

    // Empties the list held by this config's runtime opponent data, so the colour is now computed
    // from the index instead of looked up.
    config.GetOpponentData().tournamentColors.clear();
    const engine::Color fallback = config.GetTournamentColor(3);
    float h, s, v;
    engine::Color::RGBToHSV(fallback, h, s, v);
    // The tolerance covers rounding in the conversion from RGB back to hue, saturation and value.
    EXPECT_NEAR(h, 0.39f, 1e-4f);
    EXPECT_NEAR(s, 0.72f, 1e-4f);
    EXPECT_NEAR(v, 0.95f, 1e-4f);
    EXPECT_EQ(fallback.a, 1.f);
    // The computed colour ignores the sign too, and the INT_MIN call below must still give an
    // opaque colour.
    EXPECT_EQ(config.GetTournamentColor(-3), fallback);
    EXPECT_EQ(config.GetTournamentColor(INT_MIN).a, 1.f);

    const TournamentConfigData bare;
    // Data without opponent data has no palette either and gives the same computed colour for
    // index 3.
    EXPECT_EQ(bare.GetTournamentColor(3), fallback);
}

} // namespace
} // namespace Karvex
