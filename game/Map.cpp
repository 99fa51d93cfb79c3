/*
 * Runs one level from waking to play. Awake does the setup: it records spots, spawns the runners,
 * gathers respawn points, subscribes Launch to Game's state changes, lists the units and starts
 * the music. When Playing begins, Launch switches the obstacle and police groups according to the
 * bonuses. The remaining methods answer questions about positions and units, some from the lists
 * captured at waking and some by a fresh search of the scene, so their answers can differ for
 * units added later. Tournament state decides how many runners are spawned.
 */
#include "game/Map.h"

#include "ai/AIController.h"
#include "ai/AIPathHandler.h"
#include "ai/Bot.h"
#include "ai/IAPlayer.h"
#include "engine/assets/AudioClip.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Reflection.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "game/MenuHome.h"
#include "game/ResourcesManager.h"
#include "game/Unit.h"
#include "player/Character.h"
#include "player/Player.h"
#include "player/SoundConfigSO.h"
#include "sdk/core/KXManager.h"
#include "sdk/sound/SoundManager.h"
#include "tournament/manager/TournamentManager.h"

#include <algorithm>
#include <limits>

namespace Karvex {

namespace {

// The manager may be absent, which counts as no tournament.
bool TournamentActive() {
    TournamentManager* t = TournamentManager::Instance.Get();
    return t != nullptr && t->IsActive();
}

// Does nothing for an unset object, so callers can pass optional groups without testing them.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object)
        object->SetActive(active);
}

} // namespace

void Map::LogFault(const std::string& what) const {
    engine::Log::Error("[Game] map \"" + gameObject().name() + "\": " + what, this);
}

// These checks only report. Waking goes on, and later code copes with the gaps: Launch passes
// unset police groups to SetActive, and GetStartingPos returns null without a cop start.
void Map::CheckConfiguration() const {
    if (!policeMore)
        LogFault("policeMore is not set");
    if (!policeSup)
        LogFault("policeSup is not set");
    if (isCop && (!copPos || copPos->childCount() == 0))
        LogFault("copPos has no child on a cop map");
}

void Map::Awake() {
    // No base waking step: the services are set by the time a level is built.
    CheckConfiguration();
    // Positions are copied once here, so SpotsAhead does not follow a spot that moves later;
    // GetRandomPosition reads the transforms live.
    if (positions)
        for (int i = 0; i < positions->childCount(); ++i)
            _spots.push_back(positions->GetChild(i)->position());
    // The optional "PoliceFiller" child is shown only in a tournament on a rioter map and hidden
    // otherwise.
    if (engine::Transform* filler = transform().Find("PoliceFiller"))
        filler->gameObject().SetActive(TournamentActive() && !isCop);
    // Spawning comes before the unit search below, so that search can pick up the new runners.
    SpawnAIs();
    GatherRespawnPoints();
    if (GAME) {
        // The Game subscribed to is remembered, so OnDestroyNotQuitting removes the handler from
        // that same object even if GAME has changed by then.
        _subscribedTo = GAME.Get();
        _launchHandler = GAME->onStateChanged.Add(this, &Map::Launch);
    }
    SetTeamLabel();
    // The search starts at Game's object when there is one, else at the map, and includes inactive
    // units.
    engine::GameObject& holder = GAME ? GAME->gameObject() : gameObject();
    for (Unit* unit : holder.GetComponentsInChildren<Unit>(true))
        _characters.emplace_back(unit);
    // The player's character is a unit of the level too, wherever the scene places its object.
    if (Character* own = PLAYER ? PLAYER->character.Get() : nullptr;
        own != nullptr &&
        std::find(_characters.begin(), _characters.end(), engine::Ref<Unit>(own)) == _characters.end())
        _characters.emplace_back(own);
    PlayMusic();
    // Updated only after PlayMusic, which compares this map's type with the previous one; setting
    // it earlier would make them always equal and silence the music.
    _lastMapType = mapType;
}

void Map::OnDestroyNotQuitting() {
    if (_subscribedTo)
        _subscribedTo->onStateChanged.Remove(_launchHandler);
}

