#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/tween/Tween.h"
#include "game/ArrestContext.h"
#include "game/Game.h"
#include "game/KXBehaviour.h"

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace engine {
class Prefab;
class Renderer;
class TextBase;
class Transform;
} // namespace engine

namespace Karvex {

class KillCounter;
class Unit;
struct SoundConfigSO;
struct TournamentProtectionBreakContext;

// The cop round's arrest feedback on the in-game menu: squash, white flash, pop, ragdoll push and
// hit effect for every counted arrest; the player's own arrests add a combo, a floating text, a
// sound, a haptic tick, a camera shake and a short slow motion.
//
// Rules:
// - Sequences run on real time; a reset (wake, enable, disable, any state change) stops them all,
//   restores every flash, throws at once the ragdolls a stopped sequence had not thrown yet, and
//   releases the slow motion.
// - The slow motion is a time-scale request of this component: the lowest scale and the latest end
//   win, re-applied every frame; a pause (a request of 0 by someone else) still wins over it.
// - One flash state per renderer: a renderer flashed by two sequences keeps its original overrides
//   and gets them back when the last of the two restores.
class ArrestFeedback : public KXBehaviour {
public:
    static constexpr float COMBO_WINDOW = 1.25f;
    static constexpr float FINAL_FEEDBACK_DURATION = 0.28f;
    static constexpr int MAX_COMBO_FOR_SCALING = 6;
    static constexpr float SLOW_MOTION_SCALE_START = 0.35f;
    static constexpr float SLOW_MOTION_SCALE_MAX = 0.35f;
    static constexpr float SLOW_MOTION_DURATION_START = 0.12f;
    static constexpr float SLOW_MOTION_DURATION_MAX = 0.18f;
    static constexpr float HIT_PITCH_START = 1.f;
    static constexpr float HIT_PITCH_MAX = 1.35f;
    static constexpr float ARREST_UPWARD_FORCE_MULTIPLIER = 1.35f;
    static constexpr const char* HIT_EFFECT = "Hit";
    static constexpr const char* BREAK_EFFECT = "BreakHelmet";
    // Colour of the combo by count - 1 (the last holds beyond).
    static const std::array<engine::Color, 8> COMBO_COLORS;

    // The feedback of a racer's tournament protection absorbing a police hit.
    void PlayProtectionBreakFeedback(const TournamentProtectionBreakContext& context);

    // A renderer now flashed white and its overrides from before the first flash.
    struct FlashState {
        engine::Ref<engine::Renderer> Renderer;
        engine::MaterialPropertyBlock OriginalBlock;
        // Sequences holding this flash.
        int holders = 0;
    };

    // The round's counters (the first among the children when unset).
    engine::Ref<KillCounter> killCounter;
    // The HUD combo label; optional.
    engine::Ref<engine::TextBase> arrestComboText;
    // Carries ArrestFloatingText; optional.
    std::shared_ptr<engine::Prefab> floatingTextTemplate;
    // For the `hit` entry.
    std::shared_ptr<SoundConfigSO> soundConfig;

    // KillCounter::OnArrested's handler.
    void HandleArrested(const ArrestContext& context);
    // Game::onStateChanged's handler: resets everything.
    void HandleGameStateChanged(Game::States state);
    // Asks for `scale` during `duration` real seconds (lowest scale and latest end win).
    void RequestSlowMotion(float scale, float duration);
    // Stops every sequence, restores the flashes, ends the slow motion and the combo.
    void ResetFeedback();

    // Colour and progress (0..1) of a combo count.
    static engine::Color GetComboColor(int combo);
    static float GetComboProgress(int combo);
    // The label text of a combo count, and the floating text's.
    static std::string ComboLabelText(int combo);
    static std::string FloatingText(int combo, const std::string& singular, const std::string& plural);

    // State, for the HUD and tests.
    int comboCount() const { return _comboCount; }
    float slowMotionScale() const { return _slowMotionScale; }
    float slowMotionEndTime() const { return _slowMotionEndTime; }
    bool slowMotionRunning() const { return _slowMotionRoutine.IsRunning(); }
    size_t activeFlashCount() const { return _activeFlashes.size(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroyNotQuitting() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    struct PendingRagdoll {
        uint64_t id = 0;
        engine::Ref<Unit> victim;
        engine::Ref<engine::Transform> attacker;
        float force = 1.f;
        float intensity = 1.f;
    };

    engine::Routine ArrestSequence(ArrestContext context, int combo, float force, float intensity,
                                   engine::Color color, bool isPlayer, uint64_t ragdollId);
    engine::Routine SlowMotionRoutine();
    engine::Routine FinalRelease();
    bool IsPlayerAttacker(const engine::Transform* attacker) const;
    void ShowCombo(float intensity, const engine::Color& color);
    void PlayAnticipation(const engine::Transform* attacker);
    std::vector<engine::Ref<engine::Renderer>> ApplyWhiteFlash(Unit* victim);
    void RestoreFlash(const std::vector<engine::Ref<engine::Renderer>>& flashes);
    void RestoreActiveFlashes();
    static void PlayVictimScalePop(engine::Transform* target, float intensity);
    void ThrowRagdoll(const PendingRagdoll& pending);
    void PlayImpact(const engine::Vector3& point, float intensity, bool shake);
    void ShowFloatingText(const engine::Vector3& point, int combo, float scale, const engine::Color& color);
    void PlayerExtras(float progress);
    void Subscribe();
    void Unsubscribe();

    std::vector<FlashState> _activeFlashes;
    std::vector<PendingRagdoll> _pendingRagdolls;
    uint64_t _nextRagdollId = 1;
    float _lastArrestTime = -std::numeric_limits<float>::infinity();
    int _comboCount = 0;
    engine::Tween _comboHideTween;
    engine::RoutineHandle _slowMotionRoutine;
    engine::RoutineHandle _finalReleaseRoutine;
    float _slowMotionEndTime = 0.f;
    float _slowMotionScale = 1.f;
    engine::Ref<KillCounter> _subscribedCounter;
    engine::Ref<Game> _subscribedGame;
    engine::HandlerId _arrestHandler{};
    engine::HandlerId _stateHandler{};
};

} // namespace Karvex
