#pragma once

#include "ai/AIItem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/render/Renderer.h"
#include "game/KXBehaviour.h"

#include <string>
#include <vector>

namespace Karvex {

class TournamentManager;

// A racer's looks: its body colour, one weighted accessory, a custom hat and the tournament
// protection helmet.
//
// Rules:
// - Before its first frame it paints the meshes (video colour, tournament colour or a random
//   palette colour; the first mesh takes the colour, the others grey 0.6), chooses the hat for
//   the mode, then the accessory, then refreshes the headwear.
// - The tournament's calls may come before or after that first frame; the final looks are the
//   same either way.
// - The accessory pick takes the first eligible item whose running sum of weights is greater
//   than a draw in 0..total-1, so the draws follow the weights and a weight of 0 is never drawn.
// - In video mode nothing but the colour is touched.
class AICharacter : public KXBehaviour {
public:
    // How the custom hat is chosen.
    enum class HatMode { Random, Assigned, None };

    // Grey of the meshes after the first.
    static constexpr engine::Color kOtherMeshesColor{0.6f, 0.6f, 0.6f, 1.f};

    // The meshes: the first takes the body colour, the others grey.
    std::vector<engine::Ref<engine::Renderer>> meshes;
    // The accessories.
    std::vector<AIItem> items;
    // Chance of a random custom hat in classic levels and in a tournament.
    float _normalCustomHatChance = 0.25f;
    float _tournamentCustomHatChance = 0.5f;
    // Headwear items may be picked when no custom hat is worn.
    bool _enableExistingHats = false;
    // Its children are the custom hats, known by their names.
    engine::Ref<engine::Transform> _customHatContainer;
    // Shown while the racer has tournament protection.
    engine::Ref<engine::GameObject> _tournamentProtectionHelmet;
    // Shown when waking; the other avatar is hidden.
    engine::Ref<engine::GameObject> _controlAvatar;
    engine::Ref<engine::GameObject> _abAvatar;

    // The participant's accent colour; ignored unless its alpha is above 0.01.
    void SetTournamentColor(const engine::Color& color);
    // Gives the racer its tournament identity (its assigned hat).
    void ConfigureTournamentParticipant(const std::string& participantId);
    // Shows or hides the protection helmet.
    void SetTournamentProtectionVisual(bool active);

    // Paints a random palette colour.
    void SetColorRandom();
    // Paints the first mesh `first` and the others `others`.
    void ApplyColor(const engine::Color& first, const engine::Color& others);
    // Chooses the hat for the mode; true when one is worn.
    bool TryEquipCustomHatForCurrentMode();
    // A random custom hat with the mode's chance; true when one is worn.
    bool TryEquipRandomCustomHat();
    // The tournament's hat for the participant; true when one is worn.
    bool TryEquipAssignedTournamentCustomHat(TournamentManager& manager);
    // Wears the custom hat named exactly `name`; false (none worn) when empty or no child has it.
    bool EquipCustomHatNamed(const std::string& name);
    // Hides every custom hat.
    void DisableCustomHats();
    // Hides every item, then shows one weighted pick with probability 1/7.
    void SelectRandomAccesory(bool customHatSelected, bool isControlAvatar);
    // True when `item` may not be picked (headwear under a custom hat, or existing hats off).
    bool IsLegacyHeadwearBlocked(const AIItem& item, bool customHatSelected) const;
    // Shows the helmet or the selected hat.
    void RefreshHeadwearVisuals();

    // How the hat is chosen for a tournament state and participant id.
    static HatMode HatModeFor(bool tournamentActive, const std::string& participantId);
    // Index among `weights` of the first whose running sum is greater than `r`; -1 when none.
    static int PickWeighted(const std::vector<int>& weights, int r);

    // The selected custom hat (nullptr without).
    engine::Transform* selectedCustomHat() const { return _selectedCustomHat.Get(); }
    // The accessory shown (nullptr without).
    engine::GameObject* shownItem() const { return _shownItem.Get(); }
    // The colour painted on the first mesh.
    const engine::Color& bodyColor() const { return _bodyColor; }
    const std::string& participantId() const { return _tournamentParticipantId; }
    bool protectionVisualActive() const { return _tournamentProtectionVisualActive; }

    void Awake() override;
    void Start() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    bool VideoMode() const;
    static bool TournamentActive();

    std::string _tournamentParticipantId;
    engine::Ref<engine::Transform> _selectedCustomHat;
    engine::Ref<engine::GameObject> _shownItem;
    bool _tournamentProtectionVisualActive = false;
    bool _hasStarted = false;
    bool _hasTournamentColor = false;
    engine::Color _tournamentColor = engine::Color::White();
    engine::Color _bodyColor = engine::Color::White();
    // Reused by the weighted pick.
    std::vector<int> _weights;
    std::vector<int> _eligible;
};

} // namespace Karvex
