#include "player/Autopilot.h"

#include "ai/Bot.h"
#include "ai/IAPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputEvent.h"
#include "engine/math/Bounds.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/BonusActivation.h"
#include "game/Bonuses.h"
#include "game/Game.h"
#include "game/Map.h"
#include "game/MenuGame.h"
#include "game/MenuHome.h"
#include "game/MenuLose.h"
#include "game/MenuWin.h"
#include "game/ScriptedRounds.h"
#include "game/Unit.h"
#include "level/RedGreenLight.h"
#include "player/Cam.h"
#include "player/Character.h"
#include "player/Player.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace Karvex {

namespace {

constexpr int kFinger = 0;
// Seconds before red at which the finger lifts on the red-light map.
constexpr float kRedLightMargin = 0.3f;

std::string Pixels(engine::Vector2 p) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.0f, %.0f)", static_cast<double>(p.x), static_cast<double>(p.y));
    return text;
}

float YawOf(const engine::Vector3& d) {
    return std::atan2(d.x, d.z) * engine::Mathf::Rad2Deg;
}

// Where the character should head: the first spot more than a few units further along the run
// than the character, else past the winLine along the run.
engine::Vector3 NextTarget(const Map& map, const engine::Vector3& at) {
    const engine::Vector3 start = map.playerPos ? map.playerPos->position() : engine::Vector3::Zero();
    const engine::Vector3 line =
        map.winLine ? map.winLine->position() : start + engine::Vector3::Forward() * 100.f;
    engine::Vector3 axis = line - start;
    axis.y = 0.f;
    axis = axis.SqrMagnitude() > 1e-6f ? axis.Normalized() : engine::Vector3::Forward();
    const float progress = engine::Vector3::Dot(at - start, axis);
    const engine::Vector3* best = nullptr;
    float bestProgress = 0.f;
    for (const engine::Vector3& spot : map.spots()) {
        const float p = engine::Vector3::Dot(spot - start, axis);
        if (p > progress + 3.f && (!best || p < bestProgress)) {
            best = &spot;
            bestProgress = p;
        }
    }
    if (best)
        return *best;
    return line + axis * 20.f;
}

// True once the character is `margin` units past the winLine along the run.
bool PastWinLine(const Map& map, const engine::Vector3& at, float margin) {
    if (!map.winLine)
        return false;
    const engine::Vector3 start = map.playerPos ? map.playerPos->position() : engine::Vector3::Zero();
    engine::Vector3 axis = map.winLine->position() - start;
    axis.y = 0.f;
    if (axis.SqrMagnitude() <= 1e-6f)
        return false;
    return engine::Vector3::Dot(at - map.winLine->position(), axis.Normalized()) > margin;
}

