/*
 * Fills the type registry with the types that serialised content may name, and puts class-wide
 * round state back to its starting values. RegisterAllTypes passes one registry through the engine
 * modules, the SDK, the tournament and the game in a fixed sequence, and RegisterGameTypes is the
 * game's part of that sequence. The field declarations live with each class in its static
 * Register, so the includes above exist to make those functions and the static members visible.
 * ResetGameStatics is independent of the registry and touches no scene object.
 */
#include "game/GameTypes.h"

#include "ai/AIAnimationHandler.h"
#include "ai/AICharacter.h"
#include "ai/AIClimbableBox.h"
#include "ai/AIController.h"
#include "ai/AIPathHandler.h"
#include "ai/Bot.h"
#include "ai/IAPlayer.h"
#include "ai/PoliceDifficultySettings.h"
#include "ai/RioterDifficultySettings.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/assets/Reflection.h"
#include "engine/audio/AudioTypes.h"
#include "engine/input/InputTypes.h"
#include "engine/navigation/NavigationTypes.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/services/ServicesTypes.h"
#include "engine/spline/SplineTypes.h"
#include "engine/ui/UiTypes.h"
#include "engine/vcam/VcamTypes.h"
#include "game/AMenu.h"
#include "game/BonusActivation.h"
#include "game/Bonuses.h"
#include "game/ButtonSound.h"
#include "game/CircularMPImage.h"
#include "game/Coin.h"
#include "game/CoinsDisplay.h"
#include "game/CurrencyButton.h"
#include "game/CurrencyDisplay.h"
#include "game/CurrencyDisplayAlone.h"
#include "game/CurrencyItem.h"
#include "game/CurrencyManager.h"
#include "game/CustomHat.h"
#include "game/CustomizableButton.h"
#include "game/CustomizableColor.h"
#include "game/CustomizableColorButton.h"
#include "game/CustomizableHat.h"
#include "game/CustomizableHatButton.h"
#include "game/CustomizeMenu.h"
#include "game/DataManager.h"
#include "game/DrawPath.h"
#include "game/FeverUI.h"
#include "game/FollowTransform.h"
#include "game/FontItem.h"
#include "game/FontManager.h"
#include "game/FontSetup.h"
#include "game/GadsmeManager.h"
#include "game/Game.h"
#include "game/GizmoCharacter.h"
#include "game/GizmoCharacterSwipeArea.h"
#include "game/KeyLootFeedback.h"
#include "game/KillCounter.h"
#include "game/ManagerQualitySetting.h"
#include "game/Map.h"
#include "game/MenuChooseTeam.h"
#include "game/MenuGame.h"
#include "game/MenuHome.h"
#include "game/MenuLose.h"
#include "game/MenuWillWin.h"
#include "game/MenuWin.h"
#include "game/ResourcesManager.h"
#include "game/ScriptedRounds.h"
#include "game/UIArrows.h"
#include "game/UIRescue.h"
#include "game/UIStep.h"
#include "game/UISteps.h"
#include "game/Unit.h"
#include "level/Car.h"
#include "level/LevelTypes.h"
#include "player/Accesories.h"
#include "player/ActivateOther.h"
#include "player/AnimationEffects.h"
#include "player/ArrestFeedback.h"
#include "player/ArrestFloatingText.h"
#include "player/Cam.h"
#include "player/CamSwitcher.h"
#include "player/CameraSpeedFeedbackSettings.h"
#include "player/Character.h"
#include "player/CharacterStat.h"
#include "player/ClimbBehaviour.h"
#include "player/Climbable.h"
#include "player/ComboCollider.h"
#include "player/ComboMeter.h"
#include "player/DashEffect.h"
#include "player/DisposableAudio.h"
#include "player/DodgeFeedback.h"
#include "player/DodgeFloatingText.h"
#include "player/DriveBehaviour.h"
#include "player/DynamicJoystick.h"
#include "player/FlyingBehaviour.h"
#include "player/Item.h"
#include "player/Joystick.h"
#include "player/JoystickBase.h"
#include "player/JoystickSetter.h"
#include "player/LeashCamera.h"
#include "player/MovementSound.h"
#include "player/ObstacleCollision.h"
#include "player/OcclusionReveal.h"
#include "player/OcclusionRevealSphere.h"
#include "player/OutlineRoleVisibility.h"
#include "player/PanController.h"
#include "player/Player.h"
#include "player/Police.h"
#include "player/PoliceAlertIndicator.h"
#include "player/RagdollBehaviour.h"
#include "player/SoundConfigSO.h"
#include "sdk/core/CorevaneTypes.h"
#include "tournament/TournamentTypes.h"
#include "tournament/manager/GoldenKeyPickup.h"
#include "tournament/manager/TournamentManager.h"
#include "tournament_ui/CountdownStartTournament.h"
#include "tournament_ui/TournamentTransitionUI.h"

