/*
 * Gathers the registration of the level elements into one call, which passes the same registry to
 * each type's static Register. Order matters where one type holds another in a field: the held
 * record goes first. A new level type needs both its header included above and its call added
 * here, with a record placed ahead of the components that use it.
 */
#include "level/LevelTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "level/ArrowSettup.h"
#include "level/Balancing.h"
#include "level/BoulderSpawner.h"
#include "level/BouncePole.h"
#include "level/Bullet.h"
#include "level/BumpPad.h"
#include "level/CannonBall.h"
#include "level/CannonBehaviour.h"
#include "level/Car.h"
#include "level/CopyColor.h"
#include "level/EndArea.h"
#include "level/EndLineCar.h"
#include "level/EndLineGenerator.h"
#include "level/EndingFloor.h"
#include "level/FinishPositionSettings.h"
#include "level/Fountain.h"
#include "level/GenerateElement.h"
#include "level/HideWall.h"
#include "level/MaterialStream.h"
#include "level/Piston.h"
#include "level/RandomColor.h"
#include "level/RandomNumber.h"
#include "level/RedGreenLight.h"
#include "level/RedGreenLightUI.h"
#include "level/RedLightRaceMarkerUI.h"
#include "level/RedLightRaceTrackerUI.h"
#include "level/Roll.h"
#include "level/RollingElement.h"
#include "level/RollingLog.h"
#include "level/RollingObstacle.h"
#include "level/Rotating.h"
#include "level/RotatingRectTransform.h"
#include "level/RotationCanceler.h"
#include "level/ShootingBehaviour.h"
#include "level/Shortcut.h"
#include "level/SlidingDoor.h"
#include "level/SpeedBoostPad.h"
#include "level/Translating.h"
#include "level/Wall.h"
#include "level/WallHide.h"
#include "level/WallLineGenerator.h"
#include "level/WaterBehaviour.h"

namespace Karvex {

void RegisterLevelTypes(engine::TypeRegistry& r) {
    // Records first: the components holding them take their fields.
    RollingObstacle::Register(r);
    // HideWall has a field holding a vector of WallHide, so this call must stay ahead of
    // HideWall's own further down.
    WallHide::Register(r);
    // A component looked up on the finish collider's object by FinishPositionUtility, which falls
    // back to a radius of 1 when it is absent.
    FinishPositionSettings::Register(r);
    // Comes ahead of RedLightRaceTrackerUI, the class it is nested in.
    RedLightRaceTrackerUI::BotMarkerState::Register(r);
    EndArea::Register(r);
    EndLineCar::Register(r);
    // Reaches EndArea and WallLineGenerator through GetComponent on the objects it creates, not
    // through fields, so it does not have to follow them.
    EndLineGenerator::Register(r);
    EndingFloor::Register(r);
    Wall::Register(r);
    WallLineGenerator::Register(r);
    BoulderSpawner::Register(r);
    RollingElement::Register(r);
    BouncePole::Register(r);
    BumpPad::Register(r);
    RedGreenLight::Register(r);
    RedGreenLightUI::Register(r);
    RedLightRaceMarkerUI::Register(r);
    RedLightRaceTrackerUI::Register(r);
    ShootingBehaviour::Register(r);
    Bullet::Register(r);
    SpeedBoostPad::Register(r);
    RollingLog::Register(r);
    SlidingDoor::Register(r);
    Piston::Register(r);
    Roll::Register(r);
    CannonBehaviour::Register(r);
    CannonBall::Register(r);
    Car::Register(r);
    Rotating::Register(r);
    ArrowSettup::Register(r);
    Balancing::Register(r);
    CopyColor::Register(r);
    Fountain::Register(r);
    GenerateElement::Register(r);
    HideWall::Register(r);
    MaterialStream::Register(r);
    RandomColor::Register(r);
    RandomNumber::Register(r);
    RotatingRectTransform::Register(r);
    RotationCanceler::Register(r);
    Shortcut::Register(r);
    Translating::Register(r);
    WaterBehaviour::Register(r);
}

} // namespace Karvex
