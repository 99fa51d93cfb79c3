/*
 * Gates a character's outlines behind one yes/no decision. Awake stores each outline and its
 * enabled flag at the same index in two lists; state changes, round resets and death then all end
 * in Apply, which combines ShouldShow's answer with the stored flag. Destruction unsubscribes and
 * puts the stored flags back.
 */
#include "player/OutlineRoleVisibility.h"

#include "engine/assets/Reflection.h"
#include "engine/render/Outline.h"
#include "game/Map.h"

namespace Karvex {

void OutlineRoleVisibility::Awake() {
    KXBehaviour::Awake();
    for (engine::Outline* o : GetComponentsInChildren<engine::Outline>(true)) {
        _outlinables.emplace_back(o);
        _authoredEnabledStates.push_back(o->enabled());
    }
    if (GAME) {
        _subscribedTo = GAME.Get();
        _handler = GAME->onStateChanged.Add(this, &OutlineRoleVisibility::OnStateChanged);
    }
    // The game may already be in a state that hides outlines, so the first decision can't wait for
    // a state change.
    Apply();
}

void OutlineRoleVisibility::OnDestroyNotQuitting() {
    if (_subscribedTo)
        _subscribedTo->onStateChanged.Remove(_handler);
    for (size_t i = 0; i < _outlinables.size(); ++i)
        if (engine::Outline* o = _outlinables[i].Get())
            o->SetEnabled(_authoredEnabledStates[i]);
}

bool OutlineRoleVisibility::ShouldShow() const {
    if (_disabledByDeath)
        return false;
    Game* g = GAME.Get();
    if (_hideWhenPlayerIsCop && g && g->state() == Game::States::Playing) {
        Map* map = g->map();
        if (map && map->IsCop())
            return false;
    }
    return true;
}

void OutlineRoleVisibility::Apply() {
    const bool show = ShouldShow();
    // An outline authored off stays off even when showing is allowed. Destroyed outlines are
    // skipped but keep their slot, so the indices of both lists still match.
    for (size_t i = 0; i < _outlinables.size(); ++i)
        if (engine::Outline* o = _outlinables[i].Get())
            o->SetEnabled(show && _authoredEnabledStates[i]);
}

void OutlineRoleVisibility::OnStateChanged(Game::States state) {
    // The flag is cleared before Apply because ShouldShow tests it first.
    if (state == Game::States::Playing)
        _disabledByDeath = false;
    Apply();
}

void OutlineRoleVisibility::ResetForNewRound() {
    _disabledByDeath = false;
    Apply();
}

void OutlineRoleVisibility::DisableForDeath() {
    _disabledByDeath = true;
    Apply();
}

void OutlineRoleVisibility::Register(engine::TypeRegistry& r) {
    r.Component<OutlineRoleVisibility>("OutlineRoleVisibility")
        .Field("_hideWhenPlayerIsCop", &OutlineRoleVisibility::_hideWhenPlayerIsCop);
}

} // namespace Karvex
