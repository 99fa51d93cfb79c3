#pragma once

#include "engine/assets/JsonUtility.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectOps.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/Composer.h"
#include "engine/vcam/LensTarget.h"
#include "engine/vcam/PerlinNoise.h"
#include "engine/vcam/Transposer.h"
#include "engine/vcam/VirtualCamera.h"
#include "player/Cam.h"
#include "player/CameraSpeedFeedbackSettings.h"

#include <cmath>
#include <memory>
#include <string>

namespace player_test {

// The output camera's lens target, as the app's binder gives it.
class TestLens : public engine::Component, public engine::LensTarget {
public:
    float fieldOfView() const override { return GetComponent<engine::Camera>()->fieldOfView; }
    void SetFieldOfView(float degrees) override { GetComponent<engine::Camera>()->fieldOfView = degrees; }
};

// Settings from a JSON object of property names ("{}" keeps the defaults).
inline std::shared_ptr<Karvex::CameraSpeedFeedbackSettings> Settings(const std::string& json = "{}") {
    return std::make_shared<Karvex::CameraSpeedFeedbackSettings>(
        engine::JsonUtility::FromJson<Karvex::CameraSpeedFeedbackSettings>(json));
}

// The scene's camera rig: a "Cam" root pitched 22 degrees with the Cam, its virtual camera and the
// output camera (60 degrees) with the brain. Built inactive, then activated (Cam wakes).
struct CamRig {
    Karvex::Cam* cam = nullptr;
    engine::VirtualCamera* vcam = nullptr;
    engine::Camera* output = nullptr;
    engine::GameObject* wasted = nullptr;

    explicit CamRig(std::shared_ptr<Karvex::CameraSpeedFeedbackSettings> settings = Settings()) {
        engine::GameObject* root = engine::GameObject::Create("Cam");
        root->SetActive(false);
        root->transform().SetPositionAndRotation({0, 6, -9}, engine::Quaternion::Euler(22, 0, 0));
        engine::GameObject* v = engine::GameObject::Create("CM vcam");
        v->transform().SetParent(&root->transform(), false);
        vcam = v->AddComponent<engine::VirtualCamera>();
        engine::GameObject* o = engine::GameObject::Create("Main Camera");
        o->transform().SetParent(&root->transform(), false);
        output = o->AddComponent<engine::Camera>();
        output->fieldOfView = 60.f;
        o->AddComponent<TestLens>();
        wasted = engine::GameObject::Create("WastedText");
        wasted->SetActive(false);
        cam = root->AddComponent<Karvex::Cam>();
        cam->_virtualCamera = vcam;
        cam->_speedFeedbackSettings = std::move(settings);
        cam->kxCamera = output;
        cam->wastedText = wasted;
        root->SetActive(true);
    }

    engine::Transposer& body() const { return *vcam->GetStage<engine::Transposer>(); }
    engine::Composer& aim() const { return *vcam->GetStage<engine::Composer>(); }
    engine::PerlinNoise& noise() const { return *vcam->GetStage<engine::PerlinNoise>(); }
    engine::Transform& view() const { return output->transform(); }

    // Degrees by which the output camera's view centre sits above the direction to `point`.
    float PitchAbove(engine::Vector3 point) const {
        const engine::Vector3 to = (point - view().position()).Normalized();
        const engine::Vector3 f = view().forward();
        const float toPitch = std::asin(to.y) * engine::Mathf::Rad2Deg;
        const float viewPitch = std::asin(f.y) * engine::Mathf::Rad2Deg;
        return viewPitch - toPitch;
    }
};

} // namespace player_test