void Map::SpawnAIs() {
    // Outside a tournament every spawn point gets a runner.
    if (!TournamentActive()) {
        if (AISpots) {
            aIAmount = AISpots->childCount();
            SpawnCivilians(aIAmount);
        }
        if (NewAISpots) {
            aIAmount = NewAISpots->childCount();
            SpawnRacers(aIAmount);
        }
        return;
    }
    // In a tournament the opponent count is shared out, civilians first. With 8 opponents, 5
    // civilian spots and 10 racer spots, 5 civilians take their places and the remaining 3 become
    // racers. A negative count is treated as zero.
    int k = std::max(TournamentManager::Instance->GetCurrentRoundOpponentCount(false), 0);
    aIAmount = 0;
    if (k > 0 && AISpots) {
        const int c = std::min(AISpots->childCount(), k);
        SpawnCivilians(c);
        aIAmount += c;
        k -= c;
    }
    if (k > 0 && NewAISpots) {
        const int d = std::min(NewAISpots->childCount(), k);
        SpawnRacers(d);
        aIAmount += d;
    }
}

void Map::SpawnCivilians(int count) {
    // Leaving early on zero also avoids logging a missing template when nothing is to be spawned.
    // The caller keeps count within the children of AISpots, since each index is used directly.
    if (count <= 0)
        return;
    std::shared_ptr<engine::Prefab> civilian =
        RESOURCESMANAGER ? RESOURCESMANAGER->GetPrefab(ResourcesManager::CIVILIAN) : nullptr;
    if (!civilian || !civilian->root()) {
        LogFault("no \"Civilian\" template to spawn at AISpots");
        return;
    }
    for (int i = 0; i < count; ++i) {
        engine::Transform* spot = AISpots->GetChild(i);
        // The spot is the parent, so the bot sits under it in the hierarchy.
        engine::GameObject* bot = engine::Instantiate(*civilian->root(), spot);
        if (IAPlayer* brain = bot ? bot->GetComponent<IAPlayer>() : nullptr)
            brain->FollowPathNum = 0;
    }
}

void Map::SpawnRacers(int count) {
    // As with civilians, the caller makes sure NewAISpots is set and has at least count children.
    if (count <= 0)
        return;
    if (!racerPrefab || !racerPrefab->root()) {
        LogFault("racerPrefab is not set but NewAISpots has spawn points");
        return;
    }
    for (int i = 0; i < count; ++i) {
        engine::GameObject* racer = engine::Instantiate(*racerPrefab->root(), NewAISpots->GetChild(i));
        // Each racer is handed the map's route straight after instancing; one without an
        // AIController is left in place with no route.
        if (AIController* ai = racer ? racer->GetComponent<AIController>() : nullptr)
            ai->Init(_AIPathHandler.Get());
    }
}

void Map::GatherRespawnPoints() {
    // An explicit list replaces the search entirely; the buildings are then not looked at.
    if (!_respawnList.empty()) {
        _respawnPoints = _respawnList;
        return;
    }
    if (!buildingsParent)
        return;
    for (int b = 0; b < buildingsParent->childCount(); ++b) {
        engine::Transform* building = buildingsParent->GetChild(b);
        // Only direct children are examined, and the first tagged one ends the search of that
        // building. Three buildings with one, two and no tagged children therefore give two
        // points.
        for (int c = 0; c < building->childCount(); ++c)
            if (building->GetChild(c)->gameObject().CompareTag("RespawnPoint")) {
                _respawnPoints.emplace_back(building->GetChild(c));
                break;
            }
    }
}

void Map::SetTeamLabel() {
    MenuHome* home = GAME ? GAME->menuHome.Get() : nullptr;
    if (home != nullptr) {
        // Both labels are switched off first so that one left on by an earlier map cannot stay
        // beside the new one.
        SetActive(home->teamCopText, false);
        SetActive(home->teamRiotText, false);
        SetActive(isCop ? home->teamCopText : home->teamRiotText, true);
    }
    // Launch places no quad in cop play, so the bonus is excluded there. This happens even when
    // there is no home menu.
    if (isCop)
        excludedBonus.push_back(Game::Bonus::Quad);
}

void Map::PlayMusic() const {
    Corevane::KXManager* kx = kxManager();
    Corevane::SoundManager* sound = kx ? kx->soundManager.Get() : nullptr;
    // A map of the same type as the last one leaves the music as it is. Because the remembered
    // type starts as Null, a first map of type Null starts none.
    if (sound == nullptr || !sound->IsMusicEnabled() || mapType == _lastMapType)
        return;
    if (!soundConfig) {
        LogFault("soundConfig is not set: no music");
        return;
    }
    // Types other than Parkour and Squid, Null included, use the riot music.
    const SoundConfigSO::SoundInfo& music = mapType == MapType::Parkour ? soundConfig->parkourMusic
                                            : mapType == MapType::Squid ? soundConfig->squidMusic
                                                                        : soundConfig->riotMusic;
    if (!music.clip) {
        LogFault("soundConfig has no clip for this map's music");
        return;
    }
    engine::Log::Info("We gonna play " + music.clip->name());
    sound->PlayMusic(music.clip->name(), music.volume);
}

