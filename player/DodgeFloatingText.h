#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Sequence.h"

#include <string>

namespace engine {
class TextBase;
class Transform;
class TypeRegistry;
} // namespace engine

namespace Karvex {

// The dodge's floating text: faces the main camera, rises while following the player, pops and
// fades on real time (0.42 s, also in slow motion), then destroys its object.
class DodgeFloatingText : public engine::Behaviour {
public:
    // The text drawn; the first one among the children when unset.
    engine::Ref<engine::TextBase> _label;

    // Plays `text` at `scale` times the template's scale in `color`, following `target` (optional).
    void Play(const std::string& text, float scale, const engine::Color& color, engine::Transform* target);

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // Declares the serialised fields.
    static void Register(engine::TypeRegistry& r);

private:
    engine::Sequence _sequence;
    engine::Vector3 _initialScale{1, 1, 1};
    engine::Ref<engine::Transform> _followTarget;
    engine::Vector3 _followOffset;
    engine::Vector3 _riseOffset;
};

} // namespace Karvex
