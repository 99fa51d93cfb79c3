/*
 * Offers up to two bonus buttons before a run and grants the one the player earns by a rewarded
 * video. Collect lists the buttons once, and Reset builds `_bonusInfos` in parallel to that list.
 * Activate or ActivateForTournament draws indexes into `bonusIndexes`, then ActivateSelection
 * shows those buttons and wires their clicks. A click leads through OnBonusClicked to
 * ActivateBonus, which passes the bonus to the game and fades in the play button. If nothing is
 * taken, the delayed ActivateNo fades in the button that starts the round without a bonus.
 */
#include "game/Bonuses.h"

#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextBase.h"
#include "engine/ui/UiTweens.h"
#include "game/BonusActivation.h"
#include "game/Game.h"
#include "game/Map.h"
#include "game/SdkCalls.h"
#include "player/Character.h"
#include "player/Player.h"
#include "tournament/manager/TournamentManager.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace Karvex {

namespace {

const char* kActivateNo = "ActivateNo";

// The table is indexed by the enum's value, so its order must follow GameBonus. A value past the
// end gives "?".
const char* BonusName(GameBonus b) {
    static const char* const names[] = {"None",     "Armor", "Roller",     "NoTrap", "SlowCops",
                                        "LessCops", "Giant", "DeltaPlane", "Quad"};
    const auto i = static_cast<size_t>(b);
    return i < std::size(names) ? names[i] : "?";
}

// Starts from transparent white and ends at opaque white, so a graphic's own tint is lost.
void FadeGraphic(engine::Graphic& g, float seconds) {
    g.SetColor(engine::Color(1.f, 1.f, 1.f, 0.f));
    engine::TweenColor(g, engine::Color::White(), seconds);
}

} // namespace

// Texts are found in all children, inactive ones included, but only an image on the button's own
// object is faded.
void FadeButtonIn(engine::Button& button, float seconds) {
    engine::GameObject& go = button.gameObject();
    go.SetActive(true);
    for (engine::TextBase* text : go.GetComponentsInChildren<engine::TextBase>(true))
        FadeGraphic(*text, seconds);
    if (auto* image = go.GetComponent<engine::Image>())
        FadeGraphic(*image, seconds);
}

void Bonuses::Awake() {
    KXBehaviour::Awake();
    Collect();
}

void Bonuses::OnEnable() {
    SdkCalls::SendRewardedOpportunity();
    SdkCalls::SendRewardedOpportunity();
}

// Takes only buttons that are switched on themselves, so it must run before Reset hides them;
// later they would be missed. The list is made once. While `bParent` is unset nothing is marked as
// done, and a later call tries again.
void Bonuses::Collect() {
    if (_collected || !bParent)
        return;
    _collected = true;
    _bValidate.clear();
    for (engine::Button* b : bParent->gameObject().GetComponentsInChildren<engine::Button>(true))
        if (b->gameObject().activeSelf())
            _bValidate.emplace_back(b);
}

const std::vector<engine::Ref<engine::Button>>& Bonuses::buttons() {
    Collect();
    return _bValidate;
}

// Gives null for an index out of range, including the -1 that marks an empty slot.
BonusActivation* Bonuses::InfoAt(int index) {
    if (index < 0 || index >= static_cast<int>(_bonusInfos.size()))
        return nullptr;
    return _bonusInfos[static_cast<size_t>(index)].Get();
}

bool Bonuses::Excluded(GameBonus bonus) const {
    const Map* map = GAME ? GAME->map() : nullptr;
    if (map == nullptr)
        return false;
    return std::find(map->excludedBonus.begin(), map->excludedBonus.end(), bonus) != map->excludedBonus.end();
}

// Returns to the state before a draw: pending "no" button cancelled, game bonuses cleared, all
// buttons hidden and both slots empty.
void Bonuses::Reset() {
    CancelInvoke(kActivateNo);
    if (GAME)
        GAME->ResetBonuses();
    Collect();
    _bonusInfos.clear();
    for (auto& b : _bValidate) {
        BonusActivation* info = b ? b->GetComponent<BonusActivation>() : nullptr;
        // A null is stored too, so that index i means the same button in both lists.
        _bonusInfos.emplace_back(info);
        if (info)
            info->Reset();
    }
    for (auto& b : _bValidate)
        if (b)
            b->gameObject().SetActive(false);
    bonusIndexes = {-1, -1};
    if (bPlay)
        bPlay->gameObject().SetActive(false);
    if (bNo)
        bNo->gameObject().SetActive(false);
}