// Steers around a solid obstacle standing in the way to `target` (a box, a cannon's base, a
// parked car): when a ray at knee height from just in front of the character meets a collider
// that is neither a runner nor walkable ground within a few metres, the target becomes a point
// beside that collider, on the side nearer the run's centre line.
engine::Vector3 AroundObstacles(const Map& map, const engine::Transform& self,
                                const engine::Vector3& target) {
    const engine::Vector3 at = self.position();
    engine::Vector3 toTarget = target - at;
    toTarget.y = 0.f;
    const float distance = toTarget.Magnitude();
    if (distance < 0.5f)
        return target;
    const engine::Vector3 dir = toTarget / distance;
    constexpr float kReach = 4.f;
    // From the character's own centre: its own colliders, runners and walkable ground are skipped.
    const engine::Collider* c = nullptr;
    float nearest = kReach;
    for (const engine::RaycastHit& hit :
         engine::Physics::RaycastAll(at + engine::Vector3::Up() * 0.5f, dir, std::min(distance, kReach), ~0,
                                     engine::QueryTriggerInteraction::Ignore)) {
        const engine::Collider* hc = hit.collider.Get();
        if (!hc || hit.normal.y > 0.5f || hit.distance >= nearest || hc->transform().IsChildOf(self) ||
            &hc->transform() == &self || hc->gameObject().GetComponentInParent<Unit>(true))
            continue;
        c = hc;
        nearest = hit.distance;
    }
    if (!c)
        return target;
    // Sides and ahead along the run (start to winLine), which stay put while the character turns.
    const engine::Vector3 start = map.playerPos ? map.playerPos->position() : engine::Vector3::Zero();
    engine::Vector3 axis =
        (map.winLine ? map.winLine->position() : start + engine::Vector3::Forward()) - start;
    axis.y = 0.f;
    axis = axis.SqrMagnitude() > 1e-6f ? axis.Normalized() : engine::Vector3::Forward();
    const engine::Vector3 side = engine::Vector3::Cross(engine::Vector3::Up(), axis);
    const engine::Bounds b = c->bounds();
    float lo = 1e9f, hi = -1e9f, far = -1e9f;
    for (int i = 0; i < 4; ++i) {
        const engine::Vector3 corner{i & 1 ? b.max().x : b.min().x, 0.f, i & 2 ? b.max().z : b.min().z};
        const float lateral = engine::Vector3::Dot(corner - start, side);
        lo = std::min(lo, lateral);
        hi = std::max(hi, lateral);
        far = std::max(far, engine::Vector3::Dot(corner - at, axis));
    }
    constexpr float kClearance = 0.9f;
    const float left = lo - kClearance, right = hi + kClearance;
    const float chosen = std::abs(left) < std::abs(right) ? left : right;
    // First sideways until clear of it, then past it along its side.
    const float lateralNow = engine::Vector3::Dot(at - start, side);
    if (std::abs(chosen - lateralNow) > 0.3f)
        return at + side * (chosen - lateralNow) + axis * 0.2f;
    return at + axis * (far + 0.8f);
}

// Bends the way to `target` away from police bots close by, as a player would swerve: each live
// cop within reach pushes sideways (and a little back when ahead), more the nearer it is; the way
// never turns back along the run, so the character still heads for the finish.
engine::Vector3 AwayFromPolice(const Map& map, const engine::Transform& self, const engine::Vector3& target) {
    const engine::Vector3 at = self.position();
    engine::Vector3 way = target - at;
    way.y = 0.f;
    if (way.SqrMagnitude() < 1e-6f)
        return target;
    way = way.Normalized();
    const engine::Vector3 start = map.playerPos ? map.playerPos->position() : engine::Vector3::Zero();
    engine::Vector3 axis =
        (map.winLine ? map.winLine->position() : start + engine::Vector3::Forward()) - start;
    axis.y = 0.f;
    axis = axis.SqrMagnitude() > 1e-6f ? axis.Normalized() : engine::Vector3::Forward();
    const engine::Vector3 side = engine::Vector3::Cross(engine::Vector3::Up(), axis);
    constexpr float kReach = 7.f;
    engine::Vector3 push = engine::Vector3::Zero();
    for (const IAPlayer* bot : engine::FindObjectsByType<IAPlayer>()) {
        const Bot* body = bot->character();
        // Only a cop chasing this character, or one within a baton's reach, is worth a swerve.
        if (!bot->canChase || !body || !body->isAlive())
            continue;
        const bool chasing = bot->target() && &bot->target()->transform() == &self;
        engine::Vector3 off = at - body->transform().position();
        off.y = 0.f;
        const float d = off.Magnitude();
        if (d >= (chasing ? kReach : 4.f) || engine::Vector3::Dot(off, axis) > 2.f)
            continue;
        float lateral = engine::Vector3::Dot(off, side);
        // Straight ahead: pass on the side nearer the run's centre line.
        if (std::abs(lateral) < 0.2f)
            lateral = engine::Vector3::Dot(at - start, side) > 0.f ? -1.f : 1.f;
        const float weight = (kReach - d) / kReach;
        push = push + side * (lateral > 0.f ? 1.f : -1.f) * (1.5f * weight);
    }
    if (push.SqrMagnitude() < 1e-6f)
        return target;
    engine::Vector3 bent = way + push;
    if (engine::Vector3::Dot(bent, axis) < 0.6f)
        bent = bent + axis * (0.6f - engine::Vector3::Dot(bent, axis));
    return at + bent.Normalized() * 3.f;
}

