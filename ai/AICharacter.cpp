/*
 * Dresses a racer when it starts and again when the tournament gives it an identity or protection.
 * The colour comes first, then the custom hat, then the accessory, then a refresh that settles
 * which headwear is visible; the accessory draw needs to know whether a hat is worn. Tournament
 * data that arrives before Start is stored and read there, while later data is applied at once.
 * The selected hat is remembered apart from its visibility, so the helmet can cover it and give it
 * back.
 */
#include "ai/AICharacter.h"

#include "ai/AIController.h"
#include "ai/BotColorPalette.h"
#include "engine/assets/Reflection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/Game.h"
#include "tournament/manager/TournamentManager.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace Karvex {

namespace {

// An empty string counts as blank, since all_of is true on an empty range. The characters are
// taken as unsigned because isspace is undefined for negative values other than EOF.
bool IsBlank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

void SetActive(engine::GameObject* go, bool active) {
    if (go)
        go->SetActive(active);
}

} // namespace

bool AICharacter::VideoMode() const {
    return GAME && GAME->videoMode;
}

bool AICharacter::TournamentActive() {
    return TournamentManager::Instance && TournamentManager::Instance->IsActive();
}

void AICharacter::Awake() {
    KXBehaviour::Awake();
    SetActive(_controlAvatar.Get(), true);
    SetActive(_abAvatar.Get(), false);
}

void AICharacter::Start() {
    // Set before the video mode return, so that the setters know from here on that they can no
    // longer leave their work to Start.
    _hasStarted = true;
    if (VideoMode()) {
        // The same colour is passed twice, so no mesh falls back to grey in video mode.
        ApplyColor(GAME->IA_Color, GAME->IA_Color);
        return;
    }
    // A tournament colour stored before this frame wins over the random one.
    if (_hasTournamentColor)
        ApplyColor(_tournamentColor, kOtherMeshesColor);
    else
        SetColorRandom();
    if (const AIController* racer = GetComponentInParent<AIController>(true)) {
        char text[64];
        std::snprintf(text, sizeof text, " colour %.3f %.3f %.3f", static_cast<double>(_bodyColor.r),
                      static_cast<double>(_bodyColor.g), static_cast<double>(_bodyColor.b));
        engine::Log::Info("[AICharacter] " + racer->Label() + text, this);
    }
    // The hat must be settled first: its result decides whether headwear items may enter the
    // accessory draw. The refresh comes last because protection may already have been switched on.
    const bool hat = TryEquipCustomHatForCurrentMode();
    SelectRandomAccesory(hat, true);
    RefreshHeadwearVisuals();
}

void AICharacter::SetColorRandom() {
    ApplyColor(BotColorPalette::GetRandomColor(), kOtherMeshesColor);
}

// The colour is recorded even when no mesh can be painted. An empty slot is skipped but keeps its
// index, so with slot 0 empty the remaining meshes are all painted with the second colour.
void AICharacter::ApplyColor(const engine::Color& first, const engine::Color& others) {
    _bodyColor = first;
    for (size_t i = 0; i < meshes.size(); ++i)
        if (engine::Renderer* mesh = meshes[i].Get())
            if (auto material = mesh->material())
                material->SetColor(i == 0 ? first : others);
}

// Outside a tournament the id is ignored. Inside one, a blank id gives no hat at all instead of a
// random one.
AICharacter::HatMode AICharacter::HatModeFor(bool tournamentActive, const std::string& participantId) {
    if (!tournamentActive)
        return HatMode::Random;
    return IsBlank(participantId) ? HatMode::None : HatMode::Assigned;
}