void Bonuses::ActivateLastBonus(GameBonus bonus) {
    if (bonus != GameBonus::None && GAME)
        GAME->SetBonus(bonus);
}

int Bonuses::SelectIndex(const std::vector<int>& chances) {
    int total = 0;
    for (int c : chances)
        total += c;
    const int a = total > 0 ? engine::Random::Range(0, total) : 0;
    int sum = 0;
    for (size_t i = 0; i < chances.size(); ++i) {
        sum += chances[i];
        if (sum >= a)
            return static_cast<int>(i);
    }
    return 0;
}

// Draws an index in proportion to its weight, counting negative weights as 0. For weights {10, 20}
// a draw of 9 picks the first, as 10 > 9, and a draw of 10 picks the second, as only 30 > 10. If
// all weights are 0 each entry is equally likely; an empty list gives -1.
int Bonuses::SelectCandidate(const std::vector<int>& chances) {
    if (chances.empty())
        return -1;
    int total = 0;
    for (int c : chances)
        total += std::max(c, 0);
    if (total <= 0)
        return engine::Random::Range(0, static_cast<int>(chances.size()));
    const int a = engine::Random::Range(0, total);
    int sum = 0;
    for (size_t i = 0; i < chances.size(); ++i) {
        sum += std::max(chances[i], 0);
        if (sum > a)
            return static_cast<int>(i);
    }
    return static_cast<int>(chances.size()) - 1;
}

