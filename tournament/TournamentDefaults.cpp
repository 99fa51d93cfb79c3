/*
 * Holds the built-in score tables, colours and names as function-local statics. Each is built on
 * the first call to its function and then shared by reference for the rest of the program, so
 * other static initialisers can use it without depending on the order of source files. The config
 * and opponent assets copy these lists when constructed, so editing an asset leaves the defaults
 * untouched. The config's score lookups also read the two point tables directly as fallbacks.
 */
#include "tournament/TournamentDefaults.h"

namespace Karvex {

// Entry 0 is first place. The steps are large at the top, 100, 85, 70, 50, and then alternate
// between 2 and 3 down to 10. Twenty entries cover the default field of 19 opponents and the
// player; in a larger field, placement 21 finds no value here and scores 0.
const std::vector<int>& TournamentDefaults::FinalPlacementPoints() {
    static const std::vector<int> values{100, 85, 70, 50, 48, 45, 43, 40, 38, 35,
                                         33,  30, 28, 25, 23, 20, 18, 15, 13, 10};
    return values;
}

// Falls by 2 per placement, so placement p is worth 32 - 2p: 30 for first, 2 for fifteenth. Every
// entry is positive, so counting positive values and indexing directly give the same result on
// this table.
const std::vector<int>& TournamentDefaults::RioterPlacementPoints() {
    static const std::vector<int> values{30, 28, 26, 24, 22, 20, 18, 16, 14, 12, 10, 8, 6, 4, 2};
    return values;
}

// Order matters, because colours are picked by index. The default 19 opponents, numbered from 0,
// each get a different entry; index 21 wraps round to the first.
const std::vector<engine::Color>& TournamentDefaults::TournamentColors() {
    static const std::vector<engine::Color> values{
        engine::Color(0.15566039f, 0.20195802f, 1.f, 1.f),
        engine::Color(0.2028302f, 1.f, 0.24881999f, 1.f),
        engine::Color(0.36320752f, 0.79193789f, 1.f, 1.f),
        engine::Color(0.81472147f, 1.f, 0.25f, 1.f),
        engine::Color(1.f, 0.30660379f, 0.87485057f, 1.f),
        engine::Color(0.51740861f, 0.089622617f, 1.f, 1.f),
        engine::Color(1.f, 0.10849059f, 0.10849059f, 1.f),
        engine::Color(0.1745283f, 1.f, 0.67844993f, 1.f),
        engine::Color(0.96226418f, 0.96226418f, 0.96226418f, 1.f),
        engine::Color(1.f, 0.7377125f, 0.1273585f, 1.f),
        engine::Color(1.f, 0.42f, 0.05f, 1.f),
        engine::Color(1.f, 0.18f, 0.32f, 1.f),
        engine::Color(0.86f, 0.08f, 0.48f, 1.f),
        engine::Color(0.55f, 0.26f, 0.08f, 1.f),
        engine::Color(0.45f, 0.6f, 0.08f, 1.f),
        engine::Color(0.05f, 0.5f, 0.18f, 1.f),
        engine::Color(0.04f, 0.6f, 0.55f, 1.f),
        engine::Color(0.08f, 0.15f, 0.55f, 1.f),
        engine::Color(0.28f, 0.08f, 0.65f, 1.f),
        engine::Color(0.75f, 0.2f, 0.85f, 1.f),
        engine::Color(0.55f, 0.58f, 0.65f, 1.f),
    };
    return values;
}

// GetOpponentNames hands the pool on without filtering, so a name repeated here would reach its
// callers twice.
const std::vector<std::string>& TournamentDefaults::OpponentNames() {
    static const std::vector<std::string> values{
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
    return values;
}

} // namespace Karvex
