#pragma once

#include "engine/core/Ref.h"
#include "game/Game.h"
#include "game/KXBehaviour.h"

namespace engine {
class PositionConstraint;
}

namespace Karvex {

class Cam;
class LeashCamera;

// Switches a scene between the base camera rig and the leash camera: a level built on a cop map
// turns the leash camera on (and the base Cam with its position constraint off), a later rioter map
// turns them back. Before the first cop map it touches nothing. The set-up runs the frame after
// Home, once the level is built.
class CamSwitcher : public KXBehaviour {
public:
    // The base camera and the constraint that pins its rig.
    engine::Ref<Cam> _baseCam;
    engine::Ref<engine::PositionConstraint> _positionConstraint;
    // The cop camera.
    engine::Ref<LeashCamera> _copCam;

    // Marks a set-up as needed on Home.
    void OnGameGameStateChange(Game::States state);
    // Sets up for the current map.
    void Setup();
    // Enables the base camera and its constraint (isDefault) or the leash camera, not both.
    void SetCamMode(bool isDefault);
    // True once a cop map was set up.
    bool isCop() const { return _isCop; }

    void Awake() override;
    void Update() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    bool _needSetup = false;
    bool _isCop = false;
};

} // namespace Karvex