bool AICharacter::TryEquipCustomHatForCurrentMode() {
    switch (HatModeFor(TournamentActive(), _tournamentParticipantId)) {
    case HatMode::Random:
        return TryEquipRandomCustomHat();
    case HatMode::Assigned:
        // The Assigned mode is returned only when TournamentActive() was true, which requires an
        // instance, so the pointer is set here.
        return TryEquipAssignedTournamentCustomHat(*TournamentManager::Instance);
    case HatMode::None:
        break;
    }
    // The selection is cleared as well as the visibility, or the next refresh would show the old
    // hat again.
    _selectedCustomHat = nullptr;
    DisableCustomHats();
    return false;
}

bool AICharacter::TryEquipRandomCustomHat() {
    _selectedCustomHat = nullptr;
    if (!_customHatContainer)
        return false;
    // Hidden before the draw, so a failed draw leaves the racer bareheaded and not in its earlier
    // hat.
    DisableCustomHats();
    const int count = _customHatContainer->childCount();
    if (count == 0)
        return false;
    const float chance =
        engine::Mathf::Clamp01(TournamentActive() ? _tournamentCustomHatChance : _normalCustomHatChance);
    // With a chance of 0.25 a draw of 0.2 goes on to pick a hat and a draw of 0.25 does not.
    if (engine::Random::Value() >= chance)
        return false;
    engine::Transform* hat = _customHatContainer->GetChild(engine::Random::Range(0, count));
    hat->gameObject().SetActive(true);
    _selectedCustomHat = hat;
    return true;
}

bool AICharacter::TryEquipAssignedTournamentCustomHat(TournamentManager& manager) {
    _selectedCustomHat = nullptr;
    if (!_customHatContainer || _customHatContainer->childCount() == 0)
        return false;
    // The manager is offered the hats by name, in child order, and answers with a name. An empty
    // answer, or one that no child bears, ends with no hat worn.
    std::vector<std::string> names;
    names.reserve(static_cast<size_t>(_customHatContainer->childCount()));
    for (int i = 0; i < _customHatContainer->childCount(); ++i)
        names.push_back(_customHatContainer->GetChild(i)->gameObject().name());
    return EquipCustomHatNamed(manager.GetOrCreateParticipantCustomHatName(_tournamentParticipantId, names,
                                                                           _tournamentCustomHatChance));
}

bool AICharacter::EquipCustomHatNamed(const std::string& name) {
    _selectedCustomHat = nullptr;
    if (!_customHatContainer)
        return false;
    DisableCustomHats();
    if (name.empty())
        return false;
    // The first match wins, so of several children with the same name only the earliest can be
    // worn.
    for (int i = 0; i < _customHatContainer->childCount(); ++i) {
        engine::Transform* hat = _customHatContainer->GetChild(i);
        if (hat->gameObject().name() == name) {
            hat->gameObject().SetActive(true);
            _selectedCustomHat = hat;
            return true;
        }
    }
    return false;
}

void AICharacter::DisableCustomHats() {
    if (!_customHatContainer)
        return;
    for (int i = 0; i < _customHatContainer->childCount(); ++i)
        _customHatContainer->GetChild(i)->gameObject().SetActive(false);
}

bool AICharacter::IsLegacyHeadwearBlocked(const AIItem& item, bool customHatSelected) const {
    return item.isHeadwear && (customHatSelected || !_enableExistingHats);
}

// Weights 2, 0, 3 give running sums 2, 2, 5: r of 0 or 1 picks index 0, r of 2 to 4 picks index 2.
// Negative weights count as 0, and r must be below the sum or the result is -1.
int AICharacter::PickWeighted(const std::vector<int>& weights, int r) {
    int sum = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        sum += std::max(weights[i], 0);
        if (sum > r)
            return static_cast<int>(i);
    }
    return -1;
}