void Map::Launch(Game::States state) {
    if (state != Game::States::Playing)
        return;
    Game* g = GAME.Get();
    // Cop play hides the arrows and ignores the Quad bonus; rioter play places the quad if the
    // bonus was taken.
    if (isCop)
        SetActive(directionArrows, false);
    else if (g != nullptr && g->GetBonus(Game::Bonus::Quad))
        PlaceQuad();
    // Off by default; only the cop branch of NoTrap below turns it on again.
    SetActive(obstaclesSup, false);
    // In video mode the main obstacles and their navigation settings stay as the scene has them.
    if (obstacles && !(g != nullptr && g->videoMode)) {
        // The bonus works in opposite ways by side: a cop gets both obstacle groups, while a
        // rioter has the main group removed.
        if (g != nullptr && g->GetBonus(Game::Bonus::NoTrap)) {
            if (isCop) {
                SetActive(obstacles, true);
                SetActive(obstaclesSup, true);
            } else {
                SetActive(obstacles, false);
            }
        }
        // Cop play: the police walk through obstacles, so none carves the navigation mesh.
        if (isCop)
            for (engine::NavMeshObstacle* o : GetComponentsInChildren<engine::NavMeshObstacle>(true))
                o->SetEnabled(false);
    }
    // The extra police start hidden. LessCops then favours whichever side is played: a cop gains
    // policeMore, a rioter loses policeSup.
    SetActive(policeMore, false);
    if (g != nullptr && g->GetBonus(Game::Bonus::LessCops)) {
        if (isCop)
            SetActive(policeMore, true);
        else
            SetActive(policeSup, false);
    }
}

void Map::PlaceQuad() const {
    if (!playerPos || !GAME || !RESOURCESMANAGER)
        return;
    std::shared_ptr<engine::Prefab> quad = RESOURCESMANAGER->GetPrefab("Quad");
    if (!quad || !quad->root())
        return;
    // The quad is put 4 units in front of the start, facing the same way: a start at (0, 0, 10)
    // looking along +z puts it at (0, 0, 14). Its parent is Game's trash, not the map.
    const engine::Vector3 forward = playerPos->forward();
    engine::Instantiate(*quad->root(), playerPos->position() + forward * 4.f,
                        engine::Quaternion::LookRotation(forward), GAME->trash());
}

engine::Transform* Map::GetStartingPos() const {
    if (!isCop)
        return playerPos.Get();
    if (!copPos || copPos->childCount() == 0)
        return nullptr;
    // The result indexes a child directly, so this relies on Range excluding its upper bound.
    return copPos->GetChild(engine::Random::Range(0, copPos->childCount()));
}

float Map::VectorDirection(const engine::Vector3& first, const engine::Vector3& second) {
    // Along one fixed direction, a larger result means further ahead; sideways offset does not
    // count.
    return engine::Vector3::Dot(first, second);
}

std::vector<engine::Vector3> Map::SpotsAhead(const engine::Vector3& position) const {
    std::vector<engine::Vector3> ahead;
    const float here = VectorDirection(position, direction);
    // The comparison is strict, so a bot standing on a spot is not sent to it again. With
    // direction +z and a position at z = 12, spots at 5 and 12 are dropped and one at 20 is kept.
    for (const engine::Vector3& spot : _spots)
        if (VectorDirection(spot, direction) > here)
            ahead.push_back(spot);
    return ahead;
}

bool Map::PositionLeft(const engine::Vector3& position, int /*pathNum*/) const {
    // Shares its test with GetRandomForwardPosition, so true means that method would pick a spot
    // rather than fall back to the finish line.
    return !SpotsAhead(position).empty();
}

engine::Vector3 Map::GetRandomForwardPosition(const engine::Vector3& position, int /*pathNum*/,
                                              bool /*canBack*/) const {
    // A second try with the same test cannot find more, so canBack changes nothing.
    const std::vector<engine::Vector3> ahead = SpotsAhead(position);
    if (!ahead.empty())
        return ahead[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(ahead.size())))];
    // Without a finish line the caller gets its own position back, which means staying put.
    return winLine ? winLine->position() : position;
}

