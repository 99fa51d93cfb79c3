/*
 * Hands the stick's direction, press and release to the player's character, which is looked up
 * anew on each call; while there is none, the calls do nothing.
 */
#include "player/JoystickSetter.h"

#include "engine/assets/Reflection.h"
#include "player/Cam.h"
#include "player/Character.h"
#include "player/Player.h"

namespace Karvex {

namespace {

Character* PlayerCharacter() {
    return KXBehaviour::PLAYER ? KXBehaviour::PLAYER->character.Get() : nullptr;
}

} // namespace

void JoystickSetter::UpdateAngle(engine::Vector2 input) {
    Character* c = PlayerCharacter();
    if (!c)
        return;
    engine::Vector3 pan;
    // Fills `pan` as well as returning the yaw, so it has to run before SetPan. Without a gameplay
    // camera it is given a null transform.
    const float angle = Character::HeadingFromScreen(input, CAM ? &CAM->cameraTransform() : nullptr, pan);
    c->Move(angle);
    c->SetPan(pan);
}

void JoystickSetter::Press() {
    if (Character* c = PlayerCharacter())
        c->PressPan();
}

void JoystickSetter::Release() {
    if (Character* c = PlayerCharacter())
        c->ReleasePan();
}

void JoystickSetter::Register(engine::TypeRegistry& r) {
    r.Component<JoystickSetter>("JoystickSetter");
}

} // namespace Karvex
