#pragma once

#include "engine/core/Event.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"
#include "game/ArrestContext.h"
#include "game/KXBehaviour.h"

#include <optional>
#include <vector>

namespace engine {
class Slider;
class Text;
class Transform;
class WorldText;
} // namespace engine

namespace Karvex {

class Unit;

// The cop round's counters on the in-game menu: rioters still to resolve, escapes still allowed,
// and who arrested whom. Shows them in texts (either text kind, each optional) and two half bars.
//
// Rules:
// - `maxEnemies` and `currentEnemies` are class-wide and keep their values until the next round.
// - The m-th escape (health reaching exactly 0) loses the round outside a tournament, once.
// - An arrest is refused, with nothing changed, for no map, a rioter map, no victim, a victim
//   that is not a rioter, a rioter already counted, or a goal already reached (in that order).
class KillCounter : public KXBehaviour {
public:
    // Rioters to resolve this round.
    static inline int maxEnemies = 0;
    // Rioters still to resolve; 0 means the goal is reached.
    static inline int currentEnemies = 0;

    // Escapes still allowed plus one.
    int health = 0;
    // The value health started from.
    int _maxHealth = 0;
    // The goal, the rioters resolved and the escapes so far.
    engine::Ref<engine::Text> counter, killCounter, escapeCounter;
    engine::Ref<engine::WorldText> counter_TMP, killCounter_TMP, escapeCounter_TMP;
    // Progress toward the goal and escapes used; each fills at most half of its bar.
    engine::Ref<engine::Slider> killSlider, escapeSlider;

    // Raised for every counted arrest.
    engine::Event<const ArrestContext&> OnArrested;

    // Set when the player's arrest resolved the last rioter; cleared by ReleaseFinalArrest.
    bool IsFinalArrestPending() const { return _isFinalArrestPending; }
    void ReleaseFinalArrest() { _isFinalArrestPending = false; }
    bool CanCompletePoliceRound() const { return !_isFinalArrestPending; }
    // The player's arrests so far.
    int ArrestCount() const { return static_cast<int>(_arrestedVictims.size()); }

    // Sets the goal (current: max when not given, clamped to 0..max); clears both victim sets.
    void SetEnemies(int max, std::optional<int> current = std::nullopt);
    // health = _maxHealth = hp + 1.
    void SetMapSetting(int hp);
    // Clears the victims, stops the bar animation and refreshes the texts and bars.
    void Reset();
    // A rioter escaped.
    void Escape();
    // Counts an arrest; false when refused (see the class comment).
    bool RegisterArrest(Unit* victim, engine::Transform* attacker, const engine::Vector3& impactPoint);
    // A rioter died without an arrest.
    void RegisterNonArrestDeath();
    void DecrementCurrentEnemies() { RegisterNonArrestDeath(); }
    // (max - current) / max clamped to 0..1; 0 without a goal.
    static float GetArrestProgress();
    // The kill bar's value for a progress: clamped to 0..1, times 0.5.
    static float GetKillSliderValue(float progress);
    // The escape bar's value: (max health - health) / max health, times 0.5 (float division).
    float GetEscapeSliderValue() const;
    // Animates the kill bar (and, with impact feedback, punches and a flash) on real time.
    void AnimateArrestProgress(const ArrestContext* context, bool isLastArrest, bool addImpactFeedback);

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    void RefreshTexts();
    void RefreshBars();
    bool IsCounted(const Unit* victim) const;

    std::vector<engine::Ref<Unit>> _arrestedVictims;
    std::vector<engine::Ref<Unit>> _botArrestedVictims;
    engine::Tween _killSliderTween;
    bool _isFinalArrestPending = false;
};

} // namespace Karvex
