/*
 * Alternates green and red phases. Start collects the racers and guards below this object,
 * subscribes to the racers' events and opens the first phase; Update then counts the phase down,
 * drives the menu's light widgets and flips the phase when time runs out. Each flip schedules the
 * listed racers' next toggle, and a flip to red first moves those still running from aIs into the
 * guards' queues. Toggles made during red arrive through KillAI, which works on the same two
 * lists.
 */
#include "level/RedGreenLight.h"

#include "ai/AIController.h"
#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextBase.h"
#include "game/Game.h"
#include "game/MenuGame.h"
#include "game/Unit.h"
#include "level/RedGreenLightUI.h"
#include "level/ShootingBehaviour.h"
#include "player/Character.h"
#include "player/Player.h"
#include "sdk/core/KXManager.h"
#include "sdk/i18n/I18nManager.h"

#include <algorithm>

namespace Karvex {

namespace {

std::string Localised(const std::string& key) {
    Corevane::KXManager* kx = Corevane::KXManager::instance.Get();
    Corevane::I18nManager* i18n = kx ? kx->i18nManager.Get() : nullptr;
    // Without a manager or its i18n part the key itself is shown, so the label still reads "RED
    // LIGHT".
    return i18n ? i18n->GetString(key) : key;
}

MenuGame* Menu() {
    return KXBehaviour::GAME ? KXBehaviour::GAME->menuGame.Get() : nullptr;
}

bool Alive(const AIController& ai) {
    // A racer without a unit counts as alive and so stays on the schedule.
    return !ai._unit || ai._unit->isAlive();
}

} // namespace

void RedGreenLight::Start() {
    aIs.clear();
    for (AIController* ai : GetComponentsInChildren<AIController>())
        aIs.emplace_back(ai);
    shooters.clear();
    for (ShootingBehaviour* s : GetComponentsInChildren<ShootingBehaviour>())
        shooters.emplace_back(s);
    for (const engine::Ref<AIController>& ref : aIs) {
        AIController* ai = ref.Get();
        ai->onPause.Add(this, &RedGreenLight::KillAI);
        engine::Ref<RedGreenLight> self(this);
        // The handler holds a Ref instead of a bare pointer, so a racer that ends after this
        // component is gone changes nothing here.
        ai->onEnd.Add([self](AIController* done) {
            if (self)
                self->RemoveRacer(done);
        });
    }
    // _isGreen starts false, so this first flip opens with green.
    ChangeLightState();
}

void RedGreenLight::ChangeLightState() {
    _isGreen = !_isGreen;
    const std::string redLabel = Localised("RED LIGHT");
    const engine::Color colour = _isGreen ? defaultTextLightColor : altTextLightColor;
    MenuGame* menu = Menu();
    if (menu) {
        if (menu->tLight) {
            menu->tLight->SetText(_isGreen ? Localised("GREEN LIGHT") : redLabel);
            menu->tLight->SetColor(colour);
        }
        for (const engine::Ref<engine::Image>& light : menu->iLight)
            if (light)
                light->SetColor(colour);
        if (menu->canvasGroup)
            menu->canvasGroup->SetAlpha(_isGreen ? 1.f : 0.f);
    }
    float t = engine::Random::Range(4.f, 7.f);
    // Red therefore lasts about 2.7 to 4.7 s: a draw of 6 gives 4.
    if (!_isGreen)
        t /= 1.5f;
    _timeToChangeState = _currentTime = t;
    engine::Log::Info(
        std::string("[RedLight] ") + (_isGreen ? "green" : "red") + " for " + std::to_string(t) + " s", this);
    if (menu && menu->redGreenLightUI)
        menu->redGreenLightUI->SetPhase(_isGreen, redLabel);

    if (_isGreen) {
        for (const engine::Ref<AIController>& ref : aIs) {
            // Drawn before the null check, so an empty entry still uses up its draw. A late stop
            // is at most 1.05 * t, which is under t + 0.5 here, so the clamp yields exactly t +
            // 0.5: at t = 6, 6.2 becomes 6.5.
            float d = engine::Random::Range(0.8f * t, 1.05f * t);
            if (d > t)
                d = std::clamp(d, t + 0.5f, 10.f);
            if (ref)
                Schedule(*ref, d);
        }
        return;
    }
    // Must come before the red schedule: racers handed to a guard leave aIs here and so get no
    // restart time.
    TryToKill();
    for (const engine::Ref<AIController>& ref : aIs) {
        // At t = 4 the draw lies in 3.8 to 4.8: 3.9 becomes 3.5, a restart during red, while 4.3
        // stays and falls after the change to green.
        float d = engine::Random::Range(0.95f * t, 1.2f * t);
        if (d < t)
            d = std::clamp(d, 0.f, t - 0.5f);
        if (ref)
            Schedule(*ref, d);
    }
}

void RedGreenLight::Schedule(AIController& ai, float t) {
    // A pause time still pending is kept and only the difference is added, so the two sum to t:
    // 0.5 pending with t = 4 gives 3.5.
    if (ai.timeToPause > 0.f)
        ai.timeToAddPause = t - ai.timeToPause;
    else
        ai.timeToPause = t;
    ai.canChangeState = true;
}

void RedGreenLight::Update() {
    if (!GAME || GAME->state() != Game::States::Playing)
        return;
    _currentTime -= engine::Time::DeltaTime();
    MenuGame* menu = Menu();
    const float remaining = _timeToChangeState > 0.f ? _currentTime / _timeToChangeState : 0.f;
    if (menu && menu->iFill)
        menu->iFill->SetFillAmount(remaining);
    if (_isGreen) {
        RedGreenLightUI* banner = menu ? menu->redGreenLightUI.Get() : nullptr;
        if (banner)
            banner->UpdateGreenCountdown(remaining);
        const float high = 0.25f * _timeToChangeState;
        const float low = 0.2f * _timeToChangeState;
        // The menu group fades between 25% and 20% of the phase left. With a 6 s green that is
        // from 1.5 s to 1.2 s, and at 1.35 s the alpha is 0.5.
        if (_currentTime <= high && menu && menu->canvasGroup)
            menu->canvasGroup->SetAlpha(high > low ? std::clamp((_currentTime - low) / (high - low), 0.f, 1.f)
                                                   : 0.f);
        if (banner && menu->canvasGroup)
            banner->UpdateGreenFade(menu->canvasGroup->alpha());
    } else {
        TrykillPlayer();
    }
    // Checked last, so the old phase finishes its frame; the new length is set afresh and the
    // overshoot is not carried over.
    if (_currentTime <= 0.f)
        ChangeLightState();
}

bool RedGreenLight::HasShooters() {
    // Destroyed guards are dropped first, so after a true result the callers can index and
    // dereference shooters without null checks.
    std::erase_if(shooters, [](const engine::Ref<ShootingBehaviour>& s) { return !s; });
    if (!shooters.empty())
        return true;
    if (!_noShooterLogged)
        engine::Log::Error("[RedLight] \"" + gameObject().name() + "\" has no guard: nobody is shot", this);
    _noShooterLogged = true;
    return false;
}

void RedGreenLight::TryToKill() {
    // Racers that died some other way leave the schedule and are never shot again.
    std::erase_if(aIs, [](const engine::Ref<AIController>& ai) { return !ai || !Alive(*ai); });
    if (!HasShooters()) {
        TrykillPlayer();
        return;
    }
    size_t j = 0;
    for (auto it = aIs.begin(); it != aIs.end();) {
        if ((*it)->isPaused) {
            ++it;
            continue;
        }
        // With two guards and three running racers the guards get them in the order 0, 1, 0.
        shooters[j % shooters.size()]->enemiesToShoot.push_back(*it);
        engine::Log::Info("[RedLight] \"" + (*it)->gameObject().name() + "\" moved on red", this);
        ++j;
        it = aIs.erase(it);
    }
    // Attack waits until the queues are filled, so a guard starts with its whole share.
    for (const engine::Ref<ShootingBehaviour>& s : shooters)
        s->Attack();
    TrykillPlayer();
}

void RedGreenLight::KillAI(AIController* ai) {
    // A racer that is paused after its toggle has just stopped, which is allowed in red.
    if (_isGreen || !ai || ai->isPaused)
        return;
    const bool listed = std::any_of(aIs.begin(), aIs.end(), [ai](const auto& r) { return r.Get() == ai; });
    if (!listed || !Alive(*ai)) {
        RemoveRacer(ai);
        return;
    }
    if (!HasShooters())
        return;
    ShootingBehaviour& s =
        *shooters[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(shooters.size())))];
    engine::Log::Info("[RedLight] \"" + ai->gameObject().name() + "\" moved on red", this);
    s.enemiesToShoot.emplace_back(ai);
    // Off the list before Attack, so a further toggle raised while the guard acts finds the racer
    // unlisted and is not queued twice.
    RemoveRacer(ai);
    s.Attack();
}

void RedGreenLight::TrykillPlayer() {
    Character* character = PLAYER ? PLAYER->character.Get() : nullptr;
    // HasShooters is asked last, so a missing guard is logged from here only when there is a
    // living player on the joystick.
    if (!character || !character->IsJoystick() || !character->isAlive() || !HasShooters())
        return;
    shooters[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(shooters.size())))]->ShootPlayer();
}

void RedGreenLight::RemoveRacer(const AIController* ai) {
    std::erase_if(aIs, [ai](const engine::Ref<AIController>& r) { return !r || r.Get() == ai; });
}

void RedGreenLight::Register(engine::TypeRegistry& r) {
    // Only the colours are serialised; racers and guards are found in Start and must sit under
    // this object.
    r.Component<RedGreenLight>("RedGreenLight")
        .Field("defaultTextLightColor", &RedGreenLight::defaultTextLightColor)
        .Field("altTextLightColor", &RedGreenLight::altTextLightColor);
}

} // namespace Karvex
