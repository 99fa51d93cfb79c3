/*
 * Finds a rioter to aim at and fires balls on repeating timers. Start subscribes Launch to the
 * game's state changes; Playing resets the aim and starts FindTarget, which on a new target calls
 * BlendTarget and restarts Shoot. The aim lives in two constraint sources that take turns, with
 * _changeTarget telling which one rises next. Shoot does not look at the target: it fires along
 * the line from breech to muzzle, wherever the aim has turned them.
 */
#include "level/CannonBehaviour.h"

#include "engine/assets/Prefab.h"
#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "engine/vcam/LookAtConstraint.h"
#include "game/Map.h"
#include "game/ResourcesManager.h"
#include "game/Unit.h"

#include <algorithm>
#include <vector>

namespace Karvex {

using engine::Vector3;

Unit* CannonBehaviour::target() const {
    return _target.Get();
}

engine::LookAtConstraint* CannonBehaviour::lookAt() const {
    return _lookAt.Get();
}

void CannonBehaviour::ReportOnce(bool& reported, const std::string& what) const {
    // The flag is passed by reference, so each cause of failure keeps its own and is logged
    // separately.
    if (!reported)
        engine::Log::Error("CannonBehaviour '" + gameObject().name() + "': " + what, this);
    reported = true;
}

void CannonBehaviour::Start() {
    _lookAt = GetComponentInChildren<engine::LookAtConstraint>(true);
    const Map* map = GAME ? GAME->map() : nullptr;
    // Returning before the subscription means a cannon on a cop map never hears of Playing and
    // starts no search.
    if (map && map->isCop) {
        gameObject().SetActive(false);
        CancelInvoke("Shoot");
        return;
    }
    if (GAME) {
        // The Game subscribed to is remembered, so OnDestroy removes the handler from that same
        // object even if GAME has changed by then.
        _subscribedTo = GAME.Get();
        _handler = GAME->onStateChanged.Add(this, &CannonBehaviour::Launch);
    }
}

void CannonBehaviour::OnDestroy() {
    for (engine::Tween& t : _blendTween)
        t.Kill();
    if (_subscribedTo)
        _subscribedTo->onStateChanged.Remove(_handler);
    _subscribedTo = nullptr;
    KXBehaviour::OnDestroy();
}

void CannonBehaviour::Launch(Game::States newState) {
    if (newState != Game::States::Playing)
        return;
    ResetLookAt();
    // A second Playing (after a revive) must not double the searches.
    CancelInvoke("FindTarget");
    InvokeRepeating("FindTarget", timeToBegin, PERIOD, [this] { FindTarget(); });
}

void CannonBehaviour::ResetLookAt() {
    if (!_lookAt) {
        ReportOnce(_reportedNoConstraint, "no LookAtConstraint in its hierarchy, the aim stays put");
        return;
    }
    // Source 0 takes the full weight and _changeTarget is cleared, so the next blend raises source
    // 1, the one at weight 0.
    _lookAt->SetSource(0, {initialTarget, 1.f});
    _lookAt->SetSource(1, {nullptr, 0.f});
    _changeTarget = false;
}

bool CannonBehaviour::HasValidTarget() const {
    // This limit is inclusive while the search below is strict: at exactly 20 units a current
    // target is kept, but a new one is not picked.
    return _target && _target->isAlive() &&
           Vector3::Distance(_target->transform().position(), transform().position()) <= minDistanceToReact;
}

void CannonBehaviour::FindTarget() {
    // Leaving early while the target holds keeps the running Shoot timer and blend undisturbed.
    if (HasValidTarget())
        return;
    const Map* map = GAME ? GAME->map() : nullptr;
    Unit* best = nullptr;
    if (map) {
        struct Candidate {
            Unit* unit;
            float distance;
        };
        std::vector<Candidate> candidates;
        for (Unit* u : map->GetCharactersAlive()) {
            if (!u || u->type == Unit::UnitTypes::Cop)
                continue;
            const float d = Vector3::Distance(u->transform().position(), transform().position());
            if (d < minDistanceToReact)
                candidates.push_back({u, d});
        }
        // A stable sort keeps the map's order between units at equal distance, so the choice is
        // repeatable.
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
        if (!candidates.empty())
            best = candidates.front().unit;
    }
    // With no candidate the target is cleared, but "Shoot" is not cancelled and the aim keeps its
    // last sources.
    _target = best;
    if (!best)
        return;
    BlendTarget();
    // The old repetition is cancelled first, otherwise each new target would add another stream of
    // balls.
    CancelInvoke("Shoot");
    InvokeRepeating("Shoot", PERIOD, PERIOD, [this] { Shoot(); });
}

void CannonBehaviour::BlendTarget() {
    // Tweens of an earlier blend are stopped first, or they would go on writing the same weights
    // as the new ones.
    for (engine::Tween& t : _blendTween)
        t.Kill();
    if (!_lookAt) {
        ReportOnce(_reportedNoConstraint, "no LookAtConstraint in its hierarchy, the aim stays put");
        return;
    }
    // GetChild(1) needs at least two children. Returning here leaves _changeTarget as it was, so
    // the sources do not swap roles.
    if (!_target || _target->transform().childCount() < 2) {
        ReportOnce(_reportedChildren, "target '" +
                                          (_target ? _target->gameObject().name() : std::string("none")) +
                                          "' has no second child to aim at");
        return;
    }
    // After a reset the first target takes source 1, which goes from 0 to 1 while source 0 goes
    // from 1 to 0; the flag then flips and the second target takes source 0.
    const size_t rising = _changeTarget ? 0 : 1;
    _lookAt->GetSource(rising).sourceTransform = _target->transform().GetChild(1);
    // The lambdas hold their own Ref and test it on each call, so a constraint that is gone is
    // skipped.
    engine::Ref<engine::LookAtConstraint> aim = _lookAt;
    for (size_t i = 0; i < 2; ++i) {
        const float end = i == rising ? 1.f : 0.f;
        _blendTween[i] = engine::Tweens::To([aim, i] { return aim ? aim->GetSource(i).weight : 0.f; },
                                            [aim, i](float w) {
                                                if (aim)
                                                    aim->SetSourceWeight(i, w);
                                            },
                                            end, PERIOD)
                             .SetEase(engine::Ease::Linear)
                             .SetTarget(this);
    }
    _changeTarget = !_changeTarget;
}

void CannonBehaviour::Shoot() {
    const auto ball = RESOURCESMANAGER ? RESOURCESMANAGER->GetPrefab(ResourcesManager::CANNON_BALL) : nullptr;
    // A missing prefab or muzzle skips this ball only; the timer keeps running.
    if (!ball || !ball->root() || !shootingSpot)
        return;
    engine::GameObject* go =
        engine::Instantiate(*ball->root(), shootingSpot->position(), engine::Quaternion::Identity(),
                            GAME ? GAME->trash() : nullptr);
    if (!go)
        return;
    // Without a breech the line starts at the cannon's own position.
    Vector3 d = shootingSpot->position() - (cannonSpot ? cannonSpot->position() : transform().position());
    d = d.Magnitude() > 0.00001f ? d.Normalized() : Vector3::Zero();
    // VelocityChange ignores mass, so with a unit direction the default force adds 30 units per
    // second to a ball of any weight.
    if (auto* body = go->GetComponent<engine::Rigidbody>())
        body->AddForce(d * shootingForce, engine::ForceMode::VelocityChange);
}

void CannonBehaviour::Register(engine::TypeRegistry& r) {
    r.Component<CannonBehaviour>("CannonBehaviour")
        .Field("shootingForce", &CannonBehaviour::shootingForce)
        .Field("timeToBegin", &CannonBehaviour::timeToBegin)
        .Field("minDistanceToReact", &CannonBehaviour::minDistanceToReact)
        .Field("cannonSpot", &CannonBehaviour::cannonSpot)
        .Field("shootingSpot", &CannonBehaviour::shootingSpot)
        .Field("initialTarget", &CannonBehaviour::initialTarget);
}

} // namespace Karvex