void AICharacter::SelectRandomAccesory(bool customHatSelected, bool /*isControlAvatar*/) {
    _shownItem = nullptr;
    // _weights and _eligible grow together: entry k of one belongs to entry k of the other. A pick
    // among the weights is therefore translated through _eligible back to an index in items.
    _weights.clear();
    _eligible.clear();
    int total = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        SetActive(items[i].item.Get(), false);
        if (IsLegacyHeadwearBlocked(items[i], customHatSelected))
            continue;
        _eligible.push_back(static_cast<int>(i));
        _weights.push_back(items[i].chance);
        // Negative chances are clamped just as in PickWeighted; otherwise the draw range and the
        // running sums would disagree.
        total += std::max(items[i].chance, 0);
    }
    // Covers an empty list, all items blocked and all weights 0, none of which leaves a range to
    // draw from.
    if (total <= 0)
        return;
    const int picked = PickWeighted(_weights, engine::Random::Range(0, total));
    // A second draw lets one pick in seven through. With weights 1 and 3 the second item appears
    // with 3/4 of 1/7, about 11 percent.
    if (picked < 0 || engine::Random::Range(0, 7) != 0)
        return;
    const AIItem& item = items[static_cast<size_t>(_eligible[static_cast<size_t>(picked)])];
    SetActive(item.item.Get(), true);
    _shownItem = item.item;
}

void AICharacter::RefreshHeadwearVisuals() {
    if (VideoMode())
        return;
    // Everything is hidden first and one thing shown after, so the helmet and a custom hat are not
    // visible together.
    SetActive(_tournamentProtectionHelmet.Get(), false);
    DisableCustomHats();
    if (_tournamentProtectionVisualActive) {
        for (const AIItem& item : items)
            if (item.isHeadwear)
                SetActive(item.item.Get(), false);
        SetActive(_tournamentProtectionHelmet.Get(), true);
        return;
    }
    // DisableCustomHats hid this hat too but left the selection alone, which is how the hat
    // returns when protection ends.
    if (_selectedCustomHat)
        _selectedCustomHat->gameObject().SetActive(true);
}

void AICharacter::SetTournamentColor(const engine::Color& color) {
    _tournamentColor = color;
    // A nearly transparent colour clears the flag, so Start then draws from the palette. Meshes
    // painted earlier are not repainted here.
    _hasTournamentColor = color.a > 0.01f;
    if (_hasTournamentColor)
        ApplyColor(color, kOtherMeshesColor);
}

void AICharacter::ConfigureTournamentParticipant(const std::string& participantId) {
    _tournamentParticipantId = participantId;
    // Before Start the id is just stored, and Start chooses the hat from it.
    if (!_hasStarted || VideoMode() || !TournamentActive())
        return;
    const bool hat = TryEquipAssignedTournamentCustomHat(*TournamentManager::Instance);
    // The accessory is drawn again because the new hat may now block headwear, or no longer block
    // it.
    SelectRandomAccesory(hat, true);
    RefreshHeadwearVisuals();
}

void AICharacter::SetTournamentProtectionVisual(bool active) {
    _tournamentProtectionVisualActive = active;
    if (_hasStarted && !VideoMode())
        RefreshHeadwearVisuals();
}

void AICharacter::Register(engine::TypeRegistry& r) {
    r.Record<AIItem>("AIItem")
        .Field("item", &AIItem::item)
        .Field("chance", &AIItem::chance)
        .Field("isHeadwear", &AIItem::isHeadwear);
    r.Component<AICharacter>("AICharacter")
        .Field("meshes", &AICharacter::meshes)
        .Field("items", &AICharacter::items)
        .Field("_normalCustomHatChance", &AICharacter::_normalCustomHatChance)
        .Field("_tournamentCustomHatChance", &AICharacter::_tournamentCustomHatChance)
        .Field("_enableExistingHats", &AICharacter::_enableExistingHats)
        .Field("_customHatContainer", &AICharacter::_customHatContainer)
        .Field("_tournamentProtectionHelmet", &AICharacter::_tournamentProtectionHelmet)
        .Field("_controlAvatar", &AICharacter::_controlAvatar)
        .Field("_abAvatar", &AICharacter::_abAvatar);
}

} // namespace Karvex
