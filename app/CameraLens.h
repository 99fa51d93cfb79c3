#pragma once

#include "engine/core/Component.h"
#include "engine/vcam/LensTarget.h"

namespace app {

// The rendering camera as the camera brain's lens target: the render Camera cannot take the
// virtual-camera interface itself (the render module does not know that module), so this
// component on the same object forwards the lens to it.
class CameraLens final : public engine::Component, public engine::LensTarget {
public:
    CameraLens() = default;
    CameraLens(const CameraLens&) = default;

    float fieldOfView() const override;
    void SetFieldOfView(float degrees) override;
    float aspect() const override;
};

} // namespace app
