/*
 * Plays the staged reaction to arrests on cop maps. The counter's event enters at HandleArrested,
 * which works out the combo, queues the victim's ragdoll and starts a coroutine for squash, flash,
 * throw and impact, whose waits add up to 0.1 s of real time. Sequences can overlap, so they share
 * the lists of active flashes and pending ragdolls, and their slow motions merge into one request.
 * ResetFeedback brings everything back to rest and settles what stopped coroutines left open.
 */
#include "player/ArrestFeedback.h"

#include "engine/assets/Prefab.h"
#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraShake.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/TextBase.h"
#include "engine/ui/UiTweens.h"
#include "game/KillCounter.h"
#include "game/Map.h"
#include "game/RichSoundSample.h"
#include "game/Unit.h"
#include "player/ArrestFloatingText.h"
#include "player/Cam.h"
#include "player/Character.h"
#include "player/FeedbackServices.h"
#include "player/Player.h"
#include "player/RagdollBehaviour.h"
#include "player/SoundConfigSO.h"

#include <algorithm>
#include <cmath>

namespace Karvex {

const std::array<engine::Color, 8> ArrestFeedback::COMBO_COLORS = {{
    {1.f, 1.f, 1.f, 1.f},
    {1.f, 0.95f, 0.65f, 1.f},
    {1.f, 0.85f, 0.1f, 1.f},
    {0.95f, 0.65f, 0.05f, 1.f},
    {1.f, 0.7f, 0.3f, 1.f},
    {1.f, 0.45f, 0.05f, 1.f},
    {0.85f, 0.25f, 0.02f, 1.f},
    {0.9f, 0.04f, 0.02f, 1.f},
}};

namespace {
constexpr const char* kKey = "ArrestFeedback";

bool OnCopMap() {
    Map* map = KXBehaviour::GAME ? KXBehaviour::GAME->map() : nullptr;
    return map != nullptr && map->IsCop();
}

// The search goes up the parents, so a transform anywhere below the unit leads to it.
Unit* UnitOf(const engine::Transform* t) {
    return t != nullptr ? t->gameObject().GetComponentInParent<Unit>(true) : nullptr;
}

void PunchScale(engine::Transform& t, float amount, float duration) {
    // Completing the earlier punch first puts the rest scale back, so overlapping punches
    // cannot leave the transform bigger or smaller than it was.
    engine::Tweens::KillTweensOf(&t, true);
    engine::TweenPunchScale(t, engine::Vector3{amount, amount, amount}, duration, 1, 0.5f).SetUpdate(true);
}
} // namespace

// Combo 1 gives entry 0, and 8 or more gives entry 7. The clamp also sends zero and negative
// counts to entry 0.
engine::Color ArrestFeedback::GetComboColor(int combo) {
    const int index = std::clamp(combo - 1, 0, static_cast<int>(COMBO_COLORS.size()) - 1);
    return COMBO_COLORS[static_cast<size_t>(index)];
}

// Combo 1 gives 0, combo 3 gives 2 / 5 = 0.4, and 6 or more gives 1.
float ArrestFeedback::GetComboProgress(int combo) {
    return std::clamp(static_cast<float>(combo - 1) / static_cast<float>(MAX_COMBO_FOR_SCALING - 1), 0.f,
                      1.f);
}

std::string ArrestFeedback::ComboLabelText(int combo) {
    std::string text = std::to_string(combo);
    if (combo > 3)
        text += " COMBO";
    return text;
}

// The word turns plural from 2 on, but the extra line starts only at 4: a combo of 3 has two
// lines, a combo of 4 has three.
std::string ArrestFeedback::FloatingText(int combo, const std::string& singular, const std::string& plural) {
    std::string text = std::to_string(combo) + "\n" + (combo > 1 ? plural : singular);
    if (combo > 3)
        text += "\nCOMBO";
    return text;
}

void ArrestFeedback::Awake() {
    KXBehaviour::Awake();
    if (!killCounter)
        killCounter = GetComponentInChildren<KillCounter>(true);
    ResetFeedback();
}

void ArrestFeedback::OnEnable() {
    Subscribe();
    ResetFeedback();
}

// Unsubscribing first means that events raised while the reset runs no longer reach the handlers.
void ArrestFeedback::OnDisable() {
    Unsubscribe();
    ResetFeedback();
}

// The time-scale request is keyed by this component, so it is withdrawn before that key goes away.
void ArrestFeedback::OnDestroyNotQuitting() {
    Unsubscribe();
    engine::Time::ReleaseTimeScale(this);
}

// Dropping earlier subscriptions first keeps it at one handler per event, however often this is
// called.
void ArrestFeedback::Subscribe() {
    Unsubscribe();
    if (killCounter) {
        _subscribedCounter = killCounter;
        _arrestHandler = killCounter->OnArrested.Add(this, &ArrestFeedback::HandleArrested);
    }
    if (GAME) {
        _subscribedGame = GAME;
        _stateHandler = GAME->onStateChanged.Add(this, &ArrestFeedback::HandleGameStateChanged);
    }
}

// Works on the stored references, not on killCounter or GAME, so each handler leaves the object it
// was added to even if those have changed since. Clearing them makes a second call do nothing.
void ArrestFeedback::Unsubscribe() {
    if (_subscribedCounter)
        _subscribedCounter->OnArrested.Remove(_arrestHandler);
    if (_subscribedGame)
        _subscribedGame->onStateChanged.Remove(_stateHandler);
    _subscribedCounter = nullptr;
    _subscribedGame = nullptr;
}

void ArrestFeedback::HandleGameStateChanged(Game::States /*state*/) {
    ResetFeedback();
}

void ArrestFeedback::ResetFeedback() {
    // Stopping comes first, since a running sequence could otherwise add new flashes or slow
    // motion after the cleanup. Stopped coroutines do not reach their own closing steps, which is
    // why the steps below do that work for them.
    StopAllRoutines();
    _slowMotionRoutine = {};
    _slowMotionEndTime = 0.f;
    _slowMotionScale = 1.f;
    engine::Time::ReleaseTimeScale(this);
    RestoreActiveFlashes();
    // A stopped sequence must not leave its victim standing: throw the ragdolls it still owed.
    std::vector<PendingRagdoll> pending;
    // Emptying the member list before throwing ensures each ragdoll is thrown once and that
    // nothing called from the loop can change the list being walked.
    pending.swap(_pendingRagdolls);
    for (const PendingRagdoll& p : pending)
        ThrowRagdoll(p);
    // Nor may it hold the round's completion.
    if (_finalReleaseRoutine && killCounter)
        killCounter->ReleaseFinalArrest();
    // The handle doubles as the mark that a release is still owed, so it is cleared once the
    // counter has been released.
    _finalReleaseRoutine = {};
    // With minus infinity the time since the last arrest is infinite, so the next one falls
    // outside the combo window and counts as 1.
    _lastArrestTime = -std::numeric_limits<float>::infinity();
    _comboCount = 0;
    _comboHideTween.Kill();
    if (arrestComboText) {
        engine::Tweens::KillTweensOf(arrestComboText.Get());
        engine::Tweens::KillTweensOf(&arrestComboText->transform());
        arrestComboText->SetAlpha(0.f);
        arrestComboText->gameObject().SetActive(false);
    }
}

// Units are compared instead of transforms, because the attacker may be given as a part below the
// unit. Without an attacker or a player character the arrest gets the plain feedback.
bool ArrestFeedback::IsPlayerAttacker(const engine::Transform* attacker) const {
    if (attacker == nullptr || !PLAYER || !PLAYER->character)
        return false;
    return UnitOf(attacker) == PLAYER->character.Get();
}

void ArrestFeedback::HandleArrested(const ArrestContext& context) {
    if (!OnCopMap())
        return;
    // Arrests by others keep these values and leave the stored combo alone, so they neither extend
    // nor break the player's chain.
    int combo = 1;
    float intensity = 1.f;
    const bool isPlayer = IsPlayerAttacker(context.Attacker.Get());
    if (isPlayer) {
        const float now = engine::Time::UnscaledTime();
        // The window runs from the previous arrest, not from the first of the chain. Player
        // arrests at 10.0, 11.0 and 12.5 s leave gaps of 1.0 and 1.5 s, which gives combos 1, 2
        // and 1.
        combo = now - _lastArrestTime <= COMBO_WINDOW ? _comboCount + 1 : 1;
        _comboCount = combo;
        _lastArrestTime = now;
        intensity = static_cast<float>(std::clamp(combo, 1, 3));
    }
    const engine::Color color = GetComboColor(combo);
    if (isPlayer)
        ShowCombo(intensity, color);
    if (killCounter)
        killCounter->AnimateArrestProgress(&context, context.IsLastArrest, true);
    // Intensity 1, 2 or 3 gives a force of 1.0, 1.1 or 1.2. The same value later serves as the
    // floating text's scale.
    const float force = 1.f + 0.1f * (intensity - 1.f);
    // Queued before the sequence starts, so that a reset at any moment before the throw finds the
    // entry. The id is how the sequence recognises its own entry later.
    PendingRagdoll pending{_nextRagdollId++, context.Victim, context.Attacker, force, intensity};
    _pendingRagdolls.push_back(pending);
    StartRoutine(ArrestSequence(context, combo, force, intensity, color, isPlayer, pending.id));
    if (context.IsLastArrest)
        _finalReleaseRoutine = StartRoutine(FinalRelease());
}

// The 0.28 s wait is longer than the 0.1 s of waits in a sequence, which leaves the last arrest
// time to play out. The handle is cleared before the counter is called, so a reset caused by the
// release does not release a second time.
engine::Routine ArrestFeedback::FinalRelease() {
    co_await engine::WaitForSecondsRealtime(FINAL_FEEDBACK_DURATION);
    _finalReleaseRoutine = {};
    if (killCounter)
        killCounter->ReleaseFinalArrest();
}

// The context is taken by value because the coroutine goes on after the event's caller has
// returned. Its references can become empty during the waits, so they are looked at afresh after
// each one.
engine::Routine ArrestFeedback::ArrestSequence(ArrestContext context, int combo, float force, float intensity,
                                               engine::Color color, bool isPlayer, uint64_t ragdollId) {
    PlayAnticipation(context.Attacker.Get());
    co_await engine::WaitForSecondsRealtime(0.04f);

    // Kept for the whole sequence: RestoreFlash must give back exactly the renderers this call
    // took hold of.
    std::vector<engine::Ref<engine::Renderer>> flashes = ApplyWhiteFlash(context.Victim.Get());
    if (context.Victim)
        PlayVictimScalePop(&context.Victim->transform(), intensity);
    co_await engine::WaitForSecondsRealtime(0.015f);

    // Searched by id because other sequences add and erase entries during the waits, so a stored
    // index or iterator would not stay valid.
    auto it = std::find_if(_pendingRagdolls.begin(), _pendingRagdolls.end(),
                           [ragdollId](const PendingRagdoll& p) { return p.id == ragdollId; });
    if (it != _pendingRagdolls.end()) {
        // Copied before the erase, which would leave a reference dangling, and erased before the
        // throw, so a reset cannot throw it again.
        const PendingRagdoll pending = *it;
        _pendingRagdolls.erase(it);
        ThrowRagdoll(pending);
    }

    PlayImpact(context.ImpactPoint, intensity, isPlayer);
    if (isPlayer) {
        ShowFloatingText(context.ImpactPoint, combo, force, color);
        PlayerExtras(GetComboProgress(combo));
    }
    co_await engine::WaitForSecondsRealtime(0.045f);
    RestoreFlash(flashes);
}

// Pitch and duration grow in a straight line with progress. At combo 3, progress 0.4 gives a pitch
// of 1.14 and 0.144 s of slow motion. The scale stays at 0.35 because its start and end constants
// are equal.
void ArrestFeedback::PlayerExtras(float progress) {
    if (RichSoundSample())
        feedback::PlayEntry(soundConfig.get(), "hit",
                            HIT_PITCH_START + (HIT_PITCH_MAX - HIT_PITCH_START) * progress, kKey, 0.f);
    feedback::LightImpact(0.f, kKey);
    RequestSlowMotion(SLOW_MOTION_SCALE_START + (SLOW_MOTION_SCALE_MAX - SLOW_MOTION_SCALE_START) * progress,
                      SLOW_MOTION_DURATION_START +
                          (SLOW_MOTION_DURATION_MAX - SLOW_MOTION_DURATION_START) * progress);
}

// Used by both the sequence and the reset. The victim may have been destroyed while the entry
// waited, and then nothing is thrown. The pop is repeated on the ragdoll's own transform, separate
// from the one given to the victim earlier.
void ArrestFeedback::ThrowRagdoll(const PendingRagdoll& pending) {
    if (!pending.victim)
        return;
    RagdollBehaviour* ragdoll = pending.victim->GetComponentInChildren<RagdollBehaviour>(true);
    if (ragdoll == nullptr)
        return;
    ragdoll->EnableRagdoll(true, pending.attacker.Get(), true, pending.force, ARREST_UPWARD_FORCE_MULTIPLIER);
    if (ragdoll->ragdoll)
        PlayVictimScalePop(&ragdoll->ragdoll->transform(), pending.intensity);
}

void ArrestFeedback::PlayAnticipation(const engine::Transform* attacker) {
    Unit* unit = UnitOf(attacker);
    if (unit != nullptr && unit->type == Unit::UnitTypes::Cop)
        PunchScale(unit->transform(), 0.06f, 0.04f);
}

// Intensity 1, 2 or 3 gives a punch of 0.06, 0.07 or 0.08.
void ArrestFeedback::PlayVictimScalePop(engine::Transform* target, float intensity) {
    if (target != nullptr)
        PunchScale(*target, 0.06f + 0.01f * std::clamp(intensity - 1.f, 0.f, 2.f), 0.09f);
}

void ArrestFeedback::ShowCombo(float intensity, const engine::Color& color) {
    if (!arrestComboText)
        return;
    // An earlier fade still waiting or running would otherwise dim and deactivate the label that
    // is about to be shown again.
    _comboHideTween.Kill();
    engine::TextBase& label = *arrestComboText;
    label.gameObject().SetActive(true);
    label.SetText(ComboLabelText(_comboCount));
    label.SetColor({color.r, color.g, color.b, 1.f});
    engine::Transform& t = label.transform();
    // This kill does not complete the old punch, unlike the one in PunchScale, so the scale is put
    // back to 1 by hand. Otherwise quick arrests would start from a half-punched size.
    engine::Tweens::KillTweensOf(&t);
    t.SetLocalScale({1, 1, 1});
    // Intensity 1, 2 or 3 gives 0.16, 0.20 or 0.24.
    const float punch = 0.12f + 0.04f * intensity;
    engine::TweenPunchScale(t, {punch, punch, punch}, 0.22f, 1, 0.5f).SetUpdate(true);
    // The callback captures a reference that can be tested, since the label may be gone by the
    // time the fade ends.
    engine::Ref<engine::TextBase> ref = arrestComboText;
    _comboHideTween = engine::TweenFade(label, 0.f, 0.12f).SetDelay(0.5f).SetUpdate(true).OnComplete([ref] {
        if (ref)
            ref->gameObject().SetActive(false);
    });
}

// Returns the renderers this call holds, for the matching RestoreFlash.
std::vector<engine::Ref<engine::Renderer>> ArrestFeedback::ApplyWhiteFlash(Unit* victim) {
    std::vector<engine::Ref<engine::Renderer>> flashed;
    if (victim == nullptr)
        return flashed;
    for (engine::Renderer* renderer : victim->GetComponentsInChildren<engine::Renderer>(true)) {
        // A renderer already flashing carries white overrides, so its original is taken from the
        // recorded state. Reading it from the renderer now would save white as the colour to
        // return to.
        auto state = std::find_if(_activeFlashes.begin(), _activeFlashes.end(),
                                  [renderer](const FlashState& s) { return s.Renderer.Get() == renderer; });
        engine::MaterialPropertyBlock original;
        if (state != _activeFlashes.end())
            original = state->OriginalBlock;
        else
            renderer->GetPropertyBlock(original);
        // Starting from a copy of the original keeps its other overrides in place during the
        // flash.
        engine::MaterialPropertyBlock white = original;
        bool set = false;
        for (const std::shared_ptr<engine::Material>& material : renderer->sharedMaterials()) {
            if (!material)
                continue;
            for (const char* property : {"_BaseColor", "_Color"}) {
                if (material->HasProperty(property)) {
                    white.SetColor(property, engine::Color::White());
                    set = true;
                }
            }
        }
        // A renderer whose materials have neither colour property is left untouched and is not
        // recorded.
        if (!set)
            continue;
        renderer->SetPropertyBlock(white);
        if (state != _activeFlashes.end())
            ++state->holders;
        else
            _activeFlashes.push_back(FlashState{renderer, original, 1});
        flashed.emplace_back(renderer);
    }
    return flashed;
}

void ArrestFeedback::RestoreFlash(const std::vector<engine::Ref<engine::Renderer>>& flashes) {
    for (const engine::Ref<engine::Renderer>& renderer : flashes) {
        auto state = std::find_if(_activeFlashes.begin(), _activeFlashes.end(),
                                  [&](const FlashState& s) { return s.Renderer.Get() == renderer.Get(); });
        // With two sequences on one renderer, holders is 2: the first restore lowers it to 1 and
        // stops here, the second reaches 0 and goes on. The end test must come first, as there is
        // no state to count down when the entry is gone.
        if (state == _activeFlashes.end() || --state->holders > 0)
            continue;
        if (state->Renderer)
            state->Renderer->SetPropertyBlock(state->OriginalBlock);
        _activeFlashes.erase(state);
    }
}

// Ignores the holder counts, which is right only because the reset has already stopped the
// sequences that held them.
void ArrestFeedback::RestoreActiveFlashes() {
    for (const FlashState& state : _activeFlashes)
        if (state.Renderer)
            state.Renderer->SetPropertyBlock(state.OriginalBlock);
    _activeFlashes.clear();
}

void ArrestFeedback::PlayImpact(const engine::Vector3& point, float intensity, bool shake) {
    // Without a spawned effect the method ends here, so the camera shake is skipped as well.
    engine::GameObject* hit = feedback::SpawnTemplate(HIT_EFFECT, point);
    if (hit == nullptr)
        return;
    // The shake runs on game time, so it slows down with the slow motion.
    if (shake && CAM && CAM->kxCamera)
        engine::CameraShake::Shake(CAM->kxCamera.Get(), 0.1f, 0.06f + 0.02f * (intensity - 1.f));
    // Intensity 1, 2 or 3 emits 5, 7 or 9 particles from each system of the effect.
    const int count = 3 + 2 * static_cast<int>(std::clamp(intensity, 1.f, 3.f));
    for (engine::ParticleSystem* particles : hit->GetComponentsInChildren<engine::ParticleSystem>(true))
        particles->Emit(count);
    hit->transform().SetLocalScale(hit->transform().localScale() * (1.f + 0.1f * (intensity - 1.f)));
}

void ArrestFeedback::ShowFloatingText(const engine::Vector3& point, int combo, float scale,
                                      const engine::Color& color) {
    if (!floatingTextTemplate || !floatingTextTemplate->root())
        return;
    engine::GameObject* go =
        feedback::SpawnUnderTrash(*floatingTextTemplate->root(), point + engine::Vector3{0, 0.65f, 0});
    // The spawned object is not kept here, because the text destroys it when its animation
    // completes.
    ArrestFloatingText* text = go != nullptr ? go->GetComponent<ArrestFloatingText>() : nullptr;
    if (text != nullptr)
        text->Play(
            FloatingText(combo, feedback::Localized("ARRESTED"), feedback::Localized("ARRESTED_PLURAL")),
            scale, color);
}

// If slow motion runs until 10.12 s and a request for 0.18 s comes at 10.05 s, the end moves to
// 10.23 s. The running coroutine reads the shared end time, so it simply goes on and no second one
// is started.
void ArrestFeedback::RequestSlowMotion(float scale, float duration) {
    _slowMotionScale = std::min(_slowMotionScale, scale);
    _slowMotionEndTime = std::max(_slowMotionEndTime, engine::Time::UnscaledTime() + duration);
    // Never raises the scale: the base (debug) scale may already be lower.
    engine::Time::RequestTimeScale(this, std::min(engine::Time::BaseTimeScale(), _slowMotionScale));
    if (!_slowMotionRoutine.IsRunning())
        _slowMotionRoutine = StartRoutine(SlowMotionRoutine());
}

engine::Routine ArrestFeedback::SlowMotionRoutine() {
    // Re-applied on real time every frame until the end; a pause request of 0 still wins.
    while (engine::Time::UnscaledTime() < _slowMotionEndTime) {
        engine::Time::RequestTimeScale(this, std::min(engine::Time::BaseTimeScale(), _slowMotionScale));
        co_await engine::NextFrame{};
    }
    engine::Time::ReleaseTimeScale(this);
    _slowMotionRoutine = {};
    // Back to 1 so that the minimum taken by the next request starts fresh instead of keeping this
    // run's lower scale. The end time can stay, as it already lies in the past.
    _slowMotionScale = 1.f;
}

void ArrestFeedback::PlayProtectionBreakFeedback(const TournamentProtectionBreakContext& /*context*/) {}

void ArrestFeedback::Register(engine::TypeRegistry& r) {
    r.Component<ArrestFeedback>("ArrestFeedback")
        .Field("killCounter", &ArrestFeedback::killCounter)
        .Field("arrestComboText", &ArrestFeedback::arrestComboText)
        .Field("floatingTextTemplate", &ArrestFeedback::floatingTextTemplate)
        .Field("soundConfig", &ArrestFeedback::soundConfig);
}

} // namespace Karvex