engine::Vector3 Map::GetRandomPosition() const {
    // With no spots to draw from, the map's own position is used.
    if (!positions || positions->childCount() == 0)
        return transform().position();
    return positions->GetChild(engine::Random::Range(0, positions->childCount()))->position();
}

std::vector<Unit*> Map::GetCharactersAlive() const {
    std::vector<Unit*> out;
    // The reference is tested before use because a listed unit may be gone since the map woke.
    for (const auto& unit : _characters)
        if (unit && unit->isAlive())
            out.push_back(unit.Get());
    return out;
}

std::vector<Unit*> Map::GetCharactersAliveAndNotDone() const {
    std::vector<Unit*> out;
    for (const auto& unit : _characters)
        if (unit && unit->isAlive() && !unit->isDone)
            out.push_back(unit.Get());
    return out;
}

bool Map::AreAllRiotersResolved() const {
    // Searches below the map afresh instead of using _characters, and includes inactive units, so
    // a hidden rioter who is alive and not done still gives false. With no civilians at all the
    // answer is true.
    for (Unit* unit : GetComponentsInChildren<Unit>(true))
        if (unit->type == Unit::UnitTypes::Civilian && unit->isAlive() && !unit->isDone)
            return false;
    return true;
}

engine::Transform* Map::GetClosestRespawnPoint(const engine::Vector3& pos) const {
    engine::Transform* best = nullptr;
    // Starting at infinity lets the first usable point be taken whatever its distance.
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const auto& point : _respawnPoints) {
        if (!point)
            continue;
        const float d = engine::Vector3::Distance(point->position(), pos);
        if (d < bestDistance) {
            bestDistance = d;
            best = point.Get();
        }
    }
    return best;
}

std::vector<Bot*> Map::GetBots() const {
    if (!GAME)
        return {};
    // Inactive bots are left out, so those switched off by HideUnits no longer appear here or in
    // GetBotsAlive.
    return GAME->gameObject().GetComponentsInChildren<Bot>(false);
}

std::vector<Bot*> Map::GetBotsAlive() const {
    std::vector<Bot*> out;
    for (Bot* bot : GetBots())
        if (bot->isAlive())
            out.push_back(bot);
    return out;
}

void Map::AllCopsFocusPlayer() {
    if (!GAME)
        return;
    for (Unit* unit : GAME->gameObject().GetComponentsInChildren<Unit>(false))
        if (unit->type == Unit::UnitTypes::Cop)
            if (IAPlayer* brain = unit->GetComponent<IAPlayer>())
                brain->SetState(IAPlayer::States::Focus);
}

void Map::HideUnits() {
    // If there is no player character, own is null and every listed unit is hidden.
    Character* own = PLAYER ? PLAYER->character.Get() : nullptr;
    for (const auto& unit : _characters)
        if (unit && unit.Get() != own)
            unit->gameObject().SetActive(false);
}

void Map::Register(engine::TypeRegistry& r) {
    r.Enum<MapType>("MapType", {{"Riot", MapType::Riot},
                                {"Parkour", MapType::Parkour},
                                {"Squid", MapType::Squid},
                                {"Null", MapType::Null}});
    // The lists built in Awake are not registered, since each map fills them again when it wakes.
    r.Component<Map>("Map")
        .Field("decorsName", &Map::decorsName)
        .Field("occlusionRevealEnabled", &Map::occlusionRevealEnabled)
        .Field("direction", &Map::direction)
        .Field("centeredCameraOffset", &Map::centeredCameraOffset)
        .Field("copCameraOffset", &Map::copCameraOffset)
        .Field("excludedBonus", &Map::excludedBonus)
        .Field("mapType", &Map::mapType)
        .Field("buildingsParent", &Map::buildingsParent)
        .Field("isCop", &Map::isCop)
        .Field("copPos", &Map::copPos)
        .Field("playerPos", &Map::playerPos)
        .Field("positions", &Map::positions)
        .Field("AISpots", &Map::AISpots)
        .Field("NewAISpots", &Map::NewAISpots)
        .Field("winLine", &Map::winLine)
        .Field("obstacles", &Map::obstacles)
        .Field("obstaclesSup", &Map::obstaclesSup)
        .Field("policeSup", &Map::policeSup)
        .Field("policeMore", &Map::policeMore)
        .Field("directionArrows", &Map::directionArrows)
        .Field("_respawnList", &Map::_respawnList)
        .Field("racerPrefab", &Map::racerPrefab)
        .Field("_AIPathHandler", &Map::_AIPathHandler)
        .Field("soundConfig", &Map::soundConfig);
}

} // namespace Karvex