constexpr int kTapFinger = 1;

// The centre of the button's rectangle in screen pixels (the menus' canvases overlay the screen).
engine::Vector2 ScreenCentre(const engine::Button& button) {
    const auto* rt = button.GetComponent<engine::RectTransform>();
    if (!rt)
        return {};
    const auto corners = rt->GetWorldCorners();
    const engine::Vector3 c = (corners[0] + corners[2]) * 0.5f;
    const engine::Vector2 p = engine::RectTransformUtility::WorldToScreenPoint(nullptr, c);
    return {std::round(p.x), std::round(p.y)};
}

bool Tappable(const engine::Button* b) {
    return b != nullptr && b->gameObject().activeInHierarchy() && b->IsInteractable();
}

} // namespace

engine::Vector2 Autopilot::StickFor(float directionYaw, float cameraYaw, float cameraPitch) {
    const float a = engine::Mathf::DeltaAngle(cameraYaw, directionYaw) * engine::Mathf::Deg2Rad;
    const float cosPitch = std::max(std::cos(cameraPitch * engine::Mathf::Deg2Rad), 0.05f);
    // The camera's forward is pitched: its horizontal part is shorter by cos(pitch).
    const engine::Vector2 stick{std::sin(a), std::cos(a) / cosPitch};
    return stick.Normalized();
}

void Autopilot::Lift(std::vector<engine::InputEvent>& out) {
    if (!_down)
        return;
    out.push_back(engine::InputEvent::TouchUp(kFinger, _finger));
    engine::Log::Info("[Autopilot] up " + Pixels(_finger));
    _down = false;
}

void Autopilot::Tap(engine::Button& button, const char* what, std::vector<engine::InputEvent>& out) {
    _tapAt = ScreenCentre(button);
    // The steering finger is up in the menus: taps there use it; in a run a second finger taps.
    _tapFinger = _down ? kTapFinger : kFinger;
    out.push_back(engine::InputEvent::TouchDown(_tapFinger, _tapAt));
    engine::Log::Info(std::string("[Autopilot] tap ") + what + " at " + Pixels(_tapAt));
    _tapping = true;
}

bool Autopilot::PollHome(Game& game, std::vector<engine::InputEvent>& out) {
    Lift(out);
    _homeTime += engine::Time::UnscaledDeltaTime();
    MenuHome* home = game.menuHome.Get();
    engine::Button* play = home ? home->bPlay.Get() : nullptr;
    if (play == nullptr) {
        if (_homeTime >= homeWait) {
            _homeTime = 0.f;
            engine::Log::Info("[Autopilot] Play");
            game.StartRoundFromMenu();
        }
        return true;
    }
    Bonuses* bonuses = home->bonuses.Get();
    if (bonuses && bonuses->gameObject().activeInHierarchy() && !_bonusTapped) {
        BonusActivation* info = bonuses->InfoAt(bonuses->bonusIndexes[0]);
        engine::Button* first = info ? info->GetComponent<engine::Button>() : nullptr;
        if (Tappable(first) && _homeTime >= homeWait) {
            _bonusTapped = true;
            Tap(*first, "bonus", out);
        }
        return true;
    }
    if (_homeTime < homeWait)
        return true;
    if (Tappable(play)) {
        _homeTime = 0.f;
        _skipRun = _bonusTapped;
        Tap(*play, "Play", out);
    } else if (bonuses && Tappable(bonuses->bNo.Get()) &&
               _homeTime >= homeWait + (_bonusTapped ? 20.f : 5.f)) {
        _homeTime = 0.f;
        _skipRun = false;
        Tap(*bonuses->bNo, "No", out);
    }
    return true;
}