bool Bonuses::Activate() {
    Collect();
    // The sizes differ when Reset has not yet run on the collected buttons, and the draw needs
    // their infos.
    if (_bonusInfos.size() != _bValidate.size())
        Reset();
    bonusIndexes = {-1, -1};
    // Only the eligible buttons take part, so a map excluding bonuses cannot stall the draw.
    std::vector<int> eligible;
    for (int i = 0; i < static_cast<int>(_bValidate.size()); ++i) {
        BonusActivation* info = InfoAt(i);
        if (_bValidate[static_cast<size_t>(i)] && info && !Excluded(info->bonus))
            eligible.push_back(i);
    }
    for (size_t slot = 0; slot < bonusIndexes.size() && !eligible.empty(); ++slot) {
        std::vector<int> chances;
        for (int i : eligible)
            chances.push_back(InfoAt(i)->chance);
        const auto pick = static_cast<size_t>(SelectIndex(chances));
        // `pick` is a position in `eligible`, not a button index: with eligible {0, 2, 5} a pick
        // of 1 means button 2. Erasing it leaves {0, 5}, so the second slot cannot draw the same
        // button.
        bonusIndexes[slot] = eligible[pick];
        eligible.erase(eligible.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    // Slots fill from the first, so an empty first slot means that nothing was drawn.
    if (bonusIndexes[0] < 0)
        return false;
    ActivateSelection();
    return true;
}

// Draws like Activate, but only from bonuses in `allowed`, and lets just the first button of each
// bonus take part so that the two offers differ. With no candidate it returns false before
// touching the buttons, leaving the screen as it was.
bool Bonuses::ActivateForTournament(const std::vector<GameBonus>& allowed) {
    Collect();
    if (_bonusInfos.size() != _bValidate.size())
        Reset();
    std::vector<int> candidates;
    std::vector<GameBonus> taken;
    for (int i = 0; i < static_cast<int>(_bValidate.size()); ++i) {
        BonusActivation* info = InfoAt(i);
        if (!info || std::find(taken.begin(), taken.end(), info->bonus) != taken.end())
            continue;
        if (std::find(allowed.begin(), allowed.end(), info->bonus) == allowed.end() || Excluded(info->bonus))
            continue;
        candidates.push_back(i);
        taken.push_back(info->bonus);
    }
    bonusIndexes = {-1, -1};
    if (candidates.empty())
        return false;
    for (size_t slot = 0; slot < bonusIndexes.size() && !candidates.empty(); ++slot) {
        std::vector<int> chances;
        for (int i : candidates)
            chances.push_back(InfoAt(i)->chance);
        const auto pick = static_cast<size_t>(SelectCandidate(chances));
        bonusIndexes[slot] = candidates[pick];
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    ActivateSelection();
    return true;
}

// Hides everything first, so buttons of an earlier draw do not stay visible, then shows the drawn
// ones.
void Bonuses::ActivateSelection() {
    if (bPlay)
        bPlay->gameObject().SetActive(false);
    if (bNo)
        bNo->gameObject().SetActive(false);
    for (auto& b : _bValidate)
        if (b)
            b->gameObject().SetActive(false);
    engine::Ref<Bonuses> self(this);
    for (int slot = 0; slot < 2; ++slot) {
        const int index = bonusIndexes[static_cast<size_t>(slot)];
        if (index < 0 || index >= static_cast<int>(_bValidate.size()) ||
            !_bValidate[static_cast<size_t>(index)])
            continue;
        engine::Button& button = *_bValidate[static_cast<size_t>(index)];
        button.gameObject().SetActive(true);
        // The same button may be drawn again later; without this its old listeners would remain
        // and one click would act several times.
        button.onClick.RemoveAllListeners();
        // Captures the slot and not the button index, so the click reads `bonusIndexes` as it
        // stands at that moment.
        button.onClick.AddListener([self, slot] {
            if (self)
                self->OnBonusClicked(slot);
        });
    }
    if (bNo) {
        bNo->onClick.RemoveAllListeners();
        bNo->onClick.AddListener([self] {
            if (!self)
                return;
            self->CancelInvoke(kActivateNo);
            if (GAME)
                GAME->StartRoundFromMenu();
        });
    }
    // Drops a timer left from an earlier selection, so only the new delay counts.
    CancelInvoke(kActivateNo);
    Invoke(kActivateNo, kNoDelay, [self] {
        if (self)
            self->ActivateNo();
    });
}

// The result arrives through a callback, by which time this object may be gone, hence the checked
// reference. Without a reward nothing changes and the offer stays.
void Bonuses::OnBonusClicked(int slot) {
    engine::Ref<Bonuses> self(this);
    SdkCalls::ShowRewarded("HomeBonus", [self, slot](bool rewarded) {
        if (rewarded && self)
            self->ActivateBonus(slot);
    });
}

void Bonuses::ActivateBonus(int slot) {
    if (slot < 0 || slot > 1)
        return;
    const int index = bonusIndexes[static_cast<size_t>(slot)];
    BonusActivation* info = InfoAt(index);
    if (index < 0 || info == nullptr)
        return;
    // Otherwise the "no" button could still fade in after the bonus was taken.
    CancelInvoke(kActivateNo);
    info->isActive = true;
    if (GAME)
        GAME->SetBonus(info->bonus);
    engine::Log::Info(std::string("[Bonuses] taken ") + BonusName(info->bonus));
    TournamentManager* tournament = TournamentManager::Instance.Get();
    // The bonus is set on the game before this point, because the character is asked to check it
    // at once. That happens only in an active tournament while the game state is None.
    if (GAME && GAME->state() == Game::States::None && tournament && tournament->IsActive() && PLAYER &&
        PLAYER->character)
        PLAYER->character->CheckBonuses();
    info->Activated();
    if (bNo)
        bNo->gameObject().SetActive(false);
    ActivatePlay();
}

void Bonuses::ActivateNo() {
    if (bNo)
        FadeButtonIn(*bNo, kFadeSeconds);
}

void Bonuses::ActivatePlay() {
    if (bPlay)
        FadeButtonIn(*bPlay, kFadeSeconds);
}

void Bonuses::Register(engine::TypeRegistry& r) {
    r.Component<Bonuses>("Bonuses")
        .Field("bParent", &Bonuses::bParent)
        .Field("bNo", &Bonuses::bNo)
        .Field("bPlay", &Bonuses::bPlay);
}

} // namespace Karvex
