#pragma once

#include "engine/core/GameObject.h"
#include "game/AMenu.h"

namespace engine {
class Button;
class TextBase;
} // namespace engine

namespace Karvex {

class Bonuses;
class CustomizeMenu;

// The home screen: level label, Play, settings, the pre-run bonus offer, and the customization
// and tournament entries; the map switches the team labels.
//
// Rules:
// - Init runs the classic offer on every entry into Home: none at level 1, on the red-light map,
//   or right after a run that took bonuses (those are granted again, and the next home screen
//   makes a new offer). Without an offer the panel is hidden and Play shown.
// - Play asks for an interstitial, then starts the run (see AMenu's leaving buttons).
class MenuHome : public AMenu {
public:
    // Run time: true when the last classic home screen made no bonus offer.
    bool _bonusAgain = false;
    // Play and the settings button.
    engine::Ref<engine::Button> bPlay;
    engine::Ref<engine::Button> bSetting;
    // The bonus panel.
    engine::Ref<Bonuses> bonuses;
    // The "cop" and "rioter" team labels.
    engine::Ref<engine::GameObject> teamCopText;
    engine::Ref<engine::GameObject> teamRiotText;
    // Optional tournament entry and level slot.
    engine::Ref<engine::GameObject> _tournamentButton;
    engine::Ref<engine::GameObject> _levelSlot;
    // The customization entry (with an animator) and the screen it opens.
    engine::Ref<engine::Button> _customizeButton;
    engine::Ref<CustomizeMenu> _customizeMenu;
    // "Level " and the saved level.
    engine::Ref<engine::TextBase> tLevelNumber;

    // The customization screen.
    CustomizeMenu* customizeMenu() const;

    // Shows the screen with the saved level.
    void Display() override;
    // The classic pre-run bonus offer.
    void Init();
    // The tournament round's bonus offer.
    void InitTournamentRound();
    // (De)activates the tournament entry and the level slot, when set.
    void SetTournamentButtonVisible(bool visible);
    void SetLevelSlotVisible(bool visible);
    // Shows the customization button.
    void SetCustomizeMenuButton();
    // Opens the customization screen (the customization button's click).
    void OpenCustomizeMenu();

    void Start() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    void SetBonusPanelVisible(bool visible);
    void ShowPlay();
};

} // namespace Karvex