bool Autopilot::PollMenus(Game& game, std::vector<engine::InputEvent>& out) {
    // A scripted driver leads the flow: the autopilot only steers its runs.
    if (engine::FindFirstObjectByType<ScriptedRounds>(true)) {
        if (game.state() == Game::States::Home)
            Lift(out);
        return game.state() == Game::States::Home;
    }
    if (_tapping) {
        out.push_back(engine::InputEvent::TouchUp(_tapFinger, _tapAt));
        _tapping = false;
        return game.state() != Game::States::Playing;
    }
    if (game.state() == Game::States::Home)
        return PollHome(game, out);
    _homeTime = 0.f;
    _bonusTapped = false;
    if (game.state() == Game::States::Win || game.state() == Game::States::Lose) {
        Lift(out);
        _skipTapped = false;
        _menuTime += engine::Time::UnscaledDeltaTime();
        engine::Button* next = nullptr;
        if (game.state() == Game::States::Win && game.menuWin)
            next = game.menuWin->bNext.Get();
        else if (game.state() == Game::States::Lose && game.menuLose)
            next = game.menuLose->bRetry.Get();
        if (_menuTime >= homeWait && Tappable(next)) {
            _menuTime = 0.f;
            Tap(*next, game.state() == Game::States::Win ? "Next" : "Retry", out);
        }
        return true;
    }
    _menuTime = 0.f;
    if (game.state() == Game::States::Playing && _skipRun && !_skipTapped && game.menuGame) {
        engine::Button* skip = game.menuGame->bSkip.Get();
        // Tapped once it has come in: a finger cannot hit a button of scale 0.
        if (Tappable(skip) && skip->transform().localScale().x >= 0.99f) {
            _skipTapped = true;
            Tap(*skip, "skip", out);
        }
    }
    return false;
}

void Autopilot::Poll(std::vector<engine::InputEvent>& out) {
    Game* game = KXBehaviour::GAME.Get();
    Character* character = KXBehaviour::PLAYER ? KXBehaviour::PLAYER->character.Get() : nullptr;
    if (!game || !character) {
        Lift(out);
        return;
    }
    if (PollMenus(*game, out))
        return;
    Map* map = game->map();
    if (game->state() != Game::States::Playing || !map || !character->isAlive()) {
        Lift(out);
        return;
    }
    const engine::Vector3 at = character->transform().position();
    // Past the line the run is done: the finger lifts and the character stops on the map.
    if (PastWinLine(*map, at, 2.f)) {
        Lift(out);
        return;
    }
    // On the red-light map the finger is off from just before red until green is back.
    if (map->IsSquidMap())
        if (const RedGreenLight* light = map->GetComponentInChildren<RedGreenLight>();
            light && (!light->_isGreen || light->_currentTime < kRedLightMargin)) {
            Lift(out);
            return;
        }
    // Obstacles come last: a swerve from the police must not lead into a wall or a door.
    const engine::Vector3 toTarget =
        AroundObstacles(*map, character->transform(),
                        AwayFromPolice(*map, character->transform(), NextTarget(*map, at))) -
        at;
    float cameraYaw = 0.f, cameraPitch = 0.f;
    if (KXBehaviour::CAM) {
        const engine::Vector3 e = KXBehaviour::CAM->cameraTransform().eulerAngles();
        cameraYaw = e.y;
        cameraPitch = engine::Mathf::DeltaAngle(0.f, e.x);
    }
    const engine::Vector2 stick = StickFor(YawOf(toTarget), cameraYaw, cameraPitch);
    if (!_down) {
        _finger = restPoint;
        out.push_back(engine::InputEvent::TouchDown(kFinger, _finger));
        engine::Log::Info("[Autopilot] down " + Pixels(_finger));
        _down = true;
        return;
    }
    // The stick's radius in pixels: half the base's size on a canvas of scale 1 (the headless screen).
    constexpr float kRadius = 100.f;
    const engine::Vector2 target = restPoint + stick * (kRadius * deflection);
    const engine::Vector2 rounded{std::round(target.x), std::round(target.y)};
    // Small changes are held back: a finger does not twitch every frame.
    if ((rounded - _finger).SqrMagnitude() < 9.f)
        return;
    _finger = rounded;
    out.push_back(engine::InputEvent::TouchMove(kFinger, _finger));
    engine::Log::Info("[Autopilot] move " + Pixels(_finger));
}

} // namespace Karvex