namespace Karvex {

// The members are static, so they outlive the scene and its objects, and without these assignments
// a second session in the same process would start with the first one's values. A new static that
// carries round state needs its own line here.
void ResetGameStatics() {
    Map::aIAmount = 0;
    Map::_lastMapType = Map::MapType::Null;
    // The quality flag is cleared along with the round state, so a session cannot inherit the
    // value an earlier one set.
    ManagerQualitySetting::goodShaderLvl = false;
    // Both counters go to zero together, so a leftover count is not set against a new session's
    // maximum.
    KillCounter::maxEnemies = 0;
    KillCounter::currentEnemies = 0;
}

// A module missing from this sequence leaves its types unknown to the registry. The wrapper record
// of JsonUtilityArray needs no call here, because that template looks itself up and registers on
// first use.
void RegisterAllTypes(engine::TypeRegistry& registry) {
    engine::RegisterPhysicsTypes(registry);
    engine::RegisterNavigationTypes(registry);
    engine::RegisterAnimationTypes(registry);
    engine::RegisterSplineTypes(registry);
    engine::RegisterAudioTypes(registry);
    engine::RegisterServicesTypes(registry);
    engine::RegisterUiTypes(registry);
    Corevane::RegisterTypes(registry);
    RegisterTournamentTypes(registry);
    // Registration runs in call order: the Register functions reached from here can count on the
    // nine calls above, but cannot expect to find a type that the level, render, vcam or input
    // call below adds.
    RegisterGameTypes(registry);
    RegisterLevelTypes(registry);
    engine::RegisterRenderTypes(registry);
    engine::RegisterVcamTypes(registry);
    engine::RegisterInputTypes(registry);
}

// A new component needs its include above and a line in this list. Its Register binds the class to
// a string name and each field name to a member pointer, as GizmoCharacter::Register does, so
// changing one of those strings changes what the content has to write, while renaming the C++
// class alone does not.
void RegisterGameTypes(engine::TypeRegistry& r) {
    // Game holds these three through shared_ptr fields, as settings shared by reference, not as
    // components found in the scene.
    SoundConfigSO::Register(r);
    RioterDifficultySettings::Register(r);
    PoliceDifficultySettings::Register(r);
    Unit::Register(r);
    AMenu::Register(r);
    MenuHome::Register(r);
    MenuGame::Register(r);
    MenuLose::Register(r);
    MenuWin::Register(r);
    MenuChooseTeam::Register(r);
    MenuWillWin::Register(r);
    UIRescue::Register(r);
    ButtonSound::Register(r);
    BonusActivation::Register(r);
    Bonuses::Register(r);
    CustomizableColor::Register(r);
    CustomizableHat::Register(r);
    CustomHat::Register(r);
    CustomizableButton::Register(r);
    CustomizableColorButton::Register(r);
    CustomizableHatButton::Register(r);
    GizmoCharacter::Register(r);
    GizmoCharacterSwipeArea::Register(r);
    CustomizeMenu::Register(r);
    ArrestFeedback::Register(r);
    CurrencyManager::Register(r);
    CurrencyItem::Register(r);
    CurrencyButton::Register(r);
    CurrencyDisplay::Register(r);
    CurrencyDisplayAlone::Register(r);
    Coin::Register(r);
    CoinsDisplay::Register(r);
    KeyLootFeedback::Register(r);
    UIStep::Register(r);
    UISteps::Register(r);
    FeverUI::Register(r);
    FontSetup::Register(r);
    FontManager::Register(r);
    FontItem::Register(r);
    ManagerQualitySetting::Register(r);
    FollowTransform::Register(r);
    DrawPath::Register(r);
    CircularMPImage::Register(r);
    UIArrows::Register(r);
    GadsmeManager::Register(r);
    KillCounter::Register(r);
    // DataManager, ResourcesManager, Game, Player and Cam are the five types that
    // KXBehaviour::FillReferences looks for under the scene's roots. If the content cannot supply
    // one of them, IsInit stays false and each later base Awake walks the roots again.
    DataManager::Register(r);
    ResourcesManager::Register(r);
    Game::Register(r);
    Map::Register(r);
    ScriptedRounds::Register(r);
    Player::Register(r);
    Character::Register(r);
    CameraSpeedFeedbackSettings::Register(r);
    Climbable::Register(r);
    RagdollBehaviour::Register(r);
    Cam::Register(r);
    LeashCamera::Register(r);
    CamSwitcher::Register(r);
    PanController::Register(r);
    // Two classes share this name. Inside Karvex the unqualified name finds the namespace's own
    // Joystick first, so the leading :: on the next line is what reaches the global one; dropping
    // it would register this class twice and the global one not at all.
    Joystick::Register(r);
    ::Joystick::Register(r);
    DynamicJoystick::Register(r);
    JoystickSetter::Register(r);
    CharacterStat::Register(r);
    DashEffect::Register(r);
    Police::Register(r);
    Item::Register(r);
    Accesories::Register(r);
    ActivateOther::Register(r);
    AnimationEffects::Register(r);
    PoliceAlertIndicator::Register(r);
    OutlineRoleVisibility::Register(r);
    DisposableAudio::Register(r);
    MovementSound::Register(r);
    FlyingBehaviour::Register(r);
    ClimbBehaviour::Register(r);
    DriveBehaviour::Register(r);
    ObstacleCollision::Register(r);
    OcclusionReveal::Register(r);
    Car::Register(r);
    ComboMeter::Register(r);
    ArrestFloatingText::Register(r);
    ComboCollider::Register(r);
    DodgeFeedback::Register(r);
    DodgeFloatingText::Register(r);
    OcclusionRevealSphere::Register(r);
    IAPlayer::Register(r);
    AIPathHandler::Register(r);
    AIClimbableBox::Register(r);
    AIController::Register(r);
    AIAnimationHandler::Register(r);
    AICharacter::Register(r);
    Bot::Register(r);
    // The pickup, the manager and the two screens after them come from the tournament folders but
    // are registered with the game's types, separately from the RegisterTournamentTypes call.
    GoldenKeyPickup::Register(r);
    TournamentManager::Register(r);
    CountdownStartTournament::Register(r);
    TournamentTransitionUI::Register(r);
}

} // namespace Karvex
