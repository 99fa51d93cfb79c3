#pragma once

#include "engine/core/Ref.h"
#include "game/GameBonus.h"
#include "game/KXBehaviour.h"

#include <array>
#include <vector>

namespace engine {
class Button;
class Transform;
} // namespace engine

namespace Karvex {

class BonusActivation;

// The home menu's pre-run bonus offer: two bonus buttons drawn by weight, each taken with the
// rewarded video "HomeBonus", a No button that appears after 1.5 s and starts the run at once,
// and Play, which fades in once a bonus is taken.
//
// Rules:
// - The buttons are every active button under bParent, collected once, when the panel wakes or
//   when first needed (the panel may start inactive).
// - The classic draw only considers buttons whose bonus the map does not exclude; with fewer than
//   two such buttons it offers what there is, and with none Activate returns false.
// - Each offer replaces the listeners of the buttons it shows and of No, so a click never reaches
//   an earlier offer's slot.
// - The appearance of No is the timed call "ActivateNo" (game time), cancelled by a taken bonus,
//   by Reset and by No itself.
class Bonuses : public KXBehaviour {
public:
    // Seconds before No appears, and of its fade (and Play's).
    static constexpr float kNoDelay = 1.5f;
    static constexpr float kFadeSeconds = 1.5f;

    // Parent of the bonus buttons.
    engine::Ref<engine::Transform> bParent;
    // The No and Play buttons.
    engine::Ref<engine::Button> bNo;
    engine::Ref<engine::Button> bPlay;
    // The button index offered in each slot; -1 = none.
    std::array<int, 2> bonusIndexes{-1, -1};

    // Clears the offer and the run's bonus flags; hides the buttons, Play and No.
    void Reset();
    // Sets the flag of `bonus` again (a previous run's bonus); None does nothing.
    void ActivateLastBonus(GameBonus bonus);
    // Draws and shows the classic offer; false when no button is eligible (nothing shown).
    bool Activate();
    // The tournament offer from `allowed`; false when no button qualifies (nothing shown).
    bool ActivateForTournament(const std::vector<GameBonus>& allowed);
    // A click on the button of `slot`: the rewarded video "HomeBonus", then ActivateBonus.
    void OnBonusClicked(int slot);
    // Takes the bonus of `slot`.
    void ActivateBonus(int slot);
    // Fades No in (the timed call "ActivateNo").
    void ActivateNo();
    // Fades Play in.
    void ActivatePlay();

    // The collected bonus buttons and their BonusActivation, in hierarchy order.
    const std::vector<engine::Ref<engine::Button>>& buttons();
    BonusActivation* InfoAt(int index);

    // First index whose running sum of `chances` reaches a uniform draw in 0..total-1 (0 when none does).
    static int SelectIndex(const std::vector<int>& chances);
    // Index of a draw among candidates: the running sum of non-negative chances must exceed the
    // draw; a uniform pick when their total is 0 or less; the last one when none does.
    static int SelectCandidate(const std::vector<int>& chances);

    void Awake() override;
    void OnEnable() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    void Collect();
    void ActivateSelection();
    bool Excluded(GameBonus bonus) const;

    bool _collected = false;
    std::vector<engine::Ref<engine::Button>> _bValidate;
    std::vector<engine::Ref<BonusActivation>> _bonusInfos;
};

// Fades a button in over `seconds`: its image and the texts under it go from clear white to white.
void FadeButtonIn(engine::Button& button, float seconds);

} // namespace Karvex
