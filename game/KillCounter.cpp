/*
 * Keeps the tally of a cop round and shows it. SetEnemies and SetMapSetting load the numbers, then
 * Reset draws them; Reset is the one place that writes the goal text, so it belongs after both.
 * During the round, RegisterArrest and RegisterNonArrestDeath lower the class-wide currentEnemies,
 * while Escape lowers the instance's health. An arrest is also published through OnArrested, whose
 * subscribers take over the bar update and can pass the context on to AnimateArrestProgress.
 */
#include "game/KillCounter.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/WorldText.h"
#include "game/Game.h"
#include "game/Map.h"
#include "game/Unit.h"
#include "player/Character.h"
#include "player/Player.h"
#include "tournament/manager/TournamentManager.h"

#include <algorithm>

namespace Karvex {

// The initialisers do not follow the parameter order: the parameters take "before" ahead of
// "after", for the counts and for the progresses. Each pair shares a type, so swapped arguments
// would compile silently.
ArrestContext::ArrestContext(Unit* victim, engine::Transform* attacker, engine::Vector3 impactPoint,
                             int countBefore, int countAfter, float progressBefore, float progressAfter,
                             bool isLastArrest)
    : ArrestCountAfter(countAfter), ArrestCountBefore(countBefore), Attacker(attacker),
      ImpactPoint(impactPoint), IsLastArrest(isLastArrest), ProgressAfter(progressAfter),
      ProgressBefore(progressBefore), Victim(victim) {}

namespace {

// Either reference may be missing; when both are set, both show the value.
template <class A, class B> void Write(const engine::Ref<A>& a, const engine::Ref<B>& b, int value) {
    const std::string text = std::to_string(value);
    if (a)
        a->SetText(text);
    if (b)
        b->SetText(text);
}

// Killing a running punch can leave the scale part-way, so it is put back to one before the next
// punch starts from it. Targets must therefore have a resting scale of one.
void Punch(engine::Transform& target, float amount, float duration) {
    engine::Tweens::KillTweensOf(&target);
    target.SetLocalScale(engine::Vector3::One());
    engine::TweenPunchScale(target, engine::Vector3::One() * amount, duration, 1, 0.5f).SetUpdate(true);
}

} // namespace

// A negative max becomes 0, and current is limited to the corrected max: SetEnemies(10, 12) starts
// with 10 left. Texts and bars are not touched here.
void KillCounter::SetEnemies(int max, std::optional<int> current) {
    maxEnemies = std::max(max, 0);
    currentEnemies = std::clamp(current.value_or(max), 0, maxEnemies);
    _arrestedVictims.clear();
    _botArrestedVictims.clear();
    _isFinalArrestPending = false;
}

// The extra one makes hp the number of escapes that are survived: with hp 2, health goes 3, 2, 1,
// 0 and the third escape brings it to zero.
void KillCounter::SetMapSetting(int hp) {
    health = hp + 1;
    _maxHealth = hp + 1;
}

// Starts the display afresh but leaves maxEnemies, currentEnemies and health as they are; those
// come from SetEnemies and SetMapSetting.
void KillCounter::Reset() {
    _arrestedVictims.clear();
    _botArrestedVictims.clear();
    _isFinalArrestPending = false;
    // Stopped before RefreshBars, otherwise the running animation would overwrite the value set
    // there.
    _killSliderTween.Kill();
    Write(counter, counter_TMP, maxEnemies);
    RefreshTexts();
    RefreshBars();
}

// Shows rioters resolved, not rioters left, so deaths without an arrest raise this number as well.
void KillCounter::RefreshTexts() {
    Write(killCounter, killCounter_TMP, maxEnemies - currentEnemies);
    Write(escapeCounter, escapeCounter_TMP, _maxHealth - health);
}

void KillCounter::RefreshBars() {
    if (killSlider)
        killSlider->SetValue(GetKillSliderValue(GetArrestProgress()));
    if (escapeSlider)
        escapeSlider->SetValue(GetEscapeSliderValue());
}

// The early return avoids a division by zero before a goal is set. The clamp matters because both
// counters are public and can be written from elsewhere.
float KillCounter::GetArrestProgress() {
    if (maxEnemies <= 0)
        return 0.f;
    return std::clamp(static_cast<float>(maxEnemies - currentEnemies) / static_cast<float>(maxEnemies), 0.f,
                      1.f);
}

float KillCounter::GetKillSliderValue(float progress) {
    return std::clamp(progress, 0.f, 1.f) * 0.5f;
}

// With a maximum of 4 and health at 3, one escape is used: 1 / 4 * 0.5 = 0.125.
float KillCounter::GetEscapeSliderValue() const {
    if (_maxHealth <= 0)
        return 0.f;
    return static_cast<float>(_maxHealth - health) / static_cast<float>(_maxHealth) * 0.5f;
}

void KillCounter::Escape() {
    health -= 1;
    RefreshTexts();
    RefreshBars();
    TournamentManager* tournament = TournamentManager::Instance.Get();
    const bool inTournament = tournament != nullptr && tournament->IsActive();
    // Tested for exactly 0, so escapes that push health below zero do not call Lose again. In an
    // active tournament the count goes on without ending the round.
    if (health == 0 && !inTournament && GAME)
        GAME->Lose();
}

// Looks in both sets, so a rioter taken by a bot cannot be counted again for the player, or the
// reverse. RegisterArrest rules out a null victim before asking.
bool KillCounter::IsCounted(const Unit* victim) const {
    auto has = [victim](const std::vector<engine::Ref<Unit>>& set) {
        return std::any_of(set.begin(), set.end(),
                           [victim](const engine::Ref<Unit>& u) { return u.Get() == victim; });
    };
    return has(_arrestedVictims) || has(_botArrestedVictims);
}

bool KillCounter::RegisterArrest(Unit* victim, engine::Transform* attacker,
                                 const engine::Vector3& impactPoint) {
    Map* map = GAME ? GAME->map() : nullptr;
    if (map == nullptr || !map->isCop || victim == nullptr || victim->type != Unit::UnitTypes::Civilian)
        return false;
    // The attacker may be a child object of the unit, hence the search up through its parents. An
    // arrest counts as a bot's only when a unit is found and it is not the player's character;
    // with no attacker, or one without a unit, it is credited to the player.
    Unit* arresting = attacker != nullptr ? attacker->gameObject().GetComponentInParent<Unit>(true) : nullptr;
    const Unit* own = PLAYER ? PLAYER->character.Get() : nullptr;
    const bool byBot = arresting != nullptr && arresting != own;
    if (IsCounted(victim))
        return false;
    if (currentEnemies <= 0 || maxEnemies <= 0)
        return false;
    (byBot ? _botArrestedVictims : _arrestedVictims).emplace_back(victim);
    if (TournamentManager* tournament = TournamentManager::Instance.Get()) {
        if (byBot)
            tournament->RecordPoliceBotArrest(arresting, victim);
        else
            tournament->RecordRioterArrest(victim);
    }
    // Both "before" values must be read ahead of the decrement. With a goal of 5 and 2 left, the
    // context carries counts 3 and 4 and progresses 0.6 and 0.8.
    const int countBefore = maxEnemies - currentEnemies;
    const float progressBefore = GetArrestProgress();
    currentEnemies = std::max(currentEnemies - 1, 0);
    const int countAfter = maxEnemies - currentEnemies;
    const float progressAfter = GetArrestProgress();
    const bool last = currentEnemies == 0;
    // Holds back CanCompletePoliceRound until ReleaseFinalArrest, SetEnemies or Reset clears the
    // flag. A bot's last arrest does not set it.
    if (!byBot && last)
        _isFinalArrestPending = true;
    RefreshTexts();
    const ArrestContext context(victim, attacker, impactPoint, countBefore, countAfter, progressBefore,
                                progressAfter, last);
    // Without a subscriber the bar jumps straight to its new value; with one, it is left alone so
    // that an animation can start from the old value.
    if (OnArrested.HasSubscribers())
        OnArrested.Raise(context);
    else
        RefreshBars();
    return true;
}

// Takes no victim and so cannot detect duplicates: call it once per rioter, and not for one
// already arrested. It raises no event and leaves the final-arrest flag alone.
void KillCounter::RegisterNonArrestDeath() {
    currentEnemies = std::max(currentEnemies - 1, 0);
    RefreshBars();
    RefreshTexts();
}

void KillCounter::AnimateArrestProgress(const ArrestContext* context, bool isLastArrest,
                                        bool addImpactFeedback) {
    if (context == nullptr || !killSlider)
        return;
    // Dropping the previous animation keeps two arrests in quick succession from driving the bar
    // to different values at once.
    _killSliderTween.Kill();
    _killSliderTween = engine::TweenValue(*killSlider, GetKillSliderValue(context->ProgressAfter), 0.18f)
                           .SetEase(engine::Ease::OutCubic)
                           .SetUpdate(true);
    if (!addImpactFeedback)
        return;
    // One counter text is punched, the Text if set and otherwise the WorldText; with neither, the
    // bar still gets its punch below.
    engine::Transform* counterTransform =
        killCounter ? &killCounter->transform() : (killCounter_TMP ? &killCounter_TMP->transform() : nullptr);
    if (counterTransform != nullptr)
        Punch(*counterTransform, isLastArrest ? 0.24f : 0.12f, isLastArrest ? 0.28f : 0.2f);
    Punch(killSlider->transform(), isLastArrest ? 0.18f : 0.08f, isLastArrest ? 0.3f : 0.2f);
    if (!isLastArrest)
        return;
    engine::RectTransform* fill = killSlider->fillRect();
    engine::Image* image = fill != nullptr ? fill->gameObject().GetComponent<engine::Image>() : nullptr;
    if (image == nullptr)
        return;
    // Read before the flash starts, because the second tween needs it to return from white. The
    // flash takes 0.05 + 0.18 = 0.23 seconds.
    const engine::Color original = image->color();
    engine::Tweens::NewSequence()
        .Append(engine::TweenColor(*image, engine::Color::White(), 0.05f))
        .Append(engine::TweenColor(*image, original, 0.18f))
        .SetUpdate(true);
    Punch(fill->transform(), 0.14f, 0.26f);
}

void KillCounter::Register(engine::TypeRegistry& r) {
    r.Component<KillCounter>("KillCounter")
        .Field("counter", &KillCounter::counter)
        .Field("killCounter", &KillCounter::killCounter)
        .Field("escapeCounter", &KillCounter::escapeCounter)
        .Field("counter_TMP", &KillCounter::counter_TMP)
        .Field("killCounter_TMP", &KillCounter::killCounter_TMP)
        .Field("escapeCounter_TMP", &KillCounter::escapeCounter_TMP)
        .Field("killSlider", &KillCounter::killSlider)
        .Field("escapeSlider", &KillCounter::escapeSlider);
}

} // namespace Karvex
