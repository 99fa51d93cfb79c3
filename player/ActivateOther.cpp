/*
 * Switches a set of objects between two looks, with one routine doing the work for both
 * directions. Enabling, disabling, the explicit call and the start of a run all end in Apply,
 * which sets states outright, so repeating it does no harm. The game subscription spans waking to
 * destruction, not just the enabled time.
 */
#include "player/ActivateOther.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Transform.h"
#include "player/Character.h"
#include "player/Player.h"

namespace Karvex {

void ActivateOther::Awake() {
    KXBehaviour::Awake();
    if (GAME) {
        _subscribedTo = GAME.Get();
        _handler = GAME->onStateChanged.Add(this, &ActivateOther::OnStateChanged);
    }
}

void ActivateOther::OnDestroyNotQuitting() {
    if (_subscribedTo)
        _subscribedTo->onStateChanged.Remove(_handler);
}

void ActivateOther::OnEnable() {
    Apply(true);
}

void ActivateOther::OnDisable() {
    Apply(false);
}

void ActivateOther::Disable() {
    Apply(false);
}

// The event also arrives while this component is disabled, and the check keeps it from bringing
// the outfit back then.
void ActivateOther::OnStateChanged(Game::States state) {
    if (state == Game::States::Playing && isActiveAndEnabled())
        Apply(true);
}

void ActivateOther::Apply(bool on) {
    for (const engine::Ref<engine::GameObject>& go : toActivate)
        if (go)
            go->SetActive(on);
    for (const engine::Ref<engine::GameObject>& go : toDeactivate)
        if (go)
            go->SetActive(!on);
    // These are the hats of the global player's character, not of this object. Both lists have
    // already been applied when a missing link ends the method here.
    Character* c = PLAYER ? PLAYER->character.Get() : nullptr;
    engine::Transform* hats = c ? c->CustomHatContainer.Get() : nullptr;
    if (!hats)
        return;
    if (!on)
        hats->gameObject().SetActive(true);
    else if (_disableCustomHat && _isPlayer)
        hats->gameObject().SetActive(false);
}

void ActivateOther::Register(engine::TypeRegistry& r) {
    r.Component<ActivateOther>("ActivateOther")
        .Field("_disableCustomHat", &ActivateOther::_disableCustomHat)
        .Field("_isPlayer", &ActivateOther::_isPlayer)
        .Field("toActivate", &ActivateOther::toActivate)
        .Field("toDeactivate", &ActivateOther::toDeactivate);
}

} // namespace Karvex
