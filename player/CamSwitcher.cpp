/*
 * Turns the Home state into one camera switch by way of a flag. The state handler raises
 * _needSetup, and the next Update clears it and calls Setup, which reads the current map.
 * SetCamMode then applies the choice to whichever camera references are assigned.
 */
#include "player/CamSwitcher.h"

#include "engine/assets/Reflection.h"
#include "engine/vcam/PositionConstraint.h"
#include "game/Map.h"
#include "player/Cam.h"
#include "player/LeashCamera.h"

namespace Karvex {

void CamSwitcher::Awake() {
    KXBehaviour::Awake();
    // Kept for the scene's life; the event drops it when this component goes.
    if (GAME)
        GAME->onStateChanged.Add(this, &CamSwitcher::OnGameGameStateChange);
}

void CamSwitcher::OnGameGameStateChange(Game::States state) {
    if (state == Game::States::Home)
        _needSetup = true;
}

void CamSwitcher::Update() {
    if (!_needSetup)
        return;
    // Cleared before the call, so several Home events ahead of one Update still give a single
    // set-up.
    _needSetup = false;
    Setup();
}

void CamSwitcher::Setup() {
    if (GAME && GAME->map() && GAME->map()->IsCop()) {
        _isCop = true;
        SetCamMode(false);
        if (_copCam)
            _copCam->ResetPositionBehindTarget();
    } else if (_isCop) {
        // _isCop stays true here, so later set-ups on non-cop maps apply the base mode again.
        SetCamMode(true);
    }
}

void CamSwitcher::SetCamMode(bool isDefault) {
    if (_baseCam)
        _baseCam->SetEnabled(isDefault);
    if (_positionConstraint)
        _positionConstraint->SetEnabled(isDefault);
    if (_copCam)
        _copCam->SetEnabled(!isDefault);
}

void CamSwitcher::Register(engine::TypeRegistry& r) {
    r.Component<CamSwitcher>("CamSwitcher")
        .Field("_baseCam", &CamSwitcher::_baseCam)
        .Field("_copCam", &CamSwitcher::_copCam)
        .Field("_positionConstraint", &CamSwitcher::_positionConstraint);
}

} // namespace Karvex
